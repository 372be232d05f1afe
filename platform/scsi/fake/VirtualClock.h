#pragma once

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
    void sleepFor(Duration duration) override {
        advance(duration);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    void advance(Duration duration) {
        if (duration.count() > 0) {
            m_now += duration.count();
        }
    }
    // Total time spent in sleepFor.
    Duration slept() const { return now(); }

private:
    std::atomic<long long> m_now{0};
};

}  // namespace platform::scsi::fake
