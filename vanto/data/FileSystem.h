#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Version.h"
#include "vanto/data/FileTimes.h"
#include "vanto/data/StreamCopy.h"
#include "vanto/data/StreamFactory.h"

namespace vanto {

class IFileSystem;

// A volume that a file system hands out for a URI or a volume id: a disk, a part of one, a
// network share or a file system in memory, mounted at one or more roots. Every answer is
// asked from the system afresh.
class IFileSystemVolume : public virtual IBase {
public:
    // The id that the file system's getVolumeById takes back.
    virtual String getId() = 0;
    // The label of the volume; the empty text where it has none.
    virtual String getName() = 0;
    // The folder URIs of the volume's mount points.
    virtual P<IConstEnum> getRootUris() = 0;
    // The free bytes of the volume in all.
    virtual std::int64_t getFreeSpace() = 0;
    // Where the volume's disk hangs on its bus; the empty text when unknown.
    virtual String getDeviceLocation() = 0;
    // The serial number of the disk that holds the URI (of any volume); the null text when
    // the URI lies on no disk of the computer.
    virtual String getPhysicalSerialNumber(const IURI& uri) = 0;
};

// Descriptive information about a file that a file system gives: the texts and the version of
// the file's version resource where the file has one, its size and its times. The
// file-system manager only passes it on.
class IFileInformation : public virtual IBase {
public:
    // The texts of the version resource; empty when the file has none.
    virtual String getCompanyName() = 0;
    virtual String getLegalCopyright() = 0;
    virtual String getLegalTrademarks() = 0;
    virtual String getOriginalFilename() = 0;
    virtual String getProductName() = 0;
    virtual String getProductVersion() = 0;
    virtual String getFileDescription() = 0;
    virtual String getInternalName() = 0;
    virtual bool hasFileVersion() = 0;
    // The four-part file version; null without a version resource.
    virtual P<CVersion> getFileVersion() = 0;
    virtual std::int64_t getFileSize() = 0;
    virtual P<IFileTimes> getFileTimes() = 0;
};

// Hears volumes come and go.
class IFileSystemVolumeListener : public virtual IBase {
public:
    virtual void onVolumeAdded(IFileSystem* fileSystem, const IURI& volumeUri) = 0;
    virtual void onVolumeRemoved(IFileSystem* fileSystem, const IURI& volumeUri) = 0;
};

// A file or folder of a file system. Times are signed 64-bit counts of microseconds since
// 1 January 1900 UTC.
class IFileObject : public virtual IBase {
public:
    // Attribute bits of getAttributes and setAttributes.
    static constexpr std::uint32_t kAttributeHidden = 1;
    static constexpr std::uint32_t kAttributeReadOnly = 2;

    // 1 for a folder, 0 for a file.
    virtual std::int32_t getType() = 0;
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    virtual bool mightContainFolders() = 0;
    virtual bool mightContainNonVirtualItems() = 0;
    virtual String getName() = 0;
    virtual std::int64_t getSize() = 0;
    virtual std::int64_t getAccessTimeMicros() = 0;
    virtual std::int64_t getModifiedTimeMicros() = 0;
    virtual std::int64_t getCreatedTimeMicros() = 0;
    virtual void setCreatedTimeMicros(std::int64_t time) = 0;
    virtual std::uint32_t getAttributes() = 0;
    virtual void setAttributes(std::uint32_t attributes) = 0;
    virtual P<IURI> getUri() = 0;
    // The small icon, in its open look when open is set; may be null.
    virtual P<IURI> getIconUri(bool open) = 0;
    // The name of the item's type; may be null.
    virtual String getTypeName() = 0;
};

// A cursor over the children of a folder; the object view describes the current child. The
// cursor starts before the first child.
class IFileObjectCursor : public virtual IFileObject {
public:
    // Moves to the next child; false when there is none.
    virtual bool next() = 0;
    // A cursor over the current child, which must be a folder.
    virtual P<IFileObjectCursor> createSubFolderCursor() = 0;
};

// A file system: the operations the program does on files and folders named by URI. A file
// system accepts a URI when isUriSupported says so. An operation it does not support raises
// CMethodNotImplementedError naming it, or does nothing and answers false or null.
class IFileSystem : public virtual IBase {
public:
    virtual bool isUriSupported(const IURI& uri) = 0;
    virtual bool isVolumeId(const String& id) = 0;
    virtual P<IFileSystemVolume> getVolume(const IURI& uri) = 0;
    virtual P<IFileSystemVolume> getVolumeById(const String& id) = 0;
    // The ids (text objects) of the volumes whose URIs have the scheme; every volume for an
    // empty or null scheme.
    virtual P<IConstEnum> getVolumeIds(const String& scheme) = 0;
    // A listener without a reference held; it removes itself before it is destroyed.
    virtual void addVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // A listener held by a reference until it is removed.
    virtual void addOwnedVolumeListener(IFileSystemVolumeListener* listener) = 0;
    // Removes the first registration of the listener.
    virtual void removeVolumeListener(IFileSystemVolumeListener* listener) = 0;
    virtual std::int64_t getAvailableSpaceInFolder(const IURI& folder) = 0;
    // The top-level URIs a browser shows for this file system.
    virtual P<IConstEnum> getRootUris() = 0;
    // The URIs from the top of the namespace down to the URI itself.
    virtual P<IConstEnum> getPathUris(const IURI& uri) = 0;
    // The children of a folder; a null or empty filter lists every child.
    virtual P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                            const String& filter) = 0;
    virtual P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) = 0;
    // Whether the URI names an item that exists only in the namespace.
    virtual bool isVirtualUri(const IURI& uri) = 0;
    // The file or folder of the URI; raises a CError when there is none.
    virtual P<IFileObject> createFileObject(const IURI& uri) = 0;
    virtual P<IURI> getIconUri() = 0;
    // A stream factory of the file system's own for the URI's contents; may be null.
    virtual P<IStreamFactory> createStreamFactory(const IURI& uri) = 0;
    virtual P<IFileInformation> getFileInformation(const IURI& uri) = 0;
    // Copies one file; a listener answering false cancels the copy. By default, and for two
    // URIs it cannot copy between, CMethodNotImplementedError.
    virtual void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                          ICopyFileProgessListener* listener);
    // Undoable asks for a deletion that the user can undo (the desktop's trash).
    virtual bool deleteFile(const IURI& uri, bool undoable) = 0;
    // Deletes an empty folder.
    virtual bool deleteFolder(const IURI& uri, bool undoable) = 0;
    // Deletes a folder with everything in it.
    virtual bool deleteNonEmptyFolder(const IURI& uri, bool undoable) = 0;
    // Creates the folder and its missing parents. Not strict: an existing folder counts as
    // success and a failure answers false; strict: both raise.
    virtual bool createFolder(const IURI& uri, bool strict) = 0;
    // Gives a file or folder of this file system another URI of the same file system, at once
    // where the system can. An existing file at the destination is replaced; an existing
    // folder is not. By default, and for two URIs it cannot rename between,
    // CMethodNotImplementedError.
    virtual void rename(const IURI& source, const IURI& destination);
};

}  // namespace vanto
