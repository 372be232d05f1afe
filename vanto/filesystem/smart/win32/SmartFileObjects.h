#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"
#include "vanto/filesystem/smart/win32/SmartUri.h"

namespace vanto::filesystem::smart::win32 {

// The volume of one media kind; id and label are the kind's volume id, the name its display
// name. It has no free space and answers every serial-number question with its id.
class CSmartFileSystemVolumeWin32 : public CObject, public IFileSystemVolume {
public:
    explicit CSmartFileSystemVolumeWin32(std::int32_t type) : m_type(type) {}

    String getId() override { return getVolumeIdOfType(m_type); }
    String getName() override { return getTypeDisplayName(m_type); }
    P<IConstEnum> getRootUris() override;
    std::int64_t getFreeSpace() override { return 0; }
    String getDeviceLocation() override { return getId(); }
    String getPhysicalSerialNumber(const IURI&) override { return getId(); }

    std::int32_t getType() const { return m_type; }

private:
    std::int32_t m_type;
};

// The root folder of a volume: a read-only folder named after its kind, its times the time of
// asking, the stock folder icons.
class CSmartFileSystemRootFileObject : public CObject, public IFileObject {
public:
    CSmartFileSystemRootFileObject(const IURI& uri, std::int32_t type);

    std::int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    String getName() override { return getTypeDisplayName(m_type); }
    std::int64_t getSize() override { return 0; }
    std::int64_t getAccessTimeMicros() override;
    std::int64_t getModifiedTimeMicros() override { return getAccessTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return getAccessTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return kAttributeReadOnly; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override { return m_uri; }
    P<IURI> getIconUri(bool open) override;
    String getTypeName() override { return String(null); }

private:
    P<IURI> m_uri;
    std::int32_t m_type;
};

// A listing of smart URIs, or the object of one entry. The object view forwards to the real
// file object of the current entry, except for the type (from the real URI's final "/") and
// the URI (the smart one). Before the first step of a listing it has no entry, and the
// forwarded operations raise CInvalidObjectStateError. Errors of the file-system manager
// while the real object is made pass to next or to the maker.
class CSmartFileObjectCursor : public CObject, public IFileObjectCursor {
public:
    // A listing over an enumeration of smart URIs.
    explicit CSmartFileObjectCursor(const P<IConstEnum>& entries);
    // The object of one entry.
    explicit CSmartFileObjectCursor(const IURI& entry);

    std::int32_t getType() override;
    bool isFile() override { return getType() == 0; }
    bool isFolder() override { return getType() == 1; }
    bool mightContainFolders() override { return isFolder(); }
    bool mightContainNonVirtualItems() override { return true; }
    String getName() override { return real().getName(); }
    std::int64_t getSize() override { return real().getSize(); }
    std::int64_t getAccessTimeMicros() override { return real().getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return real().getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return real().getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t time) override { real().setCreatedTimeMicros(time); }
    std::uint32_t getAttributes() override { return real().getAttributes(); }
    void setAttributes(std::uint32_t attributes) override { real().setAttributes(attributes); }
    P<IURI> getUri() override { return m_uri; }
    P<IURI> getIconUri(bool open) override { return real().getIconUri(open); }
    String getTypeName() override { return real().getTypeName(); }

    bool next() override;
    P<IFileObjectCursor> createSubFolderCursor() override { return nullptr; }

private:
    void setCurrent(const IURI& entry);
    IFileObject& real() const;

    SmartUriData m_record;
    P<IURI> m_uri;
    P<IFileObject> m_real;
    P<IConstEnum> m_entries;
};

}  // namespace vanto::filesystem::smart::win32
