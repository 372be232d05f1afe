// The main window's commands: every menu and button command takes the command path of
// CMainCommands, which ends in the wizard buttons' own commands and the application's.
#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainCommands.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"

// What the command path asks of the main window.
class CMainDlg::CCommandBridge : public IMainCommandWindow {
public:
    explicit CCommandBridge(CMainDlg& window) : m_window(window) {}

    bool OfferToPage(std::int32_t wParam, std::int32_t lParam) override {
        CMainPage* const page = m_window.GetCurrentMainPage();
        return page != nullptr && page->OnMainCommand(wParam, lParam);
    }
    int GetCurrentPageIndex() const override { return m_window.GetCurrentPageIndex(); }
    void EndMainWindow(int result) override { m_window.EndWith(result); }
    void StopAutosaveTimer() override { m_window.StopAutosaveTimer(); }
    void RestartAutosaveTimer() override { m_window.RestartAutosaveTimer(); }
    void OnExitButton() override { m_window.OnExitButton(); }
    bool RouteToWindow(int id) override { return m_window.RouteWizardCommand(id); }
    wxWindow* GetWindow() override { return &m_window; }

private:
    CMainDlg& m_window;
};

void CMainDlg::OnMainCommand(wxCommandEvent& event) {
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
