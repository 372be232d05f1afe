#pragma once

#include <cstdint>

#include "vanto/core/String.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

// One page of a tab view: the title its tab shows.
class ITabPage : public virtual IBase {
public:
    virtual String getTitle() const = 0;
};

// The portable tab view as its peer sees it: its pages, the selected one and the window that
// holds the pages' windows, which the peer places in the area below the tabs. GUI thread only.
class ITabView : public virtual IWindow {
public:
    virtual std::int32_t getPageCount() const = 0;
    // Null for an index out of range.
    virtual P<ITabPage> getPage(std::int32_t index) const = 0;
    // -1 when the page is not one of the view's.
    virtual std::int32_t indexOfPage(ITabPage* page) const = 0;
    // -1 when no page is selected.
    virtual std::int32_t getSelectedIndex() const = 0;
    virtual P<IWindow> getPageContainer() const = 0;
    // The user chose the tab of the page (null and -1 for none): the view shows that page's
    // window, tells its peer's selectPage and its listeners; nothing when it is selected.
    virtual void pageSelected(ITabPage* page, std::int32_t index) = 0;
};

// The peer of a tab view: one tab per page. The view calls the before-notices ahead of a change
// of its page list and the change operations after it.
class ICoreTabView : public virtual ICoreWindow {
public:
    virtual void beforeInsertPage(std::int32_t index, ITabPage* page) = 0;
    virtual void insertPage(std::int32_t index, ITabPage* page) = 0;
    virtual void beforeRemovePage(ITabPage* page, std::int32_t index) = 0;
    virtual void removePage(ITabPage* page, std::int32_t index) = 0;
    virtual void beforeRemoveAllPages() = 0;
    virtual void removeAllPages() = 0;
    virtual void selectPage(ITabPage* page, std::int32_t index) = 0;
    virtual void updatePageTitle(ITabPage* page) = 0;
    virtual void updatePageImage(ITabPage* page) = 0;
};

// Registered as "vanto.gui.CoreTabViewFactory".
class ICoreTabViewFactory : public virtual IBase {
public:
    virtual P<ICoreTabView> createCoreTabView(ITabView* owner, IValueList* properties,
                                              bool noProperties) = 0;
};

}  // namespace vanto::gui
