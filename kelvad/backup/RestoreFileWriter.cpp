/*
 * Writes restored files on one background thread, so the caller can go on while the disk works.
 * Submit queues jobs, Run makes each file in order, and failed jobs are kept with their error and
 * data until TakeFailures or Drain hands them over. One mutex guards the queue, byte count, flags
 * and failures, and one condition variable serves all waits.
 */
#include "kelvad/backup/RestoreFileWriter.h"

#include <unistd.h>

#include "kelvad/backup/RestoreTargetFile.h"

CRestoreFolderHandle::~CRestoreFolderHandle() {
    if (m_handle >= 0) {
        ::close(m_handle);
    }
}

// Returns 0 or the first error, which skips the later steps. An empty job skips the write but is
// still committed.
int makeRestoreFile(const SRestoreFileJob& job) {
    CRestoreTargetFile file;
    int error = file.Open(job.target, job.link, job.mode, job.folder ? job.folder->Get() : -1);
    if (error == 0 && !job.data.empty()) {
        error = file.Write(job.data.data(), job.data.size());
    }
    if (error == 0) {
        error = file.Commit(job.mode, job.times);
    }
    return error;
}

CRestoreFileWriter::CRestoreFileWriter() : m_thread([this] { Run(); }) {}

// Jobs still queued are finished before the join returns; call Drain first to learn of their
// failures.
CRestoreFileWriter::~CRestoreFileWriter() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void CRestoreFileWriter::Submit(SRestoreFileJob job) {
    std::unique_lock<std::mutex> lock(m_lock);
    // The limit is tested before the new size is added, so a single job may overshoot it but never
    // waits forever for its own size.
    m_changed.wait(lock, [this] { return m_queuedBytes < kQueuedBytes; });
    m_queuedBytes += job.data.size();
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_changed.notify_all();
}

std::vector<SRestoreFileJob> CRestoreFileWriter::TakeFailures() {
    const std::lock_guard<std::mutex> lock(m_lock);
    return std::exchange(m_failures, {});
}

std::vector<SRestoreFileJob> CRestoreFileWriter::Drain() {
    std::unique_lock<std::mutex> lock(m_lock);
    // The job being written has already left the queue, so an empty queue alone does not mean
    // finished.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
    return std::exchange(m_failures, {});
}

void CRestoreFileWriter::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            return;
        }
        SRestoreFileJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        job.error = makeRestoreFile(job);
        // Taken before the reset below, which would leave a size of 0 and keep the byte count from
        // falling.
        const std::size_t size = job.data.size();
        if (job.error == 0) {
            // The data goes as soon as the file is made.
            job = SRestoreFileJob{};
        }
        lock.lock();
        m_queuedBytes -= size;
        if (job.error != 0) {
            m_failures.push_back(std::move(job));
        }
        m_busy = false;
        m_changed.notify_all();
    }
}
