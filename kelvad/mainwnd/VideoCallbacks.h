#pragma once
// The callbacks that prepare a VIDEO_TS or BDMV folder project, or a disc-image project, for
// writing when their options page is entered, and the disc-or-image switchers of the folder
// projects, which prepare the project when their insert page is entered. GUI thread only.

#include "kelvad/mainwnd/DefaultPageCallback.h"
#include "kelvad/mainwnd/DiscImageSwitcher.h"

class CKelvadApp;

// Entering: the VIDEO_TS project is prepared; a folder without valid DVD-Video files is
// reported and the page passed over. Left backwards: the project goes back to its start.
class CCreateVideoTSPageCallback : public CDefaultPageCallback {
public:
    explicit CCreateVideoTSPageCallback(CKelvadApp& app) : m_app(app) {}
    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

private:
    CKelvadApp& m_app;
};

// The same for the BDMV project; a folder that cannot be prepared is passed over silently.
class CCreateBdmvPageCallback : public CDefaultPageCallback {
public:
    explicit CCreateBdmvPageCallback(CKelvadApp& app) : m_app(app) {}
    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

private:
    CKelvadApp& m_app;
};

// Entering: the disc-image project is set up; the page is passed over while it is not ready.
class CCreateDiscImagePageCallback : public CDefaultPageCallback {
public:
    explicit CCreateDiscImagePageCallback(CKelvadApp& app) : m_app(app) {}
    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

private:
    CKelvadApp& m_app;
};

// The switchers of the folder projects: entering the insert page prepares the project as the
// callbacks above do; coming back onto it returns the project to its start.
class CDiscImageSwVideoTSPageCallback : public CDiscImageSwitcherPageCallback {
public:
    using CDiscImageSwitcherPageCallback::CDiscImageSwitcherPageCallback;
    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
};

class CDiscImageSwBDMVPageCallback : public CDiscImageSwitcherPageCallback {
public:
    using CDiscImageSwitcherPageCallback::CDiscImageSwitcherPageCallback;
    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
};
