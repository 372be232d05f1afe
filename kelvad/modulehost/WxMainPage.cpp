/*
 * Shows a module's panel as a main-window page and turns the window's questions into calls on the
 * application's current manager. CreatePage builds the wrapper, panel and tool bar; OnActivatePage
 * then asks the base page and the manager, tells the panel, and sets up buttons and shortcuts.
 * OnLeavePage reverses this and restores the panel and event forwarding if the leave is refused.
 * m_entered links the two, so a panel that was never shown is not told it was hidden. Without a
 * manager, the page falls back on the base page or permissive answers.
 */
#include "kelvad/modulehost/WxMainPage.h"

#include <vector>

#include <wx/accel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "kelvad/app/AppTrace.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "wxutil/HostedPanel.h"
#include "wxutil/WxText.h"

// -- CMyWxWindow --

CMyWxWindow::CMyWxWindow(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
              wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxNO_BORDER) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

void CMyWxWindow::Arrange(wxWindow* toolBar, wxWindow* panel) {
    wxSizer* const sizer = GetSizer();
    // Clear(false) detaches the windows without destroying them, so Arrange can be called again
    // with the same ones.
    sizer->Clear(false);
    if (toolBar != nullptr) {
        sizer->Add(toolBar, 0, wxEXPAND);
    }
    if (panel != nullptr) {
        sizer->Add(panel, 1, wxEXPAND);
    }
    Layout();
}

bool CMyWxWindow::TryBefore(wxEvent& event) {
    // True ends the event's processing here; an event the filter does not pass on successfully
    // takes the usual wxPanel route.
    if (m_forwardTarget != nullptr &&
        m_filter.forward(event, m_forwardTarget->GetEventHandler(), false)) {
        return true;
    }
    return wxPanel::TryBefore(event);
}

// -- CWxMainPage --

CWxMainPage::CWxMainPage(CKelvadApp& app, PanelFactory makePanel, ToolBarFactory makeToolBar)
    : m_app(app), m_makePanel(std::move(makePanel)), m_makeToolBar(std::move(makeToolBar)) {}

// The forward target is shared by the whole application. Another page may have set its own wrapper
// since, so it is cleared only while it is still this one.
CWxMainPage::~CWxMainPage() {
    // The frame must not forward to a wrapper that goes with this page.
    if (kelvat::CWxApp* const wxApp = m_app.PeekWxApp();
        wxApp && m_wrapper && wxApp->getForwardTarget() == m_wrapper) {
        wxApp->setForwardTarget(nullptr);
    }
}

bool CWxMainPage::CreatePage(wxWindow* parent) {
    // A second call leaves the existing windows alone and reports success, which lets a host
    // create the page early.
    if (GetHandle() != nullptr) {
        return true;
    }
    if (!Create(parent)) {
        return false;
    }
    // The panel alone paints the page.
    SetEraseBackground(false);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // The wrapper has to exist before the factories run, because both get it as the parent.
    m_wrapper = new CMyWxWindow(this);
    GetSizer()->Add(m_wrapper, 1, wxEXPAND);
    m_modulePage = m_makePanel ? m_makePanel(m_wrapper) : nullptr;
    m_toolBar = m_makeToolBar ? m_makeToolBar(m_wrapper) : nullptr;
    if (m_toolBar != nullptr) {
        if (wxutil::IHostedPanel* const panel = GetHostedPanel()) {
            // The bar is attached before Realize, since wxWidgets needs Realize after tools are
            // added; tools the panel adds here are then included.
            panel->attachToolBar(m_toolBar);
        }
        m_toolBar->Realize();
        m_wrapper->SetForwardTarget(m_toolBar);
    } else {
        m_wrapper->SetForwardTarget(m_modulePage);
    }
    m_wrapper->Arrange(m_toolBar, m_modulePage);
    Bind(wxEVT_SIZE, &CWxMainPage::OnPageResized, this);
    Layout();
    return true;
}

wxutil::IHostedPanel* CWxMainPage::GetHostedPanel() const {
    // Gives null both before CreatePage and for a panel that does not implement the interface, so
    // callers must check.
    return dynamic_cast<wxutil::IHostedPanel*>(m_modulePage);
}

