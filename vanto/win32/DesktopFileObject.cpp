#include "vanto/win32/DesktopFileObject.h"

#include "vanto/core/ReadOnlyError.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"

namespace vanto::win32 {

CDesktopFileObject::CDesktopFileObject()
    : m_list(specialFolderItemIDList(kCsidlDesktop)),
      m_name(shellItemDisplayName(*m_list, kShellNameInFolder)),
      m_uri(shellIdUriFromItemIDList(*m_list, true)) {
    const std::uint32_t attributes = shellItemAttributes(*m_list);
    m_hasSubfolders = (attributes & kShellAttrHasSubfolder) != 0;
    m_fileSystemAncestor = (attributes & kShellAttrFileSystemAncestor) != 0;
}

std::int32_t CDesktopFileObject::getType() {
    return 1;
}

bool CDesktopFileObject::isFile() {
    return false;
}

bool CDesktopFileObject::isFolder() {
    return true;
}

bool CDesktopFileObject::mightContainFolders() {
    return m_hasSubfolders;
}

bool CDesktopFileObject::mightContainNonVirtualItems() {
    return m_fileSystemAncestor;
}

String CDesktopFileObject::getName() {
    return m_name;
}

std::int64_t CDesktopFileObject::getSize() {
    return -1;
}

std::int64_t CDesktopFileObject::getAccessTimeMicros() {
    return -1;
}

std::int64_t CDesktopFileObject::getModifiedTimeMicros() {
    return -1;
}

std::int64_t CDesktopFileObject::getCreatedTimeMicros() {
    return -1;
}

void CDesktopFileObject::setCreatedTimeMicros(std::int64_t) {
    throw CReadOnlyError(String("desktop"));
}

std::uint32_t CDesktopFileObject::getAttributes() {
    return 0;
}

void CDesktopFileObject::setAttributes(std::uint32_t) {
    throw CReadOnlyError(String("desktop"));
}

P<IURI> CDesktopFileObject::getUri() {
    return m_uri;
}

P<IURI> CDesktopFileObject::getIconUri(bool open) {
    return iconUriOfItemIDList(*m_list, open);
}

String CDesktopFileObject::getTypeName() {
    return String(null);
}

}  // namespace vanto::win32
