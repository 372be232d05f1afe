/*
 * Reads and writes single values of INI-style text files, and reports facts about files and free
 * space. buildPath has to come first: it sets the file for writes and the ordered list of files
 * for reads, and until then reads give an empty text and writes fail. File contents are not
 * cached, so each read or write parses from disk again, and a write puts back the whole file. A
 * ProfileEntry only refers to its ProfileFile, which must outlive it.
 */
#include "legacy/scsi/ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "vanto/core/URI.h"
#include "vanto/data/FileReplacement.h"
#include "vanto/win32/StandardFolders.h"

namespace fsys = std::filesystem;

namespace {

// Values longer than this are cut, as the profile buffer holds 512 bytes.
constexpr size_t kMaxValue = 511;
// Applied by ProfileEntry only; ProfileFile takes names of any length.
constexpr size_t kMaxName = 49;

bool sameText(const std::string& a, const std::string& b) {
    // The size test must come first, as std::equal gets no end for b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A file that cannot be opened gives no lines, just like an empty one, which lets writeString
// create a new file. Carriage returns are dropped here, so a file with CRLF line ends comes back
// from a write with LF only.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The name is set only when the line is a heading. "[ Drive ]" gives "Drive", and "[]" is a
// heading with an empty name.
bool isSection(const std::string& line, std::string* name) {
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') {
        return false;
    }
    *name = trim(t.substr(1, t.size() - 2));
    return true;
}

// The line's key and value when it is "key=value".
bool isEntry(const std::string& line, std::string* key, std::string* value) {
    const std::string t = trim(line);
    // Only a ";" at the start makes a comment; one after a value belongs to the value.
    if (t.empty() || t.front() == ';') {
        return false;
    }
    // The first "=" divides the line, so a value may hold more of them: "a=b=c" is key "a" with
    // value "b=c".
    const auto eq = t.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    *key = trim(t.substr(0, eq));
    *value = trim(t.substr(eq + 1));
    return true;
}

bool findValue(const std::string& path, const std::string& section, const std::string& key,
               std::string* value) {
    std::string current;
    bool inSection = false;
    for (const std::string& line : readLines(path)) {
        std::string k;
        std::string v;
        // Headings are tested first, so "[a=b]" is a section and not an entry. A section that
        // occurs twice is searched in both places, and the first matching key wins.
        if (isSection(line, &current)) {
            inSection = sameText(current, section);
        } else if (inSection && isEntry(line, &k, &v) && sameText(k, key)) {
            // Blanks outside the quotes are already trimmed, while those inside survive. The size
            // test leaves a lone quote as it is and keeps the length below from going under 0.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
                v = v.substr(1, v.size() - 2);
            }
            *value = v.substr(0, kMaxValue);
            return true;
        }
    }
    return false;
}

