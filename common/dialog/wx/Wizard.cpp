/*
 * Runs a wizard dialog that leads the user through linked pages. Button clicks end up in ShowPage,
 * which asks the leaving page through a changing event, swaps the pages, reports the change and
 * refreshes the buttons; a null target finishes the wizard. Wizard events go to the page first and
 * climb to the wizard, where handlers call the page hooks, veto or pass the event to the parent.
 * Pages are children of the wizard that register themselves, and the page size and border are
 * fixed once the first page has been shown.
 */
#include "common/dialog/wx/Wizard.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/sizer.h>

#include "wxutil/Localize.h"

namespace common::dialog::wx {

wxIMPLEMENT_DYNAMIC_CLASS(CWizard, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CWizard, wxWizardBase)
    EVT_BUTTON(wxID_CANCEL, CWizard::onCancel)
    EVT_BUTTON(wxID_BACKWARD, CWizard::onBackOrNext)
    EVT_BUTTON(wxID_FORWARD, CWizard::onBackOrNext)
    EVT_BUTTON(wxID_HELP, CWizard::onHelp)
    EVT_BUTTON(wxID_APPLY, CWizard::onFinish)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, CWizard::onWizardEvent)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, CWizard::onWizardEvent)
    EVT_WIZARD_CANCEL(wxID_ANY, CWizard::onWizardEvent)
    EVT_WIZARD_FINISHED(wxID_ANY, CWizard::onWizardEvent)
    EVT_WIZARD_HELP(wxID_ANY, CWizard::onWizardEvent)
wxEND_EVENT_TABLE()
    // clang-format on

    CWizard::CWizard() = default;

// Each page's destructor calls unregisterPage, which touches m_pages and m_currentPage. The base
// class would delete the pages only after these members are gone.
CWizard::~CWizard() {
    // The pages leave the page list while the wizard is still whole.
    // The page area belongs to the window's sizer, which wx deletes.
    DestroyChildren();
}

bool CWizard::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxBitmap& bitmap,
                     const wxPoint& pos, long style) {
    if (!wxDialog::Create(parent, id, title, wxDefaultPosition, wxDefaultSize, style,
                          wxDialogNameStr)) {
        return false;
    }
    // Only stored: the final size is unknown until the first page is placed, so ShowPage moves or
    // centres the window then.
    m_position = pos;
    m_bitmap = bitmap;
    m_modified = false;
    m_busy = 0;
    m_pageSize = wxSize(kDefaultPageSize, kDefaultPageSize);
    wxutil::lookupWxText(m_finishText, u"common.dialog.wx.CWizard.finish", u"&Finish");
    wxutil::lookupWxText(m_nextText, u"common.dialog.wx.CWizard.next", u"&Next >");
    wxutil::lookupWxText(m_backText, u"common.dialog.wx.CWizard.back", u"< &Back");
    wxutil::lookupWxText(m_helpText, u"common.dialog.wx.CWizard.help", u"&Help");
    wxutil::lookupWxText(m_cancelText, u"common.dialog.wx.CWizard.cancel", u"&Cancel");
    createControls();
    // wx searches handlers added with Bind before the event table, so these two run ahead of
    // onWizardEvent, which sees the event only if they skip it.
    Bind(wxEVT_WIZARD_PAGE_CHANGED, &CWizard::onPageChangedEvent, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CWizard::onPageChangingEvent, this, GetId());
    return true;
}

bool CWizard::RunWizard(wxWizardPage* firstPage) {
    if (firstPage == nullptr) {
        return false;
    }
    m_modified = false;
    updateTitle();
    ShowPage(firstPage, true);
    // Tells onWizardEvent not to destroy the wizard at the end; after a modal run it still belongs
    // to the caller.
    m_wasModal = true;
    const int result = ShowModal();
    if (auto* const page = dynamic_cast<CWizardPageBase*>(m_currentPage);
        page != nullptr && result == wxID_OK) {
        page->onPageLeft(true);
    }
    return result == wxID_OK;
}

wxWizardPage* CWizard::GetCurrentPage() const {
    return m_currentPage;
}

void CWizard::SetPageSize(const wxSize& size) {
    if (!m_started) {
        m_pageSize = size;
    }
}

wxSize CWizard::GetPageSize() const {
    return minimumPageSize();
}

