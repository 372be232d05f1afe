/*
 * One mutex guards a queue shared by a fixed set of workers: submit appends and wakes one, run
 * takes from the front, and the destructor raises a flag, wakes all of them and joins.
 */
#include "graphics/animation/ScalingPool.h"

#include <algorithm>

namespace graphics::animation {

CScalingPool::CScalingPool(unsigned threads) {
    threads = std::max(1u, threads);
    m_threads.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { run(); });
    }
}

CScalingPool::~CScalingPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

CScalingPool& CScalingPool::get() {
    // hardware_concurrency may give 0 when the number is unknown; the constructor turns that into
    // one thread.
    static CScalingPool pool(std::min(kMaxThreads, std::thread::hardware_concurrency()));
    return pool;
}

void CScalingPool::submit(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CScalingPool::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // An empty queue here means stopping; while jobs remain the flag is ignored, so they
            // are finished first.
            if (m_jobs.empty()) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs with the mutex released, so other workers can take jobs meanwhile.
        job();
    }
}

}  // namespace graphics::animation
