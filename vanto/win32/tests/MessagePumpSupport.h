#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "vanto/win32/MessageQueue.h"

namespace vanto::win32::testing {

// Handles the messages of this thread until the condition holds or ten seconds have passed.
inline bool pumpUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Message message;
        while (peekMessage(message, 0, 0, 0, true)) {
            dispatchMessage(message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace vanto::win32::testing
