// What the system object takes from the shell namespace and the file types: programs of
// files, standard folders as shell items, and the paths of item ID lists.

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/ShellNamespace.h"
#include "vanto/win32/StandardFolders.h"
#include "vanto/win32/System.h"

namespace vanto::win32 {
namespace {

bool isVirtualFolder(std::int32_t csidl) {
    return csidl == kCsidlDrives || csidl == kCsidlNetwork;
}

// The folder-form "shellid" URI of a shell folder id; null when it has no item here. A user's
// folder that the desktop shows is its location record there; any other folder the item of
// its path below Computer.
P<IURI> shellUriOfFolder(std::int32_t csidl) {
    if (isVirtualFolder(csidl) || csidl == kCsidlDesktop) {
        return specialFolderUri(csidl);
    }
    const std::optional<std::string> path = specialFolderPath(csidl);
    if (!path) {
        return nullptr;
    }
    const std::vector<std::string> desktopFolders = shellUserFolderPaths();
    P<CItemIDList> list;
    if (std::find(desktopFolders.begin(), desktopFolders.end(), *path) != desktopFolders.end()) {
        list = locationItem(*path);
    } else {
        try {
            list = itemIDListFromPath(String::fromUTF8(path->c_str()));
        } catch (const CError&) {
            return nullptr;
        }
    }
    return shellIdUriFromItemIDList(*list, true);
}

}  // namespace

P<IURI> CSystem::getAssociatedApplication(const IURI& uri) {
    if (!isFileScheme(uri)) {
        return nullptr;
    }
    const P<IFileType> type = getFileTypesManager()->getFileTypeOf(uri);
    return type ? type->getApplication() : nullptr;
}

P<IURI> CSystem::getStandardFolderShellUri(std::int32_t kind) {
    P<IURI> folder;
    if (kind == 8) {
        folder = getSpecialFolderUri(kFolderCommonMusic);
    } else {
        folder = shellUriOfFolder(csidlOfStandardFolderKind(kind > 9 ? 0 : kind));
    }
    if (!folder && kind != 0 && kind != 4) {
        folder = shellUriOfFolder(kFolderPersonal);
    }
    return folder;
}

P<IURI> CSystem::getSpecialFolderUri(std::int32_t csidl) {
    if (isVirtualFolder(csidl)) {
        return specialFolderUri(csidl);
    }
    const std::optional<std::string> path = specialFolderPath(csidl);
    return path ? folderUriOfPath(*path) : nullptr;
}

String CSystem::getItemPath(const std::uint8_t* list, bool /*resolveLink*/) {
    if (!list) {
        return String(null);
    }
    const P<CItemIDList> items = CItemIDList::create(const_cast<std::uint8_t*>(list), true);
    try {
        const String path = pathFromItemIDList(*items, false);
        struct stat status {};
        const bool folder =
            ::stat(path.toStdString().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        return folder ? pathFromItemIDList(*items, true) : path;
    } catch (const CError&) {
        return String(null);
    }
}

P<IURI> CSystem::getUriFromItemIdList(const std::uint8_t* list, bool resolveLink) {
    const String path = getItemPath(list, resolveLink);
    return path.isNull() || path.isEmpty() ? nullptr : getUriFromPath(path);
}

}  // namespace vanto::win32
