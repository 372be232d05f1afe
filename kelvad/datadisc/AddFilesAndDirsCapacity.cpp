// The compilation page's size: the disc types it is measured against, the estimated size of
// the compilation, and the size shown in the capacity group and the fits-on panel.
#include <algorithm>

#include <wx/gauge.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "vorx/Project.h"

namespace {

constexpr std::uint32_t kFeatureImageWhenTooLarge = 47;
// The engine's disc types.
constexpr std::int32_t kDiscTypeCount = 20;

}  // namespace

void CAddFilesAndDirsDlg::GetDiscCapacities(std::vector<std::int32_t>& types, bool allSupported) {
    types.clear();
    if (!allSupported) {
        allSupported = !App().IsFeatureEnabled(kFeatureImageWhenTooLarge);
    }
    if (allSupported && !App().IsWritingToImage()) {
        App().GetWritableDiscTypes(types);
        return;
    }
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        if (App().IsDiscTypeWriteable(type) && App().IsDiscTypeOfSupportedCategory(type)) {
            types.push_back(type);
        }
    }
}

std::int64_t CAddFilesAndDirsDlg::GetCompilationSize() {
    const auto creator = App().GetDiscImageCreator();
    return creator ? std::max<std::int64_t>(creator->GetEstimatedSize(), 0) : 0;
}

void CAddFilesAndDirsDlg::UpdateSizeDisplay(bool) {
    const std::int64_t size = GetCompilationSize();
    std::vector<std::int32_t> types;
    GetDiscCapacities(types, false);
    std::int64_t largest = 0;
    for (const std::int32_t type : types) {
        largest = std::max(largest, App().GetMaximumDiscCapacity(type, -1));
    }
    wxString caption =
        datadisc::localized(u"CAddFilesAndDirsDlg.EstimatedSize", u"Estimated size: %SIZE%");
    caption.Replace("%SIZE%", datadisc::toWx(datadisc::sizeText(static_cast<std::uint64_t>(size))));
    m_capacityGroup->SetLabel(caption);
    auto* const gauge = static_cast<wxGauge*>(m_sizeBar);
    gauge->SetValue(largest > 0 ? static_cast<int>(std::min<std::int64_t>(
                                      size * gauge->GetRange() / largest, gauge->GetRange()))
                                : 0);
    static_cast<CTransparentStatic*>(m_sizeText)
        ->SetText(datadisc::toWx(datadisc::sizeText(static_cast<std::uint64_t>(size))));
}
