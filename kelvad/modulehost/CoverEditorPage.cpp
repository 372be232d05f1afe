// The cover editor's main-window page and the callback that keeps the main window's page list
// in step with the wizard.
#include "kelvad/modulehost/CoverEditorPage.h"

#include <algorithm>

#include "ced/EmbeddedCoverEditor.h"
#include "kelvad/app/AppMessages.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/modulehost/CoverEditorManager.h"
#include "wxutil/WxText.h"

namespace {

wxString coverPageText(const std::u16string& text) {
    return wxutil::toWxString(vanto::String(text.c_str()));
}

}  // namespace

// -- The page --

CCoverEditorPage::CCoverEditorPage(CCoverEditorPageCallback& callback, CCoverEditorManager& manager)
    : m_callback(callback), m_manager(manager) {}

// A wizard given before the window existed is only remembered by attachWizard; it is attached
// here, once Create has succeeded. Without this step the first wizard would never get its parent
// frame.
bool CCoverEditorPage::CreatePage(wxWindow* parent) {
    if (!Create(parent)) {
        return false;
    }
    SetName("CCoverEditorPage");
    if (m_wizard) {
        m_wizard->attach(*this);
    }
    return true;
}

bool CCoverEditorPage::OnActivatePage(bool forward) {
    const bool activated = CMainPage::OnActivatePage(forward);
    if (CMainDlg* const host = GetHost()) {
        host->SetButtonFlags(wizard::kHelp, true);
    }
    refreshButtons();
    return activated;
}

bool CCoverEditorPage::OnLeavePage(bool forward) {
    const bool left = CMainPage::OnLeavePage(forward);
    if (CMainDlg* const host = GetHost()) {
        host->SetButtonFlags(wizard::kHelp, false);
    }
    return left;
}

// Without a wizard there is nothing to go on to, so Next is refused; CanExit treats the same case
// the other way round and lets the user leave.
bool CCoverEditorPage::CanGoNext() {
    return CMainPage::CanGoNext() && m_wizard && m_wizard->canGoNext();
}

bool CCoverEditorPage::CanExit() {
    return CMainPage::CanExit() && (!m_wizard || m_wizard->askSaveChanges());
}

void CCoverEditorPage::OnHelpPressed() {
    if (m_wizard) {
        m_wizard->showPageHelp();
    }
}

// The editor is fetched from the manager on every command because it may not exist; false then
// means the command was not handled here.
bool CCoverEditorPage::OnMainCommand(int command) {
    ced::IEmbeddedCoverEditor* const editor = m_manager.GetEditor();
    return editor && editor->handleMenuCommand(command);
}

void CCoverEditorPage::attachWizard(ced::IEmbeddedWizard* wizard) {
    m_wizard = wizard;
    if (m_wizard && GetHandle()) {
        m_wizard->attach(*this);
    }
}

// Next is enabled even on the wizard's last page, where it is merely not among the visible
// buttons. Whether a step may really be left is decided by CanGoNext and the callback's
// CanLeavePage.
void CCoverEditorPage::refreshButtons() {
    CMainDlg* const host = GetHost();
    if (!host) {
        return;
    }
    const CMainDlg::CButtonUpdateBatch batch(*host);
    const bool further = m_wizard && !m_wizard->isLastPage();
    host->SetVisibleButtons(further ? wizard::kExit | wizard::kBack | wizard::kNext
                                    : wizard::kExit | wizard::kBack);
    host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
    host->EnableButton(wizard::kExit, true);
    host->EnableButton(wizard::kNext, true);
}

void CCoverEditorPage::setPageTitle(const std::u16string& text) {
    SetPageTitle(coverPageText(text));
}

void CCoverEditorPage::setPageDescription(const std::u16string& text) {
    SetPageSubtitle(coverPageText(text));
}

// While the callback itself is moving the wizard, synchronise returns at once, so only the buttons
// change then.
void CCoverEditorPage::updateButtons() {
    refreshButtons();
    if (CMainDlg* const host = GetHost()) {
        m_callback.synchronise(*host);
    }
}

// The command is queued, not processed on the spot, so the wizard's call into close returns before
// the command is handled. wxQueueEvent takes ownership of the event.
void CCoverEditorPage::close() {
    if (CMainDlg* const host = GetHost()) {
        wxQueueEvent(host, new wxCommandEvent(wxEVT_MENU, kAppCmdNewProject));
    }
}

// -- The callback --

CCoverEditorPageCallback::CCoverEditorPageCallback(CKelvadApp& app, CCoverEditorManager& manager)
    : m_app(app), m_manager(manager), m_startCallback(app) {}

CCoverEditorPageCallback::~CCoverEditorPageCallback() = default;

// A missing wizard or a negative page index counts as step 0, so list indices computed from it
// never fall below m_firstIndex.
int CCoverEditorPageCallback::wizardStep() const {
    return m_wizard ? std::max(m_wizard->getCurrentPageIndex(), 0) : 0;
}

