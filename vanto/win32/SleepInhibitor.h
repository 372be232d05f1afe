#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "vanto/core/Process.h"
#include "vanto/core/Ptr.h"

namespace vanto::win32 {

// Keeps the machine or its display awake for the system's preventSleep. A lasting request is
// an inhibitor lock of the login manager, held by a child "systemd-inhibit" that waits until
// it is ended; a one-time request for the display resets the screen saver's idle time with
// "xdg-screensaver reset". The programs are looked up in PATH and started directly.
class CSleepInhibitor {
public:
    // Flags of request.
    static constexpr std::uint32_t kSystem = 8;
    static constexpr std::uint32_t kDisplay = 4;
    static constexpr std::uint32_t kContinuous = 2;

    // How long a new holder must keep running to count as holding the lock.
    static constexpr int kStartCheckMs = 150;

    explicit CSleepInhibitor(std::string inhibitProgram = "systemd-inhibit",
                             std::string resetProgram = "xdg-screensaver");
    // Ends the holder of a lasting request.
    ~CSleepInhibitor();

    CSleepInhibitor(const CSleepInhibitor&) = delete;
    CSleepInhibitor& operator=(const CSleepInhibitor&) = delete;

    // With kContinuous the lasting request is replaced: the earlier holder ends, and for
    // kSystem (sleep and idle) or kDisplay (idle) a new one starts; true when it holds the
    // lock, or when the request only ended the earlier one. Without kContinuous: kDisplay
    // resets the screen saver once (true when that could be started), kSystem has no one-time
    // counterpart here (false), and no flag at all is true.
    bool request(std::uint32_t flags);

    // Whether a holder of a lasting request is running.
    bool isHolding();

private:
    void endHolder();

    std::mutex m_mutex;
    std::string m_inhibitProgram;
    std::string m_resetProgram;
    P<IProcess> m_holder;
};

}  // namespace vanto::win32
