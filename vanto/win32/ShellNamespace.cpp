#include "vanto/win32/ShellNamespace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"
#include "vanto/win32/IconTheme.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/MimeDatabase.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/SystemImageList.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

std::mutex g_sourceLock;
std::function<std::vector<std::string>()> g_volumeSource;
std::function<std::vector<std::string>()> g_userFolderSource;

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = environment("HOME");
    return home.empty() ? std::string("/") : home;
}

// The XDG user folders by key ("DESKTOP", "DOCUMENTS"...), from the user-dirs file.
std::vector<std::pair<std::string, std::string>> xdgUserFolders() {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty()) {
        config = homeFolder() + "/.config";
    }
    std::vector<std::pair<std::string, std::string>> folders;
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        // XDG_<KEY>_DIR="$HOME/..." or an absolute path.
        if (line.rfind("XDG_", 0) != 0) {
            continue;
        }
        const auto equals = line.find("_DIR=\"");
        if (equals == std::string::npos || line.back() != '"') {
            continue;
        }
        const std::string key = line.substr(4, equals - 4);
        std::string value = line.substr(equals + 6, line.size() - equals - 7);
        if (value.rfind("$HOME", 0) == 0) {
            value = homeFolder() + value.substr(5);
        } else if (value.empty() || value[0] != '/') {
            continue;
        }
        folders.emplace_back(key, value);
    }
    return folders;
}

std::string userFolderKey(const std::string& path) {
    for (const auto& [key, folder] : xdgUserFolders()) {
        if (folder == path) {
            return key;
        }
    }
    return {};
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string baseName(const std::string& path) {
    if (path == "/") {
        return path;
    }
    const auto slash = path.rfind('/', path.size() - 2);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!name.empty() && name.back() == '/') {
        name.pop_back();
    }
    return name;
}

P<CItemIDList> recordOf(std::uint8_t kind, const std::string& payload) {
    const std::size_t size = payload.size() + 3;
    if (size > 0xffff) {
        throw CError(String("Error obtaining ITEMIDLIST from path or name:") +
                     String::fromUTF8Bytes(payload) + " result:" + String::fromInt(-ENAMETOOLONG));
    }
    std::vector<std::uint8_t> record(size);
    record[0] = static_cast<std::uint8_t>(size & 0xff);
    record[1] = static_cast<std::uint8_t>(size >> 8);
    record[2] = kind;
    std::copy(payload.begin(), payload.end(), record.begin() + 3);
    P<CItemIDList> list = newEmptyItemIDList();
    list->append(record.data());
    return list;
}

bool isValidName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

String text(const char* key, const char* english) {
    return lookupText(String("vanto.win32.CShellFolder.") + key, String(english));
}

[[noreturn]] void throwParseFailure(const String& name, int error) {
    throw CError(String("Error obtaining ITEMIDLIST from path or name:") + name +
                 " result:" + String::fromInt(-error));
}

}  // namespace

P<CItemIDList> specialFolderItem(std::int32_t csidl) {
    return recordOf(kItemSpecialFolder, std::string(1, static_cast<char>(csidl)));
}

P<CItemIDList> locationItem(const std::string& path) {
    return recordOf(kItemLocation, path);
}

P<CItemIDList> nameItem(const std::string& name) {
    return recordOf(kItemName, name);
}

