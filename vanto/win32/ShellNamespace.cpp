/*
 * Maps the shell namespace onto the file system: item ID lists are built from paths, and names,
 * icons, types and attributes are worked out from lists. A list starts at the desktop, may pass
 * through Computer, then holds one location record with an absolute path and one name record per
 * segment below it. The path functions write that form and locateItemIDList reads it back into a
 * ShellLocation, on which the item queries switch. Volumes and user folders come from the system
 * or from replaceable sources, which share one lock.
 */
#include "vanto/win32/ShellNamespace.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"
#include "vanto/win32/IconTheme.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/MachineFacts.h"
#include "vanto/win32/MimeDatabase.h"
#include "vanto/win32/ShellIdURI.h"
#include "vanto/win32/StandardFolders.h"
#include "vanto/win32/SystemImageList.h"
#include "vanto/win32/VolumeManager.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;

// Guards the two sources below. Readers copy a source under the lock and call it after release, so
// a slow source, or one that sets a new source, does not block or deadlock.
std::mutex g_sourceLock;
std::function<std::vector<ShellVolumeFacts>()> g_volumeSource;
std::function<std::vector<std::string>()> g_userFolderSource;

// The keys of the standard folders that the desktop shows after the home folder, in order.
constexpr std::array<const char*, 6> kDesktopUserFolderKeys = {"DESKTOP", "DOCUMENTS", "DOWNLOAD",
                                                               "MUSIC",   "PICTURES",  "VIDEOS"};

// The key of the standard folder at the path ("DESKTOP", "DOCUMENTS"...); empty for none.
std::string userFolderKey(const std::string& path) {
    // The first matching key wins when several are configured to the same folder. A key without a
    // folder gives an empty optional, which equals no path.
    for (const char* key : {"DESKTOP", "DOCUMENTS", "DOWNLOAD", "MUSIC", "PICTURES", "VIDEOS",
                            "TEMPLATES", "PUBLICSHARE"}) {
        if (configuredUserDir(key) == path) {
            return key;
        }
    }
    return {};
}

bool isDirectory(const std::string& path) {
    // stat follows links, so a link to a folder counts as a folder. A path that cannot be examined
    // counts as none.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string baseName(const std::string& path) {
    if (path == "/") {
        return path;
    }
    // The search starts before the last character so that a trailing slash is not taken for the
    // separator: "/a/b/" finds the slash at index 2, cuts out "b/" and then drops its slash.
    const auto slash = path.rfind('/', path.size() - 2);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!name.empty() && name.back() == '/') {
        name.pop_back();
    }
    return name;
}

