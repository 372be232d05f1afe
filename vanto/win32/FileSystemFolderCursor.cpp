#include "vanto/win32/FileSystemFolderCursor.h"

#include <fnmatch.h>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"

namespace vanto::win32 {

CFileSystemFolderCursor::CFileSystemFolderCursor(const IURI& folder, const String& filter)
    : m_folderUri(folder.clone()) {
    if (!folder.isFolder() && folder.hasName()) {
        // A folder named without its "/": its entries lie below its own name.
        P<IURI> relative;
        newURIFromParts(relative, String(null), folder.getName() + "/", String(null), String(null),
                        String(null), String(null), String(null));
        newURIWithBase(m_folderUri, folder, *relative);
    }
    const String path = localPathOf(*m_folderUri);
    m_path = path.isNull() ? std::string() : path.toStdString();
    if (!m_path.empty() && m_path.back() != '/') {
        m_path += '/';
    }
    if (!filter.isNull() && filter != "*" && filter != "*.*") {
        m_pattern = filter.toStdString();
    }
    if (!m_path.empty()) {
        m_folder = ::opendir(m_path.c_str());
    }
}

CFileSystemFolderCursor::~CFileSystemFolderCursor() {
    close();
}

void CFileSystemFolderCursor::close() {
    if (m_folder != nullptr) {
        ::closedir(m_folder);
        m_folder = nullptr;
    }
}

bool CFileSystemFolderCursor::matches(const char* name) const {
    return m_pattern.empty() ||
           ::fnmatch(m_pattern.c_str(), name, FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

bool CFileSystemFolderCursor::next() {
    m_onEntry = false;
    while (m_folder != nullptr) {
        const struct dirent* found = ::readdir(m_folder);
        if (found == nullptr) {
            close();
            break;
        }
        const std::string name = found->d_name;
        if (name == "." || name == ".." || !matches(name.c_str())) {
            continue;
        }
        // An entry removed since the folder was listed is passed over.
        if (readLocalFileEntry(m_path + name, String::fromUTF8Bytes(name), m_entry)) {
            m_onEntry = true;
            break;
        }
    }
    return m_onEntry;
}

P<IFileObjectCursor> CFileSystemFolderCursor::createSubFolderCursor() {
    if (!m_onEntry || !m_entry.folder) {
        throw CError(lookupText(String("vanto.win32.CFileSystemFolderCursor.notAFolder"),
                                String("The file object is not a folder.")));
    }
    return newObject<CFileSystemFolderCursor>(*getUri(), String(null));
}

std::int32_t CFileSystemFolderCursor::getType() {
    return m_entry.folder ? 1 : 0;
}

bool CFileSystemFolderCursor::isFile() {
    return !m_entry.folder;
}

bool CFileSystemFolderCursor::isFolder() {
    return m_entry.folder;
}

bool CFileSystemFolderCursor::mightContainFolders() {
    return m_entry.folder;
}

bool CFileSystemFolderCursor::mightContainNonVirtualItems() {
    return m_entry.folder;
}

String CFileSystemFolderCursor::getName() {
    return m_entry.name;
}

std::int64_t CFileSystemFolderCursor::getSize() {
    return m_entry.size;
}

std::int64_t CFileSystemFolderCursor::getAccessTimeMicros() {
    return m_entry.accessMicros;
}

std::int64_t CFileSystemFolderCursor::getModifiedTimeMicros() {
    return m_entry.modifiedMicros;
}

std::int64_t CFileSystemFolderCursor::getCreatedTimeMicros() {
    return m_entry.createdMicros;
}

void CFileSystemFolderCursor::setCreatedTimeMicros(std::int64_t time) {
    setLocalFileCreatedTime(*getUri(), time);
}

std::uint32_t CFileSystemFolderCursor::getAttributes() {
    return m_entry.attributes();
}

void CFileSystemFolderCursor::setAttributes(std::uint32_t attributes) {
    m_entry.mode = setLocalFileAttributes(*getUri(), attributes);
}

P<IURI> CFileSystemFolderCursor::getUri() {
    String path = m_entry.name;
    if (m_entry.folder) {
        path += "/";
    }
    P<IURI> relative;
    newURIFromParts(relative, String(null), path, String(null), String(null), String(null),
                    String(null), String(null));
    P<IURI> uri;
    return newURIWithBase(uri, *m_folderUri, *relative);
}

P<IURI> CFileSystemFolderCursor::getIconUri(bool open) {
    return nullptr;
}

String CFileSystemFolderCursor::getTypeName() {
    return String(null);
}

}  // namespace vanto::win32
