#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/win32/MessageWindow.h"

namespace vanto::win32 {

// A periodic timer whose listeners are told on the thread that owns its window, while that
// thread handles its messages. Periods that passed while the thread was busy are told once.
class CWindowTimer : public CMessageWindow {
public:
    class ITimerListener : public virtual IBase {
    public:
        virtual void onTimer(CWindowTimer* timer) = 0;
    };

    // The id the timer asks its window's queue for.
    static constexpr std::uintptr_t kTimerId = 17;

    // Does not start the timer. An interval of 0 leaves the interval unset; a negative one
    // raises as setInterval does.
    CWindowTimer(WindowHandle parentWindow, std::int32_t interval);
    ~CWindowTimer() override;

    // Raises CInvalidArgError for a negative interval and keeps the old one. A running timer
    // restarts with the new interval; a stopped one only keeps it. 0 runs the timer at the
    // shortest period there is.
    void setInterval(std::int32_t milliseconds);
    std::int32_t getInterval() const { return m_interval.load(); }
    // (Re)starts the timer: the next tick comes a full interval later. When the timer cannot
    // be set it stays stopped.
    void start();
    // No tick arrives after stop, also when one was already due.
    void stop();
    bool isRunning() const { return m_timerId.load() != 0; }

    // The listeners are told the last added first.
    void addListener(ITimerListener* listener);
    void addHeldListener(ITimerListener* listener);
    bool removeListener(ITimerListener* listener);

    std::intptr_t windowProc(std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;

private:
    void fire();
    void discardTicks();

    std::atomic<std::int32_t> m_interval{0};
    std::atomic<std::uintptr_t> m_timerId{0};
    TFrailArray<ITimerListener> m_listeners;
};

}  // namespace vanto::win32
