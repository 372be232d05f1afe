/*
 * Passes the pointer, drag, file-drop and key input of a host window on to the virtual children in
 * m_children, and paints them. For most pointer input, target picks the topmost visible child
 * under the point, the child's flags decide whether it wants the event, and a new event in the
 * child's own coordinates goes to its handler. A drag instead stays with the child that took its
 * start. The hovered, dragged and focused children are remembered as plain pointers to entries of
 * m_children, so they must be cleared before such an entry goes.
 */
#include "vanto/core/Cast.h"
#include "vanto/core/IURI.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/VirtualWindowParent.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::gui {

// Searches from the back of m_children, the reverse of the painting order, so of overlapping
// children the one drawn last wins. hitTest gets the point in the parent's coordinates.
CVirtualWindowParent::SChild* CVirtualWindowParent::target(CPoint point) const {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if ((*it)->window->isVisible() && (*it)->handler->hitTest(point)) {
            return it->get();
        }
    }
    return nullptr;
}

// A child at (100, 50) sees the parent's (90, 60) as (-10, 10). Nothing is clamped, and such
// points do occur while a drag runs outside its child.
CPoint CVirtualWindowParent::toChild(const SChild& child, CPoint point) {
    const CPoint origin = child.window->getPosition();
    return CPoint{point.x - origin.x, point.y - origin.y};
}

// Accepts null, so callers can pass m_hovered without knowing whether a child is hovered.
void CVirtualWindowParent::crossing(SChild* child, std::int32_t crossing) {
    if (child && (child->flags & kWantsMouseCrossing)) {
        const P<CMouseCrossEvent> event = newObject<CMouseCrossEvent>(child->window, crossing);
        child->handler->handleMouseCross(*event);
    }
}

// Runs for real moves and for timer ticks alike, so a child shown, hidden or moved under a resting
// pointer is noticed too. A resting pointer can therefore also produce move events.
void CVirtualWindowParent::hoverAt(CPoint point) {
    SChild* const child = target(point);
    if (!child) {
        crossing(m_hovered, kPointerLeft);
        m_hovered = nullptr;
        dropHoverTimer();
        return;
    }
    if (child != m_hovered) {
        // The old child hears that it was left before the new one hears that it was entered;
        // m_hovered changes only after both calls.
        crossing(m_hovered, kPointerLeft);
        crossing(child, kPointerEntered);
        m_hovered = child;
    }
    if (child->flags & kWantsMouseMoves) {
        const P<CMouseMoveEvent> event =
            newObject<CMouseMoveEvent>(child->window, toChild(*child, point));
        child->handler->handleMouseMove(*event);
    }
    if (child->flags & kWantsMouseCrossing) {
        startHoverTimer();
    }
}

void CVirtualWindowParent::handleMouseMove(IMouseMoveEvent& event) {
    hoverAt(event.getPosition());
}

void CVirtualWindowParent::startHoverTimer() {
    // Each move over a child that wants crossings comes here, so a timer already running is kept
    // and not restarted.
    if (m_hoverTimer) {
        return;
    }
    m_hoverTimer = getTimerManager()->createTimer();
    m_hoverTimer->setInterval(kHoverInterval);
    // The parent stops and drops the timer before it goes, so the plain pointer is safe.
    m_hoverTimer->callbacks.add([this](ITimer&) { onHoverTick(); });
    m_hoverTimer->start();
}

void CVirtualWindowParent::dropHoverTimer() {
    // The local pointer holds the timer until its callbacks are cleared. This matters because the
    // call can come from the timer's own tick, through onHoverTick and hoverAt.
    if (const P<ITimer> timer = std::move(m_hoverTimer)) {
        timer->stop();
        timer->callbacks.clear();
    }
}

void CVirtualWindowParent::onHoverTick() {
    const P<IWindowSystem> system = m_host->getEffectiveWindowSystem();
    if (!system) {
        return;
    }
    const CPoint pointer = system->getCursorPosition();
    const CRect screen = m_host->getScreenRect();
    // The right and bottom edges are exclusive: with x 100 and width 50, 149 is inside and 150
    // outside.
    if (pointer.x < screen.x || pointer.y < screen.y || pointer.x >= screen.x + screen.width ||
        pointer.y >= screen.y + screen.height) {
        return;
    }
    hoverAt(CPoint{pointer.x - screen.x, pointer.y - screen.y});
}

void CVirtualWindowParent::handleMouseCross(IMouseCrossEvent& event) {
    // Entering the host needs no action here: hoverAt tells a child that it was entered once the
    // point shows which one it is.
    if (event.getCrossing() != kPointerLeft) {
        return;
    }
    dropHoverTimer();
    crossing(m_hovered, kPointerLeft);
    m_hovered = nullptr;
}

