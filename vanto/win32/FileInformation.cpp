/*
 * Reads a local file's size and times at construction, raising an error that names the URI when
 * the path is empty or unreadable.
 */
#include "vanto/win32/FileInformation.h"

#include <cerrno>
#include <string>

#include "vanto/win32/FileTimes.h"
#include "vanto/win32/LocalFiles.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {

CFileInformation::CFileInformation(const IURI& uri) {
    const String path = localPathOf(uri);
    if (path.isNull() || path.isEmpty()) {
        throwWin32Error(kErrorFileNotFound, String(null), &uri);
    }
    LocalFileEntry entry;
    if (!readLocalFileEntry(path.toStdString(), String(""), entry)) {
        // errno comes from the failed read, so no call may stand between.
        throwErrnoError(errno, String(null), &uri);
    }
    m_fileSize = entry.size;
    m_fileTimes = newObject<win32::CFileTimes>(uri);
}

}  // namespace vanto::win32
