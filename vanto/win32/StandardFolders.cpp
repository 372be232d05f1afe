/*
 * Works out the user's folders from the environment, the text of user-dirs.dirs and the account
 * database, and keeps nothing between calls. For a user directory, configuredUserDir reads the
 * file's line first, which shellValue unquotes and expandUserDir turns into a path, and asks the
 * environment only when that gives none. specialFolderPath maps folder ids onto these functions
 * and is the one step that drops folders missing on disk; the others may return a path that does
 * not exist.
 */
#include "vanto/win32/StandardFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace vanto::win32 {
namespace {

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A lone "/" stays, so the root never becomes an empty path: "/data//" gives "/data" and "//"
// gives "/".
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// An absolute path from the environment, or the fallback.
std::string absoluteFromEnvironment(const char* name, const std::string& fallback) {
    const std::string value = environmentText(name);
    return !value.empty() && value.front() == '/' ? withoutTrailingSlashes(value) : fallback;
}

// stat follows symbolic links, so a link to a folder counts as one and a dangling link does not.
bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A file that cannot be opened gives an empty text, which parseUserDirsLine treats like a file
// without the wanted line.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of a shell assignment: a double-quoted text with its backslash escapes, or a word.
std::string shellValue(std::string_view value) {
    std::string result;
    if (!value.empty() && value.front() == '"') {
        // Stops at the first quote that is not escaped, or at the end of the text when the closing
        // quote is missing. A backslash is dropped and the character after it is taken as it is,
        // so an escaped quote does not end the value.
        for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) {
                ++i;
            }
            result += value[i];
        }
        return result;
    }
    // Without a blank or carriage return the end is npos and substr takes the whole rest;
    // otherwise what follows the word, such as a comment, is dropped.
    const std::size_t end = value.find_first_of(" \t\r");
    return std::string(value.substr(0, end));
}

// "$HOME..." or "${HOME}..." expanded, an absolute path as it is; none for anything else.
std::optional<std::string> expandUserDir(const std::string& value, const std::string& home) {
    for (const std::string_view prefix : {std::string_view("$HOME"), std::string_view("${HOME}")}) {
        if (value.starts_with(prefix)) {
            const std::string rest = value.substr(prefix.size());
            // The name must end where the prefix ends: "$HOMEPAGE/a" refers to another variable
            // and gives none, while "$HOME" alone gives the home folder. With home "/home/u",
            // "$HOME/Music" gives "/home/u/Music".
            if (!rest.empty() && rest.front() != '/') {
                return std::nullopt;
            }
            return withoutTrailingSlashes(home + rest);
        }
    }
    if (!value.empty() && value.front() == '/') {
        return withoutTrailingSlashes(value);
    }
    return std::nullopt;
}

}  // namespace

std::string homeFolder() {
    const std::string home = environmentText("HOME");
    if (!home.empty()) {
        return withoutTrailingSlashes(home);
    }
    // getpwuid_r stores the entry's texts in this buffer, so pw_dir is valid only while the buffer
    // lives; the return below copies it into a string first.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir) {
        return withoutTrailingSlashes(found->pw_dir);
    }
    return "/";
}

std::string configHome() {
    return absoluteFromEnvironment("XDG_CONFIG_HOME", homeFolder() + "/.config");
}

std::string dataHome() {
    return absoluteFromEnvironment("XDG_DATA_HOME", homeFolder() + "/.local/share");
}

std::string stateHome() {
    return absoluteFromEnvironment("XDG_STATE_HOME", homeFolder() + "/.local/state");
}

std::string cacheHome() {
    return absoluteFromEnvironment("XDG_CACHE_HOME", homeFolder() + "/.cache");
}

std::optional<std::string> chosenTempFolder() {
    // The empty fallback stands for an unset, empty or relative TMPDIR, as absoluteFromEnvironment
    // otherwise returns at least "/".
    const std::string folder = absoluteFromEnvironment("TMPDIR", "");
    return folder.empty() ? std::nullopt : std::optional<std::string>(folder);
}

