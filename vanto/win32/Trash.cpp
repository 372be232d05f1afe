/*
 * Moves a file or folder into a trash folder, where files/ holds the item and info/ holds a small
 * text file with its former path and deletion date. moveToTrash makes the path absolute and picks
 * the trash: the one in the user's home when it is on the item's device, otherwise one at the top
 * of the item's own file system. A rename cannot cross file systems, and nothing is copied here.
 * trashInto then does the move, writing the info file first to claim a name. Failures come back as
 * error codes built from errno values.
 */
#include "vanto/win32/Trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace vanto::win32 {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
// The longest name a folder entry may have.
constexpr std::size_t kNameMax = 255;

std::error_code errorOf(int errorNumber) {
    return {errorNumber, std::generic_category()};
}

std::string homeOfUser() {
    const char* home = std::getenv("HOME");
    // A relative HOME is passed over, since parentOf and the climbing loops need absolute paths.
    // The user database comes next, and "/" last.
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const struct passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

// The path must contain a slash. "/a/b" gives "/a", and "/a" gives "/" rather than an empty text.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The device of the nearest existing folder on the way up from the path.
bool deviceOfNearest(std::string path, dev_t& device) {
    // The trash folder may not exist yet, but it would be created on the device of its nearest
    // existing parent: without ~/.local/share/Trash, the device of ~/.local/share or of a folder
    // above it counts.
    for (;;) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) {
            device = info.st_dev;
            return true;
        }
        if (path == "/" || path.empty()) {
            return false;
        }
        path = parentOf(path);
    }
}

// Creates the folder (mode 0700) unless it exists; true when it is a real folder then.
bool ensureFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat info {};
    // mkdir also reports EEXIST for a file or a link. lstat does not follow links, so a link to a
    // folder is refused as well.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ensureFolderTree(const std::string& path) {
    if (ensureFolder(path)) {
        return true;
    }
    // Only a missing parent is worth going up for. With any other error, or when something other
    // than a folder is in the way, creating parents would not help.
    if (errno != ENOENT || path == "/") {
        return false;
    }
    return ensureFolderTree(parentOf(path)) && ensureFolder(path);
}

// A trash folder with files/ and info/ in it; false when it cannot be used.
bool prepareTrash(const std::string& trash, bool createParents) {
    const bool made = createParents ? ensureFolderTree(trash) : ensureFolder(trash);
    return made && ensureFolder(trash + "/files") && ensureFolder(trash + "/info");
}

// The folder at the top of the file system that holds the item.
std::string topFolderOf(const std::string& path, dev_t device) {
    std::string top = parentOf(path);
    while (top != "/") {
        const std::string up = parentOf(top);
        struct stat info {};
        // Climbs while the parent is on the same device. With a file system mounted at /mnt/usb,
        // the item /mnt/usb/a/b.txt gives /mnt/usb, because /mnt is on another device.
        if (::stat(up.c_str(), &info) != 0 || info.st_dev != device) {
            break;
        }
        top = up;
    }
    return top;
}

// The %-escaped form of a path: letters, digits, "-", "_", ".", "~" and "/" stay.
std::string escapePath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        // char may be signed, and a negative value would index outside kHex. Escaping goes byte by
        // byte: a space becomes %20 and the two UTF-8 bytes of "ä" become %C3%A4.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~' ||
            c == '/') {
            escaped += c;
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        }
    }
    return escaped;
}

