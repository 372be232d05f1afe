#pragma once
// The millisecond tick of the wait window and the progress bar: the steady clock as an
// unsigned 32-bit count that wraps (intervals are signed or unsigned differences).

#include <chrono>
#include <cstdint>

inline std::uint32_t tickCountMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
