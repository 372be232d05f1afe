#pragma once
// What the main program keeps in its log folder: numbered crash logs, crash reports and temp
// logs, and the fixed module logs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/support/LogFile.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"

// Kinds of CreateLogFile.
enum LogFileKind : int {
    kLogFileCrashLog = 0,
    kLogFileCrashReport = 1,
    kLogFileTempLog = 2,
    kLogFileProblemReport = 3,
};

class ILogFileManager : public virtual vanto::IBase {
public:
    // Keeps the 20 newest temp logs and deletes the others.
    virtual void PruneTempLogs() = 0;
    // Whether crash files were found at construction or since the last DeleteCrashFiles.
    virtual bool HasCrashFiles() = 0;
    virtual void DeleteCrashFiles() = 0;
    // The newest crash's files: the crash log first when there is one, then the crash report.
    virtual std::vector<std::string> GetLastCrashFiles() = 0;
    // A new file of the kind (0 crash log, 1 crash report, other: temp log), created or
    // truncated and open for writing; null when it cannot be created. path (may be null)
    // receives the file's full path.
    virtual std::unique_ptr<CLogFile> CreateLogFile(int kind, std::string* path = nullptr) = 0;
    // 0 "mobile_backup.txt", 1 "carwizard.txt", 2 "authoring.txt", 3 "moviedisc.txt" in the log
    // folder; empty for every other index.
    virtual std::string GetModuleLogPath(int index) = 0;
    // The module logs that exist, by index.
    virtual std::vector<std::string> GetModuleLogFiles() = 0;
    virtual void DeleteModuleLogs() = 0;
};

// The log folder's manager. Names: "crashlog_%04d.txt" and "crashreport_%04d.xml" (numbers
// 1-999; a crash log and a crash report with one number belong to one crash),
// "temp-log_%04d.xml" (1-9999). The lists of crash files are made at construction and after
// DeleteCrashFiles only, so this run's crashes never count as the last crash.
//
// Crash logs from a signal handler: the path of the next crash log is fixed in advance
// (construction, every change of the next number); WriteCrashLogFromSignal only opens,
// writes and closes that path. Other operations run on one thread; the object has no lock.
// Failures to delete are ignored; nothing raises.
class CLogFileManager : public vanto::CObject, public ILogFileManager {
public:
    // folder: the log folder, ending with "/"; it is created when a file is made in it.
    explicit CLogFileManager(const std::string& folder);

    void PruneTempLogs() override;
    bool HasCrashFiles() override;
    void DeleteCrashFiles() override;
    std::vector<std::string> GetLastCrashFiles() override;
    std::unique_ptr<CLogFile> CreateLogFile(int kind, std::string* path = nullptr) override;
    std::string GetModuleLogPath(int index) override;
    std::vector<std::string> GetModuleLogFiles() override;
    void DeleteModuleLogs() override;

    std::int32_t GetNextNumber() const { return m_nextNumber; }

    // Writes the text into the prepared crash log path, each line feed as CR LF. Only open,
    // write and close: safe in a signal handler. False when no path is prepared or the file
    // cannot be written.
    static bool WriteCrashLogFromSignal(const char* text, std::size_t length);

    // The most files a folder scan looks at, so that a folder flooded with matching names
    // cannot stall the start.
    static constexpr std::size_t kMaxScannedFiles = 100000;
    // Temp logs kept at start-up and before a new one is made.
    static constexpr std::size_t kKeptTempLogs = 20;

private:
    struct Entry {
        std::string name;
        std::string folder;
        std::int64_t lastWrite = 0;  // file time, 100 ns units
        std::int32_t number = -1;
        bool matched = false;
    };

    std::vector<Entry> scanFolder(const char* pattern, const char* format) const;
    void pruneFiles(const char* pattern, std::size_t keep);
    void chooseNextNumber();
    void prepareCrashLogPath();
    bool exists(const std::string& name) const;

    std::string m_folder;
    std::vector<Entry> m_crashLogs;
    std::vector<Entry> m_crashReports;
    std::int32_t m_nextNumber = 1;
};
