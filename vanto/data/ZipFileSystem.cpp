/*
 * Answers "zipfile" look-ups from one archive reader shared by all methods. Finding a folder and
 * listing it are separate steps: createFileObject finds the entry in the reader, then a cursor
 * loads the archive again from that entry's URI. getRootUris and the general branch of
 * createFileObject reset and advance the reader's enumeration, so they disturb any other walk in
 * progress on the same reader.
 */
#include "vanto/data/ZipFileSystem.h"

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/ZipFileObjectCursor.h"
#include "vanto/data/ZipReader.h"
#include "vanto/data/ZipStreamFactory.h"

namespace vanto::archive::zip {

bool CZipFileSystem::isUriSupported(const IURI& uri) {
    return uri.isScheme(String(u"zipfile"));
}

P<IConstEnum> CZipFileSystem::getRootUris() {
    P<IArray> roots;
    newArray(roots, 10);
    const P<IURI> archiveUri = m_reader->getUri();
    // Without an archive URI the fragment is null, and the roots then name no archive for a cursor
    // to open.
    const String fragment = archiveUri ? archiveUri->toString() : String(null);
    m_reader->reset();
    while (m_reader->hasMore()) {
        auto* entry = interfaceCast<IFileObject>(m_reader->next().get());
        const P<IURI> uri = entry ? entry->getUri() : nullptr;
        if (!uri || !(uri->getFolder() == String(u"/")) || uri->getFolder().isNull()) {
            continue;
        }
        // The URI is rebuilt part by part to replace its fragment, since a folder cursor finds the
        // archive through the fragment.
        P<IURI> root;
        newURIFromParts(root, uri->getScheme(), uri->getPath(), uri->getHost(), uri->getPortText(),
                        uri->getUserInfo(), uri->getQuery(), fragment);
        roots->add(root.get());
    }
    return roots->createConstEnum();
}

P<IFileObjectCursor> CZipFileSystem::createFolderContentsCursor(const IURI& folder, const String&) {
    return createFolderContentsCursor(folder);
}

P<IFileObjectCursor> CZipFileSystem::createFolderContentsCursor(const IURI& folder) {
    const P<IFileObject> entry = createFileObject(folder);
    if (!entry) {
        return nullptr;
    }
    return newObject<CZipFileObjectCursor>(*entry);
}

P<IFileObject> CZipFileSystem::createFileObject(const IURI& uri) {
    const String path = uri.getPath();
    if (auto* zipReader = interfaceCast<CZipReader>(m_reader)) {
        // The zip reader keeps its entries indexed by path.
        return P<IFileObject>(zipReader->findEntry(path).get());
    }
    // This walk serves readers of other types. It starts from the beginning each time, because an
    // earlier search may have stopped midway, and a null path matches nothing.
    m_reader->reset();
    while (m_reader->hasMore()) {
        const P<IBase> item = m_reader->next();
        auto* entry = interfaceCast<IFileObject>(item.get());
        if (entry && entry->getUri()->getPath() == path && !path.isNull()) {
            return P<IFileObject>(entry);
        }
    }
    return nullptr;
}

P<IStreamFactory> CZipFileSystem::createStreamFactory(const IURI&) {
    // The factory shares m_reader with this file system, and the URI passed in is not looked at.
    return newObject<CZipStreamFactory>(m_reader);
}

P<IFileInformation> CZipFileSystem::getFileInformation(const IURI&) {
    throw CMethodNotImplementedError(String(u"CZipFileSystem::getFileInformation"), this);
}

bool CZipFileSystem::deleteFile(const IURI&, bool) {
    throw CMethodNotImplementedError(String(u"CZipFileSystem::deleteFile"), this);
}

bool CZipFileSystem::deleteFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(String(u"CZipFileSystem::deleteFolder"), this);
}

bool CZipFileSystem::deleteNonEmptyFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(String(u"CZipFileSystem::deleteNonEmptyFolder"), this);
}

bool CZipFileSystem::createFolder(const IURI&, bool) {
    throw CMethodNotImplementedError(String(u"CZipFileSystem::createFolder"), this);
}

CMimeType CZipFileSystem::getMimeType() {
    return m_reader->getMimeType();
}

}  // namespace vanto::archive::zip
