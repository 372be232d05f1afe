#pragma once

#include <chrono>

namespace platform::scsi {

// The time source of the drive layer's waits and polls. The system clock really sleeps; tests
// give the fake drive and the layer a virtual clock, so a wait of minutes takes no time.
// Implementations are safe to use from several threads.
class IClock {
public:
    using Duration = std::chrono::milliseconds;
    virtual ~IClock() = default;
    // Time since an arbitrary start, never going back.
    virtual Duration now() const = 0;
    virtual void sleepFor(Duration duration) = 0;
};

// The steady clock of the system; one process-wide instance.
IClock& systemClock();

}  // namespace platform::scsi
