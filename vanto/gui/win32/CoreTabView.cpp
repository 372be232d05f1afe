/*
 * Presents a tab view as a native notebook in which one content container is shared by all tabs.
 * The notebook's pages are empty placeholders; the container's window is moved into the one that
 * is showing. Inserting, removing, selecting and resizing end in placeContainer, which picks the
 * host window and fits the container to the page area. m_changing marks changes made by the
 * program so they are not taken for the user's, and m_marginsMeasured tells whether the cached
 * frame around a page can still be used.
 */
#include "vanto/gui/win32/CoreTabView.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>

#include <algorithm>

#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

wxString tabTitle(ITabViewPage* page) {
    return page ? toWxString(page->getTitle()) : wxString();
}

// A new tab's title loses its mnemonic marks on the way in: a doubled mark shows one.
wxString newTabTitle(ITabViewPage* page) {
    // For example, "R&D" goes in as "R&&D" and is shown as "R&D".
    wxString title = tabTitle(page);
    title.Replace("&", "&&");
    return title;
}

// Where GTK placed the widget, in the coordinates of its windowed ancestor.
GtkAllocation allocationOf(wxWindow& window) {
    GtkAllocation allocation{};
    gtk_widget_get_allocation(static_cast<GtkWidget*>(window.GetHandle()), &allocation);
    return allocation;
}

}  // namespace

P<CCoreTabView> CCoreTabView::create(ITabView* owner, IWin32WindowSystem* windowSystem) {
    auto* const book = new wxNotebook(parentWindowOf(*owner), allocateControlIdOf(*owner),
                                      wxPoint(0, 0), wxSize(0, 0), wxCLIP_SIBLINGS);
    book->Show(owner->isVisible());
    return newObject<CCoreTabView>(owner, windowSystem, book);
}

CCoreTabView::CCoreTabView(ITabView* owner, IWin32WindowSystem* windowSystem, wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true),
      m_owner(owner),
      m_alive(std::make_shared<CCoreTabView*>(this)) {
    // The owner may already have all its pages while the notebook fills one by one. With three
    // pages and page 2 current, the first two inserts find index 2 out of range and leave the
    // selection alone; the third one selects it.
    const std::int32_t count = owner->getPageCount();
    for (std::int32_t i = 0; i < count; ++i) {
        insertPage(i, owner->getPage(i).get());
    }
}

// The size handlers of the placeholders reach the peer only through m_alive, so it is nulled
// before windows go. The parking window is a child of the notebook's parent, not of the notebook,
// and needs its own Destroy.
CCoreTabView::~CCoreTabView() {
    *m_alive = nullptr;
    if (m_parking) {
        m_parking->Destroy();
    }
}

wxNotebook* CCoreTabView::notebook() const {
    return wxDynamicCast(m_window, wxNotebook);
}

// Gives null until the container has a peer of this back end with a native window; parkContainer
// and placeContainer then do nothing.
CCoreWindow* CCoreTabView::containerPeer() const {
    const P<IWindow> container = m_owner->getContentWindow();
    const P<ICoreWindow> core = container ? container->getCoreWindow() : nullptr;
    auto* const peer = dynamic_cast<CCoreWindow*>(core.get());
    return peer && peer->getHWND() ? peer : nullptr;
}

void CCoreTabView::insertPage(std::int32_t index, ITabViewPage* page) {
    wxNotebook* const book = notebook();
    if (!book) {
        return;
    }
    // The old value is put back rather than false, so a change nested in another one does not end
    // the outer one's protection.
    const bool was = m_changing;
    m_changing = true;
    auto* const placeholder = new wxWindow(book, wxID_ANY);
    // The handler lives as long as the placeholder, which belongs to the notebook, so it holds a
    // weak pointer instead of the peer itself.
    const std::weak_ptr<CCoreTabView*> alive = m_alive;
    placeholder->Bind(wxEVT_SIZE, [alive](wxSizeEvent& event) {
        event.Skip();
        const auto peer = alive.lock();
        if (peer && *peer) {
            // GTK has laid the page out: the page area is known now.
            (*peer)->m_marginsMeasured = false;
            (*peer)->placeContainer();
        }
    });
    // An index outside the notebook is pulled to the nearest end: with 3 tabs, 7 becomes 3 and
    // appends, and -1 becomes 0.
    const auto at = static_cast<size_t>(
        std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(book->GetPageCount())));
    book->InsertPage(at, placeholder, newTabTitle(page), false);
    ++m_pageCount;
    m_marginsMeasured = false;
    followOwnerSelection();
    m_changing = was;
    placeContainer();
}

