#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace vanto {

// One favourite place: what was known of the target (a file or folder of another file system)
// when it was added, kept under a group of the favourites' value store.
class CFavoritesFileObject : public CObject, public IFileObject {
public:
    CFavoritesFileObject() = default;

    // The name of the favourite's group in the store.
    virtual String getGroupName();

    // IFileObject: the remembered values; the three times are one.
    std::int32_t getType() override { return isFileFlag ? 0 : 1; }
    bool isFile() override { return isFileFlag; }
    bool isFolder() override { return !isFileFlag; }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    String getName() override { return name; }
    std::int64_t getSize() override { return size; }
    std::int64_t getAccessTimeMicros() override { return time; }
    std::int64_t getModifiedTimeMicros() override { return time; }
    std::int64_t getCreatedTimeMicros() override { return time; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return attributes; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override { return uri; }
    // The remembered icon. An icon of the system image list or an icon handle is not kept
    // between runs, so for a local target the target's own icon is asked for again. Without
    // a remembered icon: the stock folder icon, or the icon of the file's type.
    P<IURI> getIconUri(bool open) override;
    // The description of the file type of the URI's extension; empty when there is none.
    String getTypeName() override;

    P<IURI> uri;
    P<IURI> iconUriOpen;
    P<IURI> iconUriClosed;
    String name;
    String groupName;
    std::int64_t size = 0;
    // Microseconds.
    std::int64_t time = 0;
    std::uint32_t attributes = 0;
    bool isFileFlag = false;
    // The file system that serves the target; null while unknown.
    P<IFileSystem> fileSystem;
};

}  // namespace vanto
