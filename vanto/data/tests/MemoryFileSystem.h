#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vanto/core/ConstArray.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/StreamFactory.h"

namespace vanto::testing {

// A file system in memory for the tests: files and folders of one URI scheme, kept by their
// decoded paths (folders end with "/"; the root folder "/" always exists). It records what it
// is asked to delete and can be told to behave like file systems that lack an operation.
class CMemoryFileSystem : public CObject, public IFileSystem {
public:
    struct Entry {
        bool folder = false;
        P<IMemoryBlock> data;  // files only
        std::int64_t createdMicros = 0;
        std::int64_t accessMicros = 0;
        std::int64_t modifiedMicros = 0;
    };

    CMemoryFileSystem(std::string name, std::string scheme);

    // The name given at construction; file objects and file information carry it.
    const std::string& getName() const { return m_name; }

    // Test set-up and inspection, by path ("/a/b.txt", "/a/").
    void putFile(const std::string& path, const std::string& content);
    void putFolder(const std::string& path);
    bool has(const std::string& path) const;
    std::string content(const std::string& path) const;
    // Every path below the folder (itself excluded), sorted.
    std::vector<std::string> listBelow(const std::string& folder) const;
    Entry* entry(const std::string& path);
    // A URI of this file system for the path.
    P<IURI> uri(const std::string& path) const;

    // Behaviour switches.
    bool canRename = true;
    // A copy of its own between two of its URIs; by default there is none.
    bool copiesItself = false;
    // The bytes that writes accept before they fail; negative: no limit.
    std::int64_t failWritesAfter = -1;
    // The deletions and renames it was asked for, as "deleteFile /a.txt undoable".
    std::vector<std::string> log;
    // Volume listeners registered, in order (frail and owned alike).
    std::vector<IFileSystemVolumeListener*> volumeListeners;
    // Tells every volume listener, last registered first.
    void announceVolume(const std::string& path, bool added);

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
    P<IURI> getIconUri() override { return nullptr; }
    P<IStreamFactory> createStreamFactory(const IURI& uri) override { return nullptr; }
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    bool createFolder(const IURI& uri, bool strict) override;
    void rename(const IURI& source, const IURI& destination) override;

    // The stream side: a factory that opens the files of this file system.
    P<IStreamFactory> streamFactory();

    std::map<std::string, Entry>& entries() { return m_entries; }

private:
    std::string pathOf(const IURI& uri) const;

    std::string m_name;
    std::string m_scheme;
    std::map<std::string, Entry> m_entries;
    std::vector<P<IBase>> m_ownedListeners;
};

// Something that only says which file system made it.
class CNamedThing : public CObject, public IFileSystemVolume, public IFileInformation {
public:
    explicit CNamedThing(std::string name) : name(std::move(name)) {}
    const std::string name;

    // IFileSystemVolume: a volume without a disk, named after its file system.
    String getId() override { return String::fromUTF8Bytes(name); }
    String getName() override { return String(""); }
    P<IConstEnum> getRootUris() override { return newEmptyConstArray()->createConstEnum(); }
    std::int64_t getFreeSpace() override { return 0; }
    String getDeviceLocation() override { return String(""); }
    String getPhysicalSerialNumber(const IURI&) override { return String(null); }

    // IFileInformation: nothing is known.
    String getCompanyName() override { return String(""); }
    String getLegalCopyright() override { return String(""); }
    String getLegalTrademarks() override { return String(""); }
    String getOriginalFilename() override { return String(""); }
    String getProductName() override { return String(""); }
    String getProductVersion() override { return String(""); }
    String getFileDescription() override { return String(""); }
    String getInternalName() override { return String(""); }
    bool hasFileVersion() override { return false; }
    P<CVersion> getFileVersion() override { return nullptr; }
    std::int64_t getFileSize() override { return 0; }
    P<IFileTimes> getFileTimes() override { return nullptr; }
};

}  // namespace vanto::testing
