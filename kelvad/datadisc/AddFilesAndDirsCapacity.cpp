// The compilation page's size: the disc types it is measured against, the capacity bar with
// its marks, the estimated size in the capacity group, and the "Data fit on:" panel or, with a
// disc in the chosen drive, its free space.
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/datadisc/AddFilesAndDirsDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/CapacityDisplay.h"
#include "kelvad/datadisc/ContentListView.h"

namespace {

// The fits-on label that the capacity display never shows beside the others (1412).
constexpr std::size_t kHiddenFitsOnLabel = 7;

}  // namespace

void CAddFilesAndDirsDlg::GetDiscCapacities(std::vector<std::int32_t>& types, bool allSupported) {
    m_capacity->GetDiscCapacities(types, allSupported);
}

std::int64_t CAddFilesAndDirsDlg::EstimateSizeOnDisc(std::int64_t bytes) {
    // A tenth more, as the capacity display estimates it by itself.
    return static_cast<std::int64_t>(static_cast<double>(bytes) * 1.1);
}

CFitsOnDisc& CAddFilesAndDirsDlg::FitsOnDisc() const {
    return m_capacity->FitsOnDisc();
}

std::int64_t CAddFilesAndDirsDlg::GetCompilationSize() {
    return m_capacity->GetCompilationSize();
}

void CAddFilesAndDirsDlg::LoadSkinImages() {
    ReleaseCachedImages();
    if (m_capacity) {
        m_capacity->LoadSkinImages();
        UpdateCapacityBar();
    }
}

void CAddFilesAndDirsDlg::UpdateCapacityBar() {
    std::vector<std::int32_t> types;
    GetDiscCapacities(types, false);
    const SCapacityBarResult result = m_capacity->UpdateCapacityBar(types, *m_sizeBar);
    // Sizes in the list change their unit where the capacity display does.
    SContentTextOptions options = m_listView->Content().GetTextOptions();
    options.unitSwitchBytes = m_capacity->GetUnitSwitchBytes();
    m_listView->Content().SetTextOptions(options);
    datadisc::setLabelIfChanged(*m_fitsOnGroup, datadisc::toWx(result.groupText));
    m_sizeText->Show(result.hasDrive);
    for (std::size_t i = 0; i < m_fitsOnLabels.size(); ++i) {
        m_fitsOnLabels[i]->Show(!result.hasDrive && i != kHiddenFitsOnLabel);
    }
    UpdateSizeDisplay(false);
}

void CAddFilesAndDirsDlg::UpdateSizeDisplay(bool) {
    const SSizeDisplayResult result = m_capacity->UpdateSizeDisplay(GetCompilationSize());
    m_sizeBar->SetValue(result.barValue);
    datadisc::setLabelIfChanged(*m_capacityGroup, datadisc::toWx(result.groupText));
    // The caption repaints the page's background below it: only when it shows something new.
    auto* const sizeText = static_cast<CTransparentStatic*>(m_sizeText);
    const wxString caption = datadisc::toWx(result.sizeText);
    sizeText->EnsureInitialised();
    if (sizeText->GetTextColour() != result.sizeTextColour || sizeText->GetText() != caption) {
        sizeText->SetTextColor(result.sizeTextColour);
        sizeText->SetText(caption);
    }
    LayoutFitsOnLabels();
}
