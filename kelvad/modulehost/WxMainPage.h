#pragma once
// The main-window page that shows one wx panel of a hosted module (authoring editor, autorun
// editor, car wizard, disc-image browser, mobile backup). The page asks the application's
// current module manager (kelvat::IWxProjectManager) whether it may become current or be left,
// for its title, help, wizard buttons and the pages Next and Back lead to; the panel
// (wxutil::IHostedPanel) is told when it becomes current and when it is left and brings its
// keyboard shortcuts (the first 100; more are dropped and logged). The page's window holds a
// child panel, CMyWxWindow, with an optional tool bar above the module panel; the child and the
// main window forward menu commands, update-UI queries, keys and check-box clicks to the module
// panel first. Panel and tool bar are made with the page's window and die with it. GUI thread
// only.

#include <cstddef>
#include <functional>

#include <wx/panel.h>

#include "kelvad/mainwnd/MainPage.h"
#include "wxutil/EventForwardFilter.h"

class CKelvadApp;
class wxToolBarBase;
namespace kelvat {
class IWxProjectManager;
}
namespace wxutil {
class IHostedPanel;
}

// A host page's wx parent for the module panel it shows.
class IWxMainPage {
public:
    virtual ~IWxMainPage() = default;
    virtual wxWindow* GetParentWindow() = 0;
};

// The wrapper window of a host page: the module panel's parent, with the tool bar above it; it
// passes the forwarded events to its target (the module panel or the tool bar) first.
class CMyWxWindow : public wxPanel {
public:
    explicit CMyWxWindow(wxWindow* parent);

    void SetForwardTarget(wxWindow* target) { m_forwardTarget = target; }
    wxWindow* GetForwardTarget() const { return m_forwardTarget; }
    // Lays out the tool bar (none: null) over the panel.
    void Arrange(wxWindow* toolBar, wxWindow* panel);

protected:
    bool TryBefore(wxEvent& event) override;

private:
    wxWindow* m_forwardTarget = nullptr;
    wxutil::CEventForwardFilter m_filter;
};

class CWxMainPage : public CMainPage, public IWxMainPage {
public:
    // Makes the module panel as a child of the given window.
    using PanelFactory = std::function<wxWindow*(wxWindow* parent)>;
    // Makes the tool bar shown above the panel (the page passes it to the panel's attachToolBar
    // and realizes it).
    using ToolBarFactory = std::function<wxToolBarBase*(wxWindow* parent)>;
    // The most shortcuts a panel brings to the page.
    static constexpr std::size_t kMaxAccelerators = 100;

    CWxMainPage(CKelvadApp& app, PanelFactory makePanel, ToolBarFactory makeToolBar = {});
    ~CWxMainPage() override;

    // Makes the page's window, the wrapper, the tool bar and the panel. A host may call it
    // before the main window shows the page (then the main window makes nothing).
    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    int GetDefaultNextPage(bool peek) override;
    int GetDefaultPreviousPage() override;
    bool CanGoNext() override;
    bool CanGoBack() override;
    bool CanSaveProject() override;
    // A new project may replace the current one when the manager lets the module close.
    bool CanDiscardProject() override;
    bool CanExit() override;
    void OnHelpPressed() override;
    void OnExitPressed() override;
    bool OnMainCommand(int command) override;

    wxWindow* GetParentWindow() override { return m_wrapper; }
    // The module panel and its host face; null before the page's window is made.
    wxWindow* GetModulePage() const { return m_modulePage; }
    wxutil::IHostedPanel* GetHostedPanel() const;
    wxToolBarBase* GetToolBar() const { return m_toolBar; }
    CMyWxWindow* GetWrapperWindow() const { return m_wrapper; }
    // Which wizard buttons the page offers (1 Exit, 2 Back, 4 Next; 7 at construction).
    void SetButtonMask(unsigned mask) { m_buttonMask = mask; }
    unsigned GetButtonMask() const { return m_buttonMask; }

    // The topic the help opens: "#" and a context number as it stands, any other with every "-"
    // as "_" and ".htm" appended.
    static wxString HelpFileOf(const wxString& topic);

private:
    kelvat::IWxProjectManager* Host() const;
    void UpdateButtons(kelvat::IWxProjectManager* host);
    void InstallAccelerators();
    void OnPageResized(wxSizeEvent& event);

    CKelvadApp& m_app;
    PanelFactory m_makePanel;
    ToolBarFactory m_makeToolBar;
    CMyWxWindow* m_wrapper = nullptr;
    wxWindow* m_modulePage = nullptr;
    wxToolBarBase* m_toolBar = nullptr;
    unsigned m_buttonMask = wizard::kExit | wizard::kBack | wizard::kNext;
    // Between an accepted activation and the leave.
    bool m_entered = false;
};
