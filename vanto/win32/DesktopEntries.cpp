#include "vanto/win32/DesktopEntries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "vanto/win32/OwnFiles.h"
#include "vanto/win32/StandardFolders.h"
#include "vanto/win32/UniqueFd.h"

namespace vanto::win32 {
namespace {

constexpr std::string_view kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInQuotes = "\"`$\\";
constexpr std::size_t kMaxIdBytes = 200;

bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// Creates the folder and its missing parents (0700); true when it exists as a folder.
bool makeFolders(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder.substr(0, slash))) {
        return false;
    }
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string siblingName(const std::string& fileName) {
    std::random_device random;
    char unique[16];
    std::snprintf(unique, sizeof unique, "%08x", static_cast<unsigned>(random()));
    return "." + fileName + "." + unique + ".tmp";
}

void syncFolder(const std::string& folder) {
    const CUniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        ::fsync(fd.get());
    }
}

bool writeEntryInto(const std::string& folder, const std::string& id, const std::string& text) {
    if (!isDesktopFileId(id) || !makeFolders(folder)) {
        return false;
    }
    const std::string fileName = id + ".desktop";
    const std::string sibling = folder + "/" + siblingName(fileName);
    {
        const CUniqueFd fd(
            ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd) {
            return false;
        }
        if (::fchmod(fd.get(), 0644) != 0 || !writeAllBytes(fd.get(), text) ||
            ::fsync(fd.get()) != 0) {
            ::unlink(sibling.c_str());
            return false;
        }
    }
    if (::rename(sibling.c_str(), (folder + "/" + fileName).c_str()) != 0) {
        ::unlink(sibling.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<std::string> readEntryFrom(const std::string& folder, const std::string& id) {
    if (!isDesktopFileId(id)) {
        return std::nullopt;
    }
    std::string text;
    if (readOwnFile(folder + "/" + id + ".desktop", text) != EOwnFileRead::kRead) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::string desktopEntryString(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case ' ':
                out += i == 0 ? "\\s" : " ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string desktopExecWord(std::string_view word) {
    const bool quoted = word.empty() || word.find_first_of(kReservedInExec) != std::string::npos;
    std::string out;
    if (quoted) {
        out += '"';
    }
    for (const char c : word) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (quoted && kEscapedInQuotes.find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    if (quoted) {
        out += '"';
    }
    return out;
}

std::string desktopExecLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty()) {
            line += ' ';
        }
        line += desktopExecWord(word);
    }
    return desktopEntryString(line);
}

bool isDesktopFileId(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdBytes || id.front() == '.' || id.front() == '-') {
        return false;
    }
    for (const char c : id) {
        if (!isIdCharacter(c)) {
            return false;
        }
    }
    return true;
}

std::string userApplicationsFolder() {
    return dataHome() + "/applications";
}

bool writeUserDesktopEntry(const std::string& id, const std::string& text) {
    return writeEntryInto(userApplicationsFolder(), id, text);
}

std::optional<std::string> readUserDesktopEntry(const std::string& id) {
    return readEntryFrom(userApplicationsFolder(), id);
}

std::string userAutostartFolder() {
    return configHome() + "/autostart";
}

bool writeUserAutostartEntry(const std::string& id, const std::string& text) {
    return writeEntryInto(userAutostartFolder(), id, text);
}

std::optional<std::string> readUserAutostartEntry(const std::string& id) {
    return readEntryFrom(userAutostartFolder(), id);
}

bool removeUserAutostartEntry(const std::string& id) {
    if (!isDesktopFileId(id)) {
        return false;
    }
    const std::string file = userAutostartFolder() + "/" + id + ".desktop";
    return ::unlink(file.c_str()) == 0 || errno == ENOENT;
}

}  // namespace vanto::win32
