/*
 * Moves file data between a connected device and local files or streams. Uploads, from a local
 * file or a stream operation, end in one shared step that looks the name up in the folder, sends
 * the object, and only then removes an old file and takes over its name. Downloads find the object
 * first, then let the connection fill a new local file or push blocks into a stream operation.
 * Stream transfers run as a body on their own thread or the caller's, and the blocking stream
 * calls start one and wait. Folder names kept for lookups are shared under a mutex and count only
 * while the device's change count matches.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDTypes.h"
#include "vanto/filesystem/wmd/win32/WMDevice.h"
#include "vanto/win32/LocalFiles.h"
#include "vanto/win32/ScratchFiles.h"

namespace vanto::filesystem::wmd::win32 {

using imaging::win32::DeviceDataSource;
using imaging::win32::NewObject;
using imaging::win32::TransferResult;

namespace {

// Block size of local file reads and of spooling.
constexpr std::size_t kLocalBlock = 262144;

// A local file descriptor closed with its owner.
struct FileDescriptor {
    // A negative value means that nothing was opened, and the destructor then closes nothing.
    int fd = -1;
    explicit FileDescriptor(int opened) : fd(opened) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // A copy would close the same descriptor number twice, and by the second time the number may
    // belong to another open file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

// Loops because one write may take only part of the block: if the first call puts 100000 of 262144
// bytes, the next one starts at the remaining 162144. An interrupting signal only causes another
// try. On false, part of the data may already be in the file.
bool writeAll(int fd, const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, data, count);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

// Reads once and starts over only when a signal interrupts. The result may be shorter than count,
// so callers go on until 0, the end of the file; a negative value is an error.
std::int64_t readSome(int fd, std::uint8_t* data, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(fd, data, count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return got;
    }
}

// Creates a new file named after path with a random ending, with the mode a new file gets
// (0644 less the umask); gives its descriptor and name, or -1.
int createFileBeside(const std::string& path, std::string& name) {
    // Enough tries that only a folder that refuses new files fails.
    constexpr int kTries = 100;
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // One generator per thread, so that simultaneous downloads do not share its state and need no
    // lock.
    thread_local std::mt19937 random(std::random_device{}());
    // Both bounds are inclusive. The array holds 62 characters and a closing NUL, so sizeof gives
    // 63 and the last index picked is 61, the final digit; the NUL is never picked.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int n = 0; n < kTries; ++n) {
        name = path + ".";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[pick(random)];
        }
        // O_EXCL makes the call fail with EEXIST instead of opening a file that is already there,
        // so the caller owns what it gets and may unlink it.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another try. Other errors, such as a folder that does not
        // exist, would come back for each name, so they return -1 at once.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The part after the last slash: "/home/a.jpg" gives "a.jpg", a path without a slash comes back
// whole, and one that ends in a slash gives an empty name.
std::string fileNameOf(const IURI& uri) {
    const std::string path = uri.getPath().toStdString();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name beside name that no child of the folder has.
std::string temporaryName(const CWMDKnownPaths::Folder& folder, const std::string& name) {
    // For "a.jpg" the candidates are ".a.jpg.upload", ".a.jpg.upload1", ".a.jpg.upload2" and so
    // on. The folder has finitely many children, so the loop ends.
    for (int n = 0;; ++n) {
        const std::string candidate = "." + name + ".upload" + (n ? std::to_string(n) : "");
        if (!folder.children.contains(candidate)) {
            return candidate;
        }
    }
}

// Runs a transfer on a thread of its own, returning once it runs, or on this thread.
void runTransfer(CWMDStreamOperation& operation, std::function<void()> body, bool threaded) {
    // The operation takes over the thread, so the body must own what it uses: it may still run
    // after the method that built it has returned.
    if (threaded) {
        operation.adoptThread(std::thread(std::move(body)));
        operation.waitUntilStarted();
    } else {
        body();
    }
}

}  // namespace

NewObject CWMDevice::newObjectFacts(const Found& folder, const std::string& name,
                                    const IURI* sourceUri) {
    NewObject facts;
    facts.parentId = folder.id;
    facts.name = name;
    // The format follows from the final name. sendReplacing may later put a temporary name into
    // the facts, but the format chosen here stays.
    facts.formatCode = formatCodeForFileName(name);
    // Callers that know the dates already pass null and spare the question to the source's file
    // system.
    if (sourceUri && !sourceUri->isEmpty()) {
        try {
            if (const P<IFileObject> source =
                    getFileSystemManager()->createFileObject(*sourceUri)) {
                // Passing the time through a date record and back leaves it as such a record can
                // express it. The upload of a local file treats its dates the same way.
                facts.created =
                    microsOfDateRecord(dateRecordOfMicros(source->getCreatedTimeMicros()));
                facts.modified =
                    microsOfDateRecord(dateRecordOfMicros(source->getModifiedTimeMicros()));
            }
        } catch (const CError&) {
            // No dates for a source that cannot be asked.
        }
    }
    return facts;
}

bool CWMDevice::lookUpChild(const std::string& folderId, const std::string& name,
                            std::optional<CWMDKnownPaths::Child>& child, std::string& spareName) {
    // Shared by both ways to an answer, the kept names and a fresh listing. The child is reset
    // first so that no earlier value survives a miss, and the spare name is set only when there is
    // a child to replace.
    const auto answer = [&](const CWMDKnownPaths::Folder& folder) {
        const auto it = folder.children.find(name);
        child.reset();
        if (it != folder.children.end()) {
            child = it->second;
            spareName = temporaryName(folder, name);
        }
    };
    // Read before the listing, not after it. A change made while the folder is being listed then
    // leaves the kept entry with an older count, and the next lookup lists again instead of
    // trusting names that may be incomplete.
    const std::optional<std::uint64_t> changes = m_connection->getChangeCount();
    // A device without a change count gives no way to tell whether kept names still hold, so its
    // folders are listed at each lookup and nothing is kept.
    if (changes) {
        const std::lock_guard lock(m_known->mutex);
        const auto it = m_known->folders.find(folderId);
        if (it != m_known->folders.end() && it->second.changes == *changes) {
            answer(it->second);
            return true;
        }
    }
    CWMDKnownPaths::Folder listed;
    try {
        for (auto& [childName, found] : childrenOf(folderId)) {
            // The first child of a name keeps its entry; a later one is not added and only marks
            // it. With two files shown as "a.jpg", the entry holds the first one's id and shared
            // becomes true.
            const auto [it, added] =
                listed.children.try_emplace(childName, found.id, found.isFolder());
            it->second.shared = !added;
        }
    } catch (const CError&) {
        return false;
    }
    answer(listed);
    if (changes) {
        listed.changes = *changes;
        const std::lock_guard lock(m_known->mutex);
        // Checked before adding: with 65000 children kept, a folder of 1000 would pass the limit
        // of 65536, so the whole store is emptied first. A single folder above the limit is still
        // kept, alone.
        if (m_known->folderChildren + listed.children.size() > kMaxKnownChildren) {
            m_known->folders.clear();
            m_known->folderChildren = 0;
        }
        // The running total gains the new listing and loses the one it replaces, which is empty
        // for a folder not kept before. Refreshing a folder from 10 to 12 children thus adds 2.
        // Both sizes must be read before the move below.
        m_known->folderChildren += listed.children.size();
        auto& kept = m_known->folders[folderId];
        m_known->folderChildren -= kept.children.size();
        kept = std::move(listed);
    }
    return true;
}

void CWMDevice::keepUploaded(const std::string& folderId, std::optional<std::uint64_t> before,
                             std::uint64_t calls, const std::string& name, const std::string& id) {
    // Asked before the lock is taken, so that other threads using the kept names do not wait for
    // the device.
    const std::optional<std::uint64_t> after = m_connection->getChangeCount();
    const std::lock_guard lock(m_known->mutex);
    const auto it = m_known->folders.find(folderId);
    if (it == m_known->folders.end()) {
        return;
    }
    CWMDKnownPaths::Folder& folder = it->second;
    // The entry holds only if it was current when the upload began and the count moved by exactly
    // the upload's own calls. With before at 7 and a replacement of 3 calls, after must be 10; 11
    // means that someone else changed something, perhaps in this folder.
    const auto existing = folder.children.find(name);
    // With several children of the name, which one a listing shows first is the device's.
    if (!before || !after || folder.changes != *before || *after != *before + calls ||
        (existing != folder.children.end() && existing->second.shared)) {
        m_known->folderChildren -= folder.children.size();
        m_known->folders.erase(it);
        return;
    }
    // Only a new name adds to the total; a replaced file keeps its entry and just gets the new
    // object's id.
    if (existing == folder.children.end()) {
        ++m_known->folderChildren;
    }
    folder.children[name] = CWMDKnownPaths::Child{id, false, false};
    // Moves the entry on to the present count, so that the next upload into the folder finds its
    // names without a listing.
    folder.changes = *after;
}

std::int32_t CWMDevice::sendReplacing(const Found& folder, const std::string& name, bool overwrite,
                                      NewObject facts, const DeviceDataSource& source,
                                      const std::function<std::int32_t()>& verify) {
    // Taken before the lookup, so that a foreign change at any later moment shows up as a
    // difference when keepUploaded compares the counts.
    const std::optional<std::uint64_t> before = m_connection->getChangeCount();
    std::optional<CWMDKnownPaths::Child> existing;
    std::string spareName;
    if (!lookUpChild(folder.id, name, existing, spareName)) {
        return kResultFail;
    }
    // A folder is never replaced by a file, even with overwrite.
    if (existing && (existing->folder || !overwrite)) {
        return kResultFail;
    }
    // The old file stays until the new one is complete.
    facts.name = existing ? spareName : name;
    std::string id;
    try {
        id = m_connection->sendObject(facts, source);
    } catch (const CError&) {
        return kResultFail;
    }
    // An empty id is how the connection reports that the source stopped the transfer; there is no
    // new object to remove.
    if (id.empty()) {
        return kResultUserCancelled;
    }
    // Runs after the data is sent but before the old file is touched, so a refusal costs only the
    // new object.
    const std::int32_t verified = verify ? verify() : kResultOk;
    try {
        if (verified != kResultOk) {
            m_connection->remove(id, false);
            return verified;
        }
        // The old object goes first, since the new one would otherwise take a name that is still
        // in use. Until the rename, the new file shows its spare name.
        if (existing) {
            m_connection->remove(existing->id, false);
            m_connection->rename(id, name);
        }
    } catch (const CError&) {
        return kResultFail;
    }
    // One changing call for a plain upload, the send; three for a replacement: send, remove and
    // rename. A changing call added above must be counted here, or the kept names are dropped
    // after each upload.
    keepUploaded(folder.id, before, existing ? 3 : 1, name, id);
    return kResultOk;
}

bool CWMDevice::uploadFile(const IURI& sourceUri, const String& path, bool overwrite,
                           ICopyFileProgessListener* listener) {
    // Set first, so that each early return below leaves a failure behind and not the result of an
    // earlier transfer.
    m_lastTransferResult = kResultFail;
    std::string target = path.toStdString();
    // A target that ends in a separator names a folder, and the file keeps its own name in it:
    // "/Card/Music/" with a source "/home/a.mp3" becomes "/Card/Music/a.mp3".
    if (!sourceUri.isEmpty() && !sourceUri.isFolder() &&
        (target.ends_with('/') || target.ends_with('\\'))) {
        target += fileNameOf(sourceUri);
    }
    const FolderAndName parts = splitPath(target);
    // The device's own level holds storages, not files, so a target directly below it is refused,
    // as is a name that cannot stand as a path segment.
    if (sourceUri.isEmpty() || parts.name.empty() || parts.folder.empty() || parts.folder == "\\" ||
        !isSafeName(parts.name)) {
        return false;
    }
    const std::optional<Found> folder = findStorage(parts.folder);
    if (!folder || !folder->isFolder()) {
        return false;
    }
    const std::string local = nativePathOfURI(sourceUri, false).toStdString();
    const FileDescriptor file(local.empty() ? -1 : ::open(local.c_str(), O_RDONLY | O_CLOEXEC));
    // The one question on the open file gives its kind, size and dates.
    vanto::win32::LocalFileEntry info;
    // Asking the open descriptor instead of the path makes size and dates belong to the very file
    // that is read, even if the path is replaced meanwhile. Folders, pipes and devices are refused
    // because only a regular file has a size to announce.
    if (file.fd < 0 || !vanto::win32::readOpenFileEntry(file.fd, String(), info) ||
        !S_ISREG(info.mode)) {
        return false;
    }
    NewObject facts = newObjectFacts(*folder, parts.name, nullptr);
    facts.created = microsOfDateRecord(dateRecordOfMicros(info.createdMicros));
    facts.modified = microsOfDateRecord(dateRecordOfMicros(info.modifiedMicros));
    facts.size = static_cast<std::uint64_t>(info.size);
    const P<CWMDFileProgress> progress =
        listener ? newObject<CWMDFileProgress>(listener, info.size) : nullptr;
    // The listener can refuse before a byte is sent. A progress that was begun also gets its end2,
    // here and on the paths below.
    if (progress && progress->begin(info.size) != kResultOk) {
        progress->end2(kResultUserCancelled);
        m_lastTransferResult = kResultUserCancelled;
        return false;
    }
    std::int64_t done = 0;
    bool cancelled = false;
    // Called by the connection for each block: a positive result is the number of bytes put into
    // data, 0 ends the data and -1 stops the upload.
    const DeviceDataSource source = [&](std::uint8_t* data, std::uint32_t count) -> std::int64_t {
        const std::int64_t got = readSome(file.fd, data, count);
        if (got < 0) {
            return 0;
        }
        done += got;
        if (progress && progress->progress(done) != kResultOk) {
            cancelled = true;
            return -1;
        }
        return got;
    };
    std::int32_t result = sendReplacing(*folder, parts.name, overwrite, facts, source, nullptr);
    // The flag decides, because a stop by the listener may come back from sendReplacing as a plain
    // failure when the connection throws.
    if (cancelled) {
        result = kResultUserCancelled;
    }
    if (progress) {
        progress->end2(result);
    }
    m_lastTransferResult = result;
    return result == kResultOk;
}

bool CWMDevice::downloadFile(const String& path, const IURI& targetUri,
                             ICopyFileProgessListener* listener) {
    // As for uploads, the early returns below count as failures.
    m_lastTransferResult = kResultFail;
    const std::optional<Found> object = findStorage(path.toStdString());
    if (!object || object->isFolder()) {
        return false;
    }
    const std::string local = nativePathOfURI(targetUri, false).toStdString();
    // Unlike an upload, a target that ends in a slash gets no file name added; it is refused.
    if (local.empty() || local.ends_with('/')) {
        return false;
    }
    // The data goes to a new file beside the target, which is replaced once it is complete.
    std::string part;
    // Made last of the preparations, so the returns above leave no file behind. From here on,
    // failures run to the common end, which unlinks it. Lying in the target's folder, it can be
    // renamed over the target without copying.
    const FileDescriptor file(createFileBeside(local, part));
    if (file.fd < 0) {
        return false;
    }
    // A size the device does not tell is passed on as -1.
    const std::int64_t total =
        object->facts.size ? static_cast<std::int64_t>(*object->facts.size) : -1;
    const P<CWMDFileProgress> progress =
        listener ? newObject<CWMDFileProgress>(listener, total) : nullptr;
    std::int32_t result = kResultOk;
    if (progress && progress->begin(total) != kResultOk) {
        result = kResultUserCancelled;
    }
    if (result == kResultOk) {
        // The device writes into the new file itself.
        try {
            // The callback gets the bytes done so far and stops the transfer by returning false;
            // without a listener it always goes on.
            const TransferResult transfer =
                m_connection->readObjectToFile(object->id, file.fd, [&](std::uint64_t done) {
                    return !progress ||
                           progress->progress(static_cast<std::int64_t>(done)) == kResultOk;
                });
            if (transfer == TransferResult::Cancelled) {
                result = kResultUserCancelled;
            }
        } catch (const CError&) {
            result = kResultFail;
        }
    }
    if (result == kResultOk) {
        // The rename replaces an existing target in one step, so other programs see either the old
        // file or the complete new one.
        if (::rename(part.c_str(), local.c_str()) != 0) {
            result = kResultFail;
        }
    }
    if (result != kResultOk) {
        ::unlink(part.c_str());
    }
    if (progress) {
        progress->end2(result);
    }
    m_lastTransferResult = result;
    return result == kResultOk;
}

bool CWMDevice::startRead(const P<CWMDStreamOperation>& operation, const String& path,
                          const P<CWMDFileProgress>& progress, bool threaded) {
    if (!operation) {
        return false;
    }
    // Everything that can be refused is checked on the calling thread. On false the operation was
    // not started and will not be ended, so the caller must not wait for it.
    const std::optional<Found> object = findStorage(path.toStdString());
    if (!object || object->isFolder()) {
        return false;
    }
    return startReadObject(operation, object->id, progress, threaded);
}

bool CWMDevice::startReadObject(const P<CWMDStreamOperation>& operation, const std::string& id,
                                const P<CWMDFileProgress>& progress, bool threaded) {
    if (!operation) {
        return false;
    }
    operation->setDeviceId(m_id);
    // The function holds its own reference to the connection, so it can be asked even after this
    // device object is gone.
    operation->setDeviceWanted([connection = m_connection] { return connection->isWanted(); });
    // Keeps the device alive while the body runs, which may be longer than the caller holds it.
    const P<CWMDevice> self(this);
    auto body = [self, operation, progress, id] {
        std::int32_t result = operation->beginRead();
        // The progress has not begun yet, so only the operation is ended. Each return of the body
        // ends the operation, which is what a waiting thread depends on.
        if (result != kResultOk) {
            operation->end(result);
            return;
        }
        if (progress && progress->begin(progress->getTotalSize()) != kResultOk) {
            progress->end2(kResultUserCancelled);
            operation->end(kResultUserCancelled);
            return;
        }
        std::int64_t done = 0;
        std::int32_t last = kResultOk;
        try {
            const TransferResult transfer = self->m_connection->readObject(
                id, [&](const std::uint8_t* data, std::uint32_t count) {
                    std::uint32_t length = count;
                    // The call takes a writable pointer because uploads use the same one to fill
                    // the buffer; hence the cast.
                    last = operation->transferObjectData(const_cast<std::uint8_t*>(data), &length);
                    done += count;
                    if (last == kResultOk && progress) {
                        last = progress->progress(done);
                    }
                    return last == kResultOk;
                });
            // When the transfer stopped early, last tells why: the stream's or the listener's own
            // code is passed on, and only without one does the stop count as a cancellation.
            result = transfer == TransferResult::Done
                         ? kResultOk
                         : (last != kResultOk ? last : kResultUserCancelled);
        } catch (const CError&) {
            result = kResultFail;
        }
        if (progress) {
            progress->end2(result);
        }
        operation->end(result);
    };
    runTransfer(*operation, std::move(body), threaded);
    return true;
}

bool CWMDevice::startWrite(const P<CWMDStreamOperation>& operation, const String& path,
                           bool overwrite, const P<CWMDFileProgress>& progress, bool threaded) {
    if (!operation) {
        return false;
    }
    const std::string target = path.toStdString();
    const FolderAndName parts = splitPath(target);
    if (parts.name.empty() || parts.folder.empty() || parts.folder == "\\" ||
        !isSafeName(parts.name)) {
        return false;
    }
    operation->setDeviceId(m_id);
    // An existing target is refused before the operation starts, so the caller learns of it from
    // the return value and not from a failed transfer.
    if (const std::optional<Found> existing = findStorage(target);
        existing && (!overwrite || existing->isFolder())) {
        return false;
    }
    const std::optional<Found> folder = findStorage(parts.folder);
    if (!folder || !folder->isFolder()) {
        return false;
    }
    const P<IURI> sourceUri = operation->getSourceUri();
    const NewObject facts = newObjectFacts(*folder, parts.name, sourceUri.get());
    const P<CWMDevice> self(this);
    const Found parent = *folder;
    const std::string name = parts.name;
    // Captures copies and counted references only, as this method may have returned before the
    // body uses them.
    auto body = [self, operation, progress, parent, name, facts] {
        std::int32_t result = operation->beginWrite();
        if (result != kResultOk) {
            operation->end(result);
            return;
        }
        const std::int64_t total = operation->getTotalSize();
        if (progress && progress->begin(total) != kResultOk) {
            progress->end2(kResultUserCancelled);
            operation->end(kResultUserCancelled);
            return;
        }
        std::int32_t last = kResultOk;
        std::int64_t done = 0;
        // Hands the device what the operation's stream gives.
        const auto pull = [&](std::uint8_t* data, std::uint32_t count) -> std::int64_t {
            std::uint32_t length = count;
            last = operation->transferObjectData(data, &length);
            if (last != kResultOk) {
                return -1;
            }
            done += length;
            if (progress && (last = progress->progress(done)) != kResultOk) {
                return -1;
            }
            return length;
        };
        NewObject object = facts;
        std::vector<std::uint8_t> block(kLocalBlock);
        // Empty unless the data is spooled, which verify uses to tell the two ways apart. Declared
        // in the body, it keeps the scratch file open until the upload has ended.
        std::optional<FileDescriptor> spool;
        DeviceDataSource source = pull;
        // A total of 0 is treated like an unknown one and goes through the scratch file, which
        // then yields the true size.
        if (total > 0 && !operation->isSourceOnDevice()) {
            object.size = static_cast<std::uint64_t>(total);
        } else {
            // The size is not known before the writer closes, or the data comes off this
            // device, which the upload holds while it sends: the data waits in an unlinked
            // file, so that the device can be told the size first and is free meanwhile.
            spool.emplace(vanto::win32::makeAnonymousScratchFile("tw_wmd_"));
            std::uint64_t spooled = 0;
            for (bool ok = spool->fd >= 0; ok;) {
                // The listener is served here, as pull reports each block on its way into the
                // scratch file; sending from that file afterwards reports nothing more.
                const std::int64_t got =
                    pull(block.data(), static_cast<std::uint32_t>(block.size()));
                if (got <= 0) {
                    ok = false;
                    if (got < 0) {
                        // All bits set marks a failure, as 0 is a valid count: an empty stream
                        // gives an empty file on the device.
                        spooled = ~0ULL;
                    }
                } else if (!writeAll(spool->fd, block.data(), static_cast<std::size_t>(got))) {
                    last = kResultFail;
                    ok = false;
                    spooled = ~0ULL;
                } else {
                    spooled += static_cast<std::uint64_t>(got);
                }
            }
            if (spool->fd < 0 || spooled == ~0ULL) {
                result = last != kResultOk ? last : kResultFail;
                if (progress) {
                    progress->end2(result);
                }
                operation->end(result);
                return;
            }
            ::lseek(spool->fd, 0, SEEK_SET);
            // Now the exact number of bytes is known and can be announced, whatever the stream
            // said before.
            object.size = spooled;
            const int fd = spool->fd;
            source = [fd](std::uint8_t* data, std::uint32_t count) -> std::int64_t {
                const std::int64_t got = readSome(fd, data, count);
                return got < 0 ? 0 : got;
            };
        }
        // More data than announced breaks the object: it is dropped, the old file stays.
        const auto verify = [&]() -> std::int32_t {
            // Spooled data was counted byte by byte, so its size cannot differ from the announced
            // one.
            if (spool) {
                return kResultOk;
            }
            // Asks the stream for one byte beyond the announced size. With 1000 announced, a
            // stream at its end gives length 0 and the object is accepted; a 1001st byte gives
            // length 1, and sendReplacing removes the new object.
            std::uint8_t probe[1];
            std::uint32_t length = 1;
            const std::int32_t checked = operation->transferObjectData(probe, &length);
            if (checked != kResultOk) {
                return checked;
            }
            return length == 0 ? kResultOk : kResultFail;
        };
        result = self->sendReplacing(parent, name, true, object, source, verify);
        // sendReplacing knows only failure or cancellation; the code that the stream or listener
        // gave is more exact and takes its place.
        if (result != kResultOk && last != kResultOk) {
            result = last;
        }
        if (progress) {
            progress->end2(result);
        }
        operation->end(result);
    };
    runTransfer(*operation, std::move(body), threaded);
    return true;
}

bool CWMDevice::readToStream(IOutStream* outStream, const String& path,
                             ICopyFileProgessListener* listener) {
    if (!outStream) {
        return false;
    }
    const std::optional<Found> object = findStorage(path.toStdString());
    // The lookup here serves only the total for the listener. A missing object or a folder is
    // refused by startRead, which looks the path up itself.
    const std::int64_t total =
        object && object->facts.size ? static_cast<std::int64_t>(*object->facts.size) : -1;
    const P<CWMDFileProgress> progress =
        listener ? newObject<CWMDFileProgress>(listener, total) : nullptr;
    const P<CWMDStreamOperation> operation =
        newObject<CWMDStreamOperation>(P<IOutStream>(outStream), nullptr);
    // The transfer gets its own thread although this call blocks; the result is read only after
    // waitUntilFinished, when the body has ended the operation.
    if (!startRead(operation, path, progress, true)) {
        return false;
    }
    operation->waitUntilFinished();
    m_lastTransferResult = operation->getResult();
    return m_lastTransferResult == kResultOk;
}

bool CWMDevice::writeFromStream(IInStream* inStream, const String& path, bool overwrite,
                                ICopyFileProgessListener* listener) {
    if (!inStream) {
        return false;
    }
    const P<CWMDFileProgress> progress =
        listener ? newObject<CWMDFileProgress>(listener, inStream->getSize()) : nullptr;
    // The operation gets the bare file name, the last segment of the path.
    const P<CWMDStreamOperation> operation =
        newObject<CWMDStreamOperation>(String::fromUTF8Bytes(splitPath(path.toStdString()).name),
                                       P<IInStream>(inStream), nullptr, 0);
    if (!startWrite(operation, path, overwrite, progress, true)) {
        return false;
    }
    // Reached only when startWrite gave true, so a body exists that will end the operation and
    // release this wait.
    operation->waitUntilFinished();
    m_lastTransferResult = operation->getResult();
    return m_lastTransferResult == kResultOk;
}

}  // namespace vanto::filesystem::wmd::win32