// Follows the GetNext links, so the pages must be chained before this call and the chain must end.
// Width and height grow separately and never shrink: 300 by 200 with a page of 250 by 260 gives
// 300 by 260.
void CWizard::FitToPage(const wxWizardPage* firstPage) {
    if (m_started) {
        return;
    }
    wxSize largest = m_pageSize;
    for (const wxWizardPage* page = firstPage; page != nullptr; page = page->GetNext()) {
        largest.IncTo(page->GetBestSize());
    }
    m_pageSize = largest;
}

void CWizard::SetBorder(int border) {
    if (!m_started) {
        m_border = border;
    }
}

bool CWizard::ShowPage(wxWizardPage* page, bool goingForward) {
    wxWizardPage* const leaving = m_currentPage;
    if (leaving != nullptr && leaving->IsShown()) {
        wxWizardEvent changing(wxEVT_WIZARD_PAGE_CHANGING, GetId(), goingForward, leaving);
        // Set only while the event runs, so that onPageChangingEvent knows the page that is
        // coming, or null for a finish.
        m_targetPage = page;
        // A veto counts only if the event was also handled, so a handler that refuses must not
        // skip it.
        const bool vetoed =
            leaving->GetEventHandler()->ProcessEvent(changing) && !changing.IsAllowed();
        m_targetPage = nullptr;
        if (vetoed) {
            return false;
        }
        leaving->Hide();
    }
    if (page == nullptr) {
        // Finished: the last page stays the current one.
        if (IsModal()) {
            EndModal(wxID_OK);
        } else {
            SetReturnCode(wxID_OK);
            Hide();
        }
        // The dialog has already been ended or hidden, so a veto cannot keep it open; in a
        // modeless wizard it only holds back the Destroy in onWizardEvent.
        wxWizardEvent finished(wxEVT_WIZARD_FINISHED, GetId(), false, leaving);
        GetEventHandler()->ProcessEvent(finished);
        return true;
    }
    m_currentPage = page;
    page->TransferDataToWindow();
    placePage(page);
    // Sent while the page is still hidden and before updateButtons, so links or locks that a
    // handler changes already count for the buttons.
    wxWizardEvent changed(wxEVT_WIZARD_PAGE_CHANGED, GetId(), goingForward, page);
    page->GetEventHandler()->ProcessEvent(changed);
    page->Show();
    page->InitDialog();
    updateButtons();
    // First page only: the sizer now knows the real content, so the minimum size is set before the
    // window is centred or moved.
    if (!m_started) {
        m_started = true;
        GetSizer()->SetSizeHints(this);
        if (m_position == wxDefaultPosition) {
            CentreOnScreen();
        } else {
            Move(m_position);
        }
    }
    Layout();
    return true;
}

void CWizard::updateButtons() {
    wxWizardPage* const page = m_currentPage;
    if (page == nullptr) {
        return;
    }
    if (m_backButton != nullptr) {
        m_backButton->Enable(HasPrevPage(page) && !m_backLock);
    }
    // Without a Finish button, Next takes over its role and shows the finish text on the last
    // page. With one, Next is disabled there instead, and canFinish decides about Finish.
    if (m_finishButton == nullptr) {
        relabel(m_nextButton, HasNextPage(page) ? m_nextText : m_finishText);
        m_nextButton->Enable(!m_nextLock);
    } else {
        m_nextButton->Enable(HasNextPage(page) && !m_nextLock);
        m_finishButton->Enable(canFinish(m_modified));
    }
    m_nextButton->SetDefault();
}

void CWizard::relabel(wxButton* button, const wxString& text) {
    // Comparing first avoids a needless layout; a new text may need a different button width. A
    // null button is accepted, as some buttons are optional.
    if (button != nullptr && button->GetLabel() != text) {
        button->SetLabel(text);
        if (GetSizer() != nullptr) {
            Layout();
        }
    }
}

void CWizard::onPageChangedEvent(wxWizardEvent& event) {
    if (auto* const page = dynamic_cast<CWizardPageBase*>(event.GetPage())) {
        if (wxWindow* const focus = page->getFocusControl()) {
            focus->SetFocus();
        }
        // The first page causes no changing event, so this is where it learns that it was entered.
        notifyPageEntered(page, event.GetDirection());
    }
    event.Skip();
}

