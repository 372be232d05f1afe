/*
 * Runs the main window as a wizard over a list of pages. ShowPage is the one place where the
 * current page changes; next, back, exit and posted messages all end there, and pages and their
 * callbacks may refuse on the way. Two records are kept: m_history holds the way back and is cut
 * when going back, while m_shownPages notes each page that ShowPage enters. Before initialisation
 * a wanted page is just remembered in m_pending. The window does not own its pages and parks their
 * windows before it is destroyed.
 */
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainDlgBridges.h"

#include <algorithm>

#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/mainwnd/PageParking.h"
#include "wxutil/WxText.h"

namespace {

constexpr int kAutoSaveTimerId = 1237;

// A page object whose window was made.
bool hasWindow(const wxWindow& window) {
    // A wxWidgets object can exist before Create is called, and its handle is null until then.
    return window.GetHandle() != nullptr;
}

}  // namespace

CMainDlg::CMainDlg(CKelvadApp& app, wxWindow* parent) : m_app(app) {
    // The first Show or ShowModal runs the initialisation.
    Create(parent, wxID_ANY, wxString::FromUTF8(m_app.GetProductName()), wxDefaultPosition,
           wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX |
               wxCLIP_CHILDREN);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Escape neither ends the window nor the page.
    SetEscapeId(wxID_NONE);
    CreateControls();
    m_autoSaveTimer.SetOwner(this, kAutoSaveTimerId);
    Bind(wxEVT_INIT_DIALOG, &CMainDlg::OnInitDialog, this);
    Bind(EVT_WINDOW_MESSAGE, &CMainDlg::OnWindowMessage, this);
    Bind(wxEVT_BUTTON, &CMainDlg::OnMainCommand, this);
    Bind(wxEVT_MENU, &CMainDlg::OnMainCommand, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skipping lets the default size handling run as well.
        event.Skip();
        // Sizes also change while the window is being created, before the layout may be used.
        if (m_initialised) {
            m_layout.OnSize();
        }
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        if (event.GetId() == kAutoSaveTimerId) {
            m_app.OnAutoSaveTimer(kAutoSaveTimerId);
        } else {
            event.Skip();
        }
    });
    BindStartupEvents();
}

CMainDlg::~CMainDlg() {
    m_autoSaveTimer.Stop();
    // The burger menu's frame is a child of this window: it goes first.
    ReleaseBurgerMenu();
    // The pages belong to the application: they outlive the window.
    std::vector<CMainPage*> pages;
    // The pages are gathered before the first is parked, so a change to the child list cannot
    // upset this walk.
    for (wxWindow* child : GetChildren()) {
        if (auto* const page = dynamic_cast<CMainPage*>(child)) {
            pages.push_back(page);
        }
    }
    // wxWidgets deletes the children a window still has when it is destroyed, so the pages must be
    // moved away before that.
    for (CMainPage* const page : pages) {
        parkPageWindow(*page);
    }
    // Another window may have registered as host in the meantime, and its entry must stay.
    if (m_app.GetMainPageHost() == this) {
        m_app.SetMainPageHost(nullptr);
    }
}

// -- The page list and the history --

int CMainDlg::AddPage(IMainPage* page) {
    m_pages.push_back(page);
    m_callbacks.push_back(nullptr);
    if (m_pending == -1) {
        m_pending = 0;
    }
    return GetPageCount() - 1;
}

void CMainDlg::SetPageCallback(int index, IPageCallbackHandler* callback) {
    if (IsIndex(index)) {
        m_callbacks[static_cast<std::size_t>(index)] = callback;
    }
}

IPageCallbackHandler* CMainDlg::GetPageCallback(int index) {
    return IsIndex(index) ? m_callbacks[static_cast<std::size_t>(index)] : nullptr;
}

// Null for an index outside the list and also for an entry that is not a CMainPage, so callers
// check the pointer and not just the index.
CMainPage* CMainDlg::GetPage(int index) const {
    return IsIndex(index) ? dynamic_cast<CMainPage*>(m_pages[static_cast<std::size_t>(index)])
                          : nullptr;
}