kelvat::IWxProjectManager* CWxMainPage::Host() const {
    // The manager is looked up on each call and not stored, so the page follows a change of
    // manager. The pointer owns nothing and is good only while the application keeps the manager.
    return m_app.GetWxProjectManager().get();
}

void CWxMainPage::OnPageResized(wxSizeEvent& event) {
    Layout();
    // Skip lets other handlers of the size event run as well.
    event.Skip();
}

// For example, "add-movies" becomes "add_movies.htm", while "#160010" is returned unchanged.
wxString CWxMainPage::HelpFileOf(const wxString& topic) {
    if (topic.StartsWith("#")) {
        return topic;
    }
    wxString file = topic;
    file.Replace("-", "_");
    return file + ".htm";
}

bool CWxMainPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    kelvat::IWxProjectManager* const host = Host();
    // On a refusal m_entered is still false, so the panel hears nothing now and OnLeavePage will
    // not send it pageHidden.
    if (host && !host->SetCurrentPage(this, forward)) {
        return false;
    }
    if (wxutil::IHostedPanel* const panel = GetHostedPanel()) {
        // The panel is told before the title and buttons are queried, so changes it causes in the
        // manager already show in them.
        panel->pageShown();
    }
    m_entered = true;
    if (host) {
        SetPageTitle(host->GetPageTitle());
        SetPageSubtitle(host->GetPageSubtitle());
    }
    UpdateButtons(host);
    Layout();
    InstallAccelerators();
    return true;
}

void CWxMainPage::UpdateButtons(kelvat::IWxProjectManager* host) {
    CMainDlg* const window = GetHost();
    if (!window) {
        return;
    }
    const bool offersBack = (m_buttonMask & wizard::kBack) != 0;
    const bool offersNext = (m_buttonMask & wizard::kNext) != 0;
    bool back = offersBack;
    bool next = offersNext;
    bool exit = false;
    bool nextShown = offersNext;
    bool exitShown = false;
    if (host) {
        back = offersBack && host->IsButtonEnabled(wizard::kBack);
        next = offersNext && host->IsButtonEnabled(wizard::kNext);
        // With a manager, Next stays visible even if the mask leaves it out; it is then only
        // disabled.
        nextShown = true;
        // A final page: Exit in place of Next.
        if ((m_buttonMask & wizard::kExit) && host->IsButtonEnabled(wizard::kExit)) {
            exit = true;
            next = false;
            nextShown = false;
            exitShown = true;
        }
    }
    // With the full mask of 7, an ordinary page shows Back and Next (2 + 4 = 6) and a final page
    // Back and Exit (2 + 1 = 3).
    const int visible = (offersBack ? wizard::kBack : 0) | (nextShown ? wizard::kNext : 0) |
                        (exitShown ? wizard::kExit : 0);
    // A named object, so it lives until the method returns and the button calls below fall within
    // the batch.
    const CMainDlg::CButtonUpdateBatch batch(*window);
    window->ResetPageButtonTexts();
    window->SetVisibleButtons(visible);
    // The page answers Help itself.
    window->SetButtonFlags(wizard::kHelp, true);
    if (host) {
        // Shown as the window's topic too (the page opens it, HelpFileOf).
        window->SetHelpTopic(host->GetHelpTopic());
        window->EnableButton(wizard::kBack, back);
        window->EnableButton(wizard::kNext, next);
        window->EnableButton(wizard::kExit, exit);
    } else {
        window->EnableButton(wizard::kBack, true);
        window->EnableButton(wizard::kNext, true);
        window->EnableButton(wizard::kExit, false);
    }
}

void CWxMainPage::InstallAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    if (wxutil::IHostedPanel* const panel = GetHostedPanel()) {
        panel->getAcceleratorEntries(entries);
    }
    if (entries.size() > kMaxAccelerators) {
        KELVAD_TRACE("module page: shortcuts past the first 100 dropped");
        // Keeps the front of the list: of 130 entries the last 30 go. The cap also keeps the cast
        // to int below in range.
        entries.resize(kMaxAccelerators);
    }
    if (kelvat::CWxApp* const wxApp = m_app.PeekWxApp()) {
        wxApp->setForwardTarget(m_wrapper);
    }
    if (CMainDlg* const window = GetHost()) {
        window->SetModuleAccelerators(entries);
    }
    if (m_wrapper) {
        // An empty list installs the null table, which clears shortcuts left by an earlier
        // activation.
        m_wrapper->SetAcceleratorTable(
            entries.empty() ? wxNullAcceleratorTable
                            : wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    }
}

