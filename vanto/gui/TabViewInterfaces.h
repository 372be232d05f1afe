#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/core/Enum.h"
#include "vanto/core/String.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

class ITabView;

// One page of a tab view: the window its content goes into, an id, the title its tab shows
// and an object of the program's. The page setters store and tell the owning tab view every
// time, without comparing. Program code adds and removes pages through ITabView, which calls
// attachToTabView and detachFromTabView. GUI thread only.
class ITabViewPage : public virtual IBase {
public:
    virtual void setId(const String& id) = 0;
    virtual String getId() const = 0;
    virtual void setTitle(const String& title) = 0;
    virtual String getTitle() const = 0;
    virtual P<IWindow> getWindow() const = 0;
    virtual void setUserObject(IBase* object) = 0;
    virtual P<IBase> getUserObject() const = 0;
    // The owning tab view; empty while the page belongs to none.
    virtual P<ITabView> getTabView() const = 0;
    // Takes the page out of the tab view it belongs to, then records the new one.
    virtual void attachToTabView(ITabView* tabView) = 0;
    // Only for the recorded tab view: forgets it and hides the page's window.
    virtual void detachFromTabView(ITabView* tabView) = 0;
};

// The portable tab control: a row of tabs over a content window that holds every page's
// window, of which only the current page's is visible. Indexes outside 0 .. count - 1
// (0 .. count for insertPage; -1 also for setCurrentPageIndex) raise CInvalidArgError and
// change nothing. The callbacks are fired with the view whenever the current page changes,
// except when the current page is removed. GUI thread only.
class ITabView : public virtual IWindow {
public:
    using Callbacks = TCallbackList<ITabView&>;

    // A new page of this view's kind; it is not added.
    virtual P<ITabViewPage> createPage(const String& title) = 0;
    virtual void addPage(ITabViewPage* page) = 0;
    // A page of another tab view (or of this one) is taken out of it first.
    virtual void insertPage(std::int32_t index, ITabViewPage* page) = 0;
    virtual void removePageAt(std::int32_t index) = 0;
    // Nothing for a page that is not one of the view's.
    virtual void removePage(ITabViewPage* page) = 0;
    virtual void removeAllPages() = 0;
    virtual std::int32_t getPageCount() const = 0;
    virtual P<ITabViewPage> getPage(std::int32_t index) const = 0;
    // The pages in tab order.
    virtual P<IEnum> getPages() const = 0;
    // -1 when the page is not one of the view's.
    virtual std::int32_t indexOfPage(const ITabViewPage* page) const = 0;
    // Empty selects none. The page's index, or -1 (nothing changed) for a page not in the view.
    virtual std::int32_t setCurrentPage(ITabViewPage* page) = 0;
    // -1 selects none.
    virtual void setCurrentPageIndex(std::int32_t index) = 0;
    virtual P<ITabViewPage> getCurrentPage() const = 0;
    // -1 when no page is current.
    virtual std::int32_t getCurrentPageIndex() const = 0;
    // The same list for the view's life; the callback added last is called first.
    virtual Callbacks& getCallbacks() = 0;
    // A page tells its view of a new id or title.
    virtual void onPageIdChanged(ITabViewPage* page) = 0;
    virtual void onPageTitleChanged(ITabViewPage* page) = 0;
    // The peer tells which tab the user chose (empty and -1 for none): the view shows that
    // page's window and fires its callbacks; nothing when the index is the current one.
    virtual void onPageSelected(ITabViewPage* page, std::int32_t index) = 0;
    // The window that holds the pages' windows; the peer places it in the area below the tabs.
    virtual P<IWindow> getContentWindow() const = 0;
};

// The peer of a tab view: one tab per page. The view calls the before-notices ahead of a change
// of its page list and the change operations after it; selectPage when its current page
// changed by program code; updatePageTitle for a new title and updatePageImage when anything
// else of a page's look may have changed (its id; tabs here show no images).
class ICoreTabView : public virtual ICoreWindow {
public:
    virtual void beforeInsertPage(std::int32_t index, ITabViewPage* page) = 0;
    virtual void insertPage(std::int32_t index, ITabViewPage* page) = 0;
    virtual void beforeRemovePage(ITabViewPage* page, std::int32_t index) = 0;
    virtual void removePage(ITabViewPage* page, std::int32_t index) = 0;
    virtual void beforeRemoveAllPages() = 0;
    virtual void removeAllPages() = 0;
    virtual void selectPage(ITabViewPage* page, std::int32_t index) = 0;
    virtual void updatePageTitle(ITabViewPage* page) = 0;
    virtual void updatePageImage(ITabViewPage* page) = 0;
};

// Registered as "vanto.gui.CoreTabViewFactory".
class ICoreTabViewFactory : public virtual IBase {
public:
    virtual P<ICoreTabView> createCoreTabView(ITabView* owner, IValueList* properties,
                                              bool noProperties) = 0;
};

}  // namespace vanto::gui