std::string deletionDate() {
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The name cut to at most the bytes given, never inside a UTF-8 sequence.
std::string shortened(const std::string& name, std::size_t bytes) {
    if (name.size() <= bytes) {
        return name;
    }
    std::size_t end = bytes;
    // name[end] is the first byte cut off. If it continues a sequence, the cut moves back to that
    // sequence's start: "aä" has three bytes, and cut to two it becomes "a".
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

bool writeAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        // A write may be interrupted or take only part of the text, so it goes on from what is
        // done.
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Trashes the item into a prepared trash folder; originalPath is what the info file names.
std::error_code trashInto(const std::string& trash, const std::string& path,
                          const std::string& originalPath) {
    const std::string base = path.substr(path.rfind('/') + 1);
    const std::string info = "[Trash Info]\nPath=" + escapePath(originalPath) +
                             "\nDeletionDate=" + deletionDate() + "\n";
    for (int number = 1; number < 10000; ++number) {
        // "name", then "name.2", "name.3" ..., short enough for the info file's name.
        const std::string suffix = number == 1 ? "" : "." + std::to_string(number);
        const std::string name =
            shortened(base, kNameMax - kInfoSuffix.size() - suffix.size()) + suffix;
        const std::string infoPath = trash + "/info/" + name + std::string(kInfoSuffix);
        // O_EXCL makes creating the info file the claim on the name: of two processes trashing
        // items of the same name, one gets EEXIST and tries the next number.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return errorOf(errno);
        }
        const bool written = writeAll(fd, info);
        // Kept before close and unlink can change errno. If only close fails, EIO is reported.
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.c_str());
            return errorOf(written ? EIO : writeError);
        }
        const std::string target = trash + "/files/" + name;
        // files/ may hold an entry without an info file, and a plain rename could replace it. The
        // flag turns that case into EEXIST.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return {};
        }
        int renameError = errno;
        // The kernel or the file system does not know the flag. The check and the rename are then
        // two separate steps.
        if (renameError == EINVAL || renameError == ENOSYS) {
            // Without the no-replace rename: the name is free when nothing lies there.
            struct stat existing {};
            renameError = ::lstat(target.c_str(), &existing) == 0 ? EEXIST : 0;
            if (renameError == 0 && ::rename(path.c_str(), target.c_str()) == 0) {
                return {};
            }
            if (renameError == 0) {
                renameError = errno;
            }
        }
        ::unlink(infoPath.c_str());
        // The claim on this name has been given up above. A name taken in files/ leads to the next
        // number; any other error would meet every name, so it ends the search.
        if (renameError != EEXIST && renameError != ENOTEMPTY) {
            return errorOf(renameError);
        }
    }
    return errorOf(EEXIST);
}

}  // namespace

std::string CTrash::homeFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and the default under the home folder used.
    const std::string base = dataHome != nullptr && dataHome[0] == '/'
                                 ? std::string(dataHome)
                                 : homeOfUser() + "/.local/share";
    return base + "/Trash";
}

std::error_code CTrash::moveToTrash(const std::string& given) {
    if (given.empty()) {
        return errorOf(ENOENT);
    }
    std::string path = given;
    if (path.front() != '/') {
        char* const current = ::getcwd(nullptr, 0);
        if (current == nullptr) {
            return errorOf(errno);
        }
        path = std::string(current) + "/" + path;
        std::free(current);
    }
    // With a trailing slash lstat would follow a link to a folder instead of looking at the link,
    // and trashInto would find an empty name after the last slash.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat item {};
    if (::lstat(path.c_str(), &item) != 0) {
        return errorOf(errno);
    }
    if (path == "/") {
        return errorOf(EBUSY);
    }

    const std::string home = homeFolder();
    dev_t homeDevice = 0;
    if (deviceOfNearest(home, homeDevice) && homeDevice == item.st_dev) {
        if (!prepareTrash(home, true)) {
            return errorOf(errno);
        }
        return trashInto(home, path, path);
    }

    // Another file system: its own trash at its top folder.
    const std::string top = topFolderOf(path, item.st_dev);
    const std::string topPrefix = top == "/" ? "/" : top + "/";
    // The trash of another file system records the path relative to its top folder, so it stays
    // right when mounted elsewhere: /mnt/usb/a/b.txt is noted as a/b.txt. The home trash records
    // the absolute path.
    const std::string relative = path.substr(topPrefix.size());
    const std::string uid = std::to_string(::getuid());
    struct stat shared {};
    const std::string sharedTrash = topPrefix + ".Trash";
    // The shared .Trash is used only as a real folder with the sticky bit, which keeps users from
    // removing each other's entries. If a check or the user's subfolder fails, the search goes on
    // with .Trash-uid.
    if (::lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && prepareTrash(sharedTrash + "/" + uid, false)) {
        return trashInto(sharedTrash + "/" + uid, path, relative);
    }
    const std::string ownTrash = topPrefix + ".Trash-" + uid;
    struct stat own {};
    // The folder may have existed before, so its owner is compared with the current user. When
    // neither folder can be used, the result is EXDEV and the item stays where it is.
    if (prepareTrash(ownTrash, false) && ::lstat(ownTrash.c_str(), &own) == 0 &&
        own.st_uid == ::getuid()) {
        return trashInto(ownTrash, path, relative);
    }
    return errorOf(EXDEV);
}

}  // namespace vanto::win32