bool CWxMainPage::OnLeavePage(bool forward) {
    kelvat::CWxApp* const wxApp = m_app.PeekWxApp();
    if (wxApp && wxApp->getForwardTarget() == m_wrapper) {
        wxApp->setForwardTarget(nullptr);
    }
    // A page its manager refused was never entered: only the manager hears of the leave.
    wxutil::IHostedPanel* const panel = m_entered ? GetHostedPanel() : nullptr;
    if (panel) {
        panel->pageHidden();
    }
    const bool wasEntered = m_entered;
    m_entered = false;
    kelvat::IWxProjectManager* const host = Host();
    // The manager is asked first, with a null page for "none current"; the base page is asked only
    // if the manager agrees.
    if ((host && !host->SetCurrentPage(nullptr, forward)) || !CMainPage::OnLeavePage(forward)) {
        // The page stays current: it is shown again as it was.
        m_entered = wasEntered;
        // The pointer is null for a page that was never entered, so pageShown goes only to a panel
        // that has just received pageHidden.
        if (panel) {
            panel->pageShown();
        }
        if (wxApp && wasEntered) {
            wxApp->setForwardTarget(m_wrapper);
        }
        return false;
    }
    // The help flag and the window's shortcuts are dropped only once the leave is certain, so the
    // refusal path above need not restore them.
    if (CMainDlg* const window = GetHost()) {
        window->SetButtonFlags(wizard::kHelp, false);
        window->SetModuleAccelerators({});
    }
    return true;
}

int CWxMainPage::GetDefaultNextPage(bool peek) {
    kelvat::IWxProjectManager* const host = Host();
    const int index = host ? host->GetNextPageIndex(peek) : -1;
    // An index of -1 means the manager names no page, and the base page's order decides.
    return index != -1 ? index : CMainPage::GetDefaultNextPage(peek);
}

int CWxMainPage::GetDefaultPreviousPage() {
    kelvat::IWxProjectManager* const host = Host();
    const int index = host ? host->GetPreviousPageIndex() : -1;
    return index != -1 ? index : CMainPage::GetDefaultPreviousPage();
}

bool CWxMainPage::CanGoNext() {
    kelvat::IWxProjectManager* const host = Host();
    return !host || host->CanGoNext();
}

bool CWxMainPage::CanGoBack() {
    kelvat::IWxProjectManager* const host = Host();
    return !host || host->CanGoBack();
}

bool CWxMainPage::CanSaveProject() {
    kelvat::IWxProjectManager* const host = Host();
    return !host || host->CanSaveProject(false);
}

bool CWxMainPage::CanDiscardProject() {
    kelvat::IWxProjectManager* const host = Host();
    return !host || host->CanClose();
}

bool CWxMainPage::CanExit() {
    // Read before CanClose, so the question to the user rests on the state before the manager had
    // a chance to change it.
    const bool unsaved = m_app.IsProjectModified();
    kelvat::IWxProjectManager* const host = Host();
    if (host && !host->CanClose()) {
        return false;
    }
    if (unsaved && !ConfirmDiscardChanges()) {
        return false;
    }
    if (host) {
        // OnExit comes last, after both the manager and the user have agreed; a refused exit must
        // not reach it.
        host->OnExit();
    }
    return true;
}

void CWxMainPage::OnHelpPressed() {
    kelvat::IWxProjectManager* const host = Host();
    if (!host) {
        return;
    }
    const wxString topic = host->GetHelpTopic();
    // A page without a topic opens no help at all.
    if (topic.empty()) {
        return;
    }
    m_app.ShowHelpTopic(wxutil::fromWxString(HelpFileOf(topic)).toStdU16String());
}

void CWxMainPage::OnExitPressed() {
    if (kelvat::IWxProjectManager* const host = Host()) {
        host->OnExitPressed();
    }
}

bool CWxMainPage::OnMainCommand(int command) {
    kelvat::IWxProjectManager* const host = Host();
    // Without a manager the answer is false, the same as for a command the manager does not take.
    return host && host->OnCommand(static_cast<std::uint32_t>(command), 0);
}