P<CItemIDList> recordOf(std::uint8_t kind, const std::string& payload) {
    // Two size bytes and one kind byte precede the payload: "/" gives size 4 and the bytes 04 00,
    // the kind, 2f. The size must fit 16 bits, so a payload may have at most 65532 bytes.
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
    // A name record must add exactly one segment to a path. A slash, "." or ".." would make it
    // lead elsewhere, and a zero byte would cut the path short in the C calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string withoutTrailingSlash(std::string path) {
    // Stops at one character so that the root stays "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Whether the path is the folder or lies below it.
bool isAtOrBelow(const std::string& path, const std::string& folder) {
    // The character after the prefix must be a slash, so "/home/ann" does not hold "/home/anna".
    // The root needs its own test because it ends with the slash itself.
    return folder == "/" || path == folder ||
           (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

// The absolute path with ".", ".." and repeated or trailing "/" resolved, as written (links
// are not followed).
std::string normalPath(const std::string& path) {
    // lexically_normal keeps a final slash, as in "/a/b/." becoming "/a/b/", so it is removed
    // afterwards; comparisons with locations rely on that.
    return withoutTrailingSlash(fs::path(path).lexically_normal().generic_string());
}

// The list of a location that holds the clean path, then a name record per segment below it.
P<CItemIDList> listBelowLocation(P<CItemIDList> list, const std::string& location,
                                 const std::string& clean) {
    list->appendList(*locationItem(location));
    // Skips the location and the slash after it: for "/media/x" and "/media/x/a/b" begin is 9, and
    // the names "a" and "b" follow. If the path is the location itself, begin is already past the
    // end and no name is added. The location must hold the path, as deepestHolder ensures.
    std::size_t begin = location == "/" ? 1 : location.size() + 1;
    while (begin < clean.size()) {
        const std::size_t end = std::min(clean.find('/', begin), clean.size());
        list->appendList(*nameItem(clean.substr(begin, end - begin)));
        begin = end + 1;
    }
    return list;
}

// The longest of the locations that holds the clean path; empty when none does.
std::string deepestHolder(const std::vector<std::string>& locations, const std::string& clean) {
    std::string deepest;
    for (const std::string& given : locations) {
        const std::string location = withoutTrailingSlash(given);
        // Relative and empty locations are ignored. With "/" and "/mnt/usb" given, "/mnt/usb/x" is
        // held by both and the longer one wins.
        if (!location.empty() && location[0] == '/' && isAtOrBelow(clean, location) &&
            location.size() > deepest.size()) {
            deepest = location;
        }
    }
    return deepest;
}

// Whether the volume is a read-only image of a packaged application: a snap or an AppImage.
bool isApplicationImage(const ShellVolumeFacts& volume) {
    // A writable volume is never taken for an image. The AppImage test searches for a slash from
    // index 5, just after "/tmp/", so it accepts mounts directly in /tmp and no deeper ones.
    if (!volume.readOnly) {
        return false;
    }
    if (volume.fsType == "squashfs" || volume.fsType == "squashfuse" ||
        volume.fsType.starts_with("fuse.squashfuse")) {
        return true;
    }
    // A running AppImage mounts its own image at /tmp/.mount_<name><random>.
    return volume.fsType.starts_with("fuse") && volume.mountPoint.starts_with("/tmp/.mount_") &&
           volume.mountPoint.find('/', 5) == std::string::npos;
}

// Whether the volume is one of the system's own mounts rather than the user's.
bool isSystemMount(const std::string& mountPoint, const std::string& userName) {
    // The user's removable media lie below /run, so this exception must come before the folder
    // test. A user name that is empty or holds a slash would form a misleading prefix and is not
    // used.
    if (!userName.empty() && userName.find('/') == std::string::npos &&
        mountPoint.starts_with("/run/media/" + userName + "/")) {
        return false;
    }
    for (const char* folder : {"/run", "/var/lib", "/snap", "/boot"}) {
        if (isAtOrBelow(mountPoint, folder)) {
            return true;
        }
    }
    return false;
}

String text(const char* key, const char* english) {
    return lookupText(String("vanto.win32.CShellFolder.") + key, String(english));
}

[[noreturn]] void throwParseFailure(const String& name, int error) {
    // The error is shown negated: ENOENT, which is 2, reads "result:-2".
    throw CError(String("Error obtaining ITEMIDLIST from path or name:") + name +
                 " result:" + String::fromInt(-error));
}

}  // namespace

P<CItemIDList> specialFolderItem(std::int32_t csidl) {
    // The payload is a single byte, so just the low byte of the number is stored; locateItemIDList
    // expects exactly this length.
    return recordOf(kItemSpecialFolder, std::string(1, static_cast<char>(csidl)));
}

P<CItemIDList> locationItem(const std::string& path) {
    return recordOf(kItemLocation, path);
}

P<CItemIDList> nameItem(const std::string& name) {
    return recordOf(kItemName, name);
}

ShellLocation locateItemIDList(const CItemIDList& list) {
    // Reads the records as steps of a small state machine, with location.kind as the state. An
    // empty list stays at the desktop. Special folder, "/", "home", "ann" goes to Computer, then
    // to the file system at "/", "/home" and "/home/ann". A record that does not fit the state
    // discards everything read so far and returns a default ShellLocation. The disk is not
    // consulted, so the path need not exist.
    ShellLocation location;
    location.kind = ShellLocation::Desktop;
    for (const std::uint8_t* item = list.getFirstItem(); item; item = CItemIDList::nextItem(item)) {
        const std::uint16_t size = itemIDSize(item);
        // A record without its kind byte cannot be read, and size - 3 below would wrap around.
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
                // A location may stand directly on the desktop, as the user folders do, or below
                // Computer, so both states share this check. A second special folder record fails
                // it.
                [[fallthrough]];
            case ShellLocation::Computer:
                if (kind != kItemLocation || payload.empty() || payload[0] != '/' ||
                    payload.find('\0') != std::string::npos) {
                    return {};
                }
                location.kind = ShellLocation::FileSystem;
                location.path = payload;
                // True only while the location record is the last one. The first name record
                // clears it, which later separates "the home folder as an entry" from the same
                // folder reached by walking down.
                location.isLocation = true;
                continue;
            case ShellLocation::FileSystem:
                if (kind != kItemName || !isValidName(payload)) {
                    return {};
                }
                // The root already ends with a slash; adding another would give "//home".
                if (location.path.back() != '/') {
                    location.path += '/';
                }
                location.path += payload;
                location.isLocation = false;
                continue;
            // Network has no children here, so a record after it makes the list invalid.
            default:
                return {};
        }
    }
    return location;
}

std::vector<ShellVolumeFacts> mountedVolumeFacts() {
    std::vector<ShellVolumeFacts> facts;
    for (const MountEntry& mount : CVolumeManager::getVolumeMounts()) {
        // The folder flag comes from a stat of the mount point, so a file used as a mount point is
        // reported as no folder.
        facts.push_back(ShellVolumeFacts{mount.mountPoint, mount.fsType, mount.isReadOnly(),
                                         isDirectory(mount.mountPoint)});
    }
    return facts;
}

std::vector<std::string> computerVolumePaths(const std::vector<ShellVolumeFacts>& volumes,
                                             const std::string& userName) {
    std::vector<std::string> paths;
    for (const ShellVolumeFacts& volume : volumes) {
        // Trailing slashes go first so that "/mnt/a/" and "/mnt/a" are recognised as duplicates
        // below.
        const std::string mountPoint = withoutTrailingSlash(volume.mountPoint);
        if (mountPoint.empty() || mountPoint[0] != '/' || mountPoint == "/" || !volume.isFolder ||
            isApplicationImage(volume) || isSystemMount(mountPoint, userName)) {
            continue;
        }
        paths.push_back(mountPoint);
    }
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    // The root is skipped in the loop and put in front after sorting, so it appears exactly once
    // and the result is never empty: "/mnt/b", "/", "/mnt/a" gives "/", "/mnt/a", "/mnt/b".
    paths.insert(paths.begin(), "/");
    return paths;
}

void setShellVolumeSource(std::function<std::vector<ShellVolumeFacts>()> source) {
    // An empty function brings back the mounted volumes, since shellVolumePaths tests the source
    // before calling it.
    std::lock_guard lock(g_sourceLock);
    g_volumeSource = std::move(source);
}

void setShellUserFolderSource(std::function<std::vector<std::string>()> source) {
    std::lock_guard lock(g_sourceLock);
    g_userFolderSource = std::move(source);
}

std::vector<std::string> shellVolumePaths() {
    std::function<std::vector<ShellVolumeFacts>()> source;
    {
        std::lock_guard lock(g_sourceLock);
        source = g_volumeSource;
    }
    std::string user;
    try {
        user = userName().toStdString();
    } catch (const CException&) {
        // Without a name the user has no removable media to show.
    }
    // Facts from a replaced source pass through the same filter as the real mounts.
    return computerVolumePaths(source ? source() : mountedVolumeFacts(), user);
}

std::vector<std::string> shellUserFolderPaths() {
    std::function<std::vector<std::string>()> source;
    {
        std::lock_guard lock(g_sourceLock);
        source = g_userFolderSource;
    }
    // A replaced source is taken as it is: its folders are neither checked for existence nor freed
    // of duplicates.
    if (source) {
        return source();
    }
    // The home folder comes first and is not tested. A key configured to the home folder, or to
    // one already listed, adds no second entry.
    std::vector<std::string> folders{homeFolder()};
    for (const char* key : kDesktopUserFolderKeys) {
        const std::optional<std::string> folder = configuredUserDir(key);
        if (folder && isDirectory(*folder) &&
            std::find(folders.begin(), folders.end(), *folder) == folders.end()) {
            folders.push_back(*folder);
        }
    }
    return folders;
}

std::string desktopFolderPath() {
    return specialFolderPath(kFolderDesktopDirectory).value_or(homeFolder());
}

P<CItemIDList> shownItemIDListOfPath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) {
        return {};
    }
    // The path is used as text and need not exist, unlike in itemIDListFromPath.
    const std::string clean = normalPath(path);
    const std::string folder = deepestHolder(shellUserFolderPaths(), clean);
    const std::string volume = deepestHolder(shellVolumePaths(), clean);
    if (folder.empty() && volume.empty()) {
        return {};
    }
    // The deeper holder decides, and a tie goes to the user folder. With home "/home/ann" and the
    // volume "/", "/home/ann/x" becomes the desktop entry "/home/ann" with the name "x". If
    // "/home/ann/usb" is a volume, paths in it go through Computer instead.
    if (folder.size() >= volume.size()) {
        return listBelowLocation(newEmptyItemIDList(), folder, clean);
    }
    return listBelowLocation(specialFolderItem(kCsidlDrives), volume, clean);
}

