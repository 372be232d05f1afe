#include "kelvad/dialogs/DontShowAgainDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/support/AppServices.h"
#include "vanto/gui/win32/DCDraw.h"

namespace {

// Template 1167, in dialog units.
constexpr int kWidth = 371;
constexpr int kHeight = 132;
constexpr dialogs::SUnitRect kMessage{48, 7, 316, 70};
constexpr dialogs::SUnitRect kCheck{48, 90, 189, 10};
constexpr dialogs::SUnitRect kIconFrame{8, 7, 32, 28};
constexpr dialogs::SUnitRect kOk{153, 111, 50, 14};

}  // namespace

CDontShowAgainDlg::CDontShowAgainDlg(wxWindow* parent, std::u16string section, std::u16string entry,
                                     std::u16string message, int iconKind)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_flag(std::move(section), std::move(entry)),
      m_message(std::move(message)),
      m_iconKind(iconKind) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    InitTexts();
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    dialogs::centreDialog(*this);
}

void CDontShowAgainDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    m_messageText = new wxStaticText(this, 1077, wxString(), positionOf(*this, kMessage),
                                     sizeOf(*this, kMessage), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_check =
        new wxCheckBox(this, 1366, wxString(), positionOf(*this, kCheck), sizeOf(*this, kCheck));
    m_iconFrame =
        new wxWindow(this, 1367, positionOf(*this, kIconFrame), sizeOf(*this, kIconFrame));
    m_iconFrame->Hide();
    m_ok = new wxButton(this, wxID_OK, wxString(), positionOf(*this, kOk), sizeOf(*this, kOk));
    m_ok->SetDefault();
    m_ok->SetFocus();
}

void CDontShowAgainDlg::InitTexts() {
    SetTitle(dialogs::toWx(expandString(u"%APPNAME%", -1)));
    m_ok->SetLabel(dialogs::toWx(dialogs::localized(u"Global.OkButton", u"&OK")));
    m_messageText->SetLabel(dialogs::toWx(m_message));
    m_check->SetLabel(dialogs::toWx(
        dialogs::localized(u"CDontShowAgainDlg.DontShowAgain", u"Do not show this dialog again")));
    m_iconName = dontShowAgainIconName(m_iconKind);
    m_icon = dialogs::loadDialogIcon(m_iconName);
    dialogs::skinDialogControls(*this);
}

wxPoint CDontShowAgainDlg::GetIconPosition() const {
    return m_iconFrame->GetPosition();
}

bool CDontShowAgainDlg::ShowIfNotSuppressed(bool force) {
    if (!m_flag.ShouldShow(force)) {
        return false;
    }
    m_check->SetValue(m_checked != 0);  // the state of the last OK, unticked at first
    if (ShowModal() != wxID_OK) {
        return false;
    }
    return m_flag.Finish(true, m_checked != 0);
}

void CDontShowAgainDlg::OnOk() {
    m_checked = m_check->GetValue() ? 1 : 0;
    EndModal(wxID_OK);
}

void CDontShowAgainDlg::OnPaint() {
    wxPaintDC dc(this);
    if (!m_icon) {
        return;
    }
    const wxPoint at = GetIconPosition();
    vanto::gui::win32::CDCDraw draw(dc, false);
    draw.drawImage({at.x, at.y}, *m_icon, nullptr, false);
    draw.flush();
}