std::optional<std::string> parseUserDirsLine(const std::string& text, const std::string& name,
                                             const std::string& home) {
    // The "=" belongs to the key, so a line with a blank before it does not match, nor does one
    // commented out with "#".
    const std::string key = "XDG_" + name + "_DIR=";
    // Every matching line overwrites this, also with none: a last line with a relative value
    // cancels a good one before it.
    std::optional<std::string> result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string_view view(line);
        const std::size_t start = view.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            continue;
        }
        view.remove_prefix(start);
        if (!view.starts_with(key)) {
            continue;
        }
        view.remove_prefix(key.size());
        // A later line overrides an earlier one, as when the shell reads the file.
        result = expandUserDir(shellValue(view), home);
    }
    return result;
}

std::optional<std::string> configuredUserDir(const std::string& name) {
    const std::string home = homeFolder();
    std::optional<std::string> dir =
        parseUserDirsLine(readFile(configHome() + "/user-dirs.dirs"), name, home);
    if (!dir) {
        dir = expandUserDir(environmentText(("XDG_" + name + "_DIR").c_str()), home);
    }
    // Both sides have lost their trailing slashes, so "$HOME/" in the file also compares equal to
    // the home folder. This test comes after both sources: a file line that names the home folder
    // gives none without the environment being asked.
    if (dir && *dir == home) {
        return std::nullopt;
    }
    return dir;
}

std::string userDir(const std::string& name) {
    if (const std::optional<std::string> dir = configuredUserDir(name)) {
        return *dir;
    }
    return name == "DESKTOP" ? homeFolder() + "/Desktop" : homeFolder();
}

std::optional<std::string> specialFolderPath(std::int32_t csidl) {
    std::optional<std::string> path;
    switch (csidl) {
        case kFolderPersonal:
            path = configuredUserDir("DOCUMENTS");
            break;
        case kFolderMusic:
            path = configuredUserDir("MUSIC");
            break;
        case kFolderVideos:
            path = configuredUserDir("VIDEOS");
            break;
        case kFolderPictures:
            path = configuredUserDir("PICTURES");
            break;
        case kFolderTemplates:
            path = configuredUserDir("TEMPLATES");
            break;
        case kFolderDesktop:
        case kFolderDesktopDirectory:
            // userDir supplies $HOME/Desktop when nothing is configured; the user directories
            // above have no such fallback and stay empty.
            path = userDir("DESKTOP");
            break;
        case kFolderProfile:
            path = homeFolder();
            break;
        case kFolderAppData:
            path = configHome();
            break;
        case kFolderLocalAppData:
            path = dataHome();
            break;
        case kFolderStartup:
            path = configHome() + "/autostart";
            break;
        // Ids without a case, among them Computer, Network and the common folders, leave the path
        // empty.
        default:
            break;
    }
    if (path && !isFolder(*path)) {
        path.reset();
    }
    return path;
}

std::int32_t csidlOfStandardFolderKind(std::int32_t kind) {
    switch (kind) {
        case 1:
            return kFolderMusic;
        case 2:
            return kFolderVideos;
        case 3:
            return kFolderPictures;
        case 5:
            return kFolderStartup;
        case 6:
            return kFolderCommonPictures;
        case 7:
            return kFolderCommonVideos;
        case 8:
            return kFolderCommonMusic;
        case 9:
            return kFolderProfile;
        case 10:
            return kFolderNetwork;
        case 11:
            return kFolderComputer;
        // Kind 4 has no case of its own and gives documents, like any other number not listed.
        default:
            return kFolderPersonal;
    }
}

bool isTrashPath(const std::string& given, const std::string& homeTrash) {
    const std::string path = withoutTrailingSlashes(given);
    std::string_view view(path);
    // Removes the six characters of "/files", so a trash folder and its "files" folder compare
    // alike. Items deeper inside do not match: "/mnt/a/.Trash-1000/files/x" is not a trash path.
    if (view.ends_with("/files")) {
        view.remove_suffix(6);
    }
    if (view == withoutTrailingSlashes(homeTrash)) {
        return true;
    }
    // The trash of a mounted volume: $topdir/.Trash-$uid or $topdir/.Trash/$uid.
    const std::string uid = std::to_string(::getuid());
    // The text before the id is part of the comparison, so for user 1000 "/mnt/a/.Trash-1000"
    // matches and "/mnt/a/.Trash-21000" does not.
    return view.ends_with("/.Trash-" + uid) || view.ends_with("/.Trash/" + uid);
}

}  // namespace vanto::win32
