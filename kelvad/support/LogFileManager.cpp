/*
 * Finds, numbers, creates and deletes the files of the log folder. Construction prunes old temp
 * logs, records the crash files of earlier runs and then picks the next free crash number. Each
 * choice of a number also publishes the matching crash log path in static storage, where the
 * signal handler's writer finds it without touching the object. The crash file lists are a
 * snapshot: files made later do not enter them, while number searches and pruning look at the
 * folder itself.
 */
#include "kelvad/support/LogFileManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kCrashLogPattern = "crashlog_????.txt";
constexpr const char* kCrashLogFormat = "crashlog_%04d.txt";
constexpr const char* kCrashReportPattern = "crashreport_????.xml";
constexpr const char* kCrashReportFormat = "crashreport_%04d.xml";
constexpr const char* kTempLogPattern = "temp-log_????.xml";
constexpr const char* kTempLogWildcard = "temp-log_*.xml";
constexpr const char* kTempLogFormat = "temp-log_%04d.xml";
constexpr std::int32_t kMaxCrashNumber = 999;
constexpr std::int32_t kMaxTempLogNumber = 9999;
constexpr const char* kModuleLogs[] = {"mobile_backup.txt", "carwizard.txt", "authoring.txt",
                                       "moviedisc.txt"};
// File time of 1970-01-01 00:00 UTC.
constexpr std::int64_t kUnixEpochFileTime = 116444736000000000;

// The prepared crash log path: two slots, so that a new path is written into the slot a signal
// handler does not read and then published with one atomic store.
constexpr std::size_t kCrashPathCapacity = 4096;
char g_crashPaths[2][kCrashPathCapacity];
// The index of the slot to read, or -1 while no path is prepared. The slots are shared by the
// whole process, so with several managers the path prepared last counts.
std::atomic<int> g_crashPathSlot{-1};

std::string numberedName(const char* format, std::int32_t number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

}  // namespace

CLogFileManager::CLogFileManager(const std::string& folder) : m_folder(folder) {
    // Paths are built as m_folder + name, so the separator has to be part of the folder.
    if (!m_folder.empty() && m_folder.back() != '/') {
        m_folder += '/';
    }
    PruneTempLogs();
    // Both lists are read before this run can create crash files, so they hold earlier crashes
    // only.
    m_crashLogs = scanFolder(kCrashLogPattern, kCrashLogFormat);
    m_crashReports = scanFolder(kCrashReportPattern, kCrashReportFormat);
    chooseNextNumber();
}