// The range is cut to the list: with five pages, first 3 and count 9 remove pages 3 and 4. Both
// lists lose the same places. The current index and the histories are not adjusted.
void CMainDlg::RemovePages(int first, int count) {
    const int from = std::clamp(first, 0, GetPageCount());
    const int to = std::clamp(first + std::max(count, 0), from, GetPageCount());
    m_pages.erase(m_pages.begin() + from, m_pages.begin() + to);
    m_callbacks.erase(m_callbacks.begin() + from, m_callbacks.begin() + to);
}

// Returns false only when the current page refuses to be left, and the list is then kept. A nested
// call, or one before the window is initialised, returns true and changes nothing.
bool CMainDlg::ClearPages() {
    if (m_clearing || m_initialising || !m_initialised) {
        return true;
    }
    m_clearing = true;
    // The page is left while the list is still complete, because the leave callbacks go by its
    // index.
    if (!ShowPage(-1, false)) {
        m_clearing = false;
        return false;
    }
    ResetAllPages();
    m_pages.clear();
    m_callbacks.clear();
    m_clearing = false;
    return true;
}

void CMainDlg::ResetAllPages() {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CMainPage* const page = GetPage(i)) {
            page->ResetPage();
        }
    }
}

void CMainDlg::ClearHistory() {
    m_history.clear();
    m_shownPages.clear();
}

// Makes Back walk through pages that were never shown: a count of 3 gives 0, 1, 2, and Back then
// leads to 2, 1 and 0.
void CMainDlg::SetLinearHistory(int count) {
    m_history.clear();
    for (int i = 0; i < count; ++i) {
        m_history.push_back(i);
    }
}

void CMainDlg::PushHistory(int index) {
    m_history.push_back(index);
}

// -- Navigation --

IMainPage* CMainDlg::GetCurrentPage() {
    return IsIndex(m_current) ? m_pages[static_cast<std::size_t>(m_current)] : nullptr;
}

CMainPage* CMainDlg::GetCurrentMainPage() const {
    return GetPage(m_current);
}

// The last entry is the page shown most recently, so the one before it is the answer.
int CMainDlg::GetPreviouslyShownPage() const {
    return m_shownPages.size() < 2 ? -1 : m_shownPages[m_shownPages.size() - 2];
}

// False means that nothing was switched: the window is not ready, the index is unknown, or the old
// page or its callback refused. True only says that the old page was left; a new page that fails
// to open is answered with a posted Back. Index -1 leaves the current page without showing
// another.
bool CMainDlg::ShowPage(int index, bool forward) {
    if (m_initialising || !m_initialised) {
        m_pending = index;
        return false;
    }
    // An index outside the list shows nothing and changes nothing.
    if (index != -1 && !IsIndex(index)) {
        return false;
    }
    const int old = m_current;
    if (IsIndex(old)) {
        CMainPage* const page = GetPage(old);
        // The questions come before OnLeavePage, and the old page is hidden only after all three
        // have agreed, so a refusal leaves it on screen.
        if (page && !page->CanLeavePage(forward)) {
            return false;
        }
        if (!CallbackCanLeave(old, forward)) {
            return false;
        }
        if (page && !page->OnLeavePage(forward)) {
            return false;
        }
        if (page && hasWindow(*page)) {
            page->Hide();
            page->Disable();
        }
    }
    // Set before the callbacks below, which therefore find the new index as the current one.
    m_current = index;
    if (IsIndex(old)) {
        CallbackLeft(old, forward);
    }
    if (m_current == -1) {
        RefreshPageFrame();
        return true;
    }
    m_shownPages.push_back(index);
    PreparePage(index);
    CMainPage* const page = GetPage(index);
    // A page whose window could not be made is passed over like one whose preparation failed.
    bool shown = page && hasWindow(*page) && page->GetParent() == this;
    if (shown && !page->IsPageInitialised()) {
        shown = page->InitPage();
    }
    // GoNext has already pushed the page it came from. Going from page 0 to 1 there is one entry
    // and a refusal is ignored; going from 1 to 2 there are two and it counts.
    const bool mayRefuse = m_history.size() > 1;
    // The callback stands first in the condition, so it is told of the entry even when its refusal
    // has no weight.
    if (!CallbackEnter(index, forward) && mayRefuse) {
        shown = false;
    }
    if (shown && !page->OnActivatePage(forward) && mayRefuse) {
        shown = false;
    }
    RefreshPageFrame();
    if (shown) {
        page->Enable();
        page->Show();
        page->SetFocus();
    } else {
        // Posted and not called, so this switch finishes before OnBackButton starts the next one.
        PostPageMessage(2, 0);
    }
    // A hidden window cannot do its post-show work yet; the flag keeps it for later.
    if (IsShown()) {
        m_postShowPending = false;
        postWindowMessage({this, mainwnd::kMsgPostShow}, 0, 0);
    } else {
        m_postShowPending = true;
    }
    return true;
}