String pathFromItemIDList(const CItemIDList& list, bool trailingSeparator) {
    const ShellLocation location = locateItemIDList(list);
    std::string path;
    // The desktop stands for a real folder and so has a path. Computer and Network have none and
    // end in the error, as does a list that cannot be read.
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
        // A relative name is refused without asking the system. lstat does not follow a final
        // link, so a link whose target is gone can still be named.
        error = ENOENT;
    } else if (::lstat(native.c_str(), &status) != 0) {
        error = errno;
    }
    // A prefixed name starts with a backslash and has therefore always failed the first attempt.
    // Stripping gives "/home/ann" from "\\?\/home/ann"; the error must be cleared before the
    // second attempt. A failure still reports the name as it was given.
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
    // Normalised only after the lstat, which must succeed for the path as written: "/missing/.."
    // fails although it would shorten to "/".
    const std::string clean = normalPath(native);
    const std::string volume = deepestHolder(shellVolumePaths(), clean);
    if (volume.empty()) {
        throwParseFailure(path, ENOENT);
    }
    // This form always goes through Computer, even for a user folder: with the root as the deepest
    // volume, "/home/ann" becomes Computer, "/", "home", "ann". shownItemIDListOfPath may give a
    // different list for the same path, so their results should not be compared.
    return listBelowLocation(specialFolderItem(kCsidlDrives), volume, clean);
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
    // An unknown number gives a null URI, so callers must test the result before using it.
    return list ? shellIdUriFromItemIDList(*list, true) : P<IURI>();
}

