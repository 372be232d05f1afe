/*
 * Routes file operations to the registered file systems that accept a URI, and builds copies and
 * moves on top of them. A call copies the list of file systems under m_lock, releases the lock and
 * then asks them, so a slow file system does not block the others. A file copy tries the file
 * systems' own copying first and then streams, by way of a temporary sibling where one can be
 * named. A move is a checked copy followed by the deletion of the source. Volume events run the
 * other way, from the file systems through the manager to its listeners; m_subscriptionLock is
 * taken before m_lock there.
 */
#include "vanto/data/FileSystemManager.h"

#include <atomic>
#include <cstdio>
#include <random>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/ConstArray.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/StreamCopy.h"

namespace vanto {
namespace {

constexpr std::int32_t kCopyBufferSize = 65536;

// The text of the key with "%SRC%" and then "%DEST%" replaced by the texts of the URIs.
String twoUriText(const char* key, const char* defaultText, const IURI& source,
                  const IURI& destination) {
    return lookupText(String(key), String(defaultText))
        .replaceAll(String("%SRC%"), source.toString())
        .replaceAll(String("%DEST%"), destination.toString());
}

// The two URIs go into the text alone; the base is given no URI to keep.
CFileError fileError(const char* key, const char* defaultText, const IURI& source,
                     const IURI& destination) {
    return CFileError(twoUriText(key, defaultText, source, destination));
}

CFileError moveFolderFailed(const IURI& source, const IURI& destination) {
    return fileError("vanto.CFileSystemManager.MoveFolderFailed",
                     "Error moving folder '%SRC%' to '%DEST%'.", source, destination);
}

// The error of copy and move for a URI of the wrong kind: no texts, no object.
CInvalidArgError invalidUri() {
    return CInvalidArgError(String(""), String(""));
}

// Judges the form of the URI without looking at the disk. An empty URI is neither a file nor a
// folder, so this test and isFolderUri both refuse it.
bool isFileUri(const IURI& uri) {
    return !uri.isEmpty() && !uri.isFolder();
}

bool isFolderUri(const IURI& uri) {
    return !uri.isEmpty() && uri.isFolder();
}

std::u16string textOf(const IURI& uri) {
    return uri.toString().toStdU16String();
}

// Whether one folder lies inside the other, or both are the same.
bool nested(const IURI& a, const IURI& b) {
    const std::u16string first = textOf(a);
    const std::u16string second = textOf(b);
    return first.starts_with(second) || second.starts_with(first);
}

// A number for the names of temporary files, different on every call and in every process.
std::uint32_t nextTemporaryNumber() {
    // Seeded once, on the first call, from two random 32-bit values; the atomic counter lets
    // threads draw numbers without a lock.
    static std::atomic<std::uint64_t> state{(std::uint64_t{std::random_device{}()} << 32) ^
                                            std::random_device{}()};
    // fetch_add answers the value before the addition, so the step is added once more to get the
    // state that belongs to this call.
    std::uint64_t x = state.fetch_add(0x9E3779B97F4A7C15ull) + 0x9E3779B97F4A7C15ull;
    // The shifts and multiplications spread neighbouring states over the whole range, so that
    // successive names do not look alike. The lower 32 bits are kept, which is why
    // siblingTemporary still checks that a name is free.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

// Closes a stream on the way out of an error; its own error would hide the first one.
void closeQuietly(IStreamBase& stream) noexcept {
    try {
        stream.close();
    } catch (...) {
    }
}

// Copies the input into the output and closes both, the input first. True when the input
// reached its end, false when the listener cancelled.
bool copyAndClose(IInStream& input, IOutStream& output, ICopyFileProgessListener* listener) {
    bool complete = false;
    try {
        complete = copyStreamWithProgress(input, output, listener, kCopyBufferSize);
    } catch (...) {
        // The error of the copy is the one to report, so both streams are closed without letting
        // their own errors out.
        closeQuietly(input);
        closeQuietly(output);
        throw;
    }
    try {
        input.close();
    } catch (...) {
        // The output must not stay open when closing the input fails.
        closeQuietly(output);
        throw;
    }
    // This close may raise: buffered data can fail to be written as late as here, and the caller
    // must then not take the copy for complete.
    output.close();
    return complete;
}

// Passes progress on to the caller's listener and remembers a cancellation, which a file
// system's own copy may report as an ordinary return.
class CCancelWatch : public CObject, public ICopyFileProgessListener {
public:
    // The listener must not be null, since onProgress calls it unchecked; copyFile makes a watch
    // only when it was given a listener.
    explicit CCancelWatch(ICopyFileProgessListener* listener) : m_listener(listener) {}

    bool onProgress(std::int64_t position, std::int64_t total) override {
        const bool goOn = m_listener->onProgress(position, total);
        if (!goOn) {
            // The flag is not reset, so a later call that answers true does not undo a
            // cancellation.
            m_cancelled.store(true);
        }
        return goOn;
    }
    bool wasCancelled() const { return m_cancelled.load(); }

private:
    P<ICopyFileProgessListener> m_listener;
    std::atomic<bool> m_cancelled{false};
};

}  // namespace

// A type of its own lets moveFile tell a cancellation, which it answers with false, from a
// failure, which it passes on.
CCopyCancelledError::CCopyCancelledError(const IURI& source, const IURI& destination)
    : CFileError(twoUriText("vanto.CFileSystemManager.CopyFile.Cancelled",
                            "Copying file '%SRC%' to '%DEST%' was cancelled.", source,
                            destination)) {}

CFileSystemManager::CFileSystemManager(const P<IStreamFactory>& streams)
    : m_lock(createMutex()),
      m_subscriptionLock(createMutex()),
      m_fileSystems(CArray::create(10)),
      m_streams(streams) {}

CFileSystemManager::~CFileSystemManager() {
    // The file systems hold the manager frailly: none may call it once it is gone.
    if (m_volumeListeners.getCount() > 0) {
        for (std::int32_t i = m_fileSystems->getCount() - 1; i >= 0; --i) {
            if (IFileSystem* fileSystem = fileSystemAt(i)) {
                fileSystem->removeVolumeListener(this);
            }
        }
    }
}

// Null for an element that is not a file system; the callers test for it. The list may change
// under other threads, so snapshot calls this with m_lock held.
IFileSystem* CFileSystemManager::fileSystemAt(std::int32_t index) const {
    return interfaceCast<IFileSystem>(m_fileSystems->get(index));
}

// The references in the copy keep a file system alive through a call even when another thread
// removes it from the list meanwhile. Such a call may still reach a file system that has just been
// removed.
std::vector<P<IFileSystem>> CFileSystemManager::snapshot(bool newestFirst) const {
    CScopedLock lock(m_lock);
    const std::int32_t count = m_fileSystems->getCount();
    std::vector<P<IFileSystem>> fileSystems;
    fileSystems.reserve(static_cast<std::size_t>(count));
    for (std::int32_t step = 0; step < count; ++step) {
        // With three file systems, newest first visits the indexes 2, 1, 0 and otherwise 0, 1, 2.
        if (IFileSystem* const fileSystem = fileSystemAt(newestFirst ? count - 1 - step : step)) {
            fileSystems.emplace_back(fileSystem);
        }
    }
    return fileSystems;
}

// Runs the test on the snapshot, outside m_lock, because the test itself calls into the file
// systems. The first that passes is returned with a reference held.
P<IFileSystem> CFileSystemManager::find(const Test& test, bool newestFirst) const {
    for (const P<IFileSystem>& fileSystem : snapshot(newestFirst)) {
        if (test(*fileSystem)) {
            return fileSystem;
        }
    }
    return nullptr;
}

// The order decides when several file systems accept the same URI: newest first lets a later
// registration take over from an earlier one, oldest first keeps the earlier one in charge.
P<IFileSystem> CFileSystemManager::holdForUri(const IURI& uri, bool newestFirst) const {
    return find([&uri](IFileSystem& fileSystem) { return fileSystem.isUriSupported(uri); },
                newestFirst);
}

// A manager made without a stream factory uses the global stream manager, fetched anew on each
// call.
IStreamFactory& CFileSystemManager::streams() {
    return m_streams ? *m_streams : *getStreamManager();
}

// --- Routing -------------------------------------------------------------------------------
// Each call chooses its file system under the lock and asks it with the lock released.

bool CFileSystemManager::isUriSupported(const IURI& uri) {
    return holdForUri(uri, true) != nullptr;
}

bool CFileSystemManager::isVolumeId(const String& id) {
    return find([&id](IFileSystem& fileSystem) { return fileSystem.isVolumeId(id); }, true) !=
           nullptr;
}

P<IFileSystemVolume> CFileSystemManager::getVolume(const IURI& uri) {
    const P<IFileSystem> fileSystem = holdForUri(uri, true);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&uri);
    }
    return fileSystem->getVolume(uri);
}

