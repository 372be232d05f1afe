/*
 * Runs a frame modally by dispatching events in a nested loop on the caller's stack. A guard
 * disables the owner and resets the shared state for the outermost run; endModal sets the flag
 * that stops the loop, and an agreed close gets there through the portable window. Hiding or
 * closing the frame enables the owner early, before the loop has unwound.
 */
#include "vanto/gui/win32/CoreModalFrameWindow.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

namespace vanto::gui::win32 {

// Disables the owner for the outermost run and enables it again however the run ends.
class CCoreModalFrameWindow::COwnerGuard {
public:
    explicit COwnerGuard(CCoreModalFrameWindow& window) : m_window(window) {
        m_outermost = window.m_nesting == 0;
        if (m_outermost) {
            window.m_ownerWasEnabled = false;
            if (window.m_owner) {
                window.m_ownerWasEnabled = window.m_owner->isEnabled();
                window.m_owner->setEnabled(false);
            }
            // Cleared for the outermost run alone: one endModal therefore ends all nested runs,
            // and a run begun after it returns at once.
            window.m_end = false;
        }
        ++window.m_nesting;
    }
    ~COwnerGuard() {
        --m_window.m_nesting;
        if (!m_outermost) {
            return;
        }
        if (m_window.m_ownerWasEnabled && m_window.m_owner) {
            // Enabled first, since Windows gives no keyboard focus to a disabled window.
            m_window.m_owner->setEnabled(true);
            m_window.m_owner->bringToFront();
            m_window.m_owner->requestFocus();
        }
        // Makes enableOwner do nothing when the frame is hidden outside a run.
        m_window.m_ownerWasEnabled = false;
    }
    COwnerGuard(const COwnerGuard&) = delete;
    COwnerGuard& operator=(const COwnerGuard&) = delete;

private:
    CCoreModalFrameWindow& m_window;
    bool m_outermost = false;
};

P<CCoreModalFrameWindow> CCoreModalFrameWindow::create(IModalFrameWindow* portable,
                                                       IWin32WindowSystem* windowSystem,
                                                       IValueList* properties, bool noProperties) {
    wxFrame* const frame = newFrameWindow(*portable, false);
    applyFrameIcon(*frame, noProperties ? nullptr : properties);
    const P<CCoreModalFrameWindow> peer =
        newObject<CCoreModalFrameWindow>(portable, windowSystem, frame);
    if (portable->isVisible()) {
        peer->setVisible(true);
    }
    return peer;
}

CCoreModalFrameWindow::CCoreModalFrameWindow(IModalFrameWindow* portable,
                                             IWin32WindowSystem* windowSystem, wxWindow* window)
    : CCoreFrameWindow(portable, windowSystem, window, true),
      m_portableModal(portable),
      m_owner(portable->getOwner()),
      m_defaultResult(portable->getDefaultResult()) {}

CCoreModalFrameWindow::~CCoreModalFrameWindow() = default;

std::int32_t CCoreModalFrameWindow::runModal() {
    // Declared before the guard and so destroyed after it: a handler may drop the last other
    // reference during the loop, and the guard still writes to the members.
    const P<CCoreModalFrameWindow> self(this);
    const COwnerGuard guard(*this);
    toFront();
    requestFocus();
    wxGUIEventLoop loop;
    const wxEventLoopActivator activate(&loop);
    while (!m_end) {
        loop.Dispatch();
        if (wxTheApp) {
            // An error of a handler that wx kept while the toolkit ran leaves the loop here.
            wxTheApp->RethrowStoredException();
            // The loop is driven by hand and not by Run, so queued wx events are handed out here.
            // Once the end is set they are left to the outer loop.
            if (!m_end) {
                wxTheApp->ProcessPendingEvents();
            }
        }
    }
    return m_result;
}

void CCoreModalFrameWindow::endModal(std::int32_t result) {
    // When called more than once before the loop looks at the flag, the last result wins.
    m_result = result;
    m_end = true;
    // Wakes the loop so that it sees the end.
    wxWakeUpIdle();
}

void CCoreModalFrameWindow::enableOwner() {
    if (m_ownerWasEnabled && m_owner) {
        m_owner->setEnabled(true);
        m_owner->requestFocus();
    }
}

void CCoreModalFrameWindow::setVisible(bool visible) {
    if (!visible) {
        // Must come before the hiding: Windows passes the activation on when the active window
        // goes, and a disabled owner could not receive it.
        enableOwner();
    }
    CCoreFrameWindow::setVisible(visible);
}

bool CCoreModalFrameWindow::onClose() {
    if (!voteOnClose()) {
        return true;
    }
    enableOwner();
    tellClosed();
    // A listener told of the close may have called endModal already; its result must not be
    // replaced by the default.
    if (!m_end) {
        m_portableModal->endModal(m_defaultResult);
    }
    // The frame stays: the portable window hides it after the run.
    return true;
}

}  // namespace vanto::gui::win32
