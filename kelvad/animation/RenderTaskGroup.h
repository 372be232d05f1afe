#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The background tasks of one frame set: a small pool of worker threads that start when work
// is queued and end when the queue runs dry. cancel drops what has not started yet; wait
// blocks until no task runs. The destructor cancels and waits, then joins the workers, so no
// task outlives the group. Tasks must not throw. Any thread may queue; cancel and wait are
// called by the owner's thread and never from a task.
class CRenderTaskGroup {
public:
    static constexpr std::size_t kDefaultWorkers = 2;

    explicit CRenderTaskGroup(std::size_t workers = kDefaultWorkers);
    ~CRenderTaskGroup();
    CRenderTaskGroup(const CRenderTaskGroup&) = delete;
    CRenderTaskGroup& operator=(const CRenderTaskGroup&) = delete;

    void run(std::function<void()> task);
    // Drops the queued tasks; answers how many were dropped.
    std::size_t cancel();
    // Returns when no task is queued or running.
    void wait();

private:
    void work();
    // Joins the workers that have ended; under the lock.
    void reapFinished(std::unique_lock<std::mutex>& lock);

    const std::size_t m_maxWorkers;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_queue;
    std::size_t m_running = 0;
    std::size_t m_workers = 0;
    std::vector<std::thread> m_threads;
    std::vector<std::thread::id> m_finished;
};
