/*
 * A message-only window object: the constructor registers a window whose procedure calls back into
 * the object, and windowProc passes each message to the listeners. Posting goes to the window's
 * queue, and processNextWindowMessage pulls one entry out and dispatches it back through the same
 * procedure. The destructor must run on the creating thread, because destroyWindow has to be
 * called there.
 */
#include "vanto/win32/MessageWindow.h"

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto::win32 {

CMessageWindow::CMessageWindow(WindowHandle parent) {
    m_hwnd = createWindow(
        [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
            // Held for the call, so that a listener may drop the last reference.
            const P<CMessageWindow> hold(this);
            return windowProc(message, wParam, lParam);
        },
        parent);
    if (m_hwnd == 0) {
        throw CError(lookupText(String("vanto.gui.win32.CreateWindowError"),
                                String("Error creating window.")));
    }
}

CMessageWindow::~CMessageWindow() {
    {
        const P<CMessageWindow> hold(this);
        // Counting down with a fresh bound check lets a listener remove entries during its call.
        // If the call at index 2 leaves one entry, index 1 is skipped and index 0 still gets its
        // turn.
        for (std::int32_t i = m_destructListeners.getCount() - 1; i >= 0; --i) {
            if (i >= m_destructListeners.getCount()) {
                continue;
            }
            if (const PFrail<IObjectDestructListener> listener = m_destructListeners.get(i)) {
                listener->onObjectDestruct(this);
            }
        }
    }
    if (m_hwnd != 0) {
        destroyWindow(m_hwnd);
        m_hwnd = 0;
    }
}

void CMessageWindow::addMessageListener(IMessageListener* listener) {
    m_messageListeners.add(listener, false);
}

bool CMessageWindow::removeMessageListener(IMessageListener* listener) {
    return m_messageListeners.remove(listener);
}

void CMessageWindow::addDestructListener(IObjectDestructListener* listener) {
    m_destructListeners.add(listener, false);
}

bool CMessageWindow::removeDestructListener(IObjectDestructListener* listener) {
    return m_destructListeners.remove(listener);
}

bool CMessageWindow::postMessage(std::uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    // Without the namespace qualifier the name would resolve to this member and call itself.
    return win32::postMessage(m_hwnd, message, wParam, lParam);
}

void CMessageWindow::processNextWindowMessage() {
    Message message;
    // Dispatches only on 1; a quit message (0) or a failed wait (-1) returns with nothing handled.
    if (getMessage(message, m_hwnd) > 0) {
        dispatchMessage(message);
    }
}

std::intptr_t CMessageWindow::windowProc(std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    for (std::int32_t i = m_messageListeners.getCount() - 1; i >= 0; --i) {
        if (i >= m_messageListeners.getCount()) {
            continue;
        }
        if (const PFrail<IMessageListener> listener = m_messageListeners.get(i)) {
            listener->onMessage(message, wParam, lParam);
        }
    }
    return 0;
}

}  // namespace vanto::win32