P<IFileSystemVolume> CFileSystemManager::getVolumeById(const String& id) {
    const P<IFileSystem> fileSystem =
        find([&id](IFileSystem& candidate) { return candidate.isVolumeId(id); }, true);
    if (!fileSystem) {
        throw CInvalidVolumeIDError(id);
    }
    return fileSystem->getVolumeById(id);
}

P<IConstEnum> CFileSystemManager::getVolumeIds(const String& scheme) {
    const P<IConstArray> ids = newEmptyConstArray();
    for (const P<IFileSystem>& fileSystem : snapshot(false)) {
        // A file system may answer null, which adds nothing. The ids come in the order of
        // registration.
        if (const P<IConstEnum> some = fileSystem->getVolumeIds(scheme)) {
            ids->addAll(*some);
        }
    }
    return ids->createConstEnum();
}

std::int64_t CFileSystemManager::getAvailableSpaceInFolder(const IURI& folder) {
    const P<IFileSystem> fileSystem = holdForUri(folder, true);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&folder);
    }
    return fileSystem->getAvailableSpaceInFolder(folder);
}

P<IConstEnum> CFileSystemManager::getRootUris() {
    const P<IConstArray> roots = newEmptyConstArray();
    for (const P<IFileSystem>& fileSystem : snapshot(false)) {
        // As for the volume ids, null counts as having no roots.
        if (const P<IConstEnum> some = fileSystem->getRootUris()) {
            roots->addAll(*some);
        }
    }
    return roots->createConstEnum();
}