ShellLocation locateItemIDList(const CItemIDList& list) {
    ShellLocation location;
    location.kind = ShellLocation::Desktop;
    for (const std::uint8_t* item = list.getFirstItem(); item; item = CItemIDList::nextItem(item)) {
        const std::uint16_t size = itemIDSize(item);
        if (size < 3) {
            return {};
        }
        const std::uint8_t kind = item[2];
        const std::string payload(reinterpret_cast<const char*>(item + 3), size - 3);
        switch (location.kind) {
            case ShellLocation::Desktop:
                if (kind == kItemSpecialFolder && payload.size() == 1 &&
                    (payload[0] == kCsidlDrives || payload[0] == kCsidlNetwork)) {
                    location.kind = payload[0] == kCsidlDrives ? ShellLocation::Computer
                                                               : ShellLocation::Network;
                    continue;
                }
                [[fallthrough]];
            case ShellLocation::Computer:
                if (kind != kItemLocation || payload.empty() || payload[0] != '/' ||
                    payload.find('\0') != std::string::npos) {
                    return {};
                }
                location.kind = ShellLocation::FileSystem;
                location.path = payload;
                location.isLocation = true;
                continue;
            case ShellLocation::FileSystem:
                if (kind != kItemName || !isValidName(payload)) {
                    return {};
                }
                if (location.path.back() != '/') {
                    location.path += '/';
                }
                location.path += payload;
                location.isLocation = false;
                continue;
            default:
                return {};
        }
    }
    return location;
}

void setShellVolumeSource(std::function<std::vector<std::string>()> source) {
    std::lock_guard lock(g_sourceLock);
    g_volumeSource = std::move(source);
}

void setShellUserFolderSource(std::function<std::vector<std::string>()> source) {
    std::lock_guard lock(g_sourceLock);
    g_userFolderSource = std::move(source);
}

std::vector<std::string> shellVolumePaths() {
    std::function<std::vector<std::string>()> source;
    {
        std::lock_guard lock(g_sourceLock);
        source = g_volumeSource;
    }
    return source ? source() : std::vector<std::string>{"/"};
}

std::vector<std::string> shellUserFolderPaths() {
    std::function<std::vector<std::string>()> source;
    {
        std::lock_guard lock(g_sourceLock);
        source = g_userFolderSource;
    }
    if (source) {
        return source();
    }
    const std::string home = homeFolder();
    std::vector<std::string> folders{home};
    for (const char* key : {"DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC", "PICTURES", "VIDEOS"}) {
        for (const auto& [folderKey, path] : xdgUserFolders()) {
            if (folderKey == key && path != home && path != home + "/" && isDirectory(path)) {
                folders.push_back(path);
            }
        }
    }
    return folders;
}

std::string desktopFolderPath() {
    for (const auto& [key, path] : xdgUserFolders()) {
        if (key == "DESKTOP") {
            return path;
        }
    }
    const std::string desktop = homeFolder() + "/Desktop";
    return isDirectory(desktop) ? desktop : homeFolder();
}

String pathFromItemIDList(const CItemIDList& list, bool trailingSeparator) {
    const ShellLocation location = locateItemIDList(list);
    std::string path;
    if (location.kind == ShellLocation::Desktop) {
        path = desktopFolderPath();
    } else if (location.kind == ShellLocation::FileSystem) {
        path = location.path;
    } else {
        throw CError(String("The ITEMIDLIST does not refer to a path."));
    }
    if (trailingSeparator && (path.empty() || path.back() != '/')) {
        path += '/';
    }
    return String::fromUTF8Bytes(path);
}

P<IURI> fileUriFromItemIDList(const CItemIDList& list, bool trailingSeparator) {
    return globalObject<IPathes>()->pathToUri(pathFromItemIDList(list, trailingSeparator));
}