std::vector<CLogFileManager::Entry> CLogFileManager::scanFolder(const char* pattern,
                                                                const char* format) const {
    std::vector<Entry> entries;
    DIR* dir = ::opendir(m_folder.c_str());
    // A folder that cannot be opened, for example because it does not exist yet, counts as empty.
    if (dir == nullptr) {
        return entries;
    }
    while (const dirent* item = ::readdir(dir)) {
        // The limit counts collected entries, so names that do not match the pattern do not use it
        // up.
        if (entries.size() >= kMaxScannedFiles) {
            break;
        }
        if (::fnmatch(pattern, item->d_name, FNM_PERIOD) != 0) {
            continue;
        }
        struct stat facts {};
        // Skips directories and also files that vanished after they were listed.
        if (::fstatat(::dirfd(dir), item->d_name, &facts, 0) != 0 || S_ISDIR(facts.st_mode)) {
            continue;
        }
        Entry entry;
        entry.name = item->d_name;
        entry.folder = m_folder;
        // Converts Unix time to 100 ns units since 1601: a file written at 1970-01-02 00:00 UTC
        // adds 86400 * 10000000 = 864000000000 to the epoch value.
        entry.lastWrite =
            kUnixEpochFileTime + facts.st_mtim.tv_sec * 10000000LL + facts.st_mtim.tv_nsec / 100;
        int number = 0;
        // "crashlog_0007.txt" gives 7. Without a format, or when no number can be read, the entry
        // keeps -1.
        if (format != nullptr && std::sscanf(item->d_name, format, &number) == 1) {
            entry.number = number;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    // The listing order of the system is arbitrary: scan order is by name.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

void CLogFileManager::pruneFiles(const char* pattern, std::size_t keep) {
    std::vector<Entry> entries = scanFolder(pattern, nullptr);
    if (entries.size() <= keep) {
        return;
    }
    // Newest first, so the files to delete start at index keep: with 23 files and keep 20, indexes
    // 20 to 22 go. Files with equal times stay in name order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.lastWrite > b.lastWrite; });
    for (std::size_t i = keep; i < entries.size(); ++i) {
        ::unlink((m_folder + entries[i].name).c_str());
    }
}

void CLogFileManager::PruneTempLogs() {
    pruneFiles(kTempLogPattern, kKeptTempLogs);
}

bool CLogFileManager::HasCrashFiles() {
    return !m_crashLogs.empty() || !m_crashReports.empty();
}

void CLogFileManager::DeleteCrashFiles() {
    m_crashLogs.clear();
    m_crashReports.clear();
    // Keeping 0 deletes every match of a new scan, so crash files made since construction go too.
    // The number is chosen afterwards, when the freed numbers are available again.
    pruneFiles(kCrashLogPattern, 0);
    pruneFiles(kCrashReportPattern, 0);
    chooseNextNumber();
}

bool CLogFileManager::exists(const std::string& name) const {
    struct stat facts {};
    return ::stat((m_folder + name).c_str(), &facts) == 0;
}

void CLogFileManager::chooseNextNumber() {
    for (std::int32_t i = 1; i <= kMaxCrashNumber; ++i) {
        // A number is free only when neither file uses it, so a new crash is not paired with an
        // old file. With crashlog_0001.txt and crashreport_0002.xml present, the choice is 3. When
        // all 999 are taken, m_nextNumber keeps its value.
        if (!exists(numberedName(kCrashReportFormat, i)) &&
            !exists(numberedName(kCrashLogFormat, i))) {
            m_nextNumber = i;
            break;
        }
    }
    prepareCrashLogPath();
}

void CLogFileManager::prepareCrashLogPath() {
    const std::string path = m_folder + numberedName(kCrashLogFormat, m_nextNumber);
    // The terminating zero must fit as well. A longer path is not cut off: -1 makes
    // WriteCrashLogFromSignal return false.
    if (path.size() >= kCrashPathCapacity) {
        g_crashPathSlot.store(-1);
        return;
    }
    // Takes the slot that is not published: -1 leads to 0, then 1, then 0 again. The store must
    // follow the copy, or a signal in between would read a half-written path.
    const int slot = g_crashPathSlot.load() == 0 ? 1 : 0;
    std::memcpy(g_crashPaths[slot], path.c_str(), path.size() + 1);
    g_crashPathSlot.store(slot);
    std::error_code ignored;
    // The folder is made now because the signal writer only opens the file and cannot create
    // folders.
    std::filesystem::create_directories(m_folder, ignored);
}

bool CLogFileManager::WriteCrashLogFromSignal(const char* text, std::size_t length) {
    const int slot = g_crashPathSlot.load();
    if (slot < 0) {
        return false;
    }
    const int fd = ::open(g_crashPaths[slot], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    // A fixed stack buffer, since a signal handler must not allocate memory.
    char buffer[512];
    std::size_t used = 0;
    const auto flush = [&] {
        for (std::size_t done = 0; done < used;) {
            const ssize_t n = ::write(fd, buffer + done, used - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        used = 0;
    };
    for (std::size_t i = 0; i < length && ok; ++i) {
        // One character can add two bytes, CR and LF, so room for both is needed before it is
        // handled.
        if (used + 2 > sizeof buffer) {
            flush();
        }
        // A line feed that already follows a CR gets no second one: "a\nb" and "a\r\nb" both end
        // up as "a\r\nb".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            buffer[used++] = '\r';
        }
        buffer[used++] = text[i];
    }
    if (ok) {
        flush();
    }
    ::close(fd);
    return ok;
}

std::vector<std::string> CLogFileManager::GetLastCrashFiles() {
    struct Candidate {
        int log = -1;
        int report = -1;
        std::int64_t time = 0;
    };
    std::vector<Candidate> candidates;
    // The flags live in the member list and would otherwise carry over from an earlier call.
    for (Entry& report : m_crashReports) {
        report.matched = false;
    }
    for (std::size_t l = 0; l < m_crashLogs.size(); ++l) {
        Candidate candidate{static_cast<int>(l), -1, m_crashLogs[l].lastWrite};
        for (std::size_t r = 0; r < m_crashReports.size(); ++r) {
            if (m_crashReports[r].number == m_crashLogs[l].number) {
                m_crashReports[r].matched = true;
                candidate.report = static_cast<int>(r);
                // A crash is as new as its newer file. With log 1 at time 100, report 1 at 300 and
                // a lone report 2 at 200, crash 1 wins and both its files are returned.
                candidate.time = std::max(candidate.time, m_crashReports[r].lastWrite);
            }
        }
        candidates.push_back(candidate);
    }
    for (std::size_t r = 0; r < m_crashReports.size(); ++r) {
        if (!m_crashReports[r].matched) {
            candidates.push_back({-1, static_cast<int>(r), m_crashReports[r].lastWrite});
        }
    }
    std::vector<std::string> paths;
    if (candidates.empty()) {
        return paths;
    }
    const Candidate* newest = &candidates.front();
    for (const Candidate& candidate : candidates) {
        // On equal times the earlier candidate stays, so crashes with a log come before lone
        // reports.
        if (candidate.time > newest->time) {
            newest = &candidate;
        }
    }
    if (newest->log >= 0) {
        paths.push_back(m_crashLogs[newest->log].folder + m_crashLogs[newest->log].name);
    }
    if (newest->report >= 0) {
        paths.push_back(m_crashReports[newest->report].folder +
                        m_crashReports[newest->report].name);
    }
    return paths;
}

std::unique_ptr<CLogFile> CLogFileManager::CreateLogFile(int kind, std::string* path) {
    std::string name;
    if (kind == kLogFileCrashLog) {
        name = numberedName(kCrashLogFormat, m_nextNumber);
    } else if (kind == kLogFileCrashReport) {
        // Searches again because files may have appeared since the last choice. A crash log
        // created after this report reuses m_nextNumber, and the signal path changes with it, so
        // both share the report's number.
        chooseNextNumber();
        name = numberedName(kCrashReportFormat, m_nextNumber);
    } else {
        std::vector<Entry> logs = scanFolder(kTempLogWildcard, nullptr);
        std::stable_sort(logs.begin(), logs.end(),
                         [](const Entry& a, const Entry& b) { return a.lastWrite < b.lastWrite; });
        // Oldest first here, so the surplus is at the front: of 23 logs the first three go. Adding
        // on the left avoids the unsigned wrap that size() - 20 would give for fewer logs.
        for (std::size_t i = 0; i + kKeptTempLogs < logs.size(); ++i) {
            ::unlink((m_folder + logs[i].name).c_str());
        }
        std::int32_t number = 1;
        // Takes the lowest unused number. If 1 to 9998 all exist, 9999 is used and an existing
        // file of that name is truncated.
        while (number < kMaxTempLogNumber && exists(numberedName(kTempLogFormat, number))) {
            ++number;
        }
        name = numberedName(kTempLogFormat, number);
    }
    std::error_code ignored;
    std::filesystem::create_directories(m_folder, ignored);
    auto file = std::make_unique<CLogFile>(m_folder + name);
    if (!file->IsOpen()) {
        return nullptr;
    }
    if (path != nullptr) {
        *path = file->GetFilePath();
    }
    return file;
}

std::string CLogFileManager::GetModuleLogPath(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kModuleLogs))) {
        return {};
    }
    return m_folder + kModuleLogs[index];
}

std::vector<std::string> CLogFileManager::GetModuleLogFiles() {
    std::vector<std::string> paths;
    for (int i = 0; i < static_cast<int>(std::size(kModuleLogs)); ++i) {
        if (exists(kModuleLogs[i])) {
            paths.push_back(GetModuleLogPath(i));
        }
    }
    return paths;
}

void CLogFileManager::DeleteModuleLogs() {
    // Tries every name without checking for the file; a missing one just makes unlink fail, which
    // is ignored.
    for (int i = 0; i < static_cast<int>(std::size(kModuleLogs)); ++i) {
        ::unlink(GetModuleLogPath(i).c_str());
    }
}
