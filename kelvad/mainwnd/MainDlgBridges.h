#pragma once
// What the main window's post-show work and command path ask of the main window, answered by
// the window itself.

#include "kelvad/mainwnd/MainCommands.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/PostShowWork.h"
#include "kelvad/skinupdate/SkinDownloadUpdateChecker.h"
#include "kelvad/taskmenu/MainMenus.h"

// What the post-show work asks of the main window.
class CMainDlg::CPostShowBridge : public IPostShowWindow {
public:
    explicit CPostShowBridge(CMainDlg& window) : m_window(window) {}

    void NotifyPageShown() override {
        if (CMainPage* const page = m_window.GetCurrentMainPage()) {
            page->OnPageShown();
        }
    }
    void EndMainWindow(int result) override { m_window.EndWith(result); }
    void UpdateNoticeCount() override { m_window.UpdateNoticeCount(); }
    void RestartAutosaveTimer() override { m_window.RestartAutosaveTimer(); }
    wxWindow* GetWindow() override { return &m_window; }

private:
    CMainDlg& m_window;
};

// What the command path asks of the main window.
class CMainDlg::CCommandBridge : public IMainCommandWindow {
public:
    explicit CCommandBridge(CMainDlg& window) : m_window(window) {}

    bool OfferToPage(std::int32_t wParam, std::int32_t lParam) override {
        CMainPage* const page = m_window.GetCurrentMainPage();
        static_cast<void>(lParam);
        return page != nullptr && page->OnMainCommand(wParam);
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
