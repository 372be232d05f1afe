#include "kelvad/animation/RenderTaskGroup.h"

#include <algorithm>
#include <utility>

CRenderTaskGroup::CRenderTaskGroup(std::size_t workers)
    : m_maxWorkers(std::max<std::size_t>(workers, 1)) {}

CRenderTaskGroup::~CRenderTaskGroup() {
    cancel();
    wait();
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(m_mutex);
        threads.swap(m_threads);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

void CRenderTaskGroup::run(std::function<void()> task) {
    std::unique_lock lock(m_mutex);
    reapFinished(lock);
    m_queue.push_back(std::move(task));
    // A new worker only while the queue holds more tasks than the idle workers can take.
    if (m_workers < m_maxWorkers && m_queue.size() > m_workers - m_running) {
        ++m_workers;
        m_threads.emplace_back([this] { work(); });
    }
}

std::size_t CRenderTaskGroup::cancel() {
    const std::lock_guard lock(m_mutex);
    const std::size_t dropped = m_queue.size();
    m_queue.clear();
    if (m_running == 0) {
        m_idle.notify_all();
    }
    return dropped;
}

void CRenderTaskGroup::wait() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && m_running == 0; });
}

void CRenderTaskGroup::work() {
    std::unique_lock lock(m_mutex);
    while (!m_queue.empty()) {
        std::function<void()> task = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_running;
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        --m_running;
    }
    --m_workers;
    m_finished.push_back(std::this_thread::get_id());
    if (m_running == 0) {
        m_idle.notify_all();
    }
}

void CRenderTaskGroup::reapFinished(std::unique_lock<std::mutex>& lock) {
    // A finished worker has left work() or is about to; joining it is short. The threads are
    // taken out under the lock and joined without it, so that the ending worker can leave.
    std::vector<std::thread> ended;
    for (const std::thread::id id : m_finished) {
        const auto found = std::find_if(m_threads.begin(), m_threads.end(),
                                        [id](const std::thread& t) { return t.get_id() == id; });
        if (found != m_threads.end()) {
            ended.push_back(std::move(*found));
            m_threads.erase(found);
        }
    }
    m_finished.clear();
    if (ended.empty()) {
        return;
    }
    lock.unlock();
    for (std::thread& thread : ended) {
        thread.join();
    }
    lock.lock();
}
