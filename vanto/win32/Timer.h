#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "vanto/core/Object.h"
#include "vanto/core/Timer.h"

namespace vanto::win32 {

class CTimer;

// Makes the timers, and watches the running ones on a thread of its own: each expiry queues
// the timer's call for the thread that started it (AlertableCalls.h). Timers keep their
// manager alive.
class CTimerManager : public CObject, public ITimerManager {
public:
    CTimerManager();
    // Ends the watching thread.
    ~CTimerManager() override;

    P<ITimer> createTimer() override;

    // What a running timer shares with the calls queued for it.
    struct Token;

    // Watches the timer descriptor until unwatch; every expiry queues complete (token,
    // generation) for the thread, at most one at a time per timer. Raises CError when the
    // descriptor cannot be watched.
    std::uint64_t watch(int fd, const std::shared_ptr<Token>& token, std::uint64_t generation,
                        std::uint64_t threadId);
    // Stops watching and closes the descriptor.
    void unwatch(std::uint64_t watchId);

private:
    struct Watch {
        int fd;
        std::shared_ptr<Token> token;
        std::uint64_t generation;
        std::uint64_t threadId;
    };

    void startWatching();
    void watchLoop();

    std::mutex m_mutex;
    int m_epollFd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
    std::map<std::uint64_t, Watch> m_watches;
    std::uint64_t m_nextWatchId = 1;
};

// A timer over a timer descriptor of the kernel.
class CTimer : public CObject, public ITimer {
public:
    explicit CTimer(P<CTimerManager> manager);
    // Clears the callbacks, then stops. Waits for callbacks of this timer that run on
    // another thread.
    ~CTimer() override;

    void setInterval(std::int32_t milliseconds) override;
    std::int32_t getInterval() override;
    void startOnce() override;
    void start() override;
    void stop() override;
    bool isRunning() override;

    // Runs on the starting thread when an expiry's call comes up.
    static void complete(const std::shared_ptr<CTimerManager::Token>& token,
                         std::uint64_t generation);

private:
    void stopLocked();

    P<CTimerManager> m_manager;
    std::shared_ptr<CTimerManager::Token> m_token;
    std::int32_t m_interval = 1000;
    bool m_oneShot = false;
    bool m_running = false;
    std::uint64_t m_watchId = 0;
    std::uint64_t m_generation = 0;  // counts the starts; calls of an earlier start are dropped
};

}  // namespace vanto::win32