P<IConstEnum> CFileSystemManager::getPathUris(const IURI& uri) {
    const P<IFileSystem> fileSystem = holdForUri(uri, true);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&uri);
    }
    return fileSystem->getPathUris(uri);
}

P<IFileObjectCursor> CFileSystemManager::createFolderContentsCursor(const IURI& folder,
                                                                    const String& filter) {
    const P<IFileSystem> fileSystem = holdForUri(folder, true);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&folder);
    }
    return fileSystem->createFolderContentsCursor(folder, filter);
}

P<IFileObjectCursor> CFileSystemManager::createFolderContentsCursor(const IURI& folder) {
    const P<IFileSystem> fileSystem = holdForUri(folder, true);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&folder);
    }
    return fileSystem->createFolderContentsCursor(folder);
}

bool CFileSystemManager::isVirtualUri(const IURI& uri) {
    // Asked oldest first, unlike createFileObject: where two file systems accept the URI, the one
    // registered earlier answers here. The calls for file information, deletion and folder
    // creation choose the same way.
    const P<IFileSystem> fileSystem = holdForUri(uri, false);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&uri);
    }
    return fileSystem->isVirtualUri(uri);
}

P<IFileObject> CFileSystemManager::createFileObject(const IURI& uri) {
    const P<IFileSystem> fileSystem = holdForUri(uri, true);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&uri);
    }
    return fileSystem->createFileObject(uri);
}

P<IURI> CFileSystemManager::getIconUri() {
    return nullptr;
}

// Null is an answer the interface allows; the manager's own copying gets its streams from
// streams() and not from here.
P<IStreamFactory> CFileSystemManager::createStreamFactory(const IURI& uri) {
    return nullptr;
}

P<IFileInformation> CFileSystemManager::getFileInformation(const IURI& uri) {
    const P<IFileSystem> fileSystem = holdForUri(uri, false);
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&uri);
    }
    return fileSystem->getFileInformation(uri);
}

bool CFileSystemManager::deleteFile(const IURI& uri, bool undoable) {
    const P<IFileSystem> fileSystem = holdForUri(uri, false);
    // A URI that no file system serves gives false here and in the two folder deletions, where the
    // other routed calls raise an error.
    return fileSystem && fileSystem->deleteFile(uri, undoable);
}

bool CFileSystemManager::deleteFolder(const IURI& uri, bool undoable) {
    const P<IFileSystem> fileSystem = holdForUri(uri, false);
    return fileSystem && fileSystem->deleteFolder(uri, undoable);
}

