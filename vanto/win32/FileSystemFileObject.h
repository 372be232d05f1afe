#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/LocalFiles.h"

namespace vanto::win32 {

// A local file or folder named by a "file" URI, as the local file system hands it out. The
// object answers from a snapshot of the entry taken at construction; the two setters change
// the item itself and then the snapshot.
//
// The name is the last segment of the path; the root folder is named "/". A URI that names
// nothing raises CFileNotFoundError naming the URI; other errors of the system raise CError.
class CFileSystemFileObject : public CObject, public IFileObject {
public:
    explicit CFileSystemFileObject(const IURI& uri);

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
    // The item's creation time stays as the system keeps it (see setLocalFileCreatedTime).
    void setCreatedTimeMicros(std::int64_t time) override;
    std::uint32_t getAttributes() override;
    // Read-only as asked; hidden follows the name (see setLocalFileAttributes).
    void setAttributes(std::uint32_t attributes) override;
    P<IURI> getUri() override;
    // Null: item icons come with the shell namespace's icon lookup.
    P<IURI> getIconUri(bool open) override;
    // Null: type names come with the file-types manager.
    String getTypeName() override;

private:
    P<IURI> m_uri;
    LocalFileEntry m_entry;
};

}  // namespace vanto::win32
