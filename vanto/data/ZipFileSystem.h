#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Archive.h"

namespace vanto::archive::zip {

// A read-only file system over one loaded zip reader, for "zipfile" URIs. Look-ups walk the
// reader's own enumeration cursor. Everything that would change the archive raises
// CMethodNotImplementedError. It is registered with no manager by itself.
class CZipFileSystem : public CObject, public IArchiveFileSystem {
public:
    explicit CZipFileSystem(const P<IArchiveReader>& reader) : m_reader(reader) {}

    bool isUriSupported(const IURI& uri) override;
    bool isVolumeId(const String& id) override { return false; }
    P<IFileSystemVolume> getVolume(const IURI& uri) override { return nullptr; }
    P<IFileSystemVolume> getVolumeById(const String& id) override { return nullptr; }
    P<IConstEnum> getVolumeIds(const String& scheme) override { return nullptr; }
    void addVolumeListener(IFileSystemVolumeListener* listener) override {}
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override {}
    void removeVolumeListener(IFileSystemVolumeListener* listener) override {}
    std::int64_t getAvailableSpaceInFolder(const IURI& folder) override { return -1; }
    // The URIs of the top-level entries (files and folders that have an entry of their own),
    // with the archive's current URI as fragment.
    P<IConstEnum> getRootUris() override;
    P<IConstEnum> getPathUris(const IURI& uri) override { return nullptr; }
    // The entries directly inside the folder entry; the filter is not looked at. Null when
    // the archive has no entry for the URI.
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                    const String& filter) override;
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override;
    bool isVirtualUri(const IURI& uri) override { return false; }
    // The entry whose path equals the URI's path (letter case counts; the query does not);
    // null when there is none.
    P<IFileObject> createFileObject(const IURI& uri) override;
    P<IURI> getIconUri() override { return nullptr; }
    // A new zip stream factory over this file system's reader.
    P<IStreamFactory> createStreamFactory(const IURI& uri) override;
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool strict) override;

    // "application/zip".
    CMimeType getMimeType() override;

private:
    P<IArchiveReader> m_reader;
};

}  // namespace vanto::archive::zip
