/*
 * Gives an error dialog its four shared answers: one function binds the button events to EndModal,
 * the other sets the captions.
 */
#include "kelvad/backup/dialogs/ErrorAnswerButtons.h"

#include <wx/button.h>
#include <wx/dialog.h>

#include "wxutil/WxText.h"

namespace backupdialogs {

void bindAnswerButtons(wxDialog& dialog, int ignoreAllResult) {
    for (const int id : {kRetryId, kIgnoreId, kAbortId}) {
        dialog.Bind(
            wxEVT_BUTTON, [&dialog, id](wxCommandEvent&) { dialog.EndModal(id); }, id);
    }
    // The id and the result differ here: button 7 ends the restore error dialog with 5100, the
    // value it passes in, whereas Retry returns its own id, 4.
    dialog.Bind(
        wxEVT_BUTTON,
        [&dialog, ignoreAllResult](wxCommandEvent&) { dialog.EndModal(ignoreAllResult); },
        kIgnoreAllId);
}

void labelAnswerButtons(const SAnswerButtons& buttons) {
    buttons.retry->SetLabel(wxutil::lookupWxText(u"Global.RetryButton", u"&Retry"));
    buttons.ignore->SetLabel(wxutil::lookupWxText(u"Global.IgnoreButton", u"&Ignore"));
    buttons.ignoreAll->SetLabel(wxutil::lookupWxText(u"Global.IgnoreAllButton", u"Ignore All"));
    buttons.abort->SetLabel(wxutil::lookupWxText(u"Global.AbortButton", u"&Abort"));
}

}  // namespace backupdialogs
