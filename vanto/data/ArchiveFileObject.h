#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Archive.h"

namespace vanto::archive {

// What every archive entry object answers alike: the kind and name come from the URI's path
// (a folder's path ends with "/"), the three times are the one time of the entry, attributes
// are 0 and cannot be set.
class CArchiveEntryObject : public CObject, public IArchiveFileObject {
public:
    // Raises CArchiveException "Error unknown file type" for a URI that is neither.
    std::int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    String getName() override { return m_name; }
    std::int64_t getAccessTimeMicros() override { return m_time; }
    std::int64_t getModifiedTimeMicros() override { return m_time; }
    std::int64_t getCreatedTimeMicros() override { return m_time; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override { return m_uri; }
    // No icon and no type name: the system layer has no icon factory or file-type table yet.
    P<IURI> getIconUri(bool open) override { return nullptr; }
    String getTypeName() override { return String(null); }
    String getComment() override { return m_comment; }

protected:
    // Keeps the URI itself (callers pass a URI of their own) and takes the name from it.
    CArchiveEntryObject(const P<IURI>& uri, const String& comment, std::int64_t time);

private:
    String m_name;
    String m_comment;
    std::int64_t m_time;
    P<IURI> m_uri;
};

// An entry that a caller describes to have it written: the URI's path is the entry's name in
// the archive. Its size and compressed size are unknown (-1).
class CArchiveFileObject : public CArchiveEntryObject {
public:
    // Keeps a clone of the URI. A time of -1 stands for the current time.
    CArchiveFileObject(const IURI& uri, const String& comment, std::int64_t time = -1);

    std::int64_t getSize() override { return -1; }
    std::int64_t getCompressedSize() override { return -1; }
};

}  // namespace vanto::archive