// Only the part before the last slash is lowered, as file names are case-sensitive here:
// "MSG/SCSI.MSG" becomes "msg/SCSI.MSG". A name without a slash stays unchanged.
std::string lowerFolders(const std::string& relative) {
    std::string result = relative;
    const auto slash = result.rfind('/');
    if (slash != std::string::npos) {
        std::transform(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(slash),
                       result.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return result;
}

}  // namespace

ProfileFolders ProfileFolders::current() {
    ProfileFolders folders;
    std::error_code error;
    const fsys::path exe = fsys::read_symlink("/proc/self/exe", error);
    // If the link to the executable cannot be read, the current folder stands in for the
    // program's.
    folders.program = error ? fsys::current_path(error).string() : exe.parent_path().string();
    const fsys::path installed = fsys::path(folders.program) / ".." / "share" / "tarnwell";
    // A "msg" folder in share/tarnwell beside the program's folder marks an installed program;
    // otherwise the resources folder fixed at build time is used.
    folders.resources = fsys::is_directory(installed / "msg", error)
                            ? fsys::weakly_canonical(installed, error).string()
                            : std::string(TW_SOURCE_RESOURCES);
    folders.user = vanto::win32::configHome() + "/tarnwell";
    return folders;
}

ProfileFile::ProfileFile(ProfileFolders folders) : folders_(std::move(folders)) {}

ProfileFile& ProfileFile::buildPath(const char* name, const char* defaultExtension) {
    const std::string extension =
        defaultExtension != nullptr && *defaultExtension != '\0' ? defaultExtension : ".INI";
    std::string given = name != nullptr ? name : "";
    // Paths of an earlier name must go, or a reused object would still read from them.
    readPaths_.clear();
    if (given.empty()) {
        std::error_code error;
        const fsys::path exe = fsys::read_symlink("/proc/self/exe", error);
        path_ = folders_.program + "/" + (error ? std::string("tarnwell") : exe.stem().string()) +
                extension;
        readPaths_.push_back(path_);
        return *this;
    }
    const bool hasDrive =
        given.size() >= 2 && std::isalpha(static_cast<unsigned char>(given[0])) && given[1] == ':';
    if (hasDrive || given.front() == '/' || given.front() == '\\') {
        // Taken as given, backslashes included; at most an extension is added. The resources
        // folder plays no part, so reads and writes use the same file.
        path_ = given;
        if (fsys::path(path_).extension().empty()) {
            path_ += extension;
        }
        readPaths_.push_back(path_);
        return *this;
    }
    // Must come before lowerFolders, which knows only "/". "MSG\CDROM" without a default extension
    // ends as "msg/CDROM.INI".
    std::replace(given.begin(), given.end(), '\\', '/');
    std::string relative = lowerFolders(given);
    if (fsys::path(relative).extension().empty()) {
        relative += extension;
    }
    path_ = folders_.user + "/" + relative;
    readPaths_.push_back(path_);
    readPaths_.push_back(folders_.resources + "/" + relative);
    return *this;
}

const std::string& ProfileFile::readString(const char* section, const char* key) {
    // The result refers to this member, so the next readString changes it; a caller that needs the
    // text longer must copy it.
    value_.clear();
    if (section == nullptr || key == nullptr) {
        return value_;
    }
    for (const std::string& path : readPaths_) {
        // A key that is present with an empty value also ends the search, so the user's copy can
        // blank out a shipped value.
        if (findValue(path, section, key, &value_)) {
            break;
        }
    }
    return value_;
}

bool ProfileFile::writeString(const char* section, const char* key, const char* value) {
    if (section == nullptr || key == nullptr || value == nullptr || path_.empty()) {
        return false;
    }
    std::string text = value;
    // A line break would split the entry into two lines of the file. With the carriage returns
    // removed next, "a\r\nb" is stored as "a#b".
    std::replace(text.begin(), text.end(), '\n', '#');
    std::erase(text, '\r');
    std::vector<std::string> lines = readLines(path_);
    std::string current;
    bool inSection = false;
    bool done = false;
    // Index just behind the section's last line that is not blank, npos while the section has not
    // been found. For "[A]", "x=1", "", "[B]" it becomes 1, then 2, so a new entry of A goes
    // before the blank line.
    size_t sectionEnd = std::string::npos;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string k;
        std::string v;
        if (isSection(lines[i], &current)) {
            // Only the first section of that name is changed. A new entry added there comes before
            // any later section of the same name, so reads find it first.
            if (inSection) {
                break;
            }
            inSection = sameText(current, section);
            if (inSection) {
                sectionEnd = i + 1;
            }
        } else if (inSection) {
            if (isEntry(lines[i], &k, &v) && sameText(k, key)) {
                // Keeps the spelling of the key found in the file; blanks around the "=" and
                // quotes around the old value are lost.
                lines[i] = k + "=" + text;
                done = true;
            } else if (!trim(lines[i]).empty()) {
                sectionEnd = i + 1;
            }
        }
    }
    if (!done) {
        // The section is missing: it is added at the end, set off by a blank line unless the file
        // is empty or already ends in one, and the entry follows its heading.
        if (sectionEnd == std::string::npos) {
            if (!lines.empty() && !trim(lines.back()).empty()) {
                lines.push_back("");
            }
            lines.push_back("[" + std::string(section) + "]");
            sectionEnd = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd),
                     std::string(key) + "=" + text);
    }
    std::error_code error;
    // The error is not looked at here; the replacement below decides whether the write succeeded.
    fsys::create_directories(fsys::path(path_).parent_path(), error);
    std::string content;
    for (const std::string& line : lines) {
        content += line;
        content += '\n';
    }
    // Through the framework's file replacer: a synced sibling renamed over the file, so that the
    // file is whole, old or new, and keeps its permissions and a link to it.
    try {
        vanto::replaceFileContent(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path_)),
                                  content);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