bool CFileSystemManager::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    const P<IFileSystem> fileSystem = holdForUri(uri, false);
    return fileSystem && fileSystem->deleteNonEmptyFolder(uri, undoable);
}

bool CFileSystemManager::createFolder(const IURI& uri, bool strict) {
    const P<IFileSystem> fileSystem = holdForUri(uri, false);
    // This error comes even when strict is false; strict only governs what the chosen file system
    // does.
    if (!fileSystem) {
        throw CURITypeNotSupportedError(&uri);
    }
    return fileSystem->createFolder(uri, strict);
}

void CFileSystemManager::rename(const IURI& source, const IURI& destination) {
    // One file system has to accept both URIs, because a rename does not cross from one to
    // another.
    const P<IFileSystem> fileSystem = find(
        [&](IFileSystem& candidate) {
            return candidate.isUriSupported(source) && candidate.isUriSupported(destination);
        },
        true);
    if (!fileSystem) {
        // The same error that a file system without renaming raises, so replaceFolder handles both
        // cases in one catch and copies instead.
        throw CMethodNotImplementedError(String("CFileSystemManager::rename"), this);
    }
    fileSystem->rename(source, destination);
}

// --- Registrations and listeners -----------------------------------------------------------
// The manager subscribes to its file systems while it has listeners. The subscription calls go
// to the file systems with m_lock released (a file system's volume thread may hold its own
// lock and wait for m_lock to tell the manager), ordered by the subscription lock alone.

void CFileSystemManager::addFileSystem(IFileSystem* fileSystem) {
    // Held until the end, so that no listener can come or go between the change of the list and
    // the subscription. Otherwise the new file system could be subscribed twice or not at all.
    CScopedLock subscriptions(m_subscriptionLock);
    bool listening = false;
    {
        CScopedLock lock(m_lock);
        m_fileSystems->add(fileSystem);
        // Read in the same locked block as the addition. Without listeners the subscription waits
        // until addVolumeListenerEntry makes it for the whole list.
        listening = m_volumeListeners.getCount() > 0;
    }
    if (listening) {
        fileSystem->addVolumeListener(this);
    }
}

void CFileSystemManager::removeFileSystem(IFileSystem* fileSystem) {
    CScopedLock subscriptions(m_subscriptionLock);
    // The list may hold the last reference; this one keeps the object alive for the call that
    // follows the removal.
    const P<IFileSystem> hold(fileSystem);
    bool removed = false;
    {
        CScopedLock lock(m_lock);
        removed = m_fileSystems->remove(fileSystem);
    }
    // A file system that was not in the list is left alone.
    if (removed) {
        fileSystem->removeVolumeListener(this);
    }
}

void CFileSystemManager::addVolumeListenerEntry(IFileSystemVolumeListener* listener, bool strong) {
    CScopedLock subscriptions(m_subscriptionLock);
    bool first = false;
    {
        CScopedLock lock(m_lock);
        m_volumeListeners.add(listener, strong);
        // A count of one after the addition means that the list was empty before. A second
        // listener raises it to two and subscribes nothing, or events would arrive twice.
        first = m_volumeListeners.getCount() == 1;
    }
    if (first) {
        // snapshot takes m_lock itself, so it is called after the block above has released it. The
        // subscription lock still keeps file systems from being added or removed during the loop.
        for (const P<IFileSystem>& fileSystem : snapshot(true)) {
            fileSystem->addVolumeListener(this);
        }
    }
}

void CFileSystemManager::addVolumeListener(IFileSystemVolumeListener* listener) {
    addVolumeListenerEntry(listener, false);
}

void CFileSystemManager::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    addVolumeListenerEntry(listener, true);
}

void CFileSystemManager::removeVolumeListener(IFileSystemVolumeListener* listener) {
    CScopedLock subscriptions(m_subscriptionLock);
    bool last = false;
    {
        CScopedLock lock(m_lock);
        // Both conditions are needed: removing an unknown listener from an already empty list must
        // not end the subscriptions again.
        last = m_volumeListeners.remove(listener) && m_volumeListeners.getCount() == 0;
    }
    if (last) {
        for (const P<IFileSystem>& fileSystem : snapshot(true)) {
            fileSystem->removeVolumeListener(this);
        }
    }
}

