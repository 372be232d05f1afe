#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Object.h"
#include "vanto/core/ObjectDestructListener.h"
#include "vanto/win32/MessageQueue.h"

namespace vanto::win32 {

// A window that is never shown: a target for messages posted from any thread, handled on the
// thread that created it while that thread retrieves its messages. Every message goes to the
// listeners; none of them can keep it from the others.
class CMessageWindow : public CObject {
public:
    class IMessageListener : public virtual IBase {
    public:
        virtual void onMessage(std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) = 0;
    };

    // Raises CError "Error creating window." when the thread's message queue cannot be made.
    explicit CMessageWindow(WindowHandle parent = 0);
    // Tells the destruct listeners, the last added first, then destroys the window; messages
    // still queued for it are dropped.
    ~CMessageWindow() override;

    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    // Weak entries: a listener removes itself before it dies.
    void addMessageListener(IMessageListener* listener);
    bool removeMessageListener(IMessageListener* listener);
    void addDestructListener(IObjectDestructListener* listener);
    bool removeDestructListener(IObjectDestructListener* listener);

    // Queues a message for the window; any thread. False when the window is gone.
    bool postMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // Waits for one message addressed to this window and handles it; for a caller that waits
    // for an answer that arrives as a message. Calls queued for the thread run meanwhile.
    void processNextWindowMessage();
    WindowHandle getHandle() const { return m_hwnd; }

    // Tells every message listener, the last added first; answers 0.
    virtual std::intptr_t windowProc(std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

private:
    TFrailArray<IMessageListener> m_messageListeners;
    TFrailArray<IObjectDestructListener> m_destructListeners;
    WindowHandle m_hwnd = 0;
};

}  // namespace vanto::win32