// The callback decides first, then the page, and -1 from both means the following index. The
// result can lie past the end of the list, so callers check it.
int CMainDlg::NextIndex(bool peek) {
    int next = CallbackNext(peek);
    if (next == -1) {
        if (CMainPage* const page = GetCurrentMainPage()) {
            next = page->GetDefaultNextPage(peek);
        }
    }
    return next == -1 ? m_current + 1 : next;
}

void CMainDlg::GoNext() {
    CMainPage* const page = GetCurrentMainPage();
    if (!page) {
        return;
    }
    // A page that handles the button itself replaces the whole step, including the permission
    // checks.
    if (m_pageHandledButtons & wizard::kNext) {
        page->OnNextPressed();
        return;
    }
    if (!CallbackCanGoNext() || !page->CanGoNext()) {
        return;
    }
    const int next = NextIndex(false);
    // Past the last page there is nowhere to go.
    if (!IsIndex(next)) {
        return;
    }
    // Pushed before the switch because ShowPage judges refusals by the length of the history;
    // taken off again when the old page stays.
    m_history.push_back(m_current);
    if (!ShowPage(next, true)) {
        m_history.pop_back();
    }
}

CMainPage* CMainDlg::PeekNextPage() {
    if (m_current == -1) {
        return nullptr;
    }
    return GetPage(NextIndex(true));
}

void CMainDlg::GoBack() {
    CMainPage* const page = GetCurrentMainPage();
    if (!page || m_current == 0) {
        return;
    }
    if (!CallbackCanGoBack() || !page->CanGoBack()) {
        return;
    }
    // The callback's target comes first, then the page's, then the newest history entry.
    int target = CallbackPrevious();
    if (target == -1) {
        target = page->GetDefaultPreviousPage();
    }
    // With no way back left, Back leaves the page and ends the dialog with its own result.
    if (m_history.empty()) {
        if (ShowPage(-1, false)) {
            EndWith(mainwnd::kResultBack);
        }
        return;
    }
    if (target == -1) {
        target = m_history.back();
    }
    if (!ShowPage(target, false)) {
        return;
    }
    // The history is cut at the newest entry for the target: with 0, 1, 2 and target 1 only 0
    // remains. If the target stands at the first place or nowhere, the history becomes empty.
    std::size_t found = 0;
    for (std::size_t i = m_history.size() - 1; i >= 1; --i) {
        if (m_history[i] == target) {
            found = i;
            break;
        }
    }
    m_history.resize(found);
}

bool CMainDlg::GoBackTo(int index) {
    const auto at = std::find(m_history.rbegin(), m_history.rend(), index);
    if (at == m_history.rend()) {
        return false;
    }
    // Turns the reverse iterator into a forward position: in 0, 1, 2, 1 a search for 1 finds
    // position 3, and the cut leaves 0, 1, 2.
    const auto position = static_cast<std::size_t>(std::distance(at, m_history.rend()) - 1);
    m_history.resize(position);
    if (ShowPage(index, false)) {
        return true;
    }
    m_history.push_back(index);
    return false;
}

void CMainDlg::OnBackButton() {
    // The flag drops a second Back that arrives while the first still runs, for instance from a
    // message box a page has opened.
    if (m_buttonBusy || m_current == 0 || m_current == -1) {
        return;
    }
    m_buttonBusy = true;
    if (m_pageHandledButtons & wizard::kBack) {
        GetCurrentMainPage()->OnBackPressed();
    } else {
        GoBack();
    }
    m_buttonBusy = false;
}

void CMainDlg::OnExitButton() {
    CMainPage* const page = GetCurrentMainPage();
    if (!page) {
        return;
    }
    if (m_pageHandledButtons & wizard::kExit) {
        page->OnExitPressed();
        return;
    }
    // CanExit is asked first, so a page that objects has not been left yet.
    if (page->CanExit() && ShowPage(-1, false)) {
        EndWith(mainwnd::kResultExit);
    }
}

