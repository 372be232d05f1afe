/*
 * Lists one archive folder by loading the whole archive in the constructor and copying the
 * matching entries to m_entries. After that, next and current work on that array alone. m_index
 * starts before the first entry, so next has to answer true before an entry can be described.
 */
#include "vanto/data/ZipFileObjectCursor.h"

#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/ZipReader.h"

namespace vanto::archive::zip {

CZipFileObjectCursor::CZipFileObjectCursor(IFileObject& folder) {
    newArray(m_entries, 10);
    const P<IURI> uri = folder.getUri();
    if (!uri || !uri->isScheme(String(u"zipfile"))) {
        throw CException(String(u"CZipFileObjectCursor: wrong URI '") +
                             (uri ? uri->toString() : String(u"")) + String(u"'"),
                         String(u""));
    }
    const String folderPath = uri->getPath();
    // The scheme check above stands outside this try, so a wrong URI reaches the caller while a
    // broken archive only shortens the list.
    try {
        P<IURI> archiveUri;
        newURIFromString(archiveUri, uri->getFragment());
        const P<CZipReader> reader = newObject<CZipReader>();
        reader->load(*archiveUri);
        while (reader->hasMore()) {
            const P<IBase> item = reader->next();
            auto* entry = interfaceCast<IFileObject>(item.get());
            const P<IURI> parent = entry ? entry->getUri()->getFolderURI() : nullptr;
            // Only direct children pass, and the second test keeps the folder's own entry out of
            // its listing.
            if (parent && parent->getPath() == folderPath &&
                !(entry->getUri()->getPath() == folderPath)) {
                m_entries->add(item.get());
            }
        }
    } catch (const std::exception&) {
        // What was found so far is listed.
    }
}

bool CZipFileObjectCursor::next() {
    // The index stops at the count, so further calls stay false: with two entries it goes -1, 0,
    // 1, 2, 2.
    if (m_index < m_entries->getCount()) {
        ++m_index;
    }
    return m_index < m_entries->getCount();
}

P<IFileObjectCursor> CZipFileObjectCursor::createSubFolderCursor() {
    IFileObject& entry = current();
    if (!entry.isFolder()) {
        return nullptr;
    }
    return newObject<CZipFileObjectCursor>(entry);
}

IFileObject& CZipFileObjectCursor::current() {
    if (m_index < 0 || m_index >= m_entries->getCount()) {
        throw CInvalidObjectStateError(String(u"the cursor stands on no entry"), this);
    }
    return *interfaceCast<IFileObject>(m_entries->get(m_index));
}

}  // namespace vanto::archive::zip
