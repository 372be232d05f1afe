/*
 * Hosts one panel as a page of the main window and mediates between the panel, the page's owner
 * and the host's buttons. On activation the base class and then the owner may refuse; only after
 * both agree is the panel told, and title, buttons, help topic and accelerators are set. Leaving
 * tells the panel first and then asks the owner. Without an owner, the base class supplies the
 * page order and Next stays allowed.
 */
#include "kelvad/backup/mobile/WxMainPage.h"

#include <algorithm>
#include <vector>

#include <wx/accel.h>

#include "backupsyncerlib/WizardPage.h"
#include "kelvad/mainwnd/MainDlg.h"

CWxMainPage::CWxMainPage(kelvat::IWxPageOwner* owner, PanelFactory makePanel)
    : m_owner(owner), m_makePanel(std::move(makePanel)) {}

CWxMainPage::~CWxMainPage() = default;

bool CWxMainPage::CreatePage(wxWindow* parent) {
    if (!Create(parent)) {
        return false;
    }
    // The page's own window must exist by now, since it is passed to the factory as the panel's
    // parent.
    m_panel = m_makePanel ? m_makePanel(this) : nullptr;
    if (m_panel) {
        m_panel->SetSize(GetClientSize());
    }
    Bind(wxEVT_SIZE, &CWxMainPage::OnPageResized, this);
    return true;
}

backupsyncerlib::IWizardPage* CWxMainPage::GetWizardPage() const {
    // Null when there is no panel or when the panel does not implement the wizard interface, so
    // callers test the result.
    return dynamic_cast<backupsyncerlib::IWizardPage*>(m_panel);
}

void CWxMainPage::OnPageResized(wxSizeEvent& event) {
    if (m_panel) {
        m_panel->SetSize(GetClientSize());
    }
    // Skipping the event lets the other size handlers run too.
    event.Skip();
}

bool CWxMainPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    // A refusal here returns before m_entered is set, so a later OnLeavePage does not call
    // onPageLeft on a panel that was never entered.
    if (m_owner && !m_owner->OnPageChanged(this, forward)) {
        return false;
    }
    backupsyncerlib::IWizardPage* const wizardPage = GetWizardPage();
    if (wizardPage) {
        wizardPage->onPageEntered();
    }
    m_entered = true;
    if (m_owner) {
        SetPageTitle(m_owner->GetTitle());
        SetPageSubtitle(m_owner->GetSubtitle());
    }
    if (CMainDlg* const host = GetHost()) {
        const CMainDlg::CButtonUpdateBatch batch(*host);
        // Exit and Next exclude each other: once the owner enables Exit, it is shown in place of
        // Next and Next is disabled.
        const bool exit = m_owner && m_owner->IsButtonEnabled(wizard::kExit);
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kBack | (exit ? wizard::kExit : wizard::kNext));
        host->EnableButton(wizard::kBack, !m_owner || m_owner->IsButtonEnabled(wizard::kBack));
        host->EnableButton(wizard::kNext,
                           !exit && (!m_owner || m_owner->IsButtonEnabled(wizard::kNext)));
        host->EnableButton(wizard::kExit, exit);
        if (m_owner) {
            host->SetHelpTopic(m_owner->GetHelpTopic());
        }
    }
    if (m_panel) {
        m_panel->SetSize(GetClientSize());
        m_panel->Show();
    }
    std::vector<wxAcceleratorEntry> entries;
    if (wizardPage) {
        wizardPage->getAccelerators(entries);
    }
    // Entries beyond the first 100 are dropped: a panel that supplies 120 loses its last 20.
    entries.resize(std::min(entries.size(), kMaxAccelerators));
    SetAcceleratorTable(entries.empty()
                            ? wxNullAcceleratorTable
                            : wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    return true;
}

bool CWxMainPage::OnLeavePage(bool forward) {
    // A page its manager refused was never entered: only the manager hears of the leave.
    backupsyncerlib::IWizardPage* const wizardPage = GetWizardPage();
    if (wizardPage && m_entered) {
        wizardPage->onPageLeft();
    }
    m_entered = false;
    const bool allowed = !m_owner || m_owner->OnPageChanged(nullptr, forward);
    if (allowed) {
        SetAcceleratorTable(wxNullAcceleratorTable);
    }
    return allowed && CMainPage::OnLeavePage(forward);
}

bool CWxMainPage::CanGoNext() {
    return !m_owner || m_owner->CanGoNext();
}

int CWxMainPage::GetDefaultNextPage(bool peek) {
    const int index = m_owner ? m_owner->GetNextPage(peek) : -1;
    // Only -1 selects the base class's order; 0 is passed on as an index.
    return index != -1 ? index : CMainPage::GetDefaultNextPage(peek);
}

int CWxMainPage::GetDefaultPreviousPage() {
    const int index = m_owner ? m_owner->GetPreviousPage() : -1;
    return index != -1 ? index : CMainPage::GetDefaultPreviousPage();
}
