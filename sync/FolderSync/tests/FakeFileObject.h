/*
 * Stands in for a real file system entry in tests: the URI decides whether it is a file or a
 * folder, and the times and size come from the constructor. No disk or device is asked.
 */
#pragma once

#include <cstdint>
#include <utility>

#include "vanto/core/Object.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystem.h"

namespace FolderSync::testing {

// A file or folder that answers from its fields.
class CFakeFileObject : public vanto::CObject, public virtual vanto::IFileObject {
public:
    CFakeFileObject(vanto::P<vanto::IURI> uri, std::int64_t modified, std::int64_t size = 0)
        : m_uri(std::move(uri)), m_modified(modified), m_size(size) {}

    std::int32_t getType() override { return isFolder() ? 1 : 0; }
    bool isFile() override { return !isFolder(); }
    // Without a URI the object counts as a file; getName() still needs one.
    bool isFolder() override { return m_uri && m_uri->isFolder(); }
    bool mightContainFolders() override { return isFolder(); }
    bool mightContainNonVirtualItems() override { return isFolder(); }
    vanto::String getName() override { return m_uri->getName(); }
    std::int64_t getSize() override { return m_size; }
    // The three times differ on purpose of telling them apart: modified 100 gives access 102 and
    // created 99, so code that reads the wrong one gets another value.
    std::int64_t getAccessTimeMicros() override { return m_modified + 2; }
    std::int64_t getModifiedTimeMicros() override { return m_modified; }
    std::int64_t getCreatedTimeMicros() override { return m_modified - 1; }
    // Setting a time or attributes is accepted and has no effect, so the answers stay as
    // constructed.
    void setCreatedTimeMicros(std::int64_t /*time*/) override {}
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t /*attributes*/) override {}
    vanto::P<vanto::IURI> getUri() override { return m_uri; }
    vanto::P<vanto::IURI> getIconUri(bool /*open*/) override { return nullptr; }
    vanto::String getTypeName() override { return vanto::String(vanto::null); }

private:
    vanto::P<vanto::IURI> m_uri;
    std::int64_t m_modified;
    std::int64_t m_size;
};

}  // namespace FolderSync::testing
