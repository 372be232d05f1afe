// The path manager's temporary folder: moves, purges and the engine's folder service.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/PathManager.h"
#include "kelvad/support/TextHelpers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// The folder path without its final "/", so that a link in its place is not followed.
std::string bare(const std::u16string& folder) {
    std::string path = wstringToUtf8(folder);
    // A path made only of slashes keeps one, so the root folder stays "/" and does not become an
    // empty text.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool isFolder(const std::u16string& path) {
    struct stat facts {};
    return !path.empty() && ::stat(wstringToUtf8(path).c_str(), &facts) == 0 &&
           S_ISDIR(facts.st_mode);
}

// Whether inner is outer or lies below it, links in both resolved.
bool holds(const std::string& outer, const std::string& inner) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(outer, error);
    const fs::path b = fs::weakly_canonical(inner, error);
    auto ai = a.begin();
    auto bi = b.begin();
    // Compares whole components, so "/a/b" holds "/a/b/c" but not "/a/bc". An outer path that
    // cannot be resolved comes back empty and gives true at once, which makes the callers keep it.
    for (; ai != a.end() && !ai->empty(); ++ai, ++bi) {
        if (bi == b.end() || *ai != *bi) {
            return false;
        }
    }
    return true;
}

bool isAuthoringFolder(std::string_view name) {
    constexpr std::string_view kKept = "authoringeditor";
    // The size test has to come first, because std::equal reads as many characters of kKept as
    // name has.
    return name.size() == kKept.size() &&
           std::equal(name.begin(), name.end(), kKept.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Removes the entry itself: a link as a link, a folder with everything below it (links inside
// are removed, never followed). Failures are ignored.
void removeEntry(const std::string& path) {
    std::error_code ignored;
    fs::remove_all(fs::path(path), ignored);
}

// With a threshold of 5.0009 s and an entry made at 5.0004 s, both become 5.000 s and the entry
// does not count as older.
Clock::time_point toMilliseconds(Clock::time_point when) {
    return std::chrono::floor<std::chrono::milliseconds>(when);
}

}  // namespace

// Gives the time of a link itself, not of its target. A file system that reports no birth time
// leaves STATX_BTIME out of stx_mask; the modification time then stands in.
bool entryCreationTime(const std::string& path, Clock::time_point& when) {
    struct statx facts {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &facts) !=
        0) {
        return false;
    }
    const struct statx_timestamp& stamp =
        (facts.stx_mask & STATX_BTIME) != 0 ? facts.stx_btime : facts.stx_mtime;
    when = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
    return true;
}

std::u16string CPathManager::GetTempFolder() {
    const std::lock_guard lock(m_lock);
    return m_tempFolder;
}

// Moves to the folder kTempFolderName below parent. An empty or relative parent, the folder
// already in use, or one that cannot be made leaves the setting, the member and the old folder as
// they are.
void CPathManager::SetTempFolder(const std::u16string& parent) {
    if (parent.empty()) {
        return;
    }
    fs::path normal = fs::path(wstringToUtf8(parent)).lexically_normal();
    if (!normal.is_absolute()) {
        return;
    }
    std::u16string folder = utf8ToWstring(normal.string());
    if (folder.back() != u'/') {
        folder += u'/';
    }
    const std::u16string candidate = folder + kTempFolderName;
    const std::u16string old = GetTempFolder();
    if (candidate == old) {
        return;
    }
    std::error_code ignored;
    fs::create_directories(fs::path(wstringToUtf8(candidate)), ignored);
    if (!isFolder(candidate)) {
        return;
    }
    // The setting holds the parent with its final "/", not the temporary folder itself, and is
    // written only once the new folder exists.
    getAppServices()->WriteProfileString(u"General", u"CachingFolderPath", folder);
    {
        // The engine's threads see the new folder before the old one goes.
        const std::lock_guard lock(m_lock);
        m_tempFolder = candidate;
    }
    if (!old.empty()) {
        // The purge matters when the old folder holds the new one: DeleteTempFolder then leaves
        // the old folder standing, and only its aged entries go.
        PurgeFolder(old, Clock::now(), candidate);
        DeleteTempFolder(old, candidate);
    }
}

// An empty result means that the current folder exists or could be made again; otherwise the
// result is a parent folder to use instead. m_tempFolder is not changed here.
std::u16string CPathManager::ValidateTempFolder() {
    const std::u16string current = GetTempFolder();
    if (isFolder(current)) {
        return {};
    }
    // create_directories would also make missing parents, so it runs only while the folder from
    // the setting exists.
    if (!current.empty() && isFolder(GetCachingFolderSetting())) {
        std::error_code ignored;
        fs::create_directories(fs::path(wstringToUtf8(current)), ignored);
        if (isFolder(current)) {
            return {};
        }
    }
    return DefaultTempParent();
}

void CPathManager::PurgeTempFolder(Clock::time_point now) {
    PurgeFolder(GetTempFolder(), now, {});
}

// Removes the direct entries of folder that are older than kPurgeAge. A subfolder is judged by its
// own time alone and goes with all its content.
void CPathManager::PurgeFolder(const std::u16string& folder, Clock::time_point now,
                               const std::u16string& keep) {
    if (folder.empty()) {
        return;
    }
    const std::string root = bare(folder);
    // A link in place of the folder is not followed: its target is not ours.
    const int handle = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) {
        return;
    }
    // On success the stream owns the handle and closedir closes it; only after a failure must it
    // be closed separately.
    DIR* dir = ::fdopendir(handle);
    if (dir == nullptr) {
        ::close(handle);
        return;
    }
    // Both sides in whole milliseconds: an entry made exactly at the threshold stays.
    const Clock::time_point threshold = toMilliseconds(now - kPurgeAge);
    const std::string kept = keep.empty() ? std::string() : bare(keep);
    // Paths are gathered first and removed after closedir, so that the folder does not change
    // while readdir walks through it.
    std::vector<std::string> doomed;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || isAuthoringFolder(name)) {
            continue;
        }
        const std::string path = root + "/" + std::string(name);
        Clock::time_point created;
        // An entry whose time cannot be read stays.
        if (!entryCreationTime(path, created) || toMilliseconds(created) >= threshold) {
            continue;
        }
        // The folder that is to hold the next temporary folder stays.
        if (!kept.empty() && holds(path, kept)) {
            continue;
        }
        doomed.push_back(path);
    }
    ::closedir(dir);
    for (const std::string& path : doomed) {
        removeEntry(path);
    }
}

