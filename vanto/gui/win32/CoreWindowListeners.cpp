/*
 * Keeps the registrations of the core window's listeners and message handlers, one list member per
 * kind. The add and remove methods pass the pointer straight to the list, whose second add
 * argument separates plain entries from held ones. The mouse-cross methods also enter the window
 * in the window system's tracking or take it out, and m_trackingRegistered records which holds, so
 * that the window is entered once however many cross listeners it has.
 */
#include "vanto/gui/win32/CoreWindow.h"

// The listener lists of the core window: weak entries for the plain adds, held ones for the
// Strong adds.
namespace vanto::gui::win32 {

void CCoreWindow::addMouseMoveListener(IMouseMoveListener* listener) {
    m_mouseMoveListeners.add(listener, false);
}

void CCoreWindow::addMouseMoveListenerStrong(IMouseMoveListener* listener) {
    m_mouseMoveListeners.add(listener, true);
}

// One remove serves both kinds of add, as weak and held entries sit in the same list. The list's
// own answer is returned unchanged.
bool CCoreWindow::removeMouseMoveListener(IMouseMoveListener* listener) {
    return m_mouseMoveListeners.remove(listener);
}

void CCoreWindow::addMouseDragListener(IMouseDragListener* listener) {
    m_mouseDragListeners.add(listener, false);
}

void CCoreWindow::addMouseDragListenerStrong(IMouseDragListener* listener) {
    m_mouseDragListeners.add(listener, true);
}

bool CCoreWindow::removeMouseDragListener(IMouseDragListener* listener) {
    return m_mouseDragListeners.remove(listener);
}

void CCoreWindow::addMouseButtonListener(IMouseButtonListener* listener) {
    m_mouseButtonListeners.add(listener, false);
}

void CCoreWindow::addMouseButtonListenerStrong(IMouseButtonListener* listener) {
    m_mouseButtonListeners.add(listener, true);
}

bool CCoreWindow::removeMouseButtonListener(IMouseButtonListener* listener) {
    return m_mouseButtonListeners.remove(listener);
}

void CCoreWindow::addTouchListener(ITouchListener* listener) {
    m_touchListeners.add(listener, false);
}

void CCoreWindow::addTouchListenerStrong(ITouchListener* listener) {
    m_touchListeners.add(listener, true);
}

bool CCoreWindow::removeTouchListener(ITouchListener* listener) {
    return m_touchListeners.remove(listener);
}

void CCoreWindow::addGestureListener(IGestureListener* listener) {
    m_gestureListeners.add(listener, false);
}

void CCoreWindow::addGestureListenerStrong(IGestureListener* listener) {
    m_gestureListeners.add(listener, true);
}

bool CCoreWindow::removeGestureListener(IGestureListener* listener) {
    return m_gestureListeners.remove(listener);
}

void CCoreWindow::addFileDropListener(IFileDropListener* listener) {
    m_fileDropListeners.add(listener, false);
}

void CCoreWindow::addFileDropListenerStrong(IFileDropListener* listener) {
    m_fileDropListeners.add(listener, true);
}

bool CCoreWindow::removeFileDropListener(IFileDropListener* listener) {
    return m_fileDropListeners.remove(listener);
}

void CCoreWindow::addFocusListener(IWindowFocusListener* listener) {
    m_focusListeners.add(listener, false);
}

void CCoreWindow::addFocusListenerStrong(IWindowFocusListener* listener) {
    m_focusListeners.add(listener, true);
}

bool CCoreWindow::removeFocusListener(IWindowFocusListener* listener) {
    return m_focusListeners.remove(listener);
}

void CCoreWindow::addRectListener(IWindowRectListener* listener) {
    m_rectListeners.add(listener, false);
}

void CCoreWindow::addRectListenerStrong(IWindowRectListener* listener) {
    m_rectListeners.add(listener, true);
}

bool CCoreWindow::removeRectListener(IWindowRectListener* listener) {
    return m_rectListeners.remove(listener);
}

void CCoreWindow::addMessageHandler(IWin32MessageHandler* handler) {
    m_messageHandlers.add(handler, false);
}

void CCoreWindow::addMessageHandlerStrong(IWin32MessageHandler* handler) {
    m_messageHandlers.add(handler, true);
}

bool CCoreWindow::removeMessageHandler(IWin32MessageHandler* handler) {
    return m_messageHandlers.remove(handler);
}

void CCoreWindow::addMouseCrossListener(IMouseCrossListener* listener) {
    m_mouseCrossListeners.add(listener, false);
    // Without a window system the listener stays in the list but the window is left untracked; the
    // next mouse-cross add tries again.
    if (!m_trackingRegistered && m_windowSystem) {
        m_windowSystem->addTrackedWindow(this);
        // Set only after addTrackedWindow has returned: if that call throws, the flag stays false
        // and a later add repeats the attempt.
        m_trackingRegistered = true;
    }
}

void CCoreWindow::addMouseCrossListenerStrong(IMouseCrossListener* listener) {
    m_mouseCrossListeners.add(listener, true);
    // Either kind of add may be the first to arrive, so both make this check.
    if (!m_trackingRegistered && m_windowSystem) {
        m_windowSystem->addTrackedWindow(this);
        m_trackingRegistered = true;
    }
}

bool CCoreWindow::removeMouseCrossListener(IMouseCrossListener* listener) {
    const bool removed = m_mouseCrossListeners.remove(listener);
    // The count is read after the removal. With two listeners, removing the first leaves 1 and the
    // window stays tracked; removing the second gives 0 and takes it out. A remove that returns
    // false leaves tracking alone.
    if (removed && m_mouseCrossListeners.getCount() == 0 && m_trackingRegistered) {
        m_windowSystem->removeTrackedWindow(this);
        // Cleared so that a later mouse-cross add registers the window anew.
        m_trackingRegistered = false;
    }
    return removed;
}

}  // namespace vanto::gui::win32
