/*
 * Presents one child of a shell folder as a file object. setItem takes a snapshot of its
 * attributes, name, item lists and URIs, and clears whatever was cached for an earlier item. Size,
 * times and icons are fetched later, when first asked for, and then kept until the next setItem.
 * Whether the item has a "file" URI decides the rest: without one, size and times stay -1 and the
 * setters throw.
 */
#include "vanto/win32/ShellFileObject.h"

#include <sys/stat.h>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/ReadOnlyError.h"
#include "vanto/win32/FileSystemFileObject.h"
#include "vanto/win32/LocalFiles.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"

namespace vanto::win32 {
namespace {

// getAttributesOf clears every bit outside this mask, so a flag tested in setItem has to be
// included here or it always reads as unset.
constexpr std::uint32_t kRequestedAttributes = 0x780c0000;

}  // namespace

CShellFileObject::CShellFileObject() = default;

CShellFileObject::CShellFileObject(CShellFolder* folder, const CItemIDList& child) {
    setItem(folder, child);
}

bool CShellFileObject::setItem(CShellFolder* folder, const CItemIDList& child) {
    m_folder = folder;
    const std::uint32_t attributes = folder->getAttributesOf(child, kRequestedAttributes);
    // An item that is both a folder and browsable counts as a file (type 0).
    const bool isFolder =
        (attributes & kShellAttrFolder) != 0 && (attributes & kShellAttrBrowsable) == 0;
    m_type = isFolder ? 1 : 0;
    m_mightContainFolders = isFolder;
    m_mightContainNonVirtualItems = isFolder && (attributes & kShellAttrFileSystemAncestor) != 0;
    m_attributes = ((attributes & kShellAttrHidden) ? IFileObject::kAttributeHidden : 0) |
                   ((attributes & kShellAttrReadOnly) ? IFileObject::kAttributeReadOnly : 0);
    // If the plain name cannot be had, the parsing form is tried; an error from that second call
    // goes to the caller.
    try {
        m_name = folder->getDisplayNameOf(child, kShellNameInFolder);
    } catch (const CError&) {
        m_name = folder->getDisplayNameOf(child, kShellNameInFolder | kShellNameForParsing);
    }
    // Null, as distinct from empty, marks an item outside the file system and selects the
    // "shellid" URI below.
    String path(null);
    if ((attributes & kShellAttrFileSystem) != 0) {
        path = folder->getDisplayNameOf(child, kShellNameForParsing);
        // "/home/ann" becomes "/home/ann/", while "/" stays as it is. The test for an empty path
        // comes first so that charAt is not asked for index -1.
        if (isFolder && !path.isNull() &&
            (path.isEmpty() || path->charAt(path.getLength() - 1) != u'/')) {
            path += "/";
        }
    }
    // The relative list is what later calls to the folder take; the absolute one stands on its own
    // and gives the "shellid" URI.
    m_relative = copyItemIDList(child);
    m_absolute = folder->absoluteOf(child);
    m_shellIdUri = shellIdUriFromItemIDList(*m_absolute, isFolder);
    if (path.isNull()) {
        m_fileUri = nullptr;
        m_uri = m_shellIdUri;
    } else {
        m_fileUri = globalObject<IPathes>()->pathToUri(path);
        m_uri = m_fileUri;
    }
    m_size = m_accessTime = m_modifiedTime = m_createdTime = -1;
    m_timesLoaded = false;
    m_openIconCached = m_iconCached = false;
    m_openIconUri = m_iconUri = nullptr;
    // All fields have been filled even when this is false.
    return attributes != 0;
}

void CShellFileObject::loadFileTimes() {
    if (m_timesLoaded) {
        return;
    }
    m_size = m_accessTime = m_modifiedTime = m_createdTime = -1;
    if (m_fileUri) {
        try {
            CFileSystemFileObject file(*m_fileUri);
            m_size = file.getSize();
            m_accessTime = file.getAccessTimeMicros();
            m_modifiedTime = file.getModifiedTimeMicros();
            m_createdTime = file.getCreatedTimeMicros();
        } catch (const CException&) {
            // A later getter may fail after the size was already read, so all four are put back to
            // -1 together.
            m_size = m_accessTime = m_modifiedTime = m_createdTime = -1;
        }
    }
    // Set after a failure too: the file is not tried again until the next setItem.
    m_timesLoaded = true;
}

std::int32_t CShellFileObject::getType() {
    return m_type;
}

bool CShellFileObject::isFile() {
    // Before an item is set the type is -1, so isFile and isFolder are both false.
    return m_type == 0;
}

bool CShellFileObject::isFolder() {
    return m_type == 1;
}

bool CShellFileObject::mightContainFolders() {
    return m_mightContainFolders;
}

bool CShellFileObject::mightContainNonVirtualItems() {
    return m_mightContainNonVirtualItems;
}

String CShellFileObject::getName() {
    return m_name;
}

std::int64_t CShellFileObject::getSize() {
    loadFileTimes();
    return m_size;
}

std::int64_t CShellFileObject::getAccessTimeMicros() {
    loadFileTimes();
    return m_accessTime;
}

std::int64_t CShellFileObject::getModifiedTimeMicros() {
    loadFileTimes();
    return m_modifiedTime;
}

std::int64_t CShellFileObject::getCreatedTimeMicros() {
    loadFileTimes();
    return m_createdTime;
}

void CShellFileObject::requireFileUri() const {
    // The setters call this before they dereference m_fileUri. Before setItem there is no URI at
    // all, so the error carries an empty text.
    if (!m_fileUri) {
        throw CReadOnlyError(m_uri ? m_uri->toString() : String());
    }
}

void CShellFileObject::setCreatedTimeMicros(std::int64_t time) {
    requireFileUri();
    setLocalFileCreatedTime(*m_fileUri, time);
    // The system keeps the creation time itself: the cached time stays as it reads.
}

std::uint32_t CShellFileObject::getAttributes() {
    return m_attributes;
}

void CShellFileObject::setAttributes(std::uint32_t attributes) {
    requireFileUri();
    const mode_t mode = setLocalFileAttributes(*m_fileUri, attributes);
    // Read-only means that nobody has a write bit: 0444 counts, 0644 does not. The cached flag
    // follows the mode returned by the call, and the hidden flag keeps its old value whatever the
    // argument says.
    const bool readOnly = (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    m_attributes = (m_attributes & IFileObject::kAttributeHidden) |
                   (readOnly ? IFileObject::kAttributeReadOnly : 0);
}

P<IURI> CShellFileObject::getUri() {
    return m_uri;
}

P<IURI> CShellFileObject::getIconUri(bool open) {
    if (!m_folder || !m_relative) {
        return {};
    }
    // The open and the normal icon are cached apart. A separate flag, rather than a null test,
    // lets a null answer be remembered too.
    bool& cached = open ? m_openIconCached : m_iconCached;
    P<IURI>& icon = open ? m_openIconUri : m_iconUri;
    if (!cached) {
        icon = m_folder->getIconUri(*m_relative, open);
        cached = true;
    }
    return icon;
}

String CShellFileObject::getTypeName() {
    if (!m_folder || !m_relative) {
        return String(null);
    }
    // Not cached: each call asks the folder again.
    return m_folder->getTypeName(*m_relative);
}

}  // namespace vanto::win32
