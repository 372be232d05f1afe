/*
 * Shows one restore error and returns the user's choice as a result code. DoModal fills the
 * controls from the values set beforehand, and the shared answer buttons end the dialog directly
 * through EndModal. Other Location first opens a second chooser and ends the dialog only if that
 * yields a path. m_location serves both directions: it brings in the failed path and, after
 * kResultOtherLocation, holds the replacement, so the caller must read it before setting the next
 * one.
 */
#include "kelvad/backup/dialogs/RestoreBackupErrorDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/backup/dialogs/ErrorAnswerButtons.h"
#include "kelvad/dialogs/BrowseFolder.h"
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/filedialog/FileDialogRequests.h"

namespace {

using dialogs::localized;
using dialogs::SUnitRect;
using dialogs::toWx;

// Template 1056, in dialog units.
constexpr int kWidth = 277;
constexpr int kHeight = 106;
constexpr SUnitRect kRetry{187, 7, 83, 14};
constexpr SUnitRect kIgnore{187, 25, 83, 14};
constexpr SUnitRect kIgnoreAll{187, 43, 83, 14};
constexpr SUnitRect kOtherLocation{187, 61, 83, 14};
constexpr SUnitRect kAbort{187, 85, 83, 14};
constexpr SUnitRect kFileLabel{7, 7, 172, 10};
constexpr SUnitRect kFileText{7, 17, 171, 24};
constexpr SUnitRect kMessage{7, 45, 171, 54};

// Only file-system folders, file-system ancestors, the edit box, the new dialog style.
constexpr std::uint32_t kBrowseFlags = 0x59;

}  // namespace

CRestoreBackupErrorDlg::CRestoreBackupErrorDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_chooser(restoredialogs::saveDialogChooser()) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    // Ignore All gets this dialog's own result, 5100, because its button id, 7, is not among the
    // results of DoModal.
    backupdialogs::bindAnswerButtons(*this, kResultIgnoreAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOtherLocation(); }, kOtherLocationId);
}

void CRestoreBackupErrorDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    const auto button = [this](int id, const SUnitRect& rect) {
        return new wxButton(this, id, wxString(), positionOf(*this, rect), sizeOf(*this, rect));
    };
    // Every label keeps its template size whatever text it receives; the style argument adds what
    // a single label needs, such as the middle ellipsis of the path.
    const auto label = [this](int id, const SUnitRect& rect, long style) {
        return new wxStaticText(this, id, wxString(), positionOf(*this, rect), sizeOf(*this, rect),
                                style | wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    };
    m_retry = button(kRetryId, kRetry);
    m_ignore = button(kIgnoreId, kIgnore);
    m_ignoreAll = button(kIgnoreAllId, kIgnoreAll);
    m_otherLocation = button(kOtherLocationId, kOtherLocation);
    m_abort = button(kAbortId, kAbort);
    m_fileLabel = label(kFileLabelId, kFileLabel, 0);
    m_fileText = label(kFileTextId, kFileText, wxST_ELLIPSIZE_MIDDLE);
    m_messageText = label(kMessageId, kMessage, 0);
    m_retry->SetDefault();
    m_retry->SetFocus();
}

wxButton* CRestoreBackupErrorDlg::GetButton(int id) const {
    switch (id) {
        case kRetryId:
            return m_retry;
        case kIgnoreId:
            return m_ignore;
        case kIgnoreAllId:
            return m_ignoreAll;
        case kOtherLocationId:
            return m_otherLocation;
        case kAbortId:
            return m_abort;
        // An id that belongs to none of the five buttons, a label's for instance, gives null, so
        // callers must check the pointer if the id can vary.
        default:
            return nullptr;
    }
}

void CRestoreBackupErrorDlg::InitDialog() {
    SetTitle(toWx(
        localized(u"CRestoreBackupErrorDlg.WindowTitle", u"An error occurred while restoring")));
    // The braces fill SAnswerButtons by position: retry, ignore, ignoreAll, abort. Swapping two of
    // them would still compile but put the captions on the wrong buttons.
    backupdialogs::labelAnswerButtons({m_retry, m_ignore, m_ignoreAll, m_abort});
    m_otherLocation->SetLabel(
        toWx(localized(u"CRestoreBackupErrorDlg.OtherLocation", u"&Other Location...")));
    m_fileLabel->SetLabel(toWx(localized(u"CRestoreBackupErrorDlg.FilenameDesc", u"File") + u":"));
    // A path is one word to the toolkit: it is shortened in its middle, never wrapped.
    m_fileText->SetLabel(toWx(m_fileLine));
    m_messageText->SetLabel(toWx(m_message));
    // Runs after SetLabel because it breaks the text currently in the label, here to the fixed
    // width of the message rectangle.
    m_messageText->Wrap(m_messageText->GetSize().GetWidth());
    // Decided anew at each DoModal from the location set at that moment.
    m_otherLocation->Show(!m_location.empty());
    dialogs::skinDialogControls(*this);
}

int CRestoreBackupErrorDlg::DoModal() {
    InitDialog();
    dialogs::centreDialog(*this);
    return ShowModal();
}

void CRestoreBackupErrorDlg::EndModal(int code) {
    // Only wxID_CANCEL is translated, to 2; the other codes pass unchanged, so Retry still returns
    // 4. The base class is called by name, as a plain EndModal here would call itself.
    wxDialog::EndModal(code == wxID_CANCEL ? kResultClosed : code);
}

void CRestoreBackupErrorDlg::OnOtherLocation() {
    std::u16string chosen;
    if (m_isFile) {
        // An empty chooser counts as nothing chosen; calling an empty std::function would throw.
        chosen = m_chooser ? m_chooser(restoredialogs::otherLocationRequest()) : std::u16string();
    } else {
        // The browser starts without a folder of its own.
        CBrowseFolder browser;
        browser.SetTitle(localized(u"RipOptionsPage.BrowseOutDirDialog.Title",
                                   u"Please select where you want the files to be stored."));
        browser.SetFlags(kBrowseFlags);
        // Any other answer leaves chosen empty, which is handled below like a file dialog without
        // a choice.
        if (browser.Browse(this) == kBrowseChosen) {
            chosen = browser.GetPath();
        }
    }
    // Nothing was chosen, so the error dialog stays open with its location unchanged and the user
    // can pick another answer.
    if (chosen.empty()) {
        return;
    }
    // Stored before the dialog ends, since the caller reads it through GetLocation once DoModal
    // has returned.
    m_location = chosen;
    EndModal(kResultOtherLocation);
}
