/*
 * Answers file system requests for one disc image by opening a cursor on the folder concerned.
 * Listing hands that cursor to the caller, while finding a single entry walks it until the name
 * fits. The scheme is checked before the disc is touched, and a missing disc gives null from both.
 */
#include "isobrowser/DataDiscFileSystem.h"

#include "isobrowser/DataDiscFileObjectCursor.h"
#include "vanto/core/Array.h"
#include "vanto/core/Errors.h"
#include "vanto/core/URI.h"

namespace pelk2::utils {

namespace {

// A URI without a path means the root.
vanto::String folderPathOf(const vanto::IURI& uri) {
    const vanto::String path = uri.getPath();
    return path.isEmpty() ? vanto::String(u"/") : path;
}

}  // namespace

bool CDataDiscFileSystem::isUriSupported(const vanto::IURI& uri) {
    return uri.hasScheme() && uri.isScheme(vanto::String(kDataDiscScheme));
}

std::int64_t CDataDiscFileSystem::getAvailableSpaceInFolder(const vanto::IURI& folder) {
    if (!isUriSupported(folder)) {
        throw vanto::CURITypeNotSupportedError();
    }
    const std::int64_t value =
        engine().discDataGetFreeBytesForFiles(m_disc ? m_disc->getHandle() : nullptr, 1, 0);
    if (value == PELK_FREE_BYTES_FAILED) {
        throw vanto::CException("Failed to get available space", vanto::String(vanto::null));
    }
    return value;
}

vanto::P<vanto::IConstEnum> CDataDiscFileSystem::getRootUris() {
    const vanto::P<vanto::IArray> roots = vanto::CArray::create(1);
    roots->add(dataDiscUriOf(vanto::String(u"/")).get());
    return roots->createConstEnum();
}

vanto::P<vanto::IFileObjectCursor> CDataDiscFileSystem::createFolderContentsCursor(
    const vanto::IURI& folder) {
    if (!isUriSupported(folder) || !m_disc) {
        return nullptr;
    }
    auto cursor = m_disc->createCursor(folderPathOf(folder));
    // A cursor object can exist without an engine cursor behind it, so the handle is checked too.
    return cursor && cursor->getHandle() ? cursor : nullptr;
}

vanto::P<vanto::IFileObject> CDataDiscFileSystem::createFileObject(const vanto::IURI& uri) {
    if (!isUriSupported(uri) || !m_disc) {
        return nullptr;
    }
    // The folder part of the URI: everything up to its last "/" (a folder URI is that folder).
    const vanto::P<vanto::IURI> folder = uri.isFolder() ? uri.clone() : uri.getFolderURI();
    auto cursor = m_disc->createCursor(folder ? folderPathOf(*folder) : vanto::String(u"/"));
    if (!cursor || !cursor->getHandle()) {
        return nullptr;
    }
    const vanto::String name = uri.getFileName();
    // With no name the folder itself is wanted, and the fresh cursor already stands on it.
    if (name.isEmpty()) {
        return cursor;
    }
    const std::u16string wanted = name.toStdU16String();
    // For "/docs/a.txt" the cursor opens on "/docs/" and steps until an entry is called "a.txt".
    // The cursor is itself the result, so it must not be moved after the match.
    while (cursor->next()) {
        if (cursor->getName().toStdU16String() == wanted) {
            return cursor;
        }
    }
    return nullptr;
}

void CDataDiscFileSystem::copyFile(const vanto::IURI&, const vanto::IURI&, bool,
                                   vanto::ICopyFileProgessListener*) {
    throw vanto::CMethodNotImplementedError("IFileSystem::copyFile");
}

}  // namespace pelk2::utils
