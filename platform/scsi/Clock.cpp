/*
 * Backs the clock interface with the steady clock, so a change of the wall time does not disturb
 * waits.
 */
#include "platform/scsi/Clock.h"

#include <thread>

namespace platform::scsi {

namespace {

class CSystemClock : public IClock {
public:
    Duration now() const override {
        return std::chrono::duration_cast<Duration>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleepFor(Duration duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace

IClock& systemClock() {
    // Built on the first call; the language makes that initialization thread-safe.
    static CSystemClock clock;
    return clock;
}

}  // namespace platform::scsi
