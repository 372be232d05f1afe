// The main window's commands: every menu and button command takes the command path of
// CMainCommands, which ends in the wizard buttons' own commands and the application's.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxApp.h"
#include "kelvad/mainwnd/MainCommands.h"
#include "kelvad/mainwnd/MainDlgBridges.h"
#include "kelvad/mainwnd/MainPage.h"

void CMainDlg::OnMainCommand(wxCommandEvent& event) {
    // A page's own buttons are the page's business: only the main window's buttons, menus and
    // posted commands take the command path.
    const auto* const source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (event.GetEventType() == wxEVT_BUTTON && source != nullptr && source->GetParent() != this) {
        event.Skip();
        return;
    }
    if (!m_commands) {
        m_commandBridge = std::make_unique<CCommandBridge>(*this);
        m_commands = std::make_unique<CMainCommands>(m_app, *m_commandBridge);
    }
    if (event.GetId() == kCmdCloseMenus) {
        if (m_closeMenus) {
            m_closeMenus();
        }
        return;
    }
    if (!m_commands->OnCommand(event.GetId(), 0)) {
        event.Skip();
    }
}

void CMainDlg::ShowAboutBox() {
    m_app.ShowAboutBox(this);
}

bool CMainDlg::TryBefore(wxEvent& event) {
    if (kelvat::CWxApp* const wxApp = m_app.PeekWxApp(); wxApp && wxApp->forwardEvent(event)) {
        return true;
    }
    return wxDialog::TryBefore(event);
}
