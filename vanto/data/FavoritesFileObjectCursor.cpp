/*
 * Walks the favourites by index and passes each question about the current entry to the favourite
 * at that index.
 */
#include "vanto/data/FavoritesFileObjectCursor.h"

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"

namespace vanto {

CFavoritesFileObjectCursor::CFavoritesFileObjectCursor(const P<IArray>& favorites,
                                                       const P<IArray>& fileSystems,
                                                       const P<IURI>& uri)
    : m_favorites(favorites), m_fileSystems(fileSystems), m_uri(uri) {}

bool CFavoritesFileObjectCursor::next() {
    // The index starts at -1, so the first call moves to 0. With 3 favourites the calls answer
    // true at 0, 1 and 2 and false at 3, where current raises. The count is read anew each time.
    ++m_index;
    return m_index < m_favorites->getCount();
}

P<IFileObjectCursor> CFavoritesFileObjectCursor::createSubFolderCursor() {
    if (!m_uri) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < m_fileSystems->getCount(); ++i) {
        IFileSystem* fileSystem = interfaceCast<IFileSystem>(m_fileSystems->get(i));
        // The order of the array decides when several file systems support the URI; entries that
        // are no file system are passed over.
        if (fileSystem && fileSystem->isUriSupported(*m_uri)) {
            return fileSystem->createFolderContentsCursor(*m_uri, String(""));
        }
    }
    return nullptr;
}

IFileObject& CFavoritesFileObjectCursor::current() {
    if (m_index < 0 || m_index >= m_favorites->getCount()) {
        throw CInvalidArgError(String("index"), String("CFavoritesFileObjectCursor::current"),
                               this);
    }
    return *strictCast<IFileObject>(m_favorites->get(m_index));
}

}  // namespace vanto