// The one page object is added again for each entry; only the first call creates it and passes on
// a wizard set earlier. Each entry gets this callback, otherwise moves from it would bypass the
// wizard.
void CCoverEditorPageCallback::addPageOnce(CMainDlg& main) {
    if (!m_page) {
        m_page = std::make_unique<CCoverEditorPage>(*this, m_manager);
        m_page->attachWizard(m_wizard);
    }
    m_lastIndex = main.AddPage(m_page.get());
    if (m_firstIndex == -1) {
        m_firstIndex = m_lastIndex;
    }
    main.SetPageCallback(m_lastIndex, this);
}

// Only the indices and the start mark are reset; an existing page object is reused for the new
// list.
int CCoverEditorPageCallback::start(CMainDlg& main) {
    m_firstIndex = -1;
    m_lastIndex = -1;
    m_started = false;
    addPageOnce(main);
    return m_firstIndex;
}

// With m_firstIndex 1, m_lastIndex 1 and the wizard at step 2, two entries are added and
// m_lastIndex ends at 3.
void CCoverEditorPageCallback::ensureEntries(CMainDlg& main) {
    while (m_firstIndex == -1 || m_lastIndex - m_firstIndex < wizardStep()) {
        addPageOnce(main);
    }
}

void CCoverEditorPageCallback::setWizard(ced::IEmbeddedWizard* wizard) {
    m_wizard = wizard;
    if (m_page) {
        m_page->attachWizard(wizard);
    }
}

// m_busy keeps the callbacks triggered by ShowPage from driving the wizard again. With
// m_firstIndex 1 and step 2 the target is 3; coming from entry 1 that is a forward move.
void CCoverEditorPageCallback::synchronise(CMainDlg& main) {
    if (m_busy) {
        return;
    }
    ensureEntries(main);
    m_busy = true;
    const int target = m_firstIndex + wizardStep();
    const int current = main.GetCurrentPageIndex();
    if (target != current && current != 0) {
        main.ShowPage(target, current < target);
        main.SetLinearHistory(target);
    }
    m_busy = false;
}

bool CCoverEditorPageCallback::OnEnterPage(CMainDlg& main, bool forward) {
    if (m_busy) {
        return true;
    }
    if (main.GetCurrentPageIndex() == m_firstIndex && !m_started) {
        // Set before the start callback runs, so that entering the page again during the start
        // does not start a second project.
        m_started = true;
        if (!m_startCallback.OnEnterPage(main, forward)) {
            return false;
        }
    }
    ensureEntries(main);
    return true;
}

bool CCoverEditorPageCallback::CanLeavePage(CMainDlg& main, bool forward) {
    if (m_busy) {
        return true;
    }
    const int current = main.GetCurrentPageIndex();
    if (!forward && current <= m_firstIndex && !m_manager.MayDiscard()) {
        return false;
    }
    // From here the main window makes the move itself. The flag stops updateButtons, called by the
    // wizard during goNext or goBack, from moving the window as well.
    m_busy = true;
    bool answer = true;
    if (forward) {
        answer = m_wizard && m_wizard->goNext();
        // synchronise is blocked at this point, so the entry for the step just reached has to be
        // added here.
        ensureEntries(main);
    } else if (current > m_firstIndex && m_wizard) {
        m_wizard->goBack();
    }
    m_busy = false;
    return answer;
}

void CCoverEditorPageCallback::OnLeftPage(CMainDlg& main, int, bool forward) {
    if (!forward && main.GetCurrentPageIndex() == 0) {
        m_app.OnNewProjectCommand();
    }
}

// A peek must not change the list, so its answer may name an entry that does not exist yet.
int CCoverEditorPageCallback::GetNextPageIndex(CMainDlg& main, bool peek) {
    const int current = main.GetCurrentPageIndex();
    // The main window goes on only to an entry it has: the wizard's next step gets one now.
    if (!peek && current == m_lastIndex && m_wizard && !m_wizard->isLastPage()) {
        addPageOnce(main);
    }
    return current + 1;
}

int CCoverEditorPageCallback::GetPreviousPageIndex(CMainDlg& main) {
    return main.GetCurrentPageIndex() - 1;
}

// With six enabled pages, steps 0 and 1 give 0, steps 2 and 3 give 1, steps 4 and 5 give 2. In a
// short wizard the first rule wins: with three pages step 1 still gives 0.
int CCoverEditorPageCallback::GetTitlebarMode(CMainDlg&) {
    if (!m_wizard) {
        return 0;
    }
    const int step = m_wizard->getCurrentPageIndex();
    if (step < 2) {
        return 0;
    }
    return step >= m_wizard->getEnabledPageCount() - 2 ? 2 : 1;
}
