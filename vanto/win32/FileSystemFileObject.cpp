/*
 * Reads the entry of one local file or folder in the constructor and answers name, type, size,
 * times and attributes from that copy, so later changes on disk by others do not show. The setters
 * write to the disk through m_uri. An entry that cannot be read makes the constructor throw.
 */
#include "vanto/win32/FileSystemFileObject.h"

#include <cerrno>
#include <string>

#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {

CFileSystemFileObject::CFileSystemFileObject(const IURI& uri) : m_uri(uri.clone()) {
    const String pathText = localPathOf(uri);
    std::string path = pathText.isNull() ? std::string() : pathText.toStdString();
    if (path.empty()) {
        throwWin32Error(kErrorFileNotFound, String(null), &uri);
    }
    if (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    // Had the trailing slash stayed, the name would be empty; "/data/logs/" gives "logs". Without
    // any slash rfind gives npos, npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path == "/" ? path : path.substr(path.rfind('/') + 1);
    if (!readLocalFileEntry(path, String::fromUTF8Bytes(name), m_entry)) {
        // Relies on readLocalFileEntry leaving the cause of its failure in errno.
        throwErrnoError(errno, String(null), &uri);
    }
}

std::int32_t CFileSystemFileObject::getType() {
    return m_entry.folder ? 1 : 0;
}

bool CFileSystemFileObject::isFile() {
    return !m_entry.folder;
}

bool CFileSystemFileObject::isFolder() {
    return m_entry.folder;
}

bool CFileSystemFileObject::mightContainFolders() {
    return m_entry.folder;
}

bool CFileSystemFileObject::mightContainNonVirtualItems() {
    return m_entry.folder;
}

String CFileSystemFileObject::getName() {
    return m_entry.name;
}

std::int64_t CFileSystemFileObject::getSize() {
    return m_entry.size;
}

std::int64_t CFileSystemFileObject::getAccessTimeMicros() {
    return m_entry.accessMicros;
}

std::int64_t CFileSystemFileObject::getModifiedTimeMicros() {
    return m_entry.modifiedMicros;
}

std::int64_t CFileSystemFileObject::getCreatedTimeMicros() {
    return m_entry.createdMicros;
}

void CFileSystemFileObject::setCreatedTimeMicros(std::int64_t time) {
    setLocalFileCreatedTime(*m_uri, time);
}

std::uint32_t CFileSystemFileObject::getAttributes() {
    return m_entry.attributes();
}

void CFileSystemFileObject::setAttributes(std::uint32_t attributes) {
    // The returned mode is kept, so that getAttributes reflects the change without reading the
    // file again.
    m_entry.mode = setLocalFileAttributes(*m_uri, attributes);
}

P<IURI> CFileSystemFileObject::getUri() {
    return m_uri;
}

P<IURI> CFileSystemFileObject::getIconUri(bool open) {
    return nullptr;
}

String CFileSystemFileObject::getTypeName() {
    return String(null);
}

}  // namespace vanto::win32