P<IURI> toFileUri(const IURI& uri) {
    if (isFileScheme(uri)) {
        // A file URI is handed back as the same object, not as a copy.
        return P<IURI>(const_cast<IURI*>(&uri));
    }
    if (!uri.isScheme(String("shellid"))) {
        throw CURITypeNotSupportedError(&uri);
    }
    const P<CItemIDList> list = itemIDListFromShellIdUri(uri);
    const auto [parent, child] = list->split();
    // The final slash of the URI is carried over to the file URI. Without a parent the desktop's
    // folder is used, with a trailing slash whatever the URI's form.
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
            // stat describes a link's target; lstat is the fallback for a link whose target is
            // missing, which then counts as a plain item. If both fail, the break leads to the
            // error at the end.
            if (::stat(location.path.c_str(), &status) != 0 &&
                ::lstat(location.path.c_str(), &status) != 0) {
                break;
            }
            std::uint32_t attributes = kShellAttrFileSystem;
            if (S_ISDIR(status.st_mode)) {
                // Folders are said to have subfolders without being read, so an empty one carries
                // the bit too.
                attributes |=
                    kShellAttrFolder | kShellAttrFileSystemAncestor | kShellAttrHasSubfolder;
            }
            const std::string name = baseName(location.path);
            // A location is never hidden, so a user folder such as "/home/ann/.music" still shows
            // as an entry of its own.
            if (!location.isLocation && !name.empty() && name[0] == '.') {
                attributes |= kShellAttrHidden;
            }
            // Read-only means that nobody has a write bit: mode 0444 is, 0644 is not. It does not
            // tell whether the current user may write.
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
            // Parsing alone gives the full path. Parsing with the in-folder flag gives the plain
            // last segment, even for the home folder. Without parsing, a location may get a
            // translated name: "/" and the home folder have one, other locations show their last
            // segment.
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
    // The special icons belong to location records. The home folder reached through Computer by
    // name records gets the ordinary folder icon. Home is tested before the user folders, so it
    // keeps its icon even if one of them is configured to the same path.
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
        // A path that is no user folder gives the empty key, which the map does not hold, and the
        // search goes on.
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
    // The open state changes nothing but this ordinary folder icon.
    if (isDirectory(location.path)) {
        return open ? "folder-open" : "folder";
    }
    return fileIconNameOfName(baseName(location.path));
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
    // A path that does not exist is no directory either, so it is named like a file, by its
    // extension.
    if (isDirectory(location.path)) {
        return text("Folder", "Folder");
    }
    return fileTypeNameOfName(baseName(location.path));
}

