/*
 * Reads the two stored totals through a function of the caller, writes them as text into the
 * generated form and runs that form modally. The constructor fills the labels once, so a dialog
 * keeps showing the totals it was made with.
 */
#include "kelvad/statistics/StatisticsDialog.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/statistics/ByteSize.h"
#include "kelvad/util/DisplayHelpers.h"
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace {

// The form's size at 96 DPI.
constexpr int kWidth = 349;
constexpr int kHeight = 174;

}  // namespace

SStatisticsTotals readStatisticsTotals(const StatisticsReader& read) {
    SStatisticsTotals totals;
    // Calling an empty std::function would throw; without a reader both totals stay 0.
    if (read) {
        totals.writtenBytes = read(u"WrittenBytes");
        totals.writtenTracks = read(u"WrittenTracks");
    }
    return totals;
}

CStatisticsDialog::CStatisticsDialog(wxWindow* parent, const SStatisticsTotals& totals)
    : CwxStatisticsPageBase(parent, wxID_ANY, wxString(wxutil::translateEnglishText("Statistics")),
                            wxDefaultPosition, wxSize(kWidth, kHeight), wxDEFAULT_DIALOG_STYLE) {
    m_ok->SetDefault();
    m_totalData->SetLabel(wxutil::toWxString(formatByteSize(totals.writtenBytes, true)));
    m_totalTracks->SetLabel(wxutil::toWxString(vanto::String::fromInt64(totals.writtenTracks)));
    Layout();
}

wxString CStatisticsDialog::GetDataText() const {
    return m_totalData->GetLabel();
}

wxString CStatisticsDialog::GetTracksText() const {
    return m_totalTracks->GetLabel();
}

void CStatisticsDialog::onOkClick(wxCommandEvent&) {
    // EndModal may only be called while ShowModal runs; otherwise the click does nothing.
    if (IsModal()) {
        EndModal(wxID_OK);
    }
}

bool showStatisticsDialog(CStatisticsDialog& dialog, const std::function<void(wxWindow*)>& skin) {
    const vanto::CSize size = scalePointForDpi(vanto::CSize{kWidth, kHeight});
    dialog.SetSize(wxSize(size.width, size.height));
    if (skin) {
        skin(&dialog);
    }
    // Centred after scaling and skinning, since the position depends on the final size.
    dialog.CentreOnParent(wxBOTH);
    dialog.ShowModal();
    return true;
}
