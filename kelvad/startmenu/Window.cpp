/*
 * Connects a native window, reached through a port object, with virtual handlers that menu windows
 * override. The port sends each message to windowProc, which picks the handler and returns the
 * message's result; geometry and visibility calls go the other way, to the port. Painting passes
 * through an off-screen buffer, and one flag turns mouse moves into a single enter event until the
 * mouse leaves.
 */
#include "kelvad/startmenu/Window.h"

#include "vanto/gui/win32/DIBDraw.h"

namespace diraredezu4 {

// The port receives this object before derived constructors have run, so a message sent during
// creation would reach the handlers of this class, not their overrides.
CWindow::CWindow(ModuleInstance instance, wxWindow* parent, std::uint32_t extendedStyle,
                 std::uint32_t style, std::int32_t controlId)
    : m_instance(instance) {
    m_port = createWindowPort({parent, extendedStyle, style, controlId}, *this);
}

CWindow::~CWindow() = default;

// Both calls are virtual, so a subclass that keeps its own target box moves with that size.
void CWindow::moveTo(std::int32_t x, std::int32_t y) {
    const SRect bounds = getBounds();
    setBounds(x, y, bounds.width(), bounds.height());
}

void CWindow::setBounds(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_port->setBounds({x, y, width, height});
}

void CWindow::show() {
    m_port->show();
}

void CWindow::hide() {
    m_port->hide();
}

bool CWindow::isVisible() const {
    return m_port->isShown();
}

std::int32_t CWindow::getPreferredHeight(std::int32_t, std::int32_t* outWidth) {
    if (outWidth != nullptr) {
        *outWidth = 0;
    }
    return 0;
}

SRect CWindow::getParentScreenRect() const {
    return m_port->getParentScreenRect();
}

// The edges count as outside: with left 100 and right 200, only x from 101 to 199 is inside.
bool CWindow::isMouseInside() const {
    const vanto::CPoint pointer = m_port->getCursorPos();
    const SRect rect = m_port->getScreenRect();
    return rect.left < pointer.x && pointer.x < rect.right && rect.top < pointer.y &&
           pointer.y < rect.bottom;
}

std::intptr_t CWindow::windowProc(const SWindowMessage& message) {
    using EKind = SWindowMessage::EKind;
    // A handler may release the last other reference (a click that closes the menu): the
    // window lives until its message is handled.
    const vanto::P<CWindow> keep(this);
    switch (message.kind) {
        case EKind::paint: {
            const vanto::CSize size = m_port->getSize();
            // Without a target or with an empty area there is nothing to draw, and no buffer is
            // made. Otherwise the finished picture is copied in one step, so half-drawn content
            // never shows.
            if (message.draw != nullptr && size.width > 0 && size.height > 0) {
                const auto buffer = vanto::gui::win32::newDIBDraw(size);
                onPaint(*buffer);
                message.draw->drawImage({0, 0}, *buffer->getImage(), nullptr, false);
            }
            return 1;
        }
        // Reports the background as erased without drawing, since painting covers the whole
        // window; erasing first would flicker.
        case EKind::eraseBackground:
            return 1;
        case EKind::setCursor:
            return onSetCursor(message.hitTest, message.mouseMessage);
        case EKind::timer:
            onTimer(message.timerId);
            return 0;
        case EKind::mouseMove:
            onMouseMove(message.x, message.y);
            return 0;
        case EKind::lButtonDown:
            onLButtonDown(message.x, message.y);
            return 0;
        case EKind::lButtonUp:
            onLButtonUp(message.x, message.y);
            return 0;
        case EKind::mouseLeave:
            onMouseLeave(message.x, message.y);
            return 1;
    }
    return 0;
}

void CWindow::onPaint(vanto::gui::IDraw&) {}

void CWindow::onLButtonDown(std::int32_t, std::int32_t) {}

void CWindow::onLButtonUp(std::int32_t, std::int32_t) {}

// An override has to call this as well, or onMouseEnter is not called.
void CWindow::onMouseMove(std::int32_t x, std::int32_t y) {
    if (!m_mouseInside) {
        m_mouseInside = true;
        onMouseEnter(x, y);
    }
}

// Resets the flag, so the next move counts as entering again. Overrides must pass the call on to
// keep that working.
void CWindow::onMouseLeave(std::int32_t, std::int32_t) {
    m_mouseInside = false;
}

void CWindow::onMouseEnter(std::int32_t, std::int32_t) {}

std::int32_t CWindow::onSetCursor(std::int32_t, std::int32_t) {
    setCursor(ECursor::arrow);
    return 1;
}

void CWindow::onTimer(std::int32_t) {}

// Moves the window's rectangle without resizing it: 100, 50, 300, 450 (left, top, right, bottom)
// with offset 8, 40 becomes 108, 90, 308, 490.
SRect CWindow::getScreenRectOffset(vanto::CPoint offset) const {
    SRect rect = m_port->getScreenRect();
    rect.left += offset.x;
    rect.right += offset.x;
    rect.top += offset.y;
    rect.bottom += offset.y;
    return rect;
}

SRect CWindow::getScreenRect() const {
    return m_port->getScreenRect();
}

}  // namespace diraredezu4
