/*
 * Passes one request at a time from callers to a worker thread. The mutex guards the request,
 * result and flags, and one condition variable signals each change to both sides.
 */
#include "platform/scsi/PostedCommand.h"

namespace platform::scsi {

// m_worker is declared last, so the members that run() uses exist before the thread starts.
CPostedCommand::CPostedCommand(IScsiTransport& transport)
    : m_transport(transport), m_worker([this] { run(); }) {}

CPostedCommand::~CPostedCommand() {
    {
        std::unique_lock lock(m_mutex);
        // run() looks at m_stop before m_hasWork, so stopping earlier would drop a command already
        // posted.
        m_changed.wait(lock, [this] { return !m_hasWork && !m_running; });
        m_stop = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

bool CPostedCommand::post(const ScsiRequest& request) {
    std::unique_lock lock(m_mutex);
    const bool hadToWait = m_hasWork || m_running;
    m_changed.wait(lock, [this] { return !m_hasWork && !m_running; });
    m_request = request;
    m_hasWork = true;
    m_state = pending;
    lock.unlock();
    m_changed.notify_all();
    return hadToWait;
}

CPostedCommand::State CPostedCommand::poll() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

CPostedCommand::State CPostedCommand::wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasWork && !m_running; });
    return m_state;
}

ScsiResult CPostedCommand::result() const {
    std::lock_guard lock(m_mutex);
    return m_result;
}

void CPostedCommand::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_hasWork || m_stop; });
        if (m_stop) {
            return;
        }
        // Copied so that the transport runs without the lock and poll() does not block meanwhile.
        // Both flags change under one lock, so waiters never see an idle gap between them.
        const ScsiRequest request = m_request;
        m_hasWork = false;
        m_running = true;
        lock.unlock();
        ScsiResult result;
        const bool ok = m_transport.execute(request, result);
        lock.lock();
        m_result = std::move(result);
        m_state = ok ? done : failed;
        m_running = false;
        m_changed.notify_all();
    }
}

}  // namespace platform::scsi
