#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "vanto/win32/SleepInhibitor.h"

namespace vanto::win32 {

// Keeps the computer from going to sleep and the screen saver and display power-off from
// starting while long work runs. While blocked it holds an inhibitor lock of the login manager
// for sleep and idle, and asks the session's screen saver over the session bus to hold off,
// keeping that bus connection open until the block ends (the screen saver drops the request
// of a caller that leaves). Without a bus or a login manager the block does what it can; each
// missing service is written once to the debugging channel, and nothing fails. The requests
// run on a thread of their own (starting the lock's holder and asking the bus take a while):
// setBlocked returns at once, and the queries wait for the request on its way.
class CStandbyBlocker {
public:
    explicit CStandbyBlocker(std::string application, std::string reason = "Work in progress",
                             std::string inhibitProgram = "systemd-inhibit");
    // Ends a block that is still set.
    ~CStandbyBlocker();

    CStandbyBlocker(const CStandbyBlocker&) = delete;
    CStandbyBlocker& operator=(const CStandbyBlocker&) = delete;

    // Sets or clears the block; setting it twice, or clearing it when it is not set, does
    // nothing.
    void setBlocked(bool blocked);
    bool isBlocked() const;

    // Whether the screen saver accepted the request of the current block.
    bool holdsScreenSaver();
    // Whether the login manager's lock of the current block is held.
    bool holdsSleepLock();

private:
    struct SScreenSaverRequest;

    void block();
    void unblock();
    void reportOnce(bool& reported, const char* text);
    // Waits for the request on its way; m_mutex is held.
    void waitForRequest();

    mutable std::mutex m_mutex;
    std::string m_application;
    std::string m_reason;
    CSleepInhibitor m_sleep;
    std::unique_ptr<SScreenSaverRequest> m_screenSaver;
    bool m_blocked = false;
    bool m_reportedNoScreenSaver = false;
    bool m_reportedNoSleepLock = false;
    std::thread m_request;
};

}  // namespace vanto::win32