P<CItemIDList> itemIDListFromPath(const String& path) {
    std::string native = path.isNull() ? std::string() : path.toStdString();
    static const std::string kLongPathPrefix = "\\\\?\\";
    struct stat status {};
    int error = 0;
    if (native.empty() || native[0] != '/') {
        error = ENOENT;
    } else if (::lstat(native.c_str(), &status) != 0) {
        error = errno;
    }
    if (error != 0 && native.rfind(kLongPathPrefix, 0) == 0) {
        native = native.substr(kLongPathPrefix.size());
        error = 0;
        if (native.empty() || native[0] != '/') {
            error = ENOENT;
        } else if (::lstat(native.c_str(), &status) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        throwParseFailure(path, error);
    }
    const std::string normal = fs::path(native).lexically_normal().generic_string();
    std::string clean =
        normal.size() > 1 && normal.back() == '/' ? normal.substr(0, normal.size() - 1) : normal;
    std::string volume;
    for (const std::string& mountPoint : shellVolumePaths()) {
        const bool holds =
            mountPoint == "/" || clean == mountPoint || clean.rfind(mountPoint + "/", 0) == 0;
        if (holds && mountPoint.size() > volume.size()) {
            volume = mountPoint;
        }
    }
    if (volume.empty()) {
        throwParseFailure(path, ENOENT);
    }
    P<CItemIDList> list = specialFolderItem(kCsidlDrives);
    list->appendList(*locationItem(volume));
    std::size_t begin = volume == "/" ? 1 : volume.size() + 1;
    while (begin < clean.size()) {
        const std::size_t end = std::min(clean.find('/', begin), clean.size());
        list->appendList(*nameItem(clean.substr(begin, end - begin)));
        begin = end + 1;
    }
    return list;
}

P<CItemIDList> specialFolderItemIDList(std::int32_t csidl) {
    switch (csidl) {
        case kCsidlDesktop:
            return newEmptyItemIDList();
        case kCsidlDrives:
        case kCsidlNetwork:
            return specialFolderItem(csidl);
        default:
            return {};
    }
}

P<IURI> specialFolderUri(std::int32_t csidl) {
    const P<CItemIDList> list = specialFolderItemIDList(csidl);
    return list ? shellIdUriFromItemIDList(*list, true) : P<IURI>();
}

P<IURI> toFileUri(const IURI& uri) {
    if (uri.isScheme(String("file"))) {
        return P<IURI>(const_cast<IURI*>(&uri));
    }
    if (!uri.isScheme(String("shellid"))) {
        throw CURITypeNotSupportedError(&uri);
    }
    const P<CItemIDList> list = itemIDListFromShellIdUri(uri);
    const auto [parent, child] = list->split();
    if (parent) {
        const String text = uri.toString();
        const bool folder = text.getLength() > 0 && text->charAt(text.getLength() - 1) == u'/';
        return fileUriFromItemIDList(*list, folder);
    }
    return fileUriFromItemIDList(*specialFolderItemIDList(kCsidlDesktop), true);
}

std::uint32_t shellItemAttributes(const CItemIDList& absolute) {
    const ShellLocation location = locateItemIDList(absolute);
    switch (location.kind) {
        case ShellLocation::Desktop:
        case ShellLocation::Computer:
            return kShellAttrFolder | kShellAttrHasSubfolder | kShellAttrFileSystemAncestor;
        case ShellLocation::Network:
            return kShellAttrFolder;
        case ShellLocation::FileSystem: {
            struct stat status {};
            if (::stat(location.path.c_str(), &status) != 0 &&
                ::lstat(location.path.c_str(), &status) != 0) {
                break;
            }
            std::uint32_t attributes = kShellAttrFileSystem;
            if (S_ISDIR(status.st_mode)) {
                attributes |=
                    kShellAttrFolder | kShellAttrFileSystemAncestor | kShellAttrHasSubfolder;
            }
            const std::string name = baseName(location.path);
            if (!location.isLocation && !name.empty() && name[0] == '.') {
                attributes |= kShellAttrHidden;
            }
            if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
                attributes |= kShellAttrReadOnly;
            }
            return attributes;
        }
        default:
            break;
    }
    throw CError(String("Error obtaining shell folder item information."));
}

String shellItemDisplayName(const CItemIDList& absolute, std::uint32_t flags) {
    const ShellLocation location = locateItemIDList(absolute);
    switch (location.kind) {
        case ShellLocation::Desktop:
            return text("Desktop", "Desktop");
        case ShellLocation::Computer:
            return text("Computer", "Computer");
        case ShellLocation::Network:
            return text("Network", "Network");
        case ShellLocation::FileSystem:
            if ((flags & kShellNameForParsing) != 0 && (flags & kShellNameInFolder) == 0) {
                return String::fromUTF8Bytes(location.path);
            }
            if (location.isLocation && (flags & kShellNameForParsing) == 0) {
                if (location.path == "/") {
                    return text("FileSystemRoot", "Filesystem");
                }
                if (location.path == homeFolder()) {
                    return text("Home", "Home");
                }
            }
            return String::fromUTF8Bytes(baseName(location.path));
        default:
            throw CError(String("Error obtaining shell folder item information."));
    }
}

