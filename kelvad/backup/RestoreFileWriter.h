#pragma once
// Makes the small files of a restore on a thread of its own while the pass reads on: each job
// is a whole file (its data in memory, its target checked and asked about already), made as
// CRestoreTargetFile makes it: unnamed in the folder whose handle the job holds, named only
// when complete. Jobs are done in the order given; a job that fails is kept with its errno
// value for the pass, which decides it as it decides its own failures. The queue holds a
// bounded amount of data. Submit and Drain are called by one thread (the pass).

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "zubarc/ArchiveItem.h"

// A folder's open handle, closed when the last holder lets it go.
class CRestoreFolderHandle {
public:
    explicit CRestoreFolderHandle(int handle) : m_handle(handle) {}
    ~CRestoreFolderHandle();
    CRestoreFolderHandle(const CRestoreFolderHandle&) = delete;
    CRestoreFolderHandle& operator=(const CRestoreFolderHandle&) = delete;
    int Get() const { return m_handle; }

private:
    int m_handle;
};

struct SRestoreFileJob {
    std::unique_ptr<zubarc::CArchiveItemInfo> item;
    std::string target;
    std::shared_ptr<const CRestoreFolderHandle> folder;
    bool link = false;
    mode_t mode = 0;
    timespec times[2] = {};
    std::vector<std::uint8_t> data;
    // The errno value of a job that failed.
    int error = 0;
};

class CRestoreFileWriter {
public:
    // The most data the queue holds before Submit waits.
    static constexpr std::size_t kQueuedBytes = 16 * 1048576;

    CRestoreFileWriter();
    // Finishes the jobs given and ends the thread.
    ~CRestoreFileWriter();
    CRestoreFileWriter(const CRestoreFileWriter&) = delete;
    CRestoreFileWriter& operator=(const CRestoreFileWriter&) = delete;

    void Submit(SRestoreFileJob job);
    // The jobs that failed so far, in their order, without waiting.
    std::vector<SRestoreFileJob> TakeFailures();
    // Waits until every job given is done; the jobs that failed, in their order.
    std::vector<SRestoreFileJob> Drain();

private:
    void Run();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<SRestoreFileJob> m_jobs;
    std::vector<SRestoreFileJob> m_failures;
    std::size_t m_queuedBytes = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

// Makes the job's file (0 or errno).
int makeRestoreFile(const SRestoreFileJob& job);