void CFileSystemManager::notifyVolumeListeners(const IURI& volumeUri, bool added) {
    // The walk holds the lock (frail listeners remove themselves under it before they go); no
    // file system is called under it.
    CScopedLock lock(m_lock);
    // Listeners hear the manager as the file system, not the one that reported the volume, so they
    // can direct further calls for the URI to the manager. They run under m_lock and must not wait
    // for a thread that needs it.
    m_volumeListeners.notify([this, &volumeUri, added](IFileSystemVolumeListener& listener) {
        if (added) {
            listener.onVolumeAdded(this, volumeUri);
        } else {
            listener.onVolumeRemoved(this, volumeUri);
        }
    });
}

void CFileSystemManager::onVolumeAdded(IFileSystem* fileSystem, const IURI& volumeUri) {
    notifyVolumeListeners(volumeUri, true);
}

void CFileSystemManager::onVolumeRemoved(IFileSystem* fileSystem, const IURI& volumeUri) {
    notifyVolumeListeners(volumeUri, false);
}

// --- Files ---------------------------------------------------------------------------------

P<IFileObject> CFileSystemManager::tryCreateFileObject(const IURI& uri) {
    // A CError of any kind becomes null, so a file system that fails to look counts as having no
    // such item. Other exceptions pass through.
    try {
        return createFileObject(uri);
    } catch (const CError&) {
        return nullptr;
    }
}

bool CFileSystemManager::fileExists(const IURI& uri) {
    // The form of the URI is tested first and the kind of the object after it: a folder found
    // under a file URI does not count as a file.
    if (!isFileUri(uri)) {
        return false;
    }
    const P<IFileObject> object = tryCreateFileObject(uri);
    return object && object->isFile();
}

bool CFileSystemManager::folderExists(const IURI& uri) {
    if (!isFolderUri(uri)) {
        return false;
    }
    const P<IFileObject> object = tryCreateFileObject(uri);
    return object && object->isFolder();
}

std::int64_t CFileSystemManager::getFileSize(const IURI& uri) {
    const P<IFileObject> object = isFileUri(uri) ? tryCreateFileObject(uri) : nullptr;
    // A folder URI, a failed lookup and a folder found under a file URI are reported alike, as a
    // file that was not found.
    if (!object || object->isFolder()) {
        throw CFileNotFoundError(&uri);
    }
    return object->getSize();
}

// The kind of the object is not tested here, unlike in getFileSize. A time of -1500 microseconds,
// before the start of the count, becomes -1 millisecond.
P<IFileTimes> CFileSystemManager::getFileTimes(const IURI& uri) {
    const P<IFileObject> object = isFileUri(uri) ? tryCreateFileObject(uri) : nullptr;
    if (!object) {
        throw CFileNotFoundError(&uri);
    }
    // Microseconds to milliseconds, truncating toward zero.
    return newObject<CFileTimes>(object->getCreatedTimeMicros() / 1000,
                                 object->getAccessTimeMicros() / 1000,
                                 object->getModifiedTimeMicros() / 1000);
}

P<IURI> CFileSystemManager::siblingTemporary(const IURI& uri, const char* suffix) {
    String name = uri.getEscapedName();
    // An item without a name, such as a root, has no place for a sibling. For null,
    // copyThroughStreams writes straight to the destination, while replaceFolder gives up.
    if (name.isEmpty()) {
        return nullptr;
    }
    // The name only helps to recognise the file: a long one is shortened, never in the middle
    // of an escape, so that the temporary name stays within what file systems allow.
    constexpr std::int32_t kNameKept = 64;
    // The loop looks at the last two kept characters. With "%20" starting at index 62 the cut at
    // 64 would leave "%2", so the end moves back to 62; a "%" at index 63 moves it to 63.
    if (name.getLength() > kNameKept) {
        std::int32_t end = kNameKept;
        for (std::int32_t back = 1; back <= 2; ++back) {
            if (name->charAt(kNameKept - back) == u'%') {
                end = kNameKept - back;
            }
        }
        name = name.substring(0, end);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        char number[16];
        // Eight hexadecimal digits and the closing zero fit the buffer.
        std::snprintf(number, sizeof number, "%08X", nextTemporaryNumber());
        // A hidden name beside the item: a folder's sibling lies one level up.
        String text = String(uri.isFolder() ? "../." : ".") + name + "." + number + suffix;
        // The closing slash makes the sibling a folder URI, as its item is.
        if (uri.isFolder()) {
            text += "/";
        }
        P<IURI> relative;
        newURIFromString(relative, text);
        P<IURI> sibling;
        newURIWithBase(sibling, uri, *relative);
        // The name is free at this moment but nothing is created, so it is not reserved for the
        // caller.
        if (!fileExists(*sibling) && !folderExists(*sibling)) {
            return sibling;
        }
    }
    return nullptr;
}