std::string lowerExtensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".bashrc" has none, while "a.tar.GZ"
    // gives ".gz".
    if (dot == std::string::npos || dot == 0) {
        return {};
    }
    std::string extension = name.substr(dot);
    for (char& c : extension) {
        // Lowers ASCII letters alone, which leaves the bytes of UTF-8 sequences intact and does
        // not depend on the locale.
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return extension;
}

std::string fileIconNameOfName(const std::string& name) {
    // The name alone decides; the file is not opened. A missing or unknown extension gets the
    // generic icon.
    const std::string extension = lowerExtensionOf(name);
    if (!extension.empty()) {
        const CMimeDatabase& database = CMimeDatabase::shared();
        const std::string type = database.typeOfExtension(extension);
        if (!type.empty()) {
            return database.getIconName(type, &hasThemeIcon);
        }
    }
    return "text-x-generic";
}

String fileTypeNameOfName(const std::string& name) {
    const std::string extension = lowerExtensionOf(name);
    if (extension.empty()) {
        return text("File", "File");
    }
    // The description the file types manager gives the extension, read from the shared MIME
    // database itself: that database never changes, so this may run on any thread.
    const CMimeDatabase& database = CMimeDatabase::shared();
    const std::string type = database.typeOfExtension(extension);
    const std::string comment = type.empty() ? std::string() : database.getComment(type);
    if (!comment.empty()) {
        return String::fromUTF8Bytes(comment);
    }
    // Cuts the extension from the name again, because the lowered copy is meant for the lookup. An
    // unknown "data.Xyz" is described as "XYZ File".
    const String original = String::fromUTF8Bytes(name.substr(name.rfind('.')));
    return original.substring(1, original.getLength()).toUpperCase() + " " + text("File", "File");
}

P<IURI> iconUriOfItemIDList(const CItemIDList& absolute, bool open) {
    const ShellLocation location = locateItemIDList(absolute);
    if (location.kind == ShellLocation::Invalid) {
        return {};
    }
    // Items in the file system must still exist to get an icon; lstat lets a broken link pass.
    // Computer, Network and the desktop need no such check.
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
    // An icon is optional to the caller, so a malformed URI or a vanished path gives null instead
    // of a CException.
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
