/*
 * Asks in a modal dialog what to do about an item that failed, and returns the answer as the modal
 * result. The constructor lays out the controls without texts; DoModal then fills them from the
 * stored title, path, message and ignore flag, so these must be set before it is called. The
 * answer buttons are bound through shared helpers, while Show Location has its own handler, which
 * leaves the dialog open.
 */
#include "kelvad/backup/dialogs/BackupErrorDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/backup/dialogs/ErrorAnswerButtons.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/util/FileHelpers.h"
#include "wxutil/WxText.h"

namespace {

// Template 1155, in dialog units.
constexpr int kWidth = 277;
constexpr int kHeight = 113;
// Position first, then size. The buttons form a column ending at 187 + 83 = 270, which leaves 7
// units to the right edge at 277, the same as the margin left of the texts.
constexpr dialogs::SUnitRect kRetry{187, 7, 83, 14};
constexpr dialogs::SUnitRect kIgnore{187, 26, 83, 14};
constexpr dialogs::SUnitRect kIgnoreAll{187, 44, 83, 14};
constexpr dialogs::SUnitRect kAbort{187, 63, 83, 14};
constexpr dialogs::SUnitRect kShowLocation{187, 91, 83, 14};
constexpr dialogs::SUnitRect kFileNameLabel{7, 7, 172, 10};
constexpr dialogs::SUnitRect kFileName{7, 17, 171, 24};
constexpr dialogs::SUnitRect kMessage{7, 65, 171, 40};

constexpr int kFileNameLabelId = 1249;
constexpr int kFileNameId = 1122;
constexpr int kMessageId = 1121;

// Mode 2 of the shell opener: the item selected in its folder.
constexpr int kShowSelected = 2;

}  // namespace

CBackupErrorDlg::CBackupErrorDlg(wxWindow* parent, const std::u16string& windowTitle)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_windowTitle(windowTitle) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    backupdialogs::bindAnswerButtons(*this, kResultIgnoreAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowLocation(); }, kShowLocationId);
}

// The controls are children of the dialog, which destroys them with itself, so the members are
// never deleted here.
void CBackupErrorDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    const auto button = [this](int id, const dialogs::SUnitRect& rect) {
        return new wxButton(this, id, wxString(), positionOf(*this, rect), sizeOf(*this, rect));
    };
    m_retry = button(kRetryId, kRetry);
    m_ignore = button(kIgnoreId, kIgnore);
    m_ignoreAll = button(kIgnoreAllId, kIgnoreAll);
    m_abort = button(kAbortId, kAbort);
    m_showLocation = button(kShowLocationId, kShowLocation);
    m_fileNameLabel =
        new wxStaticText(this, kFileNameLabelId, wxString(), positionOf(*this, kFileNameLabel),
                         sizeOf(*this, kFileNameLabel), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_fileNameText = new wxStaticText(this, kFileNameId, wxString(), positionOf(*this, kFileName),
                                      sizeOf(*this, kFileName),
                                      wxALIGN_LEFT | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    // Without wxST_NO_AUTORESIZE a later SetLabel would resize the control to its text, and
    // InitDialog wraps the message to this control's width.
    m_messageText = new wxStaticText(this, kMessageId, wxString(), positionOf(*this, kMessage),
                                     sizeOf(*this, kMessage), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_retry->SetDefault();
    m_retry->SetFocus();
}

wxButton* CBackupErrorDlg::GetButton(int id) const {
    switch (id) {
        case kRetryId:
            return m_retry;
        case kIgnoreId:
            return m_ignore;
        case kIgnoreAllId:
            return m_ignoreAll;
        case kAbortId:
            return m_abort;
        case kShowLocationId:
            return m_showLocation;
        default:
            return nullptr;
    }
}

// Drops trailing slashes, so "/srv/docs//" becomes "/srv/docs". The size test keeps the root "/"
// as it is and keeps back() from being called on an empty path.
std::u16string CBackupErrorDlg::DisplayPath(std::u16string path) {
    while (path.size() > 1 && path.back() == u'/') {
        path.pop_back();
    }
    return path;
}

void CBackupErrorDlg::InitDialog() {
    SetTitle(wxutil::toWxString(m_windowTitle));
    backupdialogs::labelAnswerButtons({m_retry, m_ignore, m_ignoreAll, m_abort});
    m_showLocation->SetLabel(wxutil::lookupWxText(u"Global.ShowLocationButton", u"&Show Location"));
    // A path is one word to the toolkit: it is shortened in its middle, never wrapped.
    m_fileNameText->SetLabel(wxutil::toWxString(DisplayPath(m_fileName)));
    m_messageText->SetLabel(wxutil::toWxString(m_message));
    // Wrap puts line breaks into the label already set, so it has to follow SetLabel.
    m_messageText->Wrap(m_messageText->GetSize().GetWidth());
    // Both ignore buttons appear or vanish together; the others keep their fixed places, so hiding
    // them leaves a gap.
    m_ignore->Show(m_ignoreAllowed);
    m_ignoreAll->Show(m_ignoreAllowed);
    m_fileNameLabel->SetLabel(wxutil::lookupWxText(u"CBackupErrorDlg.FilenameDesc", u"File") +
                              wxS(":"));
    dialogs::skinDialogControls(*this);
}

int CBackupErrorDlg::DoModal() {
    InitDialog();
    dialogs::centreDialog(*this);
    return ShowModal();
}

// Closing the dialog without a button arrives as wxID_CANCEL and is turned into kResultClosed, so
// callers of DoModal can tell it by the dialog's own codes. Other codes pass unchanged.
void CBackupErrorDlg::EndModal(int code) {
    wxDialog::EndModal(code == wxID_CANCEL ? kResultClosed : code);
}

void CBackupErrorDlg::OnShowLocation() {
    openPathInShell(m_location, kShowSelected);
}
