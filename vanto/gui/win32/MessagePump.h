#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <atomic>
#include <memory>

namespace vanto::gui::win32 {

// Hooks the GUI thread's message queue of the system layer (its posted messages, window
// timers and the system object's queued actions) into wx's event loop, so that they run in
// wx's loop and in every nested loop (modal frames, menus). A post to the thread wakes the
// loop at once; the earliest window timer is waited for with a one-shot wx timer.
//
// Shared by whoever needs it (sharedMessagePump) and installed while anybody holds it. Made on
// the GUI thread; the wake handler may be called from any thread; everything else runs on the
// GUI thread.
class CWxMessagePump : public wxEvtHandler {
public:
    // The pump of the GUI thread, made when nobody holds one.
    static std::shared_ptr<CWxMessagePump> sharedMessagePump();

    // Most messages handled in one pass before the pump lets wx's other events run.
    static constexpr int kMaxMessagesPerPass = 64;

    CWxMessagePump();
    ~CWxMessagePump() override;

    CWxMessagePump(const CWxMessagePump&) = delete;
    CWxMessagePump& operator=(const CWxMessagePump&) = delete;

    // Handles what is pending now and sets the wait for the next timer.
    void pump();

private:
    void wake();
    void scheduleNextTimer();

    wxTimer m_timer;
    std::atomic<bool> m_wakePosted{false};
};

}  // namespace vanto::gui::win32
