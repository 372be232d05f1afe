#pragma once
// The callback a page flow attaches to a page: what the main window asks it before and after
// every move, next to the page's own checks. The default answers let every move happen and
// leave the next and previous page to the page; the flows' callbacks derive from it and answer
// only what they decide. The main window does not own its callbacks. GUI thread only.

#include "kelvad/app/MainPageHost.h"

class CMainDlg;

class CDefaultPageCallback : public IPageCallbackHandler {
public:
    // The page became current and was prepared; false passes over it.
    virtual bool OnEnterPage(CMainDlg& main, bool forward) { return true; }
    // Before the page is left; false keeps it.
    virtual bool CanLeavePage(CMainDlg& main, bool forward) { return true; }
    // After the current index changed to the new page; left is the page left.
    virtual void OnLeftPage(CMainDlg& main, int left, bool forward) {}
    // On Next (peek false) and for the Next caption (peek true); -1 lets the page decide.
    virtual int GetNextPageIndex(CMainDlg& main, bool peek) { return -1; }
    // On Back; -1 lets the page decide.
    virtual int GetPreviousPageIndex(CMainDlg& main) { return -1; }
    virtual bool CanGoNext(CMainDlg& main) { return true; }
    virtual bool CanGoBack(CMainDlg& main) { return true; }
    // The wizard step the title bar shows after every page change: 0, 1 or 2.
    virtual int GetTitlebarMode(CMainDlg& main) { return 0; }

    // The application's view of a callback. The main window asks the operations above; these
    // answer as the defaults do for a host that does not know them.
    bool OnEnterPage(int, bool) final { return true; }
    bool OnLeavePage(int, bool) final { return true; }
    int GetNextPage(int) final { return -1; }
    int GetPreviousPage(int) final { return -1; }
};

// The callback that only names the title bar's wizard step.
class CTitlebarPageCallback : public CDefaultPageCallback {
public:
    explicit CTitlebarPageCallback(int mode) : m_mode(mode) {}
    int GetTitlebarMode(CMainDlg&) override { return m_mode; }

private:
    const int m_mode;
};