void CVirtualWindowParent::handleMouseButton(IMouseButtonEvent& event) {
    SChild* const child = target(event.getPosition());
    // If the topmost child does not want buttons the event is dropped; it does not fall through to
    // a child beneath.
    if (child && (child->flags & kWantsMouseButtons)) {
        const P<CMouseButtonEvent> forwarded =
            newObject<CMouseButtonEvent>(child->window, event.getAction(), event.getButton(),
                                         toChild(*child, event.getPosition()));
        child->handler->handleMouseButton(*forwarded);
    }
}

void CVirtualWindowParent::handleFileDrop(IFileDropEvent& event) {
    SChild* const child = target(event.getPosition());
    if (!child || !(child->flags & kWantsFileDrops)) {
        return;
    }
    const P<CFileDropEvent> forwarded =
        newObject<CFileDropEvent>(child->window, toChild(*child, event.getPosition()), 0);
    const P<IEnum> files = event.getFiles();
    while (files->hasMore()) {
        const P<IBase> file = files->next();
        forwarded->addFile(interfaceCast<IURI>(file.get()));
    }
    child->handler->handleFileDrop(*forwarded);
}

void CVirtualWindowParent::handleDragStart(IMouseDragEvent& event) {
    SChild* const child = target(event.getPosition());
    if (!child || !(child->flags & kWantsMouseDrags)) {
        return;
    }
    const P<CMouseDragEvent> forwarded =
        newObject<CMouseDragEvent>(child->window, toChild(*child, event.getStartPosition()),
                                   toChild(*child, event.getPosition()), event.getButton());
    child->handler->handleDragStart(*forwarded);
    m_dragChild = child;
}

void CVirtualWindowParent::handleDrag(IMouseDragEvent& event) {
    // The child is not looked up again, so it keeps getting the drag when the pointer is over
    // another child or none.
    if (SChild* const child = m_dragChild) {
        const P<CMouseDragEvent> forwarded =
            newObject<CMouseDragEvent>(child->window, toChild(*child, event.getStartPosition()),
                                       toChild(*child, event.getPosition()), event.getButton());
        child->handler->handleDrag(*forwarded);
    }
}

void CVirtualWindowParent::handleDragEnd(IMouseDragEvent& event, bool cancelled) {
    if (SChild* const child = m_dragChild) {
        // Cleared before the handler runs, so the drag already counts as over if the handler
        // causes further input.
        m_dragChild = nullptr;
        const P<CMouseDragEvent> forwarded =
            newObject<CMouseDragEvent>(child->window, toChild(*child, event.getStartPosition()),
                                       toChild(*child, event.getPosition()), event.getButton());
        child->handler->handleDragEnd(*forwarded, cancelled);
    }
}

void CVirtualWindowParent::focusChanged(IWindow& window) {
    // Only a loss of focus is handled. As m_focused is cleared before the handler is told, a
    // second report finds null and does nothing.
    if (!window.hasFocus() && m_focused) {
        SChild* const child = m_focused;
        m_focused = nullptr;
        if (child->flags & kWantsFocus) {
            child->handler->handleFocus(false);
        }
    }
}

// Asks the windows themselves for the focus and does not use m_focused. True means that a child
// had the focus, whether or not its handler made use of the key.
bool CVirtualWindowParent::dispatchKeyToVirtualChild(IKeyEvent& event) {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        if ((*it)->window->hasFocus()) {
            (*it)->handler->handleKey(event);
            return true;
        }
    }
    return false;
}

void CVirtualWindowParent::paintVirtualChildren(IDraw& draw) {
    const CRect clip = draw.getClipRect();
    const P<IDrawState> saved = draw.saveState();
    std::vector<SChild*> bottomUp;
    for (const auto& child : m_children) {
        bottomUp.push_back(child.get());
    }
    for (SChild* const child : bottomUp) {
        const CRect rect = child->window->getRect();
        if (!child->window->isVisible() || rect.intersect(clip).width <= 0) {
            continue;
        }
        // The child's rect is in the parent's coordinates, so the clip is pushed before the origin
        // moves. restoreState then brings back the parent's clip and origin, which the next
        // child's rect relies on.
        draw.pushClipRect(rect);
        draw.translateOrigin(CPoint{rect.x, rect.y});
        child->handler->paintVirtualChild(draw);
        draw.restoreState(saved.get());
    }
}

void CVirtualWindowParent::reset() {
    m_hovered = nullptr;
    m_focused = nullptr;
    m_dragChild = nullptr;
    std::fill(std::begin(m_counters), std::end(m_counters), 0);
    m_savedAcceptsFileDrops = false;
}

}  // namespace vanto::gui
