#pragma once
// CWorkerPool: a fixed set of threads that run queued jobs in order of submission. Jobs must
// not throw; the pool joins its threads when destroyed (after running what is queued).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zubarc {

class CWorkerPool {
public:
    explicit CWorkerPool(int threads);
    ~CWorkerPool();
    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;
    void submit(std::function<void()> job);
    int size() const { return static_cast<int>(m_threads.size()); }

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

// A job run by a worker or by the thread that needs its result, whichever comes first: on a
// busy machine the waiting thread runs a job that no worker has begun instead of waiting for
// one to be scheduled. An exception of the job is kept and thrown by finish.
class CPoolTask {
public:
    explicit CPoolTask(std::function<void()> body);
    // Submits the task to the pool, or runs it at once without one.
    static std::shared_ptr<CPoolTask> start(CWorkerPool* pool, std::function<void()> body);
    // Runs the job unless it has been begun already.
    void run();
    // Runs the job here if nobody has begun it, else waits for it; then throws its exception.
    void finish();

private:
    std::function<void()> m_body;
    std::atomic<bool> m_claimed{false};
    std::exception_ptr m_error;
    std::promise<void> m_done;
    std::future<void> m_ready;
};

}  // namespace zubarc
