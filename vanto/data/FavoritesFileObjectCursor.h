#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/FavoritesFileObject.h"
#include "vanto/data/FileSystem.h"

namespace vanto {

// Lists the favourites. It reads the file system's arrays live, so a favourite added while it
// runs is listed too. The object view is the favourite at the current place, valid only after
// next answered true.
class CFavoritesFileObjectCursor : public CObject, public IFileObjectCursor {
public:
    CFavoritesFileObjectCursor(const P<IArray>& favorites, const P<IArray>& fileSystems,
                               const P<IURI>& uri);

    bool next() override;
    // The cursor of the first file system that serves the URI this cursor was made for, with
    // no filter. A favourites cursor is made only for a URI that no file system serves, so
    // this is null unless the file systems changed their minds.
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
    // The favourite at the index; CInvalidArgError before the first or after the last.
    IFileObject& current();

    P<IArray> m_favorites;
    P<IArray> m_fileSystems;
    P<IURI> m_uri;
    std::int32_t m_index = -1;
};

}  // namespace vanto
