#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace graphics::animation {

// The worker threads on which animations rescale their frames, so that the GUI thread never
// does. Jobs run in the order they were queued; they must not throw. The process-wide pool
// (get) lives until the program ends and then finishes what is queued before its threads
// are joined. Any thread may queue jobs.
class CScalingPool {
public:
    // Rescaling is memory-bound: more threads than this only fight over the memory bus.
    static constexpr unsigned kMaxThreads = 4;

    explicit CScalingPool(unsigned threads);
    ~CScalingPool();
    CScalingPool(const CScalingPool&) = delete;
    CScalingPool& operator=(const CScalingPool&) = delete;

    static CScalingPool& get();

    void submit(std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace graphics::animation
