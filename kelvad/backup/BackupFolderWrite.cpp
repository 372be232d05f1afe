// The folder write of a backup: each part file is written under a hidden temporary name in the
// target folder, in 1 MiB blocks, and the whole set takes its final names only once the last
// part is complete, in one step of the set's journal. A stopped, failed or killed run leaves an
// earlier backup of that name as it was, or the new one whole; the next run completes a set
// that a killed run was making current and removes the other temporary files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <vector>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"
#include "vanto/core/Signal.h"
#include "zubarc/ArchivingStream.h"

bool CBackupManager::AskRetry(const std::u16string& path) {
    // Without a callback nobody can decide: the write stops.
    if (!m_callback.load()) {
        return false;
    }
    if (OnFatalError(path) == 0) {
        m_aborted.store(true);
        ReportError(0);
        return false;
    }
    return true;
}

int CBackupManager::CreatePartFile(const std::u16string& path, const std::u16string& shown) {
    const std::string local = bckprj::wideToUtf8(path);
    for (;;) {
        const int handle =
            ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (handle >= 0) {
            ::posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);
            return handle;
        }
        ReportFileError(errno, shown);
        if (!AskRetry(shown)) {
            return -1;
        }
    }
}

bool CBackupManager::WriteBlock(int handle, const std::uint8_t* data, std::size_t length,
                                const std::u16string& shown) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t wrote = ::write(handle, data + done, length - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A full disk writes less than asked, or nothing (ENOSPC, EFBIG past the file size
        // limit); the rest is written again after a retry.
        ReportFileError(wrote < 0 ? errno : ENOSPC, shown);
        if (!AskRetry(shown)) {
            return false;
        }
    }
    return true;
}

bool CBackupManager::WritePart(int part) {
    // Written under its temporary name; the user is told of the name the part will have.
    const std::u16string path = TemporaryPartName(part);
    const std::u16string shown = GetPartFileName(part);
    const int handle = CreatePartFile(path, shown);
    if (handle < 0) {
        return false;
    }
    const vorx::Ref<vorx::IWeakReadStream> stream = GetPartStream(part);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kIoBufferSize));
    off_t written = 0;
    m_keepWriting.store(true);
    while (stream && !stream->IsEndOfStream() && !stream->HasError() && m_keepWriting.load()) {
        const std::uint32_t got =
            stream->Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        if (m_archiving) {
            m_archivedSourceBytes.store(
                static_cast<std::int64_t>(m_archiving->getItemDataBytesWritten()));
        }
        if (got > 0 && !WriteBlock(handle, buffer.data(), got, shown)) {
            m_keepWriting.store(false);
            break;
        }
        if (got > 0) {
            // The block starts on its way to the disk now, so that the sync at the part's end
            // has little left to wait for.
            ::sync_file_range(handle, written, got, SYNC_FILE_RANGE_WRITE);
            written += got;
        }
        if (m_callback.load()) {
            if (IsAborted()) {
                m_aborted.store(true);
                m_archiveAbort->set();
                ReportError(0);
                m_keepWriting.store(false);
                break;
            }
            SBackupSizeEstimate estimate;
            GetSizeEstimate(-1, estimate);
            const double overall = estimate.total > 0
                                       ? std::min(1.0, static_cast<double>(estimate.archived) /
                                                           static_cast<double>(estimate.total))
                                       : 1.0;
            OnProgress(part, -1.0, stream->GetProgress(), overall);
        }
    }
    // The part reaches the disk before the set is given its names.
    const bool synced = ::fsync(handle) == 0;
    const int syncError = errno;
    const bool closed = ::close(handle) == 0;
    if (m_keepWriting.load() && (!synced || !closed)) {
        ReportFileError(!synced ? syncError : errno, shown);
        m_keepWriting.store(false);
    }
    if (!stream || stream->HasError()) {
        m_keepWriting.store(false);
    }
    return m_keepWriting.load();
}

bool CBackupManager::WriteToFolder() {
    // A file larger than the process may write fails its write (asked like a full disk)
    // instead of ending the program.
    static std::once_flag ignoreFileSizeSignal;
    std::call_once(ignoreFileSizeSignal, [] { ::signal(SIGXFSZ, SIG_IGN); });
    // What a stopped or killed run of this set left behind goes first.
    std::u16string failed;
    if (const int error = RemoveLeftovers(failed); error != 0) {
        ReportFileError(error, failed);
        m_keepWriting.store(false);
        return false;
    }
    bool ok = true;
    for (int part = 0; ok && part < GetPartCount(); ++part) {
        ok = WritePart(part);
        UpdateParts();
    }
    if (ok && !m_allArchived) {
        // The parts ended but the archive did not: the last part could not begin.
        ok = false;
    }
    if (ok && m_cursor && m_cursor->cachedFileCount() == 0) {
        m_result.store(BackupResult::kNothingArchived);
        ok = false;
    }
    if (ok) {
        if (const int error = PublishParts(failed); error != 0) {
            ReportFileError(error, failed);
            ok = false;
        }
    }
    if (!ok) {
        RemoveLeftovers(failed);
    }
    m_keepWriting.store(ok);
    return ok;
}
