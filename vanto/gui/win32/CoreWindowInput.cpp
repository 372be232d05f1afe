#include <wx/toplevel.h>
#include <wx/window.h>

#include <set>

#include "vanto/core/Cast.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "vanto/win32/KeyboardManager.h"

// Mouse, keyboard and focus input of core windows, turned into the framework's events.
namespace vanto::gui::win32 {

namespace {

constexpr std::int32_t kTabKey = 9;

}  // namespace

// --- caption moves

std::int32_t CCoreWindow::captionHeight() {
    const P<IValueList> properties = m_portable ? m_portable->getProperties() : nullptr;
    if (!properties) {
        return 0;
    }
    const String value = properties->getString(String(kCaptionProperty), String());
    // A value that is not a decimal number gives no caption area.
    return value.isEmpty() ? 0 : String::parseIntOr(value, 0);
}

void CCoreWindow::startCaptionMove() {
    IWindow* top = m_portable;
    while (top->getParentWindow()) {
        top = top->getParentWindow();
    }
    wxWindow* target = nullptr;
    if (auto* const native = interfaceCast<IWin32CoreWindow>(top->getNativeWindow().get())) {
        target = native->getHWND();
    }
    // Only top-level windows move: a wrapped host inside a frame moves its frame.
    target = wxGetTopLevelParent(target ? target : m_window);
    if (!target) {
        return;
    }
    m_captionWindow = target;
    m_captionGrab = wxGetMousePosition();
    m_captionStart = target->GetScreenPosition();
    if (!m_captured) {
        m_window->CaptureMouse();
        m_captured = true;
    }
}

bool CCoreWindow::followCaptionMove() {
    if (!m_captionWindow) {
        return false;
    }
    const wxPoint now = wxGetMousePosition();
    m_captionWindow->Move(m_captionStart + (now - m_captionGrab));
    return true;
}

// --- buttons, moves and drags

void CCoreWindow::releaseDragCapture() {
    if (m_captured && m_window && m_window->HasCapture()) {
        m_window->ReleaseMouse();
    }
    m_captured = false;
}

void CCoreWindow::endDrag(CPoint point, bool cancelled) {
    if (!m_dragPending) {
        const P<CMouseDragEvent> event =
            newObject<CMouseDragEvent>(m_portable, m_dragStart, point, m_dragButton);
        m_mouseDragListeners.notify(
            [&](IMouseDragListener& l) { l.handleDragEnd(*event, cancelled); });
    }
    m_dragButton = -1;
    m_dragPending = false;
}

bool CCoreWindow::onMouseButton(EButtonMessage message, std::int32_t button, CPoint point) {
    if (message == EButtonMessage::down && button == 0 && !m_captionWindow) {
        const std::int32_t caption = captionHeight();
        if (caption > 0 && point.y < caption) {
            startCaptionMove();
        }
    }
    bool& down = m_buttonDown[static_cast<std::size_t>(button)];
    std::int32_t first = -1;
    std::int32_t second = -1;
    switch (message) {
        case EButtonMessage::down:
            first = kButtonPressed;
            down = true;
            break;
        case EButtonMessage::up:
            first = kButtonReleased;
            second = kButtonClicked;
            down = false;
            break;
        case EButtonMessage::doubleClick:
            // GTK may tell the second press before the double click: it was the press.
            if (!down) {
                first = kButtonPressed;
            }
            second = kButtonDoubleClicked;
            down = true;
            break;
    }
    for (const std::int32_t action : {first, second}) {
        if (action < 0) {
            continue;
        }
        const P<CMouseButtonEvent> event =
            newObject<CMouseButtonEvent>(m_portable, action, button, point);
        m_mouseButtonListeners.notify(
            [&](IMouseButtonListener& l) { l.handleMouseButton(*event); });
    }
    if (message == EButtonMessage::up && button == 0 && m_captionWindow) {
        m_captionWindow = nullptr;
        if (m_dragButton == -1) {
            releaseDragCapture();
        }
    }
    if (m_dragButton == -1) {
        if (first == kButtonPressed && m_mouseDragListeners.getCount() > 0) {
            m_dragButton = button;
            m_dragStart = point;
            m_dragLast = point;
            m_dragPending = true;
        }
    } else if (button == m_dragButton && first == kButtonReleased) {
        endDrag(point, false);
        releaseDragCapture();
    }
    return false;
}

bool CCoreWindow::onMouseMove(CPoint point) {
    if (followCaptionMove()) {
        return false;
    }
    if (m_dragButton != -1) {
        const P<CMouseDragEvent> event =
            newObject<CMouseDragEvent>(m_portable, m_dragStart, point, m_dragButton);
        m_dragLast = point;
        if (m_dragPending) {
            m_mouseDragListeners.notify([&](IMouseDragListener& l) { l.handleDragStart(*event); });
        } else {
            m_mouseDragListeners.notify([&](IMouseDragListener& l) { l.handleDrag(*event); });
        }
        m_dragPending = false;
        if (m_window && !m_captured && m_dragButton != -1) {
            m_window->CaptureMouse();
            m_captured = true;
        }
        const CRect client = getClientRect();
        if (point.x < client.x || point.y < client.y || point.x >= client.x + client.width ||
            point.y >= client.y + client.height) {
            return false;
        }
    }
    setMouseInside(true);
    const P<CMouseMoveEvent> event = newObject<CMouseMoveEvent>(m_portable, point);
    m_mouseMoveListeners.notify([&](IMouseMoveListener& l) { l.handleMouseMove(*event); });
    return false;
}

bool CCoreWindow::onCaptureChanged() {
    m_captionWindow = nullptr;
    if (m_dragButton != -1) {
        endDrag(m_dragLast, true);
    }
    return false;
}

bool CCoreWindow::onMouseLeave() {
    // While a drag holds the pointer the window does not count as left.
    if (!m_captured) {
        setMouseInside(false);
    }
    return false;
}

void CCoreWindow::setMouseInside(bool inside) {
    if (inside == m_mouseInside) {
        return;
    }
    m_mouseInside = inside;
    const P<CMouseCrossEvent> event =
        newObject<CMouseCrossEvent>(m_portable, inside ? kPointerEntered : kPointerLeft);
    m_mouseCrossListeners.notify([&](IMouseCrossListener& l) { l.handleMouseCross(*event); });
}

bool CCoreWindow::onMouseWheel(double delta, CPoint screenPoint) {
    const P<CMouseWheelEvent> event =
        newObject<CMouseWheelEvent>(m_portable, delta, 0, screenPoint);
    m_portable->getMouseWheelHandlers().dispatch(*event);
    return false;
}

// --- keys

bool CCoreWindow::onKey(std::int32_t virtualKey, bool down, std::int32_t repeatCount,
                        bool shiftDown) {
    if (repeatCount != 1 || virtualKey == 0) {
        return false;
    }
    const P<IKeyboardManager> keyboard = globalObject<IKeyboardManager>();
    auto* const win32Keyboard = strictCast<vanto::win32::IWin32KeyboardManager>(keyboard.get());
    const std::int32_t key = win32Keyboard->getKeyCodeOfVirtualKey(virtualKey);
    if (key == 0) {
        return false;
    }
    if (m_keyTriggers) {
        down ? m_keyTriggers->keyDown(key) : m_keyTriggers->keyUp(key);
    }
    const P<CKeyEvent> event =
        newObject<CKeyEvent>(m_portable, down ? kKeyPressed : kKeyReleased, key);
    if (IWindow* const parent = m_portable->getParentWindow()) {
        parent->dispatchKeyEvent(*event);
    }
    const bool tab = key == kTabKey && down;
    if (tab) {
        moveFocus(shiftDown);
    }
    m_portable->getKeyHandlers().dispatch(*event);
    // wx's own Tab navigation stays out: the focus moves only through the traversal policy.
    return tab;
}

void CCoreWindow::dispatchKeyEvent(IKeyEvent& event) {
    if (m_keyTriggers) {
        if (event.getAction() == kKeyPressed) {
            m_keyTriggers->keyDown(event.getKeyCode());
        } else if (event.getAction() == kKeyReleased) {
            m_keyTriggers->keyUp(event.getKeyCode());
        }
    }
    if (IWindow* const parent = m_portable ? m_portable->getParentWindow() : nullptr) {
        parent->dispatchKeyEvent(event);
    }
}

// --- focus

bool CCoreWindow::moveFocus(bool backwards) {
    if (!m_focusTraversalPolicy) {
        return false;
    }
    const P<IWindow> start(strictCast<IWindow>(m_portable));
    // A policy may cycle through windows that cannot take the focus: each is asked once.
    std::set<const IWindow*> offered{start.get()};
    P<IWindow> candidate = start;
    for (;;) {
        candidate = backwards ? m_focusTraversalPolicy->getPreviousFocusWindow(candidate.get())
                              : m_focusTraversalPolicy->getNextFocusWindow(candidate.get());
        if (!candidate || !offered.insert(candidate.get()).second) {
            return false;
        }
        if (candidate->isEnabled() && candidate->isShowing()) {
            candidate->requestFocus();
            return true;
        }
    }
}

bool CCoreWindow::onSetFocus() {
    if (m_keyTriggers) {
        m_keyTriggers->reset();
    }
    m_portable->setFocused(true);
    IWindow& portable = *m_portable;
    m_focusListeners.notify([&](IWindowFocusListener& l) { l.focusChanged(portable); });
    return false;
}

bool CCoreWindow::onKillFocus() {
    if (m_keyTriggers) {
        m_keyTriggers->reset();
    }
    m_portable->setFocused(false);
    IWindow& portable = *m_portable;
    m_focusListeners.notify([&](IWindowFocusListener& l) { l.focusChanged(portable); });
    return false;
}

void CCoreWindow::dispatchFocusChange(IWindow* window) {
    if (m_keyTriggers) {
        m_keyTriggers->reset();
    }
    if (IWindow* const parent = m_portable ? m_portable->getParentWindow() : nullptr) {
        parent->dispatchFocusChange(window);
    }
}

}  // namespace vanto::gui::win32