std::string shellItemIconName(const CItemIDList& absolute, bool open) {
    const ShellLocation location = locateItemIDList(absolute);
    switch (location.kind) {
        case ShellLocation::Desktop:
            return "user-desktop";
        case ShellLocation::Computer:
            return "computer";
        case ShellLocation::Network:
            return "network-workgroup";
        case ShellLocation::FileSystem:
            break;
        default:
            return {};
    }
    if (location.isLocation) {
        if (location.path == homeFolder()) {
            return "user-home";
        }
        static const std::map<std::string, std::string> kUserFolderIcons = {
            {"DESKTOP", "user-desktop"},       {"DOCUMENTS", "folder-documents"},
            {"DOWNLOAD", "folder-download"},   {"MUSIC", "folder-music"},
            {"PICTURES", "folder-pictures"},   {"VIDEOS", "folder-videos"},
            {"TEMPLATES", "folder-templates"}, {"PUBLICSHARE", "folder-publicshare"},
        };
        if (const auto icon = kUserFolderIcons.find(userFolderKey(location.path));
            icon != kUserFolderIcons.end()) {
            return icon->second;
        }
        for (const std::string& volume : shellVolumePaths()) {
            if (volume == location.path) {
                return "drive-harddisk";
            }
        }
    }
    if (isDirectory(location.path)) {
        return open ? "folder-open" : "folder";
    }
    const std::string name = baseName(location.path);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        std::string extension = name.substr(dot);
        for (char& c : extension) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        const CMimeDatabase& database = CMimeDatabase::shared();
        const std::string type = database.typeOfExtension(extension);
        if (!type.empty()) {
            return database.getIconName(type, &hasThemeIcon);
        }
    }
    return "text-x-generic";
}

String shellItemTypeName(const CItemIDList& absolute) {
    const ShellLocation location = locateItemIDList(absolute);
    switch (location.kind) {
        case ShellLocation::Desktop:
        case ShellLocation::Computer:
        case ShellLocation::Network:
            return text("SystemFolder", "System Folder");
        case ShellLocation::FileSystem:
            break;
        default:
            return String(null);
    }
    if (isDirectory(location.path)) {
        return text("Folder", "Folder");
    }
    const std::string name = baseName(location.path);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        const String extension = String::fromUTF8Bytes(name.substr(dot));
        if (const P<IFileType> type = getFileTypesManager()->getFileType(extension)) {
            return type->getDescription();
        }
        return extension.substring(1, extension.getLength()).toUpperCase() + " " +
               text("File", "File");
    }
    return text("File", "File");
}

P<IURI> iconUriOfItemIDList(const CItemIDList& absolute, bool open) {
    const ShellLocation location = locateItemIDList(absolute);
    if (location.kind == ShellLocation::Invalid) {
        return {};
    }
    struct stat status {};
    if (location.kind == ShellLocation::FileSystem &&
        ::lstat(location.path.c_str(), &status) != 0) {
        return {};
    }
    const std::int32_t index =
        CSystemImageList::get().indexOf(String::fromUTF8Bytes(shellItemIconName(absolute, open)));
    return index < 0 ? P<IURI>() : makeSystemIconUri(index);
}

P<IURI> getItemIconUri(const IURI& uri, bool open) {
    try {
        P<CItemIDList> list;
        if (uri.isScheme(String("shellid"))) {
            list = itemIDListFromShellIdUri(uri);
        } else {
            list = itemIDListFromPath(globalObject<IPathes>()->uriToPath(uri, false));
        }
        return iconUriOfItemIDList(*list, open);
    } catch (const CException&) {
        return {};
    }
}

}  // namespace vanto::win32
