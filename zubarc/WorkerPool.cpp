/*
 * Worker threads take jobs from one queue guarded by m_mutex, and a task wraps a job so that a
 * worker and a waiting thread can compete for it.
 */
#include "zubarc/WorkerPool.h"

namespace zubarc {

CWorkerPool::CWorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { run(); });
    }
}

CWorkerPool::~CWorkerPool() {
    {
        // Setting the flag under the mutex keeps a worker from missing it between its test and its
        // sleep.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        thread.join();
    }
}

void CWorkerPool::submit(std::function<void()> job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CWorkerPool::run() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

CPoolTask::CPoolTask(std::function<void()> body)
    : m_body(std::move(body)), m_ready(m_done.get_future()) {}

std::shared_ptr<CPoolTask> CPoolTask::start(CWorkerPool* pool, std::function<void()> body) {
    auto task = std::make_shared<CPoolTask>(std::move(body));
    if (pool != nullptr) {
        // The queued job shares ownership, so the task outlives a caller that drops it early.
        pool->submit([task] { task->run(); });
    } else {
        task->run();
    }
    return task;
}

void CPoolTask::run() {
    // The exchange lets exactly one caller run the body.
    if (m_claimed.exchange(true)) {
        return;
    }
    try {
        m_body();
    } catch (...) {
        m_error = std::current_exception();
    }
    // Signalled after m_error is stored, so finish sees the exception once its wait ends.
    m_done.set_value();
}

void CPoolTask::finish() {
    run();
    m_ready.wait();
    if (m_error != nullptr) {
        std::rethrow_exception(m_error);
    }
}

}  // namespace zubarc