void CFileSystemManager::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                                  ICopyFileProgessListener* listener) {
    if (!isFileUri(source) || !isFileUri(destination)) {
        throw invalidUri();
    }
    if (textOf(source) == textOf(destination)) {
        throw fileError("vanto.CFileSystemManager.CopyFile.Error.SameFile",
                        "Error copying file '%SRC%' to '%DEST%'. A file cannot be copied onto "
                        "itself.",
                        source, destination);
    }
    // The listener arrives as a plain pointer; this reference keeps it alive until the last way of
    // copying has ended.
    const P<ICopyFileProgessListener> holdListener(listener);
    // The destination's file system is asked first, then the source's, which may know a
    // faster way out than its streams. The lock is held only while a file system is chosen,
    // not while it copies.
    const auto copiedBy = [&](const P<IFileSystem>& fileSystem) {
        // False sends copyFile on to the next way and true ends it. An error other than
        // CMethodNotImplementedError leaves copyFile at once, without another attempt.
        if (!fileSystem) {
            return false;
        }
        const P<CCancelWatch> watch = listener ? newObject<CCancelWatch>(listener) : nullptr;
        try {
            fileSystem->copyFile(source, destination, overwrite, watch.get());
        } catch (const CMethodNotImplementedError&) {
            // It cannot copy between these two.
            return false;
        }
        // A file system may simply return after the listener has said stop. Without this check the
        // caller would take the broken-off copy for a complete one.
        if (watch && watch->wasCancelled()) {
            throw CCopyCancelledError(source, destination);
        }
        return true;
    };
    const P<IFileSystem> target = holdForUri(destination, true);
    if (copiedBy(target)) {
        return;
    }
    // When one file system serves both URIs it has already declined, so it is not asked a second
    // time.
    if (const P<IFileSystem> origin = holdForUri(source, true);
        origin.get() != target.get() && copiedBy(origin)) {
        return;
    }
    // Neither can: the manager copies through streams.
    copyThroughStreams(source, destination, overwrite, listener);
}

void CFileSystemManager::copyThroughStreams(const IURI& source, const IURI& destination,
                                            bool overwrite, ICopyFileProgessListener* listener) {
    const auto refuseExisting = [&] {
        if (!overwrite && fileExists(destination)) {
            throw fileError("vanto.CFileSystemManager.CopyFile.Error.FileExists",
                            "Error copying file '%SRC%' to '%DEST%'. The file already exists.",
                            source, destination);
        }
    };
    // Checked before any data is read, to refuse early, and once more before the finished copy is
    // put in place. With overwrite set neither check does anything.
    refuseExisting();
    // The source is opened before anything of the destination is touched.
    const P<IInStream> input = streams().createInStream(source, kShareRead);

    // Kept for placeFile, which renames within this same file system.
    const P<IFileSystem> fileSystem = holdForUri(destination, true);
    const P<IURI> temporary = fileSystem ? siblingTemporary(destination, ".part") : nullptr;
    if (!temporary) {
        // Nothing could remove or rename a file in the destination's place: the data is
        // written there directly.
        bool complete = false;
        try {
            const P<IOutStream> output =
                streams().createOutStream(destination, kShareNone, kCreateAnew, false);
            complete = copyAndClose(*input, *output, listener);
        } catch (...) {
            // Needed when the output could not be opened, since copyAndClose then never ran. If it
            // did run, the input is closed already and an error of this second close is swallowed.
            closeQuietly(*input);
            throw;
        }
        if (!complete) {
            // The cancelled copy has left a partial file under the real name; it is deleted
            // outright, not put in the trash.
            deleteFile(destination, false);
            throw CCopyCancelledError(source, destination);
        }
        return;
    }

    // Called while another error is on its way or about to be raised, so its own failure must not
    // take that error's place.
    const auto discardTemporary = [this, &temporary]() noexcept {
        try {
            deleteFile(*temporary, false);
        } catch (...) {
        }
    };
    bool complete = false;
    try {
        const P<IOutStream> output =
            streams().createOutStream(*temporary, kShareNone, kCreateAnew, false);
        complete = copyAndClose(*input, *output, listener);
    } catch (...) {
        closeQuietly(*input);
        discardTemporary();
        throw;
    }
    if (!complete) {
        discardTemporary();
        throw CCopyCancelledError(source, destination);
    }
    // Only a complete copy gets this far; until now the destination has not been touched.
    try {
        refuseExisting();  // the destination may have come meanwhile
        placeFile(*fileSystem, *temporary, destination);
    } catch (...) {
        discardTemporary();
        throw;
    }
}