void CCoreTabView::removePage(ITabViewPage*, std::int32_t index) {
    wxNotebook* const book = notebook();
    if (!book || index < 0 || static_cast<size_t>(index) >= book->GetPageCount()) {
        return;
    }
    const bool was = m_changing;
    m_changing = true;
    // Has to come before DeletePage: destroying a page destroys its child windows, and the
    // container may be one of them.
    parkContainer(book->GetPage(static_cast<size_t>(index)));
    book->DeletePage(static_cast<size_t>(index));
    --m_pageCount;
    m_marginsMeasured = false;
    followOwnerSelection();
    m_changing = was;
    placeContainer();
}

void CCoreTabView::removeAllPages() {
    wxNotebook* const book = notebook();
    const bool was = m_changing;
    m_changing = true;
    // Counts down m_pageCount rather than the notebook's pages, so the loop also ends, with the
    // count at 0, when the notebook is already gone.
    while (m_pageCount > 0) {
        if (book && book->GetPageCount() > 0) {
            parkContainer(book->GetPage(0));
            book->DeletePage(0);
        }
        --m_pageCount;
    }
    m_marginsMeasured = false;
    m_changing = was;
    placeContainer();
}

void CCoreTabView::selectPage(ITabViewPage*, std::int32_t index) {
    wxNotebook* const book = notebook();
    if (book && index >= 0 && static_cast<size_t>(index) < book->GetPageCount() &&
        book->GetSelection() != index) {
        const bool was = m_changing;
        m_changing = true;
        // Sends no page event: the program's choice is not reported back.
        book->ChangeSelection(static_cast<size_t>(index));
        m_changing = was;
    }
    // Runs even when the selection was already right, so the container is still brought to the
    // current page.
    placeContainer();
}

void CCoreTabView::updatePageTitle(ITabViewPage* page) {
    wxNotebook* const book = notebook();
    const std::int32_t index = m_owner->indexOfPage(page);
    if (book && index >= 0 && static_cast<size_t>(index) < book->GetPageCount()) {
        book->SetPageText(static_cast<size_t>(index), tabTitle(page));
    }
}

void CCoreTabView::followOwnerSelection() {
    wxNotebook* const book = notebook();
    const std::int32_t selected = m_owner->getCurrentPageIndex();
    if (book && selected >= 0 && static_cast<size_t>(selected) < book->GetPageCount() &&
        book->GetSelection() != selected) {
        book->ChangeSelection(static_cast<size_t>(selected));
    }
}

bool CCoreTabView::onReflectedCommand(wxCommandEvent& event) {
    // GTK can change the page by itself while tabs are added or deleted; m_changing keeps those
    // events from reaching the owner as choices.
    if (event.GetEventType() == wxEVT_NOTEBOOK_PAGE_CHANGED && !m_changing) {
        onSelectionChange();
    }
    return CCoreWindow::onReflectedCommand(event);
}

void CCoreTabView::onSelectionChange() {
    wxNotebook* const book = notebook();
    const int index = book ? book->GetSelection() : wxNOT_FOUND;
    const P<ITabView> owner(m_owner);
    if (index == wxNOT_FOUND) {
        owner->onPageSelected(nullptr, -1);
    } else {
        const P<ITabViewPage> page = owner->getPage(index);
        owner->onPageSelected(page.get(), index);
    }
    // The page GTK shows now holds the container, whatever the owner made of the choice.
    placeContainer();
}

// Without a selection the first page serves as host; without pages, the parking window does, which
// can be null when the view has no parent.
wxWindow* CCoreTabView::currentHost() {
    wxNotebook* const book = notebook();
    if (book && book->GetPageCount() > 0) {
        const int selected = book->GetSelection();
        return book->GetPage(selected == wxNOT_FOUND ? 0 : static_cast<size_t>(selected));
    }
    return parkingWindow();
}

// The content window is created directly inside the current page, or in the parking window while
// there are no tabs; other children take the base class's host.
wxWindow* CCoreTabView::childHostFor(IWindow& child) {
    if (&child == m_owner->getContentWindow().get()) {
        if (wxWindow* const host = currentHost()) {
            return host;
        }
    }
    return CCoreWindow::childHostFor(child);
}

wxWindow* CCoreTabView::parkingWindow() {
    if (!m_parking && m_window && m_window->GetParent()) {
        m_parking = new wxWindow(m_window->GetParent(), wxID_ANY, wxPoint(0, 0), wxSize(0, 0));
        m_parking->Hide();
    }
    return m_parking;
}

void CCoreTabView::parkContainer(wxWindow* leaving) {
    CCoreWindow* const peer = containerPeer();
    // A container in another page is not touched, so removing a tab in the background does not
    // move it.
    if (peer && peer->getHWND()->GetParent() == leaving) {
        if (wxWindow* const parking = parkingWindow()) {
            peer->getHWND()->Reparent(parking);
        }
    }
}

