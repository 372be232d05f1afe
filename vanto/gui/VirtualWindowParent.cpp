#include "vanto/gui/VirtualWindowParent.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::gui {

CVirtualWindowParent::CVirtualWindowParent(IBase* host) : m_host(strictCast<IWindow>(host)) {
    if (!m_host) {
        throw CCastError(host, typeid(IWindow));
    }
}

CVirtualWindowParent::~CVirtualWindowParent() {
    dropHoverTimer();
    if (m_counters[kMove] > 0 || m_counters[kCrossing] > 0) {
        m_host->removeMouseMoveListener(this);
    }
    if (m_counters[kButton] > 0) {
        m_host->removeMouseButtonListener(this);
    }
    if (m_counters[kCrossing] > 0) {
        m_host->removeMouseCrossListener(this);
    }
    if (m_counters[kDrag] > 0) {
        m_host->removeMouseDragListener(this);
    }
    if (m_counters[kFocus] > 0) {
        m_host->removeFocusListener(this);
    }
    if (m_counters[kFileDrop] > 0) {
        m_host->removeFileDropListener(this);
        m_host->setAcceptsFileDrops(m_savedAcceptsFileDrops);
    }
}

CVirtualWindowParent::SChild* CVirtualWindowParent::find(IVirtualWindowHandler* handler) const {
    for (const auto& child : m_children) {
        if (child->handler == handler) {
            return child.get();
        }
    }
    return nullptr;
}

std::size_t CVirtualWindowParent::indexOf(const SChild* child) const {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            return i;
        }
    }
    return m_children.size();
}

void CVirtualWindowParent::addVirtualChild(IWindow* window, IVirtualWindowHandler* handler,
                                           std::int32_t flags) {
    std::unique_ptr<SChild> record;
    if (SChild* existing = find(handler)) {
        if (existing->window == window) {
            setFlags(*existing, flags);
            return;
        }
        const auto at = m_children.begin() + static_cast<std::ptrdiff_t>(indexOf(existing));
        record = std::move(*at);
        m_children.erase(at);
    } else {
        record = std::make_unique<SChild>();
    }
    // Below the record of the first host child above this window that has one.
    std::size_t insertAt = m_children.size();
    const P<IEnum> topDown = m_host->getChildrenInReverseZOrder();
    while (topDown->hasMore()) {
        const P<IBase> next = topDown->next();
        IWindow* const hostChild = interfaceCast<IWindow>(next.get());
        if (hostChild == window) {
            break;
        }
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i]->window == hostChild) {
                insertAt = std::min(insertAt, i);
            }
        }
    }
    const std::int32_t previous = record->flags;
    record->window = window;
    record->handler = handler;
    record->flags = 0;
    SChild& child = *record;
    m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(insertAt),
                      std::move(record));
    if (previous != 0) {
        // A reused record keeps its registrations until the new flags are set.
        child.flags = previous;
    }
    setFlags(child, flags);
}

void CVirtualWindowParent::removeVirtualChild(IVirtualWindowHandler* handler) {
    SChild* const child = find(handler);
    if (!child) {
        return;
    }
    setFlags(*child, 0);
    if (m_hovered == child) {
        m_hovered = nullptr;
    }
    if (m_focused == child) {
        m_focused = nullptr;
    }
    if (m_dragChild == child) {
        m_dragChild = nullptr;
    }
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(indexOf(child)));
}

void CVirtualWindowParent::setVirtualChildFlags(IVirtualWindowHandler* handler,
                                                std::int32_t flags) {
    if (SChild* child = find(handler)) {
        setFlags(*child, flags);
    }
}

void CVirtualWindowParent::countUp(ECounter counter) {
    if (++m_counters[counter] != 1) {
        return;
    }
    switch (counter) {
        case kMove:
            if (m_counters[kCrossing] == 0) {
                m_host->addMouseMoveListener(this);
            }
            break;
        case kButton:
            m_host->addMouseButtonListener(this);
            break;
        case kDrag:
            m_host->addMouseDragListener(this);
            break;
        case kFocus:
            m_host->addFocusListener(this);
            break;
        case kCrossing:
            m_host->addMouseCrossListener(this);
            if (m_counters[kMove] == 0) {
                m_host->addMouseMoveListener(this);
            }
            break;
        case kFileDrop:
            m_host->addFileDropListener(this);
            m_savedAcceptsFileDrops = m_host->isAcceptingFileDrops();
            m_host->setAcceptsFileDrops(true);
            break;
        default:
            break;
    }
}

