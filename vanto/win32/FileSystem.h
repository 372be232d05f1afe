#pragma once

#include <atomic>
#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/VolumeManager.h"
#include "vanto/win32/VolumeMonitor.h"

namespace vanto::win32 {

// The local file system: the computer's own files and folders behind "file" URIs (POSIX
// paths), and the shell namespace behind "shellid" URIs, whose desktop "shellid:/" is the one
// root. Volume ids begin with "osfs:".
//
// Copies go through copyFileIntoPlace: the old destination stays as it was until the new content
// is complete, and a copy that the listener stops raises CCopyCancelledError and leaves
// nothing behind. Deletions that can be undone go to the desktop's trash (CTrash).
//
// Volumes are the mounts of the computer (CFileSystemVolume, "osfs:" followed by the mount
// point). The first volume listener starts a monitor of the mount table on the thread that
// adds it; mounts and unmounts reach the listeners on that thread, through its message loop.
//
// The listener list changes under the file system's lock; the other operations keep no
// shared state and may run on any thread.
class CFileSystem : public CObject, public IFileSystem, public IVolumeChangeListener {
public:
    CFileSystem();
    // Stops copies that still run in this file system.
    ~CFileSystem() override;

    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    // The schemes "file" and "shellid".
    bool isUriSupported(const IURI& uri) override;
    // Texts beginning with "osfs:".
    bool isVolumeId(const String& id) override;
    // The volume of the mount that holds a "file" URI's path; CURITypeNotSupportedError for
    // a URI of another scheme or without an absolute path.
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    // CInvalidVolumeIDError for a text that does not begin with "osfs:".
    P<IFileSystemVolume> getVolumeById(const String& id) override;
    // One id per volume in the order of mounting; empty for a scheme other than "file".
    P<IConstEnum> getVolumeIds(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    std::int64_t getAvailableSpaceInFolder(const IURI& folder) override;
    // The desktop's URI, "shellid:/".
    P<IConstEnum> getRootUris() override;
    // The desktop's URI, then every item on the way down from it, the last entry being the
    // item itself: items with a path by their "file" URI (folders in folder form), the others
    // (Computer) by their "shellid" URI. A "shellid" URI takes the way of its item ID list;
    // a "file" URI the way the desktop reaches its path (shownItemIDListOfPath), so that it
    // gives the same chain as the "shellid" URI of that item. CURITypeNotSupportedError for a
    // URI of another scheme.
    P<IConstEnum> getPathUris(const IURI& uri) override;
    // A CFileSystemFolderCursor over a "file" URI's folder.
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                    const String& filter) override;
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override;
    // True unless the scheme is "file".
    bool isVirtualUri(const IURI& uri) override;
    // A CFileSystemFileObject for a "file" URI (or one without a scheme).
    P<IFileObject> createFileObject(const IURI& uri) override;
    // Null: the file system's icon comes with the icon factory.
    P<IURI> getIconUri() override;
    // Null: local files open through the disk stream factory of the stream manager.
    P<IStreamFactory> createStreamFactory(const IURI& uri) override;
    // A CFileInformation of the URI.
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // CInvalidArgError for an empty or folder URI, CMethodNotImplementedError naming
    // "CFileSystem::copyFile" unless both are "file" URIs; CCopyCancelledError when the
    // listener stops the copy or the file system goes away meanwhile; CFileError with the
    // text of "vanto.CFileSystem.CopyFileFailed" for every other failure, among them an
    // existing destination without overwrite and a read-only one with it.
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    // The deletions answer false for an empty URI, a URI of another scheme (one without a
    // scheme is a "file" URI) and an item that is not there. Undoable moves the item to the
    // trash; otherwise a read-only file is deleted as well. Failures raise CError.
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    // Removes the folder's contents depth first without following links out of it (a link
    // is removed as itself), then the folder; read-only entries go as well.
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    // Creates the folder and its missing parents. An existing file there raises the
    // "FolderIsFile" error; an existing folder answers true, or raises the "FolderExists"
    // error when strict; a folder that cannot be made answers false, or raises the
    // "CreateFolderFailed" error when strict.
    bool createFolder(const IURI& uri, bool strict) override;
    // Renames within the file system; an existing file at the destination is replaced, an
    // existing folder is not. CMethodNotImplementedError unless both are "file" URIs on the
    // same file system of the computer.
    void rename(const IURI& source, const IURI& destination) override;

    // Tells the volume listeners, the last added first, that the volume with the root path
    // came or went; a null or empty path tells nobody.
    void notifyVolumeListeners(const String& rootPath, bool added);
    // News of the volume monitor; passed on to the volume listeners.
    void onVolumeChanged(const String& rootPath, bool added) override;

private:
    bool undoableDelete(const IURI& uri);
    // Under the lock: the monitor of mounts starts with the first listener, on its thread.
    void startVolumeMonitor();

    P<CVolumeManager> m_volumeManager = newObject<CVolumeManager>();
    P<CVolumeMonitor> m_volumeMonitor;
    P<IMutex> m_lock;
    TFrailArray<IFileSystemVolumeListener> m_volumeListeners;
    P<IPathes> m_pathes;
    std::atomic<bool> m_closing{false};
};

}  // namespace vanto::win32