void CWizard::onPageChangingEvent(wxWizardEvent& event) {
    auto* const page = dynamic_cast<CWizardPageBase*>(event.GetPage());
    if (page == nullptr) {
        event.Skip();
        return;
    }
    const bool forward = event.GetDirection();
    if (!askCanLeave(page, forward)) {
        // Returning without Skip marks the event as handled, which ShowPage needs to accept the
        // veto.
        event.Veto();
        return;
    }
    notifyPageLeft(page, forward);
    // The page that will really be shown: none when the wizard finishes, whatever the leaving
    // page's links say.
    auto* const coming = dynamic_cast<CWizardPageBase*>(m_targetPage);
    if (coming != nullptr) {
        if (wxWindow* const focus = coming->getFocusControl()) {
            focus->SetFocus();
        }
        notifyPageEntered(coming, forward);
    }
    event.Skip();
}

void CWizard::notifyPageEntered(CWizardPageBase* page, bool forward) {
    page->onPageEntered(forward);
}

void CWizard::notifyPageLeft(CWizardPageBase* page, bool forward) {
    page->onPageLeft(forward);
}

bool CWizard::askCanLeave(CWizardPageBase* page, bool forward) {
    return page->canLeavePage(forward);
}

void CWizard::onUpdateNextButton(wxUpdateUIEvent& event) {
    auto* const page = dynamic_cast<CWizardPageBase*>(m_currentPage);
    // A page that is not a CWizardPageBase cannot be asked and counts as complete.
    bool enable = page == nullptr || page->isPageComplete();
    if (m_finishButton == nullptr) {
        enable = enable && !m_nextLock;
    }
    event.Enable(enable);
}

void CWizard::onCancel(wxCommandEvent&) {
    wxWindow* const target = m_currentPage != nullptr ? static_cast<wxWindow*>(m_currentPage)
                                                      : static_cast<wxWindow*>(this);
    wxWizardEvent cancel(wxEVT_WIZARD_CANCEL, GetId(), false, m_currentPage);
    // A veto counts whether or not a handler also let the event go on.
    target->GetEventHandler()->ProcessEvent(cancel);
    // An event that nobody handled is still allowed, so cancelling works without any handler.
    if (cancel.IsAllowed()) {
        if (IsModal()) {
            EndModal(wxID_CANCEL);
        } else {
            SetReturnCode(wxID_CANCEL);
            Hide();
        }
    }
}

void CWizard::onBackOrNext(wxCommandEvent& event) {
    wxWizardPage* const page = m_currentPage;
    if (page == nullptr) {
        return;
    }
    // Checked in both directions: invalid input holds the user on the page for Back as well.
    if (!page->Validate() || !page->TransferDataFromWindow()) {
        return;
    }
    const bool forward = event.GetId() == wxID_FORWARD;
    // GetNext returns null on the last page, which finishes the wizard. A null GetPrev would do
    // the same, so Back has to stay disabled on the first page.
    ShowPage(forward ? page->GetNext() : page->GetPrev(), forward);
}

void CWizard::onFinish(wxCommandEvent&) {
    // Finishes from whichever page is current; the page can still refuse through the changing
    // event.
    ShowPage(nullptr, true);
}

void CWizard::onHelp(wxCommandEvent&) {
    if (m_currentPage != nullptr) {
        wxWizardEvent help(wxEVT_WIZARD_HELP, GetId(), true, m_currentPage);
        m_currentPage->GetEventHandler()->ProcessEvent(help);
    }
}

void CWizard::onWizardEvent(wxWizardEvent& event) {
    const wxEventType type = event.GetEventType();
    if ((type == wxEVT_WIZARD_CANCEL && !canCancel(m_modified)) ||
        (type == wxEVT_WIZARD_FINISHED && !canFinish(m_modified))) {
        event.Veto();
    }
    // Dialogs block the propagation of events; the wizard's events reach the parent anyway.
    if (!(GetExtraStyle() & wxWS_EX_BLOCK_EVENTS)) {
        event.Skip();
    } else {
        wxWindow* const parent = GetParent();
        if (parent == nullptr || !parent->GetEventHandler()->ProcessEvent(event)) {
            event.Skip();
        }
    }
    // A modeless wizard has no caller waiting for it and removes itself. Destroy delays the
    // deletion of a top-level window, so the sender of the event can still finish its work.
    if (!m_wasModal && event.IsAllowed() &&
        (type == wxEVT_WIZARD_FINISHED || type == wxEVT_WIZARD_CANCEL)) {
        Destroy();
    }
}

