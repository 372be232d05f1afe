#pragma once

#include <cstdint>

#include "bckprj/URI.h"

namespace bckprj {

class CFilesystemObject;

// Where an object lives on its file system: device and inode. Zero for both when unknown.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool isKnown() const noexcept { return device != 0 || inode != 0; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The facts of one file-system object as the rules see them. Times are file times: 100 ns
// steps since 1601-01-01 UTC.
struct FilesystemFacts {
    enum Flag : std::uint32_t {
        kFolder = 1,
        kHidden = 2,
        kSystem = 4,
        kCompressed = 8,
        kArchive = 16,
        kReadOnly = 32,
        kSymlink = 64,
        kReparsePoint = 128,
    };

    std::uint32_t flags = 0;
    std::uint64_t creationTime = 0;
    std::uint64_t modificationTime = 0;
    std::uint64_t accessTime = 0;
    std::uint64_t size = 0;
    FileIdentity identity;

    bool has(Flag flag) const noexcept { return (flags & flag) != 0; }
};

// One file or folder with its attributes, times and size.
class IFilesystemObject : public virtual IBase {
public:
    // The object's URI; a folder's URI ends with "/".
    virtual vanto::P<IURI> getUri() const = 0;
    // The URI with every link on its way resolved, as finalUri gives it for getUri().
    virtual vanto::P<IURI> getFinalUri() const = 0;
    virtual bool isFolder() const = 0;
    virtual bool isHidden() const = 0;
    virtual bool isSystem() const = 0;
    virtual bool isCompressed() const = 0;
    virtual bool isArchive() const = 0;
    virtual bool isSymlink() const = 0;
    virtual bool isReparsePoint() const = 0;
    virtual bool isReadOnly() const = 0;
    virtual std::uint64_t getCreationTime() const = 0;
    virtual std::uint64_t getModificationTime() const = 0;
    virtual std::uint64_t getAccessTime() const = 0;
    virtual std::uint64_t getSize() const = 0;
    // Device and inode, so that a walk can tell a folder it has seen already.
    virtual FileIdentity getFileIdentity() const = 0;
    // A copy of the object as it is now.
    virtual vanto::P<CFilesystemObject> createSnapshot() const = 0;
};

// The getters of IFilesystemObject over a facts record; the URI comes from the subclass.
class CFactsObject : public virtual IFilesystemObject {
public:
    bool isFolder() const override { return facts().has(FilesystemFacts::kFolder); }
    bool isHidden() const override { return facts().has(FilesystemFacts::kHidden); }
    bool isSystem() const override { return facts().has(FilesystemFacts::kSystem); }
    bool isCompressed() const override { return facts().has(FilesystemFacts::kCompressed); }
    bool isArchive() const override { return facts().has(FilesystemFacts::kArchive); }
    bool isSymlink() const override { return facts().has(FilesystemFacts::kSymlink); }
    bool isReparsePoint() const override { return facts().has(FilesystemFacts::kReparsePoint); }
    bool isReadOnly() const override { return facts().has(FilesystemFacts::kReadOnly); }
    std::uint64_t getCreationTime() const override { return facts().creationTime; }
    std::uint64_t getModificationTime() const override { return facts().modificationTime; }
    std::uint64_t getAccessTime() const override { return facts().accessTime; }
    std::uint64_t getSize() const override { return facts().size; }
    FileIdentity getFileIdentity() const override { return facts().identity; }
    vanto::P<IURI> getFinalUri() const override;
    vanto::P<CFilesystemObject> createSnapshot() const override;

protected:
    virtual const FilesystemFacts& facts() const = 0;
};

// A snapshot: the URI and facts of an object at one moment, never changing afterwards.
// Immutable, so it may be read from any thread.
class CFilesystemObject final : public CBase, public CFactsObject {
public:
    CFilesystemObject(vanto::P<IURI> uri, const FilesystemFacts& facts)
        : m_uri(std::move(uri)), m_facts(facts) {}

    vanto::P<IURI> getUri() const override { return m_uri; }

protected:
    const FilesystemFacts& facts() const override { return m_facts; }

private:
    vanto::P<IURI> m_uri;
    FilesystemFacts m_facts;
};

}  // namespace bckprj