void CCoreTabView::placeContainer() {
    const P<IWindow> container = m_owner->getContentWindow();
    CCoreWindow* const peer = containerPeer();
    if (!container || !peer) {
        return;
    }
    wxWindow* const host = currentHost();
    wxWindow* const native = peer->getHWND();
    // This method runs on every resize, so the window is moved only when its host really differs.
    if (host && native->GetParent() != host) {
        native->Reparent(host);
    }
    const CRect display = getDisplayRect();
    // The container's rectangle is in the view's coordinates, but its native parent is the page,
    // whose corner lies at the display rectangle's. With margins of 2 at the left and 30 at the
    // top, a container at (2, 30) lands at (0, 0) of the page.
    peer->setNativeOrigin(CPoint{display.x, display.y});
    // The container's size is the peer's to give: a layout pass of the view keeps it.
    container->setAssignedSize(SLayoutSize{display.width, display.height, true, true});
    // The portable window and its peer are both compared, since either may lag behind. When both
    // agree nothing is set, so repeated calls from size events come to rest.
    if (container->getRect() != display || peer->getRect() != display) {
        const CSize before = container->getSize();
        container->setRect(display);
        // GTK may change the area outside a layout pass of the view (a new tab row): the
        // pages follow their window.
        if (before != CSize{display.width, display.height}) {
            container->relayout();
        }
    }
}

// Returns the cached margins once they were measured from a real layout. An estimate is stored too
// but leaves m_marginsMeasured false, so the next call tries to measure again.
CCoreTabView::SMargins CCoreTabView::pageMargins() {
    wxNotebook* const book = notebook();
    if (!book || m_marginsMeasured) {
        return m_margins;
    }
    const int selected = book->GetSelection();
    wxWindow* const page =
        book->GetPageCount() > 0
            ? book->GetPage(selected == wxNOT_FOUND ? 0 : static_cast<size_t>(selected))
            : nullptr;
    // Both allocations share one coordinate system, so their differences give the margins. A
    // notebook at (10, 10) of 300 by 200 with a page at (12, 40) of 296 by 168 yields left 2, top
    // 30, right 2 and bottom 2. A widget that was never laid out is 1 by 1, hence the tests for
    // more than 1 below.
    const GtkAllocation outer = allocationOf(*book);
    const GtkAllocation inner = page ? allocationOf(*page) : GtkAllocation{};
    if (page && inner.width > 1 && inner.height > 1 && outer.width > 1 && outer.height > 1 &&
        gtk_widget_get_mapped(static_cast<GtkWidget*>(page->GetHandle()))) {
        // GTK laid the page out inside the notebook: the frame and tab strip around it.
        m_margins = SMargins{inner.x - outer.x, inner.y - outer.y,
                             outer.x + outer.width - inner.x - inner.width,
                             outer.y + outer.height - inner.y - inner.height};
        m_marginsMeasured = true;
        return m_margins;
    }
    // Not laid out yet: the toolkit's estimate of the frame and tab strip around a page.
    const wxSize around = book->CalcSizeFromPage(wxSize(0, 0));
    const std::int32_t frame = std::max(0, around.GetWidth() / 2);
    m_margins = SMargins{frame, std::max(0, around.GetHeight() - frame), frame, frame};
    return m_margins;
}

CRect CCoreTabView::getDisplayRect() {
    const CSize size = getSize();
    const SMargins margins = pageMargins();
    // The size is 0 by 0 at first, so the margins can exceed it; the clamp then gives an empty
    // area instead of a negative one.
    return CRect{margins.left, margins.top, std::max(0, size.width - margins.left - margins.right),
                 std::max(0, size.height - margins.top - margins.bottom)};
}

void CCoreTabView::setRect(const CRect& rect) {
    // The base class goes first because getDisplayRect works from the new size.
    CCoreWindow::setRect(rect);
    placeContainer();
}

void CCoreTabView::setSize(CSize size) {
    CCoreWindow::setSize(size);
    placeContainer();
}

// Exact inverse of windowToClientSize while the margins stay the same: with margins 2, 30, 2 and
// 2, a client of 100 by 50 needs a window of 104 by 82.
CSize CCoreTabView::clientToWindowSize(CSize size) {
    const SMargins margins = pageMargins();
    return CSize{size.width + margins.left + margins.right,
                 size.height + margins.top + margins.bottom};
}

CSize CCoreTabView::windowToClientSize(CSize size) {
    const SMargins margins = pageMargins();
    return CSize{size.width - margins.left - margins.right,
                 size.height - margins.top - margins.bottom};
}

}  // namespace vanto::gui::win32
