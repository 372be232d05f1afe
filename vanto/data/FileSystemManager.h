#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Errors.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/FileTimes.h"
#include "vanto/data/StreamFactory.h"

namespace vanto {

// The one file system of the program: it hands each URI operation to the registered file
// system that accepts the URI, and adds what no single file system can do.
class IFileSystemManager : public virtual IFileSystem {
public:
    virtual void addFileSystem(IFileSystem* fileSystem) = 0;
    virtual void removeFileSystem(IFileSystem* fileSystem) = 0;
    // CFileNotFoundError for a URI that names no file.
    virtual std::int64_t getFileSize(const IURI& uri) = 0;
    // CFileNotFoundError for a URI that names no file or folder.
    virtual P<IFileTimes> getFileTimes(const IURI& uri) = 0;
    virtual bool fileExists(const IURI& uri) = 0;
    virtual bool folderExists(const IURI& uri) = 0;
    // Copies the file and then deletes the source (undoably); true when the source was
    // deleted. A cancelled copy keeps the source and answers false.
    virtual bool moveFile(const IURI& source, const IURI& destination, bool overwrite,
                          ICopyFileProgessListener* listener) = 0;
    virtual bool moveFile(const IURI& source, const IURI& destination, bool overwrite) = 0;
    // Copies the folder tree and then deletes the source (undoably); true when it was deleted.
    virtual bool moveFolder(const IURI& source, const IURI& destination, bool overwrite) = 0;
};

// A copy that the progress listener cancelled. The message names both files.
class CCopyCancelledError : public CFileError {
public:
    CCopyCancelledError(const IURI& source, const IURI& destination);
};

// The file-system manager.
//
// Routing: an operation on a URI (or a volume id) goes to the first registered file system
// that accepts it, asked from the newest registration to the oldest or, for isVirtualUri,
// getFileInformation, createFolder and the deletions, from the oldest to the newest. The
// manager's re-entrant lock is held while a routed operation runs in the file system, except
// for isVirtualUri, which takes it only to choose the file system. A copy runs without the
// lock, so that a long copy does not keep other threads from the manager.
//
// Copying a file asks the destination's file system first; when it cannot copy between the
// two URIs (CMethodNotImplementedError), or no file system accepts the destination, the
// manager copies through streams of the stream manager. The source is opened first; the data
// goes to a temporary file beside the destination, which the destination's file system then
// renames into place, so the old destination stays as it was until the new content is
// complete. A file is never copied onto itself.
//
// Moving is copying, verifying and then deleting the source: the source is deleted only when
// the destination exists afterwards with the source's size. A folder replaced by a move is
// kept until the new tree is complete.
class CFileSystemManager : public CObject,
                           public IFileSystemManager,
                           public IFileSystemVolumeListener {
public:
    // The copies go through the given stream factory, or through the process-wide stream
    // manager when it is null.
    explicit CFileSystemManager(const P<IStreamFactory>& streams = nullptr);
    // Stops listening to the file systems that outlive the manager.
    ~CFileSystemManager() override;

    CFileSystemManager(const CFileSystemManager&) = delete;
    CFileSystemManager& operator=(const CFileSystemManager&) = delete;

    // IFileSystem
    bool isUriSupported(const IURI& uri) override;
    bool isVolumeId(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeById(const String& id) override;
    P<IConstEnum> getVolumeIds(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    std::int64_t getAvailableSpaceInFolder(const IURI& folder) override;
    P<IConstEnum> getRootUris() override;
    P<IConstEnum> getPathUris(const IURI& uri) override;
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                    const String& filter) override;
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override;
    bool isVirtualUri(const IURI& uri) override;
    P<IFileObject> createFileObject(const IURI& uri) override;
    // Always null.
    P<IURI> getIconUri() override;
    // Always null.
    P<IStreamFactory> createStreamFactory(const IURI& uri) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // Copies with the destination's file system, else with the source's, else through
    // streams. CInvalidArgError for an empty or folder URI; CFileError when source and destination
    // are the same file, or when the destination exists and overwrite is false (on the stream path;
    // a file system's own copy decides for itself); CCopyCancelledError when the listener cancelled
    // the copy, which leaves an old destination as it was.
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool strict) override;
    // In the newest file system that accepts both URIs; CMethodNotImplementedError when none
    // does.
    void rename(const IURI& source, const IURI& destination) override;

    // IFileSystemManager
    void addFileSystem(IFileSystem* fileSystem) override;
    void removeFileSystem(IFileSystem* fileSystem) override;
    std::int64_t getFileSize(const IURI& uri) override;
    P<IFileTimes> getFileTimes(const IURI& uri) override;
    bool fileExists(const IURI& uri) override;
    bool folderExists(const IURI& uri) override;
    bool moveFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool moveFile(const IURI& source, const IURI& destination, bool overwrite) override;
    // CInvalidArgError for URIs that are not folder URIs; CFileError when the destination
    // exists and overwrite is false, when one folder lies inside the other, or when a file of
    // the tree cannot be copied.
    bool moveFolder(const IURI& source, const IURI& destination, bool overwrite) override;

    // IFileSystemVolumeListener: events of the file systems go to the manager's listeners,
    // with the manager as the file system.
    void onVolumeAdded(IFileSystem* fileSystem, const IURI& volumeUri) override;
    void onVolumeRemoved(IFileSystem* fileSystem, const IURI& volumeUri) override;

private:
    using Test = std::function<bool(IFileSystem&)>;

    IFileSystem* fileSystemAt(std::int32_t index) const;
    // The registered file systems, held by references, newest or oldest first: taken under
    // the lock, so that file systems are asked with the lock released. (A file system may
    // take a lock of its own and, on its volume monitor's thread, call the manager with it
    // held: asking it with the manager's lock held could deadlock.)
    std::vector<P<IFileSystem>> snapshot(bool newestFirst) const;
    // The first file system that passes the test, asked newest or oldest first without the
    // lock.
    P<IFileSystem> find(const Test& test, bool newestFirst) const;
    P<IFileSystem> holdForUri(const IURI& uri, bool newestFirst) const;
    P<IFileObject> tryCreateFileObject(const IURI& uri);
    void addVolumeListenerEntry(IFileSystemVolumeListener* listener, bool strong);
    void notifyVolumeListeners(const IURI& volumeUri, bool added);
    IStreamFactory& streams();

    void copyThroughStreams(const IURI& source, const IURI& destination, bool overwrite,
                            ICopyFileProgessListener* listener);
    // Moves the complete temporary file over the destination.
    void placeFile(IFileSystem& fileSystem, const IURI& temporary, const IURI& destination);
    // Copies a file and checks that the destination has the expected size afterwards.
    bool copyVerified(const IURI& source, const IURI& destination, bool overwrite,
                      ICopyFileProgessListener* listener, std::int64_t sourceSize);
    void copyTree(const IURI& source, const IURI& destination, bool overwrite,
                  const IURI& messageSource, const IURI& messageDestination);
    // Copies the source tree over an existing destination folder, which is kept until the new
    // tree is complete.
    void replaceFolder(const IURI& source, const IURI& destination);
    // A new hidden name beside the file or folder that nothing uses yet; null when none is
    // found.
    P<IURI> siblingTemporary(const IURI& uri, const char* suffix);

    // Guards the list of file systems and the listeners; never held while a file system or a
    // listener is called.
    P<IMutex> m_lock;
    // Orders the subscriptions to the file systems (the first listener subscribes, the last
    // one's removal unsubscribes) without m_lock.
    P<IMutex> m_subscriptionLock;
    P<IArray> m_fileSystems;
    TFrailArray<IFileSystemVolumeListener> m_volumeListeners;
    P<IStreamFactory> m_streams;
};

// The process-wide file-system manager, with the local file system registered first. Its
// creator comes with the local file system of the system layer.
template <>
struct TGlobalObjectCreator<IFileSystemManager> {
    static void create(P<IFileSystemManager>& out);
};

P<IFileSystemManager>& getFileSystemManager();

}  // namespace vanto
