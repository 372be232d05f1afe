// The write status page's request for the disc of a step, through the re-insert dialog.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "vorx/Drive.h"
#include "wxutil/WxText.h"

namespace {

// The values match the kinds listed at the declaration of RequestDisc. Write has no case of its
// own in the switch there and takes the default one.
constexpr int kRequestWrite = 0;
constexpr int kRequestVerify = 1;
constexpr int kRequestNextDisc = 2;
constexpr int kRequestErase = 3;

}  // namespace

// The base page leaves the dialog as RequestDisc set it up. The call comes after the message is
// set and before the dialog runs, so an override has the last word on it.
void CWriteStatusDlg::PrepareInsertDialog(CReinsertDlg& dialog, int kind) {
    static_cast<void>(dialog);
    static_cast<void>(kind);
}

// Ends in one of three ways: a drive is stored in m_chosenDrive and handed to the application, the
// user cancelled, or the user wants the write options. A drive kept from an earlier step skips the
// dialog as long as it needs no request.
int CWriteStatusDlg::RequestDisc(bool flag, int kind) {
    static_cast<void>(flag);
    if (m_chosenDrive && !m_chosenDrive->NeedsDiscRequest()) {
        // The step goes on with that drive: the application (and with it the writer) uses it,
        // also after an erase left the application without one.
        if (kind == kRequestVerify) {
            m_app.SetVerifyDrive(m_chosenDrive);
        } else if (!(m_app.GetCurrentDrive() == m_chosenDrive)) {
            // Set only when it differs, so a step that stays on the same drive does not set it
            // again.
            m_app.SetCurrentDrive(m_chosenDrive);
        }
        return writestatus::kDiscChosen;
    }
    const int type = m_app.GetCurrentProjectType();
    CReinsertDlg dialog(m_app, writestatus::insertModeFor(kind, type), GetHost());
    switch (kind) {
        case kRequestVerify:
            dialog.SetMessage(wxutil::fromWxString(
                Text(u"CWriteStatusDlg.InsertCDForVerification",
                     u"Please insert the recorded %MEDIUMTYPE%\ninto drive %DRIVE%\nto verify the "
                     u"written content\nthe process will continue automatically")));
            break;
        case kRequestNextDisc:
            dialog.SetHeading(m_app.GetCurrentDiscDescription());
            dialog.SetMessage(m_app.GetInsertText());
            break;
        case kRequestErase:
            dialog.SetMessage(wxutil::fromWxString(
                Text(u"CWriteStatusDlg.InsertCDForErase",
                     u"Please reinsert the %MEDIUMTYPE%\ninto drive %DRIVE%\nto erase it.\nThe "
                     u"process will continue automatically")));
            break;
        default:
            // A plain write shows the same insert text as the next disc, but without the heading.
            dialog.SetMessage(m_app.GetInsertText());
            break;
    }
    PrepareInsertDialog(dialog, kind);
    // Read before the dialog runs: afterwards the project may already report the newly inserted
    // medium, and the message below has to name the old one.
    const std::int32_t previousType = m_app.GetProjectMediumDiscType();
    const vorx::Ref<vorx::IDiscInfo> accepted = dialog.Run();
    // The dialog watches the application's current recorder: an accepted medium is in it.
    m_chosenDrive = accepted ? dialog.GetDrive() : vorx::Ref<vorx::IDrive>();
    // Tested ahead of the cancel check, so the wish for the write options counts even when the
    // dialog returned no disc.
    if (kind == kRequestNextDisc && dialog.WantsWriteOptions()) {
        Show(Text(u"CPleaseInsertDlg.GoBackToWriteOptions.Text",
                  u"You will be taken to the write options page.\nThere you can change the "
                  u"write options for %MEDIUMTYPE%.\n\nPlease click on OK to proceed."),
             CKelvadApp::kMbIconInformation,
             Text(u"CPleaseInsertDlg.GoBackToWriteOptions.Caption", u"Back to Write-Options..."));
        return writestatus::kDiscBackToOptions;
    }
    if (!m_chosenDrive) {
        return writestatus::kDiscCancelled;
    }
    if (kind == kRequestVerify) {
        m_app.SetVerifyDrive(m_chosenDrive);
    } else {
        m_app.SetCurrentDrive(m_chosenDrive);
        // The other type is only a notice: the disc stays chosen and the result is still
        // kDiscChosen.
        if (kind == kRequestNextDisc && dialog.IsOtherMediumType()) {
            wxString text;
            wxutil::lookupWxText(
                text, vanto::String(u"CPleaseInsertDlg.NotTheSameDiscTypeCheckWriteOptions.Text"),
                vanto::String(u"The %CURRENT_MEDIUMTYPE% is different from the previous "
                              u"%LAST_MEDIUMTYPE%.\nYou can use this disc as well,\n but you "
                              u"need to check the write options.\n\nPlease click on OK to "
                              u"proceed."));
            // Both names are filled in before Expand, since they belong to this message alone: the
            // last one from previousType, the current one asked anew after the dialog.
            text.Replace("%LAST_MEDIUMTYPE%",
                         wxutil::toWxString(m_app.GetStringFromDiscType(previousType)));
            text.Replace(
                "%CURRENT_MEDIUMTYPE%",
                wxutil::toWxString(m_app.GetStringFromDiscType(m_app.GetProjectMediumDiscType())));
            Show(Expand(text), CKelvadApp::kMbIconInformation,
                 Text(u"CPleaseInsertDlg.NotTheSameDiscTypeCheckWriteOptions.Caption",
                      u"Please check the write-options..."));
        }
    }
    return writestatus::kDiscChosen;
}