void CMainDlg::OnHelpButton() {
    if (m_pageHandledButtons & wizard::kHelp) {
        if (CMainPage* const page = GetCurrentMainPage()) {
            page->OnHelpPressed();
        }
        return;
    }
    m_app.ShowHelpTopic(wxutil::fromWxString(m_helpTopic).toStdU16String());
}

void CMainDlg::OnOK() {
    if (ShowPage(-1, false)) {
        EndWith(wxID_OK);
    }
}

void CMainDlg::EndWith(int result) {
    // EndModal is allowed only in a modal dialog; otherwise just the return code is set and the
    // window is not closed here.
    if (IsModal()) {
        EndModal(result);
    } else {
        SetReturnCode(result);
    }
}

void CMainDlg::PostPageMessage(std::int32_t wParam, std::int32_t lParam) {
    postWindowMessage({this, mainwnd::kMsgShowPage}, wParam, lParam);
}

void CMainDlg::OnWindowMessage(CWindowMessageEvent& event) {
    switch (event.getMessage()) {
        case mainwnd::kMsgShowPage:
            // The low three bits choose the action and bit 8 is the direction for action 0: wParam
            // 8 with lParam 3 shows page 3 as a forward step.
            switch (event.getWParam() & 7) {
                case 0:
                    ShowPage(static_cast<int>(event.getLParam()), (event.getWParam() & 8) != 0);
                    break;
                case 1:
                    GoNext();
                    break;
                case 2:
                    OnBackButton();
                    break;
                case 4:
                    OnExitButton();
                    break;
                default:
                    break;
            }
            return;
        // Returning without Skip ends the message here, so no other handler sees it.
        case mainwnd::kMsgSwallowed:
            return;
        default:
            event.Skip();
    }
}

// Each button has two ids that lead to the same handler. False tells the caller that the command
// is still open.
bool CMainDlg::RouteWizardCommand(int id) {
    switch (id) {
        case mainwnd::kIdNext:
        case mainwnd::kCmdNext:
            GoNext();
            return true;
        case mainwnd::kIdBack:
        case mainwnd::kCmdBack:
            OnBackButton();
            return true;
        case mainwnd::kIdExit:
        case mainwnd::kCmdExit:
            OnExitButton();
            return true;
        case mainwnd::kIdHelp:
        case mainwnd::kCmdHelp:
            OnHelpButton();
            return true;
        case wxID_OK:
            OnOK();
            return true;
        default:
            return false;
    }
}

int CMainDlg::ShowModuleMessage(const wxString& text, const wxString& caption) {
    return m_app.ShowMessage(text, caption, CKelvadApp::kMbIconWarning);
}

wxString CMainDlg::GetMediumTypesText() const {
    wxString text;
    for (const std::int32_t kind : {0, 1, 2}) {
        if (kind) {
            text += "/";
        }
        text += wxutil::toWxString(m_app.GetMediumTypeName(kind, false));
    }
    return text;
}

// -- Master backgrounds --

vanto::P<IMasterBackground> CMainDlg::getMasterBackground(std::int32_t kind) {
    // Kind 1 is the window's own background; other kinds come from the provider, and the result is
    // null when none is set.
    if (kind == 1) {
        return m_ownBackground;
    }
    return m_provider ? m_provider->getMasterBackground(kind) : vanto::P<IMasterBackground>();
}

void CMainDlg::SetMasterBackgroundProvider(IMainPage* page) {
    // A page that is no provider, or a null page, clears the provider. The pointer is not owned.
    m_provider = dynamic_cast<IMasterBackgroundProvider*>(page);
}

// -- Autosave timer --

void CMainDlg::StartAutoSaveTimer(std::int32_t minutes) {
    // A running timer keeps its interval. Otherwise 5 minutes become 300000 ms, and values below 1
    // count as one minute.
    if (!m_autoSaveTimer.IsRunning()) {
        m_autoSaveTimer.Start(std::max(1, minutes) * 60 * 1000);
    }
}

void CMainDlg::KillAutoSaveTimer() {
    m_autoSaveTimer.Stop();
}

int CMainDlg::GetAutoSaveTimerId() const {
    return m_autoSaveTimer.IsRunning() ? kAutoSaveTimerId : 0;
}
