#pragma once

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/scsi/Clock.h"

namespace platform::scsi::fake {

// A clock whose time moves only when someone sleeps on it (or advance() is called): waits of
// minutes cost nothing, and a test can tell exactly how long the code under test waited.
// Safe from several threads.
class CVirtualClock : public IClock {
public:
    Duration now() const override { return Duration(m_now.load()); }
    // Advances the time and lets other threads run for a moment of real time, so that a
    // command running on a worker thread makes progress while the caller waits in virtual
    // time.
    // While work runs in real time (see RealTimeSpan), each sleep also takes its duration in
    // real time, up to a tenth of a second a call: a caller that polls such work on this clock
    // sees about as much time pass as really passes, instead of minutes in a moment.
    void sleepFor(Duration duration) override {
        advance(duration);
        if (m_realTimeSpans.load() > 0) {
            std::this_thread::sleep_for(
                std::clamp(duration, Duration(0), Duration(kLongestRealSleepMs)));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    void advance(Duration duration) {
        if (duration.count() > 0) {
            m_now += duration.count();
        }
    }
    // Total time spent in sleepFor.
    Duration slept() const { return now(); }

    // Marks work that takes real time (a fake drive's slow write) for as long as it lives.
    class RealTimeSpan {
    public:
        explicit RealTimeSpan(CVirtualClock& clock) : m_clock(clock) { ++m_clock.m_realTimeSpans; }
        ~RealTimeSpan() { --m_clock.m_realTimeSpans; }
        RealTimeSpan(const RealTimeSpan&) = delete;
        RealTimeSpan& operator=(const RealTimeSpan&) = delete;

    private:
        CVirtualClock& m_clock;
    };

private:
    static constexpr long long kLongestRealSleepMs = 100;
    std::atomic<long long> m_now{0};
    std::atomic<int> m_realTimeSpans{0};
};

}  // namespace platform::scsi::fake
