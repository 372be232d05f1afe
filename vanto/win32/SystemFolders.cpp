// The folders of the system object: the user's standard folders, the temporary, current and
// system folders, and shell folders by id.

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/win32/ScratchFiles.h"
#include "vanto/win32/StandardFolders.h"
#include "vanto/win32/System.h"
#include "vanto/win32/Trash.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {

P<IURI> CSystem::folderUriOfPath(const std::string& path) {
    std::string folder = path;
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return getUriFromPath(String::fromUTF8(folder.c_str()));
}

P<IURI> CSystem::getAppDataFolder() {
    // The program's own data folder; it need not exist yet, what writes into it makes it.
    return folderUriOfPath(dataHome() + "/tarnwell");
}

P<IURI> CSystem::getDesktopFolder() {
    return getSpecialFolderUri(kFolderDesktopDirectory);
}

P<IURI> CSystem::getStandardFolder(std::int32_t kind) {
    P<IURI> folder = getSpecialFolderUri(csidlOfStandardFolderKind(kind));
    if (!folder && kind != 0 && kind != 4) {
        folder = getSpecialFolderUri(kFolderPersonal);
    }
    if (!folder) {
        // Where xdg-user-dir puts the documents of a user without that folder: the home.
        folder = folderUriOfPath(userDir("DOCUMENTS"));
    }
    return folder;
}

P<IURI> CSystem::getTempFolder() {
    return folderUriOfPath(scratchFolder());
}

P<IURI> CSystem::getWindowsFolder() {
    return folderUriOfPath("/");
}

P<IURI> CSystem::getCurrentFolder() {
    std::vector<char> buffer(520);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            throwErrnoError(errno, String(null));
        }
        buffer.resize(buffer.size() * 2);
    }
    return folderUriOfPath(buffer.data());
}

bool CSystem::isRecycleBin(const IURI& uri) {
    if (!isFileScheme(uri)) {
        return false;
    }
    const String path = getLocalPath(uri, false);
    if (path.isNull() || path.isEmpty()) {
        return false;
    }
    return isTrashPath(path.toStdString(), CTrash::homeFolder());
}

}  // namespace vanto::win32