void CWizard::setFinishText(const wxString& text) {
    m_finishText = text;
    relabel(m_finishButton, text);
    // Here the Next button is the one that shows the finish text.
    if (m_finishButton == nullptr && m_currentPage != nullptr && !HasNextPage(m_currentPage)) {
        relabel(m_nextButton, text);
    }
}

void CWizard::setNextText(const wxString& text) {
    m_nextText = text;
    // Left alone on the last page of a wizard without a Finish button, where Next currently shows
    // the finish text; updateButtons brings the new text in later.
    if (m_finishButton != nullptr || m_currentPage == nullptr || HasNextPage(m_currentPage)) {
        relabel(m_nextButton, text);
    }
}

void CWizard::setBackText(const wxString& text) {
    m_backText = text;
    relabel(m_backButton, text);
}

void CWizard::setHelpText(const wxString& text) {
    m_helpText = text;
    relabel(m_helpButton, text);
}

void CWizard::setCancelText(const wxString& text) {
    m_cancelText = text;
    relabel(m_cancelButton, text);
}

void CWizard::showBackButton(bool show) {
    if (m_backButton != nullptr) {
        m_backButton->Show(show);
        Layout();
    }
}

void CWizard::lockNext(bool lock) {
    // Kept so that updateButtons applies the lock on later pages too. Without a Finish button the
    // lock also blocks finishing.
    m_nextLock = lock;
    if (m_nextButton != nullptr) {
        m_nextButton->Enable(!lock && (m_finishButton == nullptr || m_currentPage == nullptr ||
                                       HasNextPage(m_currentPage)));
    }
}

void CWizard::lockBack(bool lock) {
    m_backLock = lock;
    if (m_backButton != nullptr) {
        m_backButton->Enable((m_currentPage == nullptr || HasPrevPage(m_currentPage)) && !lock);
    }
}

void CWizard::lockCancel(bool lock) {
    m_cancelLock = lock;
    if (m_cancelButton != nullptr) {
        m_cancelButton->Enable(!lock);
    }
}

void CWizard::setModified(bool modified) {
    // While m_busy is above 0 the call is dropped, not deferred.
    if (m_busy > 0) {
        return;
    }
    m_modified = modified;
    updateTitle();
    // Runs at each call with true, even if the wizard was already modified.
    if (modified) {
        onModified();
    }
}

void CWizard::updateTitle() {
    const wxString title = GetTitle();
    // The star itself is the record of the mark, so repeated calls add only one: "Setup" becomes
    // "Setup*" and then "Setup" again. A title that ends in a star of its own loses it while
    // unmodified.
    const bool marked = title.EndsWith("*");
    if (m_modified && !marked) {
        SetTitle(title + "*");
    } else if (!m_modified && marked) {
        SetTitle(title.Left(title.length() - 1));
    }
}

void CWizard::registerPage(CWizardPageBase* page) {
    m_pages.push_back(page);
}

void CWizard::unregisterPage(CWizardPageBase* page) {
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
    // Keeps m_currentPage from pointing to a deleted page; the handlers treat null as no page.
    if (m_currentPage == page) {
        m_currentPage = nullptr;
    }
}

// The wizard must not be null, must already be created as a window and must outlive the page. The
// page starts hidden, and ShowPage makes it visible.
CWizardPageBase::CWizardPageBase(CWizard* wizard, const wxBitmap& bitmap) : m_wizard(wizard) {
    wxPanel::Create(wizard, wxID_ANY);
    m_bitmap = wxBitmapBundle(bitmap);
    Hide();
    wizard->registerPage(this);
}

CWizardPageBase::~CWizardPageBase() {
    m_wizard->unregisterPage(this);
}

void CWizardPageBase::setModified(bool modified) {
    m_wizard->setModified(modified);
}

// Overwrites both links of each page: for A, B, C, A gets no previous page and C no next one,
// which is how the wizard recognises its ends. Entries must not be null; an empty list changes
// nothing.
void CWizardPageBase::chain(const std::vector<CWizardPageBase*>& pages) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->setPrev(i > 0 ? pages[i - 1] : nullptr);
        pages[i]->setNext(i + 1 < pages.size() ? pages[i + 1] : nullptr);
    }
}

}  // namespace common::dialog::wx
