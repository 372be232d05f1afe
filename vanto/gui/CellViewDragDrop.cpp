#include <algorithm>

#include "vanto/gui/CellView.h"

namespace vanto::gui {

// --- the drop target of the rows

void CCellView::setTarget(IDragDropTarget* target, bool held) {
    m_dropTarget = PFrail<IDragDropTarget>(target, held);
    m_contentPanel->setDragDropTarget(target ? static_cast<IDragDropTarget*>(this) : nullptr);
}

void CCellView::setDragDropTarget(IDragDropTarget* target) {
    setTarget(target, false);
}

void CCellView::setDragDropTargetStrong(IDragDropTarget* target) {
    setTarget(target, true);
}

IDragDropTarget* CCellView::getDragDropTarget(bool* held) const {
    if (held) {
        *held = m_dropTarget.isStrong();
    }
    return m_dropTarget.get();
}

std::int32_t CCellView::getAcceptedEffects(IMultiFormatData* data) {
    if (!m_dropTarget) {
        return kDropNone;
    }
    const P<IDragDropTarget> target(m_dropTarget.get());
    return target->getAcceptedEffects(data);
}

template <class Call>
void CCellView::forwardDrop(IDragDropTargetEvent& event, Call&& call) {
    if (!m_dropTarget) {
        return;
    }
    const P<IDragDropTarget> target(m_dropTarget.get());
    const P<CDragDropTargetEvent> own =
        newObject<CDragDropTargetEvent>(static_cast<ICellView*>(this), event.getData().get(),
                                        event.getPosition(), event.getDropEffect());
    call(*target, *own);
}

void CCellView::dragEnter(IDragDropTargetEvent& event) {
    forwardDrop(event, [](IDragDropTarget& t, IDragDropTargetEvent& e) { t.dragEnter(e); });
    if (m_dropTarget) {
        autoScrollStep(event.getPosition());
    }
}

void CCellView::dragOver(IDragDropTargetEvent& event) {
    forwardDrop(event, [](IDragDropTarget& t, IDragDropTargetEvent& e) { t.dragOver(e); });
    if (m_dropTarget) {
        autoScrollStep(event.getPosition());
    }
}

void CCellView::dragLeave(IDragDropTargetEvent& event) {
    forwardDrop(event, [](IDragDropTarget& t, IDragDropTargetEvent& e) { t.dragLeave(e); });
}

void CCellView::drop(IDragDropTargetEvent& event) {
    forwardDrop(event, [](IDragDropTarget& t, IDragDropTargetEvent& e) { t.drop(e); });
}

// --- drags on the rows

void CCellView::addMouseDragListener(IMouseDragListener* listener) {
    m_dragListeners->add(listener, false);
    if (m_dragListeners->getCount() == 1) {
        m_contentPanel->addMouseDragListener(this);
    }
}

void CCellView::addMouseDragListenerStrong(IMouseDragListener* listener) {
    m_dragListeners->add(listener, true);
    if (m_dragListeners->getCount() == 1) {
        m_contentPanel->addMouseDragListener(this);
    }
}

bool CCellView::removeMouseDragListener(IMouseDragListener* listener) {
    if (!m_dragListeners->remove(listener)) {
        return false;
    }
    if (m_dragListeners->getCount() == 0) {
        m_contentPanel->removeMouseDragListener(this);
    }
    return true;
}

P<IFrailEnum> CCellView::getMouseDragListeners() const {
    return m_dragListeners->createEnum();
}

template <class Call>
void CCellView::forwardDrag(IMouseDragEvent& event, Call&& call) {
    const P<CMouseDragEvent> own =
        newObject<CMouseDragEvent>(static_cast<ICellView*>(this), event.getStartPosition(),
                                   event.getPosition(), event.getButton());
    const P<CCellView> held(this);
    m_dragListeners->notify([&](IMouseDragListener& listener) { call(listener, *own); });
}

void CCellView::handleDragStart(IMouseDragEvent& event) {
    forwardDrag(event, [](IMouseDragListener& l, IMouseDragEvent& e) { l.handleDragStart(e); });
}

void CCellView::handleDrag(IMouseDragEvent& event) {
    forwardDrag(event, [](IMouseDragListener& l, IMouseDragEvent& e) { l.handleDrag(e); });
}

void CCellView::handleDragEnd(IMouseDragEvent& event, bool cancelled) {
    forwardDrag(event, [cancelled](IMouseDragListener& l, IMouseDragEvent& e) {
        l.handleDragEnd(e, cancelled);
    });
}

// --- scrolling while a drag hovers near an edge

void CCellView::autoScrollStep(CPoint point) {
    if (!m_autoScroll) {
        return;
    }
    const CRect visible = getVisibleRect();
    const CRect area = m_contentPanel->getClientRect();
    const std::int32_t reach = kAutoScrollReach;
    CRect square{point.x - reach, point.y - reach, 2 * reach, 2 * reach};
    if (square.x < 0) {
        square.width = point.x + reach;
        square.x = 0;
    }
    if (square.y < 0) {
        square.height = point.y + reach;
        square.y = 0;
    }
    if (area.x + area.width < square.x + square.width) {
        square.width = area.x + area.width - square.x;
    }
    if (area.y + area.height < square.y + square.height) {
        square.height = area.y + area.height - square.y;
    }
    if (square.width < 1 || square.height < 1) {
        return;
    }
    const auto inside = [&visible](std::int32_t x, std::int32_t y) {
        return visible.x <= x && x <= visible.x + visible.width - 1 && visible.y <= y &&
               y <= visible.y + visible.height - 1;
    };
    const std::int32_t right = square.x + square.width - 1;
    const std::int32_t bottom = square.y + square.height - 1;
    if (inside(square.x, square.y) && inside(right, square.y) && inside(square.x, bottom) &&
        inside(right, bottom)) {
        return;
    }
    std::int64_t now = currentTimeMs();
    // A clock that went back counts as no time passed: the wait stays within one step.
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - m_lastAutoScroll);
    if (elapsed < kAutoScrollStepMs) {
        sleepMs(static_cast<std::uint32_t>(kAutoScrollStepMs - elapsed));
        now = m_lastAutoScroll + kAutoScrollStepMs;
    }
    scrollRectToVisible(square);
    m_lastAutoScroll = now;
}

}  // namespace vanto::gui
