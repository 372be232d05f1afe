#pragma once

#include <wx/weakref.h>
#include <wx/window.h>

#include <memory>

#include "vanto/gui/TabViewInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

class wxNotebook;

namespace vanto::gui::win32 {

// The peer of a portable tab view: a wxNotebook with one tab per page, whose pages are empty
// placeholder windows. The view's content window (which holds the pages' windows) lives in
// the placeholder of the tab shown: GTK draws and feeds events only to a notebook's current
// page, so a window laid over the notebook from outside would not get its clicks. The
// content window keeps its bounds in the notebook's coordinates (the area below the tabs);
// its native origin is that area's corner, and it lays its pages out again whenever the area
// changes. The user's tab choice goes to the owner's onPageSelected; the program's selection
// is shown without an event.
//
// GTK always shows one tab as chosen when there are pages: a view without a selected page
// shows its first tab. The owner is not held: it owns the peer. GUI thread only; CCastError
// when the owner's parent has no core window of this back end.
class CCoreTabView : public CCoreWindow, public virtual ICoreTabView {
public:
    static P<CCoreTabView> create(ITabView* owner, IWin32WindowSystem* windowSystem);

    CCoreTabView(ITabView* owner, IWin32WindowSystem* windowSystem, wxWindow* window);
    ~CCoreTabView() override;

    void beforeInsertPage(std::int32_t, ITabViewPage*) override {}
    void insertPage(std::int32_t index, ITabViewPage* page) override;
    void beforeRemovePage(ITabViewPage*, std::int32_t) override {}
    void removePage(ITabViewPage* page, std::int32_t index) override;
    void beforeRemoveAllPages() override {}
    void removeAllPages() override;
    void selectPage(ITabViewPage* page, std::int32_t index) override;
    void updatePageTitle(ITabViewPage* page) override;
    // Tabs show no images.
    void updatePageImage(ITabViewPage*) override {}

    // Moving or sizing the notebook places the page container in the area below the tabs.
    void setRect(const CRect& rect) override;
    void setSize(CSize size) override;
    CSize clientToWindowSize(CSize size) override;
    CSize windowToClientSize(CSize size) override;
    wxWindow* childHostFor(IWindow& child) override;

    // The area of the pages in the notebook's coordinates.
    CRect getDisplayRect();
    std::int32_t getPageCount() const { return m_pageCount; }

protected:
    bool onReflectedCommand(wxCommandEvent& event) override;

private:
    struct SMargins {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };

    wxNotebook* notebook() const;
    void onSelectionChange();
    // The current page's placeholder; a hidden window beside the notebook while it has none.
    wxWindow* currentHost();
    // Puts the container into the current placeholder and gives it the page area.
    void placeContainer();
    // The hidden window beside the notebook that holds the container while no page can.
    wxWindow* parkingWindow();
    // Takes the container out of the placeholder before the notebook deletes it.
    void parkContainer(wxWindow* leaving);
    // Shows the owner's selection where GTK chose another page by itself.
    void followOwnerSelection();
    SMargins pageMargins();
    CCoreWindow* containerPeer() const;

    ITabView* m_owner;
    std::int32_t m_pageCount = 0;
    // Set while the peer changes the notebook itself: its page events are not the user's.
    bool m_changing = false;
    // Measured from GTK's layout once a page has been placed; estimated before.
    SMargins m_margins;
    bool m_marginsMeasured = false;
    wxWeakRef<wxWindow> m_parking;
    // Cleared when the peer goes: the placeholders' size handlers check it.
    std::shared_ptr<CCoreTabView*> m_alive;
};

}  // namespace vanto::gui::win32
