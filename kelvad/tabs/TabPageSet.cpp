/*
 * Creates the pages, lays them out and switches between them. m_pages and m_buttons share one
 * index, which SelectTab uses for both, while m_uncreated holds the ownership of a page until its
 * window exists.
 */
#include "kelvad/tabs/TabPageSet.h"

#include <algorithm>

#include "kelvad/tabs/TabButton.h"
#include "kelvad/tabs/TabFrame.h"
#include "kelvad/tabs/TabGeometry.h"
#include "kelvad/tabs/TabPage.h"

// Defined here because deleting the pages left in m_uncreated needs the complete CTabPage type.
CTabPageSet::~CTabPageSet() = default;

void CTabPageSet::AddPage(std::unique_ptr<CTabPage> page, CTabButton* button) {
    m_pages.push_back(page.get());
    m_buttons.push_back(button);
    m_uncreated.push_back(std::move(page));
}

bool CTabPageSet::InitPages(wxWindow& owner, CTabFrame& frame) {
    for (CTabPage* page : m_pages) {
        const auto held = std::find_if(m_uncreated.begin(), m_uncreated.end(),
                                       [page](const auto& owned) { return owned.get() == page; });
        if (held == m_uncreated.end()) {
            continue;  // created by an earlier initialisation
        }
        // Pages created before a failure stay created; a later call skips them and goes on with
        // the one that failed.
        if (!page->CreatePage(&owner)) {
            return false;
        }
        // The window exists: from now on it belongs to its wx parent.
        held->release();
        m_uncreated.erase(held);
    }
    if (m_pages.size() >= 2) {
        const wxRect rect = frame.GetRect();
        const STabRect area =
            TabPageArea({rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
        for (CTabPage* page : m_pages) {
            page->SetSize(area.left, area.top, area.Width(), area.Height());
        }
    } else if (m_pages.size() == 1) {
        frame.Hide();
        for (CTabButton* button : m_buttons) {
            button->Hide();
        }
        m_pages.front()->SetSize(owner.GetClientSize());
        m_pages.front()->Move(0, 0);
    }
    SelectTab(m_pages.empty() ? -1 : 0);
    return true;
}

// Selecting the current tab again runs the full cycle, so its page gets both notifications. The
// range checks let -1 pass through either half without touching the lists.
void CTabPageSet::SelectTab(int index) {
    if (m_selected >= 0 && m_selected < static_cast<int>(m_pages.size())) {
        m_pages[m_selected]->OnTabDeselected();
        m_buttons[m_selected]->SetSelected(false);
        m_pages[m_selected]->Hide();
    }
    m_selected = index;
    if (index >= 0 && index < static_cast<int>(m_pages.size())) {
        m_buttons[index]->SetSelected(true);
        m_pages[index]->OnTabSelected();
        // The page is raised after its button, which SetSelected has just put on top, so the page
        // ends up above it.
        m_pages[index]->Raise();
        m_pages[index]->Show();
    }
}

int CTabPageSet::IndexOfButton(const wxWindow* button) const {
    const auto found = std::find(m_buttons.begin(), m_buttons.end(), button);
    return found == m_buttons.end() ? -1 : static_cast<int>(found - m_buttons.begin());
}

void CTabPageSet::OwnerInit() {
    for (CTabPage* page : m_pages) {
        page->OnOwnerInit();
    }
}

void CTabPageSet::OwnerReset() {
    for (CTabPage* page : m_pages) {
        page->OnOwnerReset();
    }
}

void CTabPageSet::OwnerRefresh() {
    for (CTabPage* page : m_pages) {
        page->OnOwnerRefresh();
    }
}

void CTabPageSet::OwnerApply() {
    for (CTabPage* page : m_pages) {
        page->OnOwnerApply();
    }
}
