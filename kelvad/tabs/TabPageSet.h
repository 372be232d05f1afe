#pragma once
// The owning page's side of the vertical tab control: its pages and tab buttons in two
// parallel lists and the index of the selected tab (-1 for none). At the owner's
// initialisation the pages are created under the owner and laid into the frame (a single page
// fills the owner's client area; the frame and the buttons are hidden); then tab 0 is
// selected. Clicks on a tab button reach the owner as wxEVT_BUTTON: the owner decides what
// to select. The set keeps pages that were never created and deletes them; a created page
// belongs to its wx parent. Buttons and the frame are the owner's children (not owned). A
// member of the owning window; GUI thread only.

#include <memory>
#include <vector>

#include <wx/window.h>

class CTabButton;
class CTabFrame;
class CTabPage;

class CTabPageSet {
public:
    CTabPageSet() = default;
    ~CTabPageSet();
    CTabPageSet(const CTabPageSet&) = delete;
    CTabPageSet& operator=(const CTabPageSet&) = delete;

    // Adds a page with its tab button (in tab order).
    void AddPage(std::unique_ptr<CTabPage> page, CTabButton* button);

    // Creates every page under the owner, stopping at the first that fails (then nothing is
    // laid out or selected: false); lays the pages out and selects tab 0.
    bool InitPages(wxWindow& owner, CTabFrame& frame);

    // Deselects the selected tab (its page is told and hidden), then selects the index
    // (-1 for none): its button grows, its page is told, raised and shown where it lies.
    void SelectTab(int index);
    int GetSelectedTab() const { return m_selected; }
    // The tab index of a button, -1 when it is none of the set's.
    int IndexOfButton(const wxWindow* button) const;

    std::size_t GetCount() const { return m_pages.size(); }
    CTabPage* GetPage(std::size_t index) const { return m_pages[index]; }
    CTabButton* GetButton(std::size_t index) const { return m_buttons[index]; }

    // The owner's hooks, forwarded to every page.
    void OwnerInit();
    void OwnerReset();
    void OwnerRefresh();
    void OwnerApply();

private:
    std::vector<CTabPage*> m_pages;
    std::vector<CTabButton*> m_buttons;
    // The pages not (yet) created as windows, which the set still owns.
    std::vector<std::unique_ptr<CTabPage>> m_uncreated;
    int m_selected = -1;
};
