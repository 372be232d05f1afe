#pragma once
// The callbacks that send a project's flow either to the disc or to the image-file pages. Each
// appends four pages itself and attaches itself to them: the insert page F (where the user
// chooses a disc or an image file as the target), the disc branch F + 1, the image branch F + 2
// and the page after the image branch F + 3. Next from F goes to F + 2 while the image target
// is chosen, else to F + 1; the variants differ in where Back from these pages leads. The
// target is asked on every call, also for the Next caption. GUI thread only.

#include "kelvad/app/PageParts.h"
#include "kelvad/mainwnd/DefaultPageCallback.h"

class CKelvadApp;

// An insert page that lets the user choose an image file instead of a disc as the target.
class IImageTargetChoice {
public:
    virtual ~IImageTargetChoice() = default;
    virtual bool IsImageTargetChosen() = 0;
};

class CDiscImageSwitcherPageCallback : public CDefaultPageCallback, public IPageSwitcher {
public:
    // Without an insert page that offers the choice, the project's write-to-image flag decides.
    explicit CDiscImageSwitcherPageCallback(CKelvadApp& app) : m_app(app) {}

    void Init(IMainPageHost& host) override;
    void SetPages(IMainPage* insert, IMainPage* disc, IMainPage* image,
                  IMainPage* afterImage) override;
    int GetFirstIndex() const { return m_first; }

    int GetNextPageIndex(CMainDlg& main, bool peek) override;
    int GetPreviousPageIndex(CMainDlg& main) override;
    int GetTitlebarMode(CMainDlg& main) override;

protected:
    bool IsImageChosen() const;
    // The previous page of the pages after F, shared by the variants.
    int PreviousAfterFirst(int current) const;

    CKelvadApp& m_app;
    IMainPageHost* m_host = nullptr;
    IMainPage* m_insert = nullptr;
    IMainPage* m_pages[3] = {nullptr, nullptr, nullptr};
    int m_first = -1;
};

// Back from the insert page skips the page before it.
class CDiscImageSwMultiformatPageCallback : public CDiscImageSwitcherPageCallback {
public:
    using CDiscImageSwitcherPageCallback::CDiscImageSwitcherPageCallback;
    int GetPreviousPageIndex(CMainDlg& main) override;
};

// Back from both branches skips the insert page.
class CUpdateDiscSwPageCallback : public CDiscImageSwitcherPageCallback {
public:
    using CDiscImageSwitcherPageCallback::CDiscImageSwitcherPageCallback;
    int GetPreviousPageIndex(CMainDlg& main) override;
};

// What Back from the autostart flow's insert page asks the autorun host: whether its project is
// in the simple mode, and the main-window index of the last page of each mode.
class IAutoStartInfoProvider {
public:
    virtual ~IAutoStartInfoProvider() = default;
    virtual bool isSimpleMode() = 0;
    virtual int simpleModeLastPage() = 0;
    virtual int extendedModeLastPage() = 0;
};

class CAutoStartPageCallback : public CDiscImageSwitcherPageCallback, public IAutoStartPartHolder {
public:
    using CDiscImageSwitcherPageCallback::CDiscImageSwitcherPageCallback;
    void SetBackChooser(IAutoStartInfoProvider* chooser) { m_chooser = chooser; }
    // The autostart editor's manager chooses Back when it offers the question.
    void SetAutoStartPart(kelvat::IWxProjectManager* manager) override;

    int GetPreviousPageIndex(CMainDlg& main) override;
    int GetTitlebarMode(CMainDlg& main) override;

private:
    IAutoStartInfoProvider* m_chooser = nullptr;
};

// Back from the multiformat CD's insert page skips the page before it; the title bar shows the
// settings step.
class CInsertDiscMultiformatCDEx : public CDefaultPageCallback {
public:
    int GetPreviousPageIndex(CMainDlg& main) override;
    int GetTitlebarMode(CMainDlg&) override { return 1; }
};
