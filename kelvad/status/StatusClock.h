#pragma once
// The millisecond tick of the status pages: the steady clock as an unsigned 32-bit count that
// wraps (intervals are unsigned differences). Pages, bars and estimates take the clock as a
// function so that tests run them in virtual time.

#include <chrono>
#include <cstdint>
#include <functional>

namespace status {

using TickClock = std::function<std::uint32_t()>;

inline std::uint32_t steadyTickMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The clock given, or the steady clock when none is.
inline TickClock orSteady(TickClock clock) {
    return clock ? std::move(clock) : TickClock(&steadyTickMs);
}

}  // namespace status
