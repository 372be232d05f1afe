#pragma once

class CBurgerMenu;
class CMainDlg;

// Gives the main window its burger menu: the title bar's menu button opens the main window's
// burger-menu description in a CBurgerMenu (made on first use, kept while open), and the close
// command every task-menu click sends first releases it. GUI thread only.
void installMainWindowBurger(CMainDlg& main);
// The burger menu the main window holds now, null when it holds none.
CBurgerMenu* getMainWindowBurger(const CMainDlg& main);
