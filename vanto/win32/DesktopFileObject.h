#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/ItemIDList.h"

namespace vanto::win32 {

// The root of the shell namespace, "shellid:/": a folder without size, times or attributes
// that cannot be changed.
class CDesktopFileObject : public CObject, public IFileObject {
public:
    CDesktopFileObject();

    std::int32_t getType() override;
    bool isFile() override;
    bool isFolder() override;
    bool mightContainFolders() override;
    bool mightContainNonVirtualItems() override;
    String getName() override;
    std::int64_t getSize() override;
    std::int64_t getAccessTimeMicros() override;
    std::int64_t getModifiedTimeMicros() override;
    std::int64_t getCreatedTimeMicros() override;
    // CReadOnlyError with the description "desktop".
    void setCreatedTimeMicros(std::int64_t time) override;
    std::uint32_t getAttributes() override;
    // CReadOnlyError with the description "desktop".
    void setAttributes(std::uint32_t attributes) override;
    P<IURI> getUri() override;
    P<IURI> getIconUri(bool open) override;
    String getTypeName() override;

private:
    P<CItemIDList> m_list;
    String m_name;
    P<IURI> m_uri;
    bool m_hasSubfolders = false;
    bool m_fileSystemAncestor = false;
};

}  // namespace vanto::win32