ProfileEntry::ProfileEntry(ProfileFile& profile, const char* section, const char* key)
    : profile_(profile),
      section_(section != nullptr ? std::string(section).substr(0, kMaxName) : std::string()),
      key_(key != nullptr ? std::string(key).substr(0, kMaxName) : std::string()) {}

std::string ProfileEntry::read() {
    // Returns a copy, which stays valid after the next read from the profile.
    return profile_.readString(section_.c_str(), key_.c_str());
}

bool ProfileEntry::writeString(const char* text) {
    return profile_.writeString(section_.c_str(), key_.c_str(), text);
}

bool ProfileEntry::writeLong(long value) {
    // Enough for a 64-bit long: at most 20 characters with the sign, and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%li", value);
    return writeString(text);
}

bool FileInfo::query(const char* path) {
    *this = FileInfo{};
    if (path == nullptr || *path == '\0') {
        return false;
    }
    const std::string given = path;
    // Matches "C:", "C:\" and "C:/" and answers without asking the file system. Anything longer,
    // such as "C:\X", is looked up as an ordinary path.
    const bool bareDrive = (given.size() == 2 || given.size() == 3) &&
                           std::isalpha(static_cast<unsigned char>(given[0])) && given[1] == ':' &&
                           (given.size() == 2 || given[2] == '\\' || given[2] == '/');
    if (bareDrive || given == "/") {
        isDirectory = true;
        return true;
    }
    std::error_code error;
    // status follows symbolic links, so a link to a folder counts as a folder and a broken link as
    // missing.
    const auto status = fsys::status(given, error);
    if (error || !fsys::exists(status)) {
        return false;
    }
    isDirectory = fsys::is_directory(status);
    if (!isDirectory) {
        // A file of 5 GiB is reported as 1 GiB, since only the low 32 bits are kept.
        size = static_cast<uint32_t>(fsys::file_size(given, error) & 0xFFFFFFFFu);
    }
    // A path ending in "/" has an empty file name, and hidden then stays false.
    const std::string name = fsys::path(given).filename().string();
    hidden = !name.empty() && name.front() == '.';
    const auto written = fsys::last_write_time(given, error);
    // An unreadable time leaves lastWriteTime at 0, and the query still succeeds.
    if (!error) {
        // The file clock may count from another epoch, so the time is converted to the system
        // clock before the seconds are taken.
        const auto system = std::chrono::file_clock::to_sys(written);
        lastWriteTime =
            std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
    }
    return true;
}

uint32_t freeDiskSpace(int /*drive*/) {
    std::error_code error;
    // If the current folder cannot be told, its path is empty and space fails too, so testing the
    // error once is enough.
    const auto info = fsys::space(fsys::current_path(error), error);
    if (error) {
        return 0;
    }
    // Limited before the cast, which would otherwise turn exactly 4 GiB into 0.
    return static_cast<uint32_t>(
        std::min<uintmax_t>(info.available, std::numeric_limits<uint32_t>::max()));
}