void CFileSystemManager::placeFile(IFileSystem& fileSystem, const IURI& temporary,
                                   const IURI& destination) {
    try {
        // Replaces an existing destination, as the interface promises for files. An error other
        // than the one caught below goes to copyThroughStreams, which removes the temporary file.
        fileSystem.rename(temporary, destination);
        return;
    } catch (const CMethodNotImplementedError&) {
        // It cannot rename: the complete copy is written over the destination.
    }
    const P<IInStream> input = streams().createInStream(temporary, kShareRead);
    try {
        const P<IOutStream> output =
            streams().createOutStream(destination, kShareNone, kCreateAnew, false);
        // No listener is passed, so this second pass is neither reported nor cancelled and its
        // answer can be ignored.
        copyAndClose(*input, *output, nullptr);
    } catch (...) {
        closeQuietly(*input);
        throw;
    }
    // A rename would have used up the temporary file; after a copy it has to be deleted here.
    deleteFile(temporary, false);
}

// A negative sourceSize means that the size is unknown, and then the existence of the copy is
// enough. With a source of 500 bytes, a copy of 480 gives false.
bool CFileSystemManager::copyVerified(const IURI& source, const IURI& destination, bool overwrite,
                                      ICopyFileProgessListener* listener, std::int64_t sourceSize) {
    copyFile(source, destination, overwrite, listener);
    if (!fileExists(destination)) {
        return false;
    }
    return sourceSize < 0 || getFileSize(destination) == sourceSize;
}

bool CFileSystemManager::moveFile(const IURI& source, const IURI& destination, bool overwrite,
                                  ICopyFileProgessListener* listener) {
    if (!isFileUri(source) || !isFileUri(destination)) {
        throw invalidUri();
    }
    // The size the copy must have; unknown when the source's file system has no file objects.
    const P<IFileObject> original = tryCreateFileObject(source);
    // Taken before the copy, as the measure for copyVerified; -1 turns the comparison of sizes
    // off.
    const std::int64_t sourceSize = original && original->isFile() ? original->getSize() : -1;
    try {
        // A copy that is missing or has the wrong size ends the move with the source still in
        // place.
        if (!copyVerified(source, destination, overwrite, listener, sourceSize)) {
            return false;
        }
    } catch (const CCopyCancelledError&) {
        return false;
    }
    // The source goes last, once the copy has been checked, and in a way the user can undo. False
    // here means that the copy exists but the source was not deleted.
    return deleteFile(source, true);
}

bool CFileSystemManager::moveFile(const IURI& source, const IURI& destination, bool overwrite) {
    return moveFile(source, destination, overwrite, nullptr);
}

// --- Folders -------------------------------------------------------------------------------