// Unlike the purge this asks for no age or name: the folder goes whole, unless keep is that folder
// or lies below it.
void CPathManager::DeleteTempFolder(const std::u16string& folder, const std::u16string& keep) {
    if (folder.empty()) {
        return;
    }
    const std::string root = bare(folder);
    if (!keep.empty() && holds(root, bare(keep))) {
        return;
    }
    removeEntry(root);
}

CPathManager::~CPathManager() {
    PurgeTempFolder();
}

const char* CPathManager::GetLogFileName() {
    return m_logFileName.c_str();
}

// For a path of 12 units, a buffer of 12 gets nothing and the result is 13, the size needed with
// the final zero; a buffer of 13 is filled and the result is 12. A result below size therefore
// means success.
uint32_t CPathManager::GetTempPath(uint32_t size, char16_t* buffer) {
    const std::u16string path = GetFolder(0, kFolderTemp);
    const auto length = static_cast<uint32_t>(path.size());
    if (buffer == nullptr || size < length + 1) {
        return length + 1;
    }
    std::copy(path.begin(), path.end(), buffer);
    buffer[length] = u'\0';
    return length;
}

uint32_t CPathManager::GetTempFileName(const char16_t* prefix, uint32_t unique, char16_t* out) {
    if (out == nullptr) {
        return 0;
    }
    const std::u16string folder = GetFolder(0, kFolderTemp);
    std::u16string head = folder;
    for (int i = 0; prefix != nullptr && i < 3 && prefix[i] != u'\0'; ++i) {
        head += prefix[i];
    }
    const auto nameOf = [&head](uint32_t number) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFFu);
        return head + utf8ToWstring(digits) + u".tmp";
    };
    const auto deliver = [out](const std::u16string& name) {
        if (name.size() + 1 > kMaxTempFileName) {
            return false;
        }
        std::copy(name.begin(), name.end(), out);
        out[name.size()] = u'\0';
        return true;
    };
    // A number given by the caller is only formatted; no file is made or looked for. 0x12345 puts
    // "2345.tmp" into the name but returns 0x12345.
    if (unique != 0) {
        return deliver(nameOf(unique)) ? unique : 0;
    }
    // Choose a free number: start anywhere and try each of the 65535 numbers once, making the
    // file so that the name stays ours.
    thread_local std::minstd_rand numbers(std::random_device{}());
    const uint32_t start = numbers() % 0xFFFFu;
    for (uint32_t step = 0; step < 0xFFFFu; ++step) {
        // Numbers run from 1 to 65535 and never reach 0, which means failure. From start 65534 the
        // first is 65535, the next (65534 + 1) % 65535 + 1 = 1.
        const uint32_t number = (start + step) % 0xFFFFu + 1;
        const std::u16string name = nameOf(number);
        // Checked before open, so that a name too long for out leaves no stray file.
        if (name.size() + 1 > kMaxTempFileName) {
            return 0;
        }
        // O_EXCL joins the test for a free name and the creation in one step, so two processes
        // cannot both get the same name.
        const int file = ::open(wstringToUtf8(name).c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (file >= 0) {
            ::close(file);
            return deliver(name) ? number : 0;
        }
        // Another error, such as a missing folder, would most likely meet the other numbers too,
        // so the search ends.
        if (errno != EEXIST) {
            return 0;
        }
    }
    return 0;
}
