/*
 * Lists one directory with readdir and answers questions about the entry it stands on. The
 * constructor turns the URI into folder form and opens the directory, next() moves to a matching
 * entry and resets what was kept for the previous one, and the getters then describe that entry.
 * Name, kind and details share one set of fields that next() overwrites, so values must be taken
 * before moving on. Details cost a system lookup, which is put off until a getter needs them or
 * the listing can't tell the entry's kind.
 */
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
    // "*.*" must be caught here, since fnmatch would demand a dot and drop a name such as
    // "README".
    if (!filter.isNull() && filter != "*" && filter != "*.*") {
        m_pattern = filter.toStdString();
    }
    if (!m_path.empty()) {
        // When opendir fails, m_folder stays null and the first next() returns false.
        m_folder = ::opendir(m_path.c_str());
    }
}

CFileSystemFolderCursor::~CFileSystemFolderCursor() {
    close();
}

void CFileSystemFolderCursor::close() {
    if (m_folder != nullptr) {
        ::closedir(m_folder);
        // next() closes the folder at the end of the listing and the destructor calls close()
        // again; the null keeps the handle from being closed twice.
        m_folder = nullptr;
    }
}

// Without FNM_PERIOD a leading dot is an ordinary character, so "*.txt" takes both ".txt" and
// "A.TXT". FNM_NOESCAPE makes a backslash ordinary too.
bool CFileSystemFolderCursor::matches(const char* name) const {
    return m_pattern.empty() ||
           ::fnmatch(m_pattern.c_str(), name, FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}

bool CFileSystemFolderCursor::readEntry() {
    // While the folder is open its entry is looked up in it by name.
    const int folder = m_folder != nullptr ? ::dirfd(m_folder) : -1;
    return folder >= 0 ? readLocalFileEntryAt(folder, m_name, getName(), m_details)
                       : readLocalFileEntry(m_path + m_name, getName(), m_details);
}

const LocalFileEntry& CFileSystemFolderCursor::details() {
    if (!m_haveDetails && !m_name.empty()) {
        // Set before the read, so that a failed read is not repeated for the same entry.
        m_haveDetails = true;
        if (!readEntry()) {
            // Drops the values m_details still holds from an earlier entry; the name and kind come
            // from the listing.
            m_details = LocalFileEntry();
            m_details.name = getName();
            m_details.folder = m_isFolder;
        }
    }
    return m_details;
}

bool CFileSystemFolderCursor::next() {
    m_onEntry = false;
    m_nameText.reset();
    m_haveDetails = false;
    while (m_folder != nullptr) {
        const struct dirent* found = ::readdir(m_folder);
        if (found == nullptr) {
            close();
            break;
        }
        const char* const name = found->d_name;
        if ((name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) ||
            !matches(name)) {
            continue;
        }
        m_name.assign(name);
        // A link's own kind would hide that it leads to a folder, so it is resolved here and the
        // details read are kept for the getters.
        if (found->d_type == DT_LNK || found->d_type == DT_UNKNOWN) {
            // Only the entry itself tells what it is. One removed since the folder was
            // listed is passed over.
            if (!readEntry()) {
                // readEntry() had getName() keep the text of the entry now skipped; left in place,
                // it would be reported as the name of the next one.
                m_nameText.reset();
                continue;
            }
            m_haveDetails = true;
            m_isFolder = m_details.folder;
        } else {
            m_isFolder = found->d_type == DT_DIR;
        }
        m_onEntry = true;
        break;
    }
    return m_onEntry;
}

P<IFileObjectCursor> CFileSystemFolderCursor::createSubFolderCursor() {
    if (!m_onEntry || !m_isFolder) {
        throw CError(lookupText(String("vanto.win32.CFileSystemFolderCursor.notAFolder"),
                                String("The file object is not a folder.")));
    }
    return newObject<CFileSystemFolderCursor>(*getUri(), String(null));
}

std::int32_t CFileSystemFolderCursor::getType() {
    return m_isFolder ? 1 : 0;
}

bool CFileSystemFolderCursor::isFile() {
    return !m_isFolder;
}

bool CFileSystemFolderCursor::isFolder() {
    return m_isFolder;
}

bool CFileSystemFolderCursor::mightContainFolders() {
    return m_isFolder;
}

bool CFileSystemFolderCursor::mightContainNonVirtualItems() {
    return m_isFolder;
}

String CFileSystemFolderCursor::getName() {
    if (!m_nameText) {
        m_nameText = String::fromUTF8Bytes(m_name);
    }
    return *m_nameText;
}

std::int64_t CFileSystemFolderCursor::getSize() {
    // A folder answers 0 without a system lookup.
    return m_isFolder ? 0 : details().size;
}

std::int64_t CFileSystemFolderCursor::getAccessTimeMicros() {
    return details().accessMicros;
}

std::int64_t CFileSystemFolderCursor::getModifiedTimeMicros() {
    return details().modifiedMicros;
}

std::int64_t CFileSystemFolderCursor::getCreatedTimeMicros() {
    return details().createdMicros;
}

void CFileSystemFolderCursor::setCreatedTimeMicros(std::int64_t time) {
    setLocalFileCreatedTime(*getUri(), time);
}

std::uint32_t CFileSystemFolderCursor::getAttributes() {
    return details().attributes();
}

void CFileSystemFolderCursor::setAttributes(std::uint32_t attributes) {
    // Loads the entry first: otherwise a later details() would read over the new mode, and the
    // other values would still be those of an earlier entry.
    details();
    m_details.mode = setLocalFileAttributes(*getUri(), attributes);
}

P<IURI> CFileSystemFolderCursor::getUri() {
    // Built once from the folder form of the URI and reused for each entry of this cursor.
    if (!m_entryUris) {
        m_entryUris.emplace(*m_folderUri);
    }
    return m_entryUris->getEntryURI(getName(), m_isFolder);
}

P<IURI> CFileSystemFolderCursor::getIconUri(bool open) {
    return nullptr;
}

String CFileSystemFolderCursor::getTypeName() {
    return String(null);
}

}  // namespace vanto::win32
