#pragma once

#include <cstdint>
#include <vector>

#include "vanto/gui/TabViewInterfaces.h"
#include "vanto/gui/WindowImpl.h"
#include "vanto/gui/WindowListeners.h"

// A small portable tab view for the tab peer's tests: it keeps its pages and selection as the
// portable view does, shows the selected page's window in its page container and counts the
// choices its peer reports.
namespace vanto::gui::win32::testing {

class CTestTabPage : public CObject, public virtual ITabPage {
public:
    CTestTabPage(const String& title, const P<IWindow>& window)
        : m_title(title), m_window(window) {}
    String getTitle() const override { return m_title; }
    void setTitle(const String& title) { m_title = title; }
    const P<IWindow>& getWindow() const { return m_window; }

private:
    String m_title;
    P<IWindow> m_window;
};

class CTestTabView : public CWindow, public virtual ITabView {
public:
    // The container lays the pages' windows over each other.
    CTestTabView();
    ~CTestTabView() override;

    // Appends a page; its window joins the container, shown only while the page is selected.
    P<CTestTabPage> addPage(const String& title, const P<CWindow>& window);
    void removePage(std::int32_t index);
    void removeAllPages();
    // The program's choice: shown by the peer, never reported back.
    void select(std::int32_t index);
    void renamePage(std::int32_t index, const String& title);

    std::int32_t getPageCount() const override { return static_cast<std::int32_t>(m_pages.size()); }
    P<ITabPage> getPage(std::int32_t index) const override;
    std::int32_t indexOfPage(ITabPage* page) const override;
    std::int32_t getSelectedIndex() const override { return m_selected; }
    P<IWindow> getPageContainer() const override { return m_container; }
    void pageSelected(ITabPage* page, std::int32_t index) override;

    P<ICoreTabView> peer() const { return m_peer; }
    // The user's choices the peer reported, in order (index each).
    std::vector<std::int32_t> reportedChoices;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    void showSelected();

    P<ICoreTabView> m_peer;
    P<CWindow> m_container;
    P<IWindowRectListener> m_relayout;
    std::vector<P<CTestTabPage>> m_pages;
    std::int32_t m_selected = -1;
};

}  // namespace vanto::gui::win32::testing
