/*
 * Handles position, size and fitting to content for the top-level window. The getters first pull
 * the peer's geometry into the stored rectangle, while the setters first drop a maximized state
 * that is tracked without a peer. Both fitting methods alternate layout passes with measuring,
 * keep the result as the assigned size and finish through place, which applies it at the current
 * position. Centring works out a position and goes through setPosition.
 */
#include <algorithm>
#include <cmath>

#include "vanto/core/Cast.h"
#include "vanto/gui/FrameWindow.h"

namespace vanto::gui {

bool CFrameWindow::leaveMaximizedState() {
    // With a peer, the peer owns the maximized state, so nothing is done here.
    if (m_coreFrame || !m_maximized) {
        return false;
    }
    CLayoutGroup::setRect(m_normalRect);
    m_maximized = false;
    return true;
}

void CFrameWindow::setPosition(CPoint position) {
    // Restoring the normal rectangle first means that the size kept with the new position is the
    // normal one. That swap bypasses the usual setters, so it is announced once the new position
    // is in.
    const bool replaced = leaveMaximizedState();
    CWindow::setPosition(position);
    if (replaced) {
        notifyRectChanged();
    }
}

void CFrameWindow::setSize(CSize size) {
    const bool replaced = leaveMaximizedState();
    CWindow::setSize(size);
    if (replaced) {
        notifyRectChanged();
    }
}

void CFrameWindow::setRect(const CRect& rect) {
    const bool replaced = leaveMaximizedState();
    CWindow::setRect(rect);
    if (replaced) {
        notifyRectChanged();
    }
}

void CFrameWindow::place(CPoint point) {
    const CRect current = CLayoutGroup::getRect();
    const SLayoutSize assigned = getAssignedSize();
    bool replaced = false;
    // Only a placing that really moves or resizes ends the maximized state. The comparison has to
    // use the rectangle from before leaveMaximizedState replaces it.
    if (point != CPoint{current.x, current.y} || assigned.width != current.width ||
        assigned.height != current.height) {
        replaced = leaveMaximizedState();
    }
    CWindow::place(point);
    if (replaced) {
        notifyRectChanged();
    }
}

CPoint CFrameWindow::getPosition() {
    updateFromCore();
    return CWindow::getPosition();
}

CSize CFrameWindow::getSize() {
    updateFromCore();
    return CWindow::getSize();
}

CRect CFrameWindow::getRect() {
    updateFromCore();
    return CWindow::getRect();
}

void CFrameWindow::fitToContent(std::int32_t sizeType, const SLayoutSize* request) {
    const CSize current = getSize();
    SLayoutSize size{current.width, current.height, false, false};
    prepareLayout();
    if (request) {
        // Zero means that the dimension is not requested. A request of width 300, fixed, and
        // height 0 keeps 300 and measures only the height.
        if (request->width != 0) {
            size.width = request->width;
            size.widthFixed = request->widthFixed;
        }
        if (request->height != 0) {
            size.height = request->height;
            size.heightFixed = request->heightFixed;
        }
    }
    setAssignedSize(size);
    layout(true);
    do {
        const SLayoutSize wanted = getSizeOfType(static_cast<ESizeType>(sizeType));
        // A dimension is measured again in each round until it is fixed, by the request or by an
        // earlier measurement.
        if (!size.widthFixed) {
            size.width = wanted.width;
            size.widthFixed = wanted.widthFixed;
        }
        if (!size.heightFixed) {
            size.height = wanted.height;
            size.heightFixed = wanted.heightFixed;
        }
        setAssignedSize(size);
    } while (layout(false));
    place(getPosition());
}

void CFrameWindow::fitToContentWithAspectRatio(std::int32_t sizeType, double ratio) {
    SLayoutSize size{0, 0, false, false};
    std::int32_t minWidth = 0;
    std::int32_t minHeight = 0;
    bool done = false;
    prepareLayout();
    setAssignedSize(size);
    // At most nine measuring steps; the size is fixed in the tenth.
    constexpr int kSteps = 10;
    for (int step = 0; step < kSteps; ++step) {
        if (step == kSteps - 1 || done) {
            size.widthFixed = size.heightFixed = true;
            setAssignedSize(size);
            layout(false);
            break;
        }
        layout(true);
        do {
            const SLayoutSize wanted = getSizeOfType(static_cast<ESizeType>(sizeType));
            size.width = std::max(wanted.width, minWidth);
            size.height = std::max(wanted.height, minHeight);
            setAssignedSize(size);
        } while (layout(true));
        // A zero height counts as extremely wide, which avoids the division and leads to the
        // branch that raises the height for ordinary ratios.
        const double current = size.height == 0 ? 100000.0 : double(size.width) / size.height;
        const double quotient = current / ratio;
        if (quotient >= 0.95 && quotient <= 1.05) {
            done = true;
            continue;
        }
        // Moves halfway towards the ratio, as the content may reflow. For ratio 2 and content 100
        // x 100, current is 1 and mid 1.5, giving 150 x 75 with 150 as the least width. Content of
        // 400 x 100 gives mid 3, so 267 x 133 with 133 as the least height.
        const double mid = (current + ratio) * 0.5;
        if (mid > current) {
            const double w = size.height * mid;
            size.width = static_cast<std::int32_t>(std::trunc(w + 0.5));
            size.height = static_cast<std::int32_t>(std::trunc(w / ratio + 0.5));
            minWidth = size.width;
            minHeight = 0;
        } else {
            const double h = size.width / mid;
            size.width = static_cast<std::int32_t>(std::trunc(h * ratio + 0.5));
            size.height = static_cast<std::int32_t>(std::trunc(h + 0.5));
            minWidth = 0;
            minHeight = size.height;
        }
        setAssignedSize(size);
    }
    place(getPosition());
}

void CFrameWindow::centerOver(IWindow* other) {
    if (!other) {
        if (m_coreFrame) {
            m_coreFrame->centerOnScreen();
        }
        return;
    }
    const CSize own = getSize();
    CRect rect = other->getRect();
    P<IWindow> current(other);
    // Each parent's position is added until a frame window has been included, which turns a nested
    // rectangle into the frame's outer coordinates. A frame passed in directly needs no step.
    while (!interfaceCast<IFrameWindow>(current.get())) {
        IWindow* const parent = current->getParentWindow();
        if (!parent) {
            break;
        }
        current = parent;
        const CPoint position = current->getPosition();
        rect.x += position.x;
        rect.y += position.y;
    }
    // A 400 x 300 window over a rectangle of 800 x 600 at (100, 50) lands at (300, 200).
    setPosition(
        CPoint{(rect.width - own.width) / 2 + rect.x, (rect.height - own.height) / 2 + rect.y});
}

void CFrameWindow::centerOverOwner() {
    // Without an owner this passes null, so an existing peer is centred on the screen.
    centerOver(m_owner.get());
}

}  // namespace vanto::gui
