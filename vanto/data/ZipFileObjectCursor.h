#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"

namespace vanto::archive::zip {

// Lists the entries directly inside one folder of a zip archive, in directory order. The
// archive named by the folder URI's fragment is read anew for each cursor; a cursor keeps the
// entries it found, not the archive. The file-object operations describe the current entry
// and are valid once next has answered true.
class CZipFileObjectCursor : public CObject, public IFileObjectCursor {
public:
    // Raises CException "CZipFileObjectCursor: wrong URI '%s'" for a folder that is not a
    // "zipfile" entry. An archive that cannot be read lists what was found before the error
    // (nothing when it cannot be loaded).
    explicit CZipFileObjectCursor(IFileObject& folder);

    bool next() override;
    // A cursor over the current entry when it is a folder, else null.
    P<IFileObjectCursor> createSubFolderCursor() override;

    std::int32_t getType() override { return current().getType(); }
    bool isFile() override { return current().isFile(); }
    bool isFolder() override { return current().isFolder(); }
    bool mightContainFolders() override { return current().mightContainFolders(); }
    bool mightContainNonVirtualItems() override { return current().mightContainNonVirtualItems(); }
    String getName() override { return current().getName(); }
    std::int64_t getSize() override { return current().getSize(); }
    std::int64_t getAccessTimeMicros() override { return current().getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return current().getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return current().getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t time) override { current().setCreatedTimeMicros(time); }
    std::uint32_t getAttributes() override { return current().getAttributes(); }
    void setAttributes(std::uint32_t attributes) override { current().setAttributes(attributes); }
    P<IURI> getUri() override { return current().getUri(); }
    P<IURI> getIconUri(bool open) override { return current().getIconUri(open); }
    String getTypeName() override { return current().getTypeName(); }

private:
    // The current entry; CInvalidObjectStateError before the first next and after the last.
    IFileObject& current();

    std::int32_t m_index = -1;
    P<IArray> m_entries;
};

}  // namespace vanto::archive::zip