void CFileSystemManager::copyTree(const IURI& source, const IURI& destination, bool overwrite,
                                  const IURI& messageSource, const IURI& messageDestination) {
    // The tree is never merged into an existing folder, at the top or further down. The message
    // URIs stay the same through the recursion, so an error names the folders of the move and not
    // a subfolder or a temporary sibling.
    if (folderExists(destination)) {
        throw fileError("vanto.CFileSystemManager.MoveFolderFailed.FolderExists",
                        "Error moving folder '%SRC%' to '%DEST%'. The folder already exists.",
                        messageSource, messageDestination);
    }
    // The answer is ignored because the existence test that follows decides.
    createFolder(destination, false);
    if (!folderExists(destination)) {
        throw fileError("vanto.CFileSystemManager.MoveFolderFailed.CreateFolder",
                        "Error moving folder '%SRC%' to '%DEST%'. Could not create the folder.",
                        messageSource, messageDestination);
    }
    const P<IFileObjectCursor> children = createFolderContentsCursor(source, String(null));
    while (children->next()) {
        const P<IURI> child = children->getUri();
        const P<IURI> target = child->clone();
        target->relativize(source);
        target->resolve(destination);
        if (children->isFolder()) {
            copyTree(*child, *target, overwrite, messageSource, messageDestination);
            continue;
        }
        bool copied = false;
        // A CError of one file ends like a failed check: copied stays false and the general error
        // for the whole folder is raised, which stops the walk.
        try {
            copied = copyVerified(*child, *target, overwrite, nullptr, children->getSize());
        } catch (const CError&) {
        }
        if (!copied) {
            throw moveFolderFailed(messageSource, messageDestination);
        }
    }
}

void CFileSystemManager::replaceFolder(const IURI& source, const IURI& destination) {
    // Clears away a temporary tree for good, past the trash, and ignores failures, since it also
    // runs while another error is being handled.
    const auto discard = [this](const IURI& folder) noexcept {
        try {
            deleteNonEmptyFolder(folder, false);
        } catch (...) {
        }
    };
    const P<IURI> newTree = siblingTemporary(destination, ".part");
    const P<IURI> oldTree = newTree ? siblingTemporary(destination, ".old") : nullptr;
    // Covers both names, because the second is not even sought when the first is null. Nothing has
    // been changed yet.
    if (!oldTree) {
        throw moveFolderFailed(source, destination);
    }
    // The whole new tree is made beside the destination first.
    try {
        // A failure up to this point costs no more than the new tree; the destination is still
        // untouched.
        copyTree(source, *newTree, false, source, destination);
    } catch (...) {
        discard(*newTree);
        throw;
    }
    try {
        // The old tree is set aside rather than deleted, so that it can be put back if the next
        // rename fails.
        rename(destination, *oldTree);
    } catch (const CMethodNotImplementedError&) {
        // The file system cannot rename: the old tree goes only now that the new one is
        // complete, and the new one is copied into its place.
        try {
            deleteNonEmptyFolder(destination, false);
            copyTree(*newTree, destination, false, source, destination);
        } catch (...) {
            discard(*newTree);
            throw;
        }
        discard(*newTree);
        return;
    } catch (...) {
        // The old tree could not be set aside, so the new one is dropped and the move fails.
        discard(*newTree);
        throw;
    }
    try {
        rename(*newTree, destination);
    } catch (...) {
        // The old tree goes back to its place.
        try {
            // An error of this rename is swallowed, so that the caller hears why the new tree
            // could not be placed.
            rename(*oldTree, destination);
        } catch (...) {
        }
        discard(*newTree);
        throw;
    }
    // Reached when the new tree stands in place, so the old one is no longer needed. If this
    // deletion fails the move still counts as done.
    discard(*oldTree);
}

bool CFileSystemManager::moveFolder(const IURI& source, const IURI& destination, bool overwrite) {
    if (!isFolderUri(source) || !isFolderUri(destination)) {
        throw invalidUri();
    }
    // Must come before any copying: a destination inside the source would turn up among the
    // children being copied, and the final deletion of the source would take the copy with it.
    if (nested(source, destination)) {
        throw fileError("vanto.CFileSystemManager.MoveFolderFailed.Nested",
                        "Error moving folder '%SRC%' to '%DEST%'. A folder cannot be moved into "
                        "itself or onto a folder that holds it.",
                        source, destination);
    }
    // A new destination is filled directly; an existing one is replaced as a whole and not merged,
    // so files that were only in the old folder are gone afterwards.
    if (!folderExists(destination)) {
        copyTree(source, destination, overwrite, source, destination);
    } else if (overwrite) {
        replaceFolder(source, destination);
    } else {
        throw fileError("vanto.CFileSystemManager.MoveFolderFailed.FolderExists",
                        "Error moving folder '%SRC%' to '%DEST%'. The folder already exists.",
                        source, destination);
    }
    if (!folderExists(destination)) {
        return false;
    }
    // copyTree raises an error when a file's copy fails its check, so the source is deleted only
    // after the whole tree was copied. The deletion can be undone by the user.
    return deleteNonEmptyFolder(source, true);
}

}  // namespace vanto