void CVirtualWindowParent::countDown(ECounter counter) {
    if (--m_counters[counter] != 0) {
        return;
    }
    switch (counter) {
        case kMove:
            if (m_counters[kCrossing] == 0) {
                m_host->removeMouseMoveListener(this);
            }
            break;
        case kButton:
            m_host->removeMouseButtonListener(this);
            break;
        case kDrag:
            m_host->removeMouseDragListener(this);
            break;
        case kFocus:
            m_host->removeFocusListener(this);
            break;
        case kCrossing:
            m_host->removeMouseCrossListener(this);
            dropHoverTimer();
            if (m_counters[kMove] == 0) {
                m_host->removeMouseMoveListener(this);
            }
            break;
        case kFileDrop:
            m_host->removeFileDropListener(this);
            m_host->setAcceptsFileDrops(m_savedAcceptsFileDrops);
            break;
        default:
            break;
    }
}

void CVirtualWindowParent::setFlags(SChild& child, std::int32_t flags) {
    static constexpr std::pair<std::int32_t, ECounter> kBits[] = {
        {kWantsMouseMoves, kMove}, {kWantsMouseButtons, kButton}, {kWantsMouseCrossing, kCrossing},
        {kWantsMouseDrags, kDrag}, {kWantsFileDrops, kFileDrop},  {kWantsFocus, kFocus},
    };
    const std::int32_t added = flags & ~child.flags;
    const std::int32_t gone = child.flags & ~flags;
    child.flags = flags;
    for (const auto& [bit, counter] : kBits) {
        if (added & bit) {
            countUp(counter);
        }
    }
    for (const auto& [bit, counter] : kBits) {
        if (gone & bit) {
            countDown(counter);
        }
    }
}

void CVirtualWindowParent::setFocusedVirtualChild(IVirtualWindowHandler* handler) {
    SChild* const child = find(handler);
    if (!child || child == m_focused) {
        return;
    }
    if (!m_focused) {
        m_host->requestFocus();
    }
    if (m_focused && (m_focused->flags & kWantsFocus)) {
        m_focused->handler->handleFocus(false);
    }
    m_focused = child;
    if (child->flags & kWantsFocus) {
        child->handler->handleFocus(true);
    }
}

void CVirtualWindowParent::setVirtualMouseCursor(IVirtualWindowHandler*, IMouseCursor* cursor) {
    if (m_host->getMouseCursor().get() != cursor) {
        m_host->setMouseCursor(cursor);
    }
}

void CVirtualWindowParent::setVirtualToolTipText(IVirtualWindowHandler*, const String& text) {
    if (!(m_host->getToolTipText() == text) || m_host->getToolTipText().isNull() != text.isNull()) {
        m_host->setToolTipText(text);
    }
}

namespace {

// The rectangle in host coordinates: the given one moved by the child's position, or the
// child's whole rectangle.
CRect hostRect(IWindow& window, const CRect* rect) {
    const CRect own = window.getRect();
    return rect ? CRect{rect->x + own.x, rect->y + own.y, rect->width, rect->height} : own;
}

}  // namespace

bool CVirtualWindowParent::repaintVirtualChildNow(IVirtualWindowHandler* handler, const CRect* rect,
                                                  bool erase) {
    SChild* const child = find(handler);
    if (!child) {
        return false;
    }
    const CRect area = hostRect(*child->window, rect);
    m_host->repaintNow(&area, erase);
    return true;
}

bool CVirtualWindowParent::repaintVirtualChild(IVirtualWindowHandler* handler, const CRect* rect,
                                               bool erase) {
    SChild* const child = find(handler);
    if (!child) {
        return false;
    }
    const CRect area = hostRect(*child->window, rect);
    m_host->repaint(&area, erase);
    return true;
}

void CVirtualWindowParent::updateVirtualChildNow(IVirtualWindowHandler*) {
    m_host->updateNow();
}

void CVirtualWindowParent::bringVirtualChildToFront(IVirtualWindowHandler* handler) {
    SChild* const child = find(handler);
    if (!child) {
        return;
    }
    const auto at = m_children.begin() + static_cast<std::ptrdiff_t>(indexOf(child));
    std::unique_ptr<SChild> record = std::move(*at);
    m_children.erase(at);
    m_children.push_back(std::move(record));
    repaintVirtualChild(handler, nullptr, true);
}

void CVirtualWindowParent::repaintHostRects(IVirtualWindowHandler*, const CRect& first,
                                            const CRect& second) {
    m_host->repaint(&first, false);
    m_host->repaint(&second, false);
}

CSize CVirtualWindowParent::measureVirtualText(const String& text, IFont* font) {
    return m_host ? m_host->measureText(text, font) : CSize{};
}

}  // namespace vanto::gui
