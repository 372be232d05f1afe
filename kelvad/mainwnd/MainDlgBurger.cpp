// The main window's burger menu: the title bar's menu button opens it through the opener the
// program installed; command 1275, which every task-menu click sends before its own command,
// releases it again.
#include "kelvad/controls/Titlebar.h"
#include "kelvad/mainwnd/MainDlg.h"

namespace {

CMainDlg::MenuInstaller& menuInstaller() {
    static CMainDlg::MenuInstaller installer;
    return installer;
}

}  // namespace

void CMainDlg::SetMenuInstaller(MenuInstaller installer) {
    menuInstaller() = std::move(installer);
}

void CMainDlg::InstallBurgerMenu() {
    Bind(EVT_TITLEBAR_MENU, &CMainDlg::OnTitlebarMenu, this);
    if (menuInstaller()) {
        menuInstaller()(*this);
    }
}

void CMainDlg::OnTitlebarMenu(wxCommandEvent&) {
    if (m_openMenu) {
        m_openMenu();
    }
    UpdateNoticeCount();
}

void CMainDlg::ReleaseBurgerMenu() {
    if (m_closeMenus) {
        m_closeMenus();
    }
    m_openMenu = nullptr;
    m_closeMenus = nullptr;
}
