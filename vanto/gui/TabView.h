#pragma once

#include "vanto/core/Array.h"
#include "vanto/gui/TabViewInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable tab view. It owns a content window (a canvas window with a layer layout, its
// only child) that holds the window of every page, and the pages in tab order; at most the
// current page's window is visible. It keeps pages, selection and callbacks itself and tells
// its peer ("vanto.gui.CoreTabViewFactory") around every change; the peer draws the tabs,
// places the content window in the area below them and reports the user's tab choice through
// onPageSelected. Adding pages never selects one. Indexes out of range raise CInvalidArgError
// before anything changes; a missing factory raises the window system's error, one of another
// kind CCastError, out of realize. Pages still held elsewhere are detached when the view goes.
// GUI thread only.
class CTabView : public CWindow, public virtual ITabView {
public:
    CTabView(IValueList* properties, bool noProperties, std::int32_t flags,
             IWindowSystem* windowSystem);
    ~CTabView() override;

    // Makes the page object of this view's kind; subclasses make pages of their own class.
    P<ITabViewPage> createPage(const String& title) override;
    void addPage(ITabViewPage* page) override;
    void insertPage(std::int32_t index, ITabViewPage* page) override;
    void removePageAt(std::int32_t index) override;
    void removePage(ITabViewPage* page) override;
    void removeAllPages() override;
    std::int32_t getPageCount() const override { return m_pages->getCount(); }
    P<ITabViewPage> getPage(std::int32_t index) const override;
    P<IEnum> getPages() const override;
    std::int32_t indexOfPage(const ITabViewPage* page) const override;
    std::int32_t setCurrentPage(ITabViewPage* page) override;
    void setCurrentPageIndex(std::int32_t index) override;
    P<ITabViewPage> getCurrentPage() const override { return P<ITabViewPage>(m_currentPage); }
    std::int32_t getCurrentPageIndex() const override { return m_currentIndex; }
    Callbacks& getCallbacks() override { return m_callbacks; }
    void onPageIdChanged(ITabViewPage* page) override;
    void onPageTitleChanged(ITabViewPage* page) override;
    void onPageSelected(ITabViewPage* page, std::int32_t index) override;
    P<IWindow> getContentWindow() const override { return m_contentWindow; }

    // The content window gets the display area of the size (the whole size without a peer).
    void setAssignedSize(const SLayoutSize& size) override;
    // The content window's limit grown by the tabs and frame, raised to the peer's own limit;
    // size filters set on the tab view itself are not applied.
    SLayoutSize getSizeOfType(ESizeType type) override;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    ITabViewPage* pageAt(std::int32_t index) const;
    void checkIndex(std::int32_t index, std::int32_t last, const char16_t* method) const;
    void removeAt(std::int32_t index);
    // Shows the page's window before hiding the current one's; stores, tells the peer when
    // asked to and fires the callbacks. Nothing when the page is the current one.
    void selectPage(ITabViewPage* page, std::int32_t index, bool tellPeer);

    P<ICoreTabView> m_peer;
    P<IWindow> m_contentWindow;
    // The pages in tab order, as IBase.
    P<IArray> m_pages;
    // The pages array holds it.
    ITabViewPage* m_currentPage = nullptr;
    std::int32_t m_currentIndex = -1;
    Callbacks m_callbacks;
};

}  // namespace vanto::gui
