#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "SupportTestSupport.h"
#include "kelvad/support/LogFileManager.h"

namespace {

using namespace support_test;

class LogFolder : public ::testing::Test {
protected:
    std::string folder() const { return m_folder.path().string() + "/"; }

    // A file whose last-write time is set with touch -d, as files of earlier runs are.
    void file(const std::string& name, const std::string& when = "2024-01-01 12:00:00",
              const std::string& content = "x") const {
        writeFile(m_folder.path() / name, content);
        ASSERT_EQ(runTool({"touch", "-d", when, (m_folder.path() / name).string()}).exitCode, 0);
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(m_folder.path() / name);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path())) {
            result.push_back(entry.path().filename().string());
        }
        std::sort(result.begin(), result.end());
        return result;
    }

    TemporaryFolder m_folder;
};

std::string tempLog(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "temp-log_%04d.xml", n);
    return name;
}

TEST_F(LogFolder, EmptyOrMissingFolderGivesNumberOneAndNoCrash) {
    CLogFileManager manager(folder() + "missing/");
    EXPECT_EQ(manager.GetNextNumber(), 1);
    EXPECT_FALSE(manager.HasCrashFiles());
    EXPECT_TRUE(manager.GetLastCrashFiles().empty());
    // Making a file creates the folder.
    std::string path;
    EXPECT_NE(manager.CreateLogFile(kLogFileTempLog, &path), nullptr);
    EXPECT_EQ(path, folder() + "missing/temp-log_0001.xml");
}

TEST_F(LogFolder, NumbersAndPairsCrashFiles) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;  // name, last write
        int nextNumber;
        std::vector<std::string> lastCrash;
    };
    const Case cases[] = {
        // Different numbers: the newer file alone.
        {{{"crashlog_0001.txt", "2024-01-01 10:00"}, {"crashreport_0003.xml", "2024-01-02 10:00"}},
         2,
         {"crashreport_0003.xml"}},
        {{{"crashlog_0001.txt", "2024-01-03 10:00"}, {"crashreport_0003.xml", "2024-01-02 10:00"}},
         2,
         {"crashlog_0001.txt"}},
        // One number: one crash, the log first; the report's later time counts for the pair.
        {{{"crashlog_0004.txt", "2024-01-01 10:00"},
          {"crashreport_0004.xml", "2024-01-05 10:00"},
          {"crashlog_0002.txt", "2024-01-04 10:00"}},
         1,
         {"crashlog_0004.txt", "crashreport_0004.xml"}},
        // Equal times: the earlier candidate (logs before unmatched reports) wins.
        {{{"crashreport_0007.xml", "2024-01-01 10:00"}, {"crashlog_0009.txt", "2024-01-01 10:00"}},
         1,
         {"crashlog_0009.txt"}},
        // Names that do not carry a number pair with each other only.
        {{{"crashlog_00ab.txt", "2024-01-01 10:00"},
          {"crashreport_abcd.xml", "2024-01-06 10:00"},
          {"crashreport_0001.xml", "2024-01-05 10:00"}},
         2,
         {"crashreport_abcd.xml"}},
    };
    for (const Case& c : cases) {
        const TemporaryFolder scope;
        for (const auto& [name, when] : c.files) {
            writeFile(scope.path() / name, "x");
            ASSERT_EQ(runTool({"touch", "-d", when, (scope.path() / name).string()}).exitCode, 0);
        }
        const std::string dir = scope.path().string() + "/";
        CLogFileManager manager(dir);
        EXPECT_TRUE(manager.HasCrashFiles());
        EXPECT_EQ(manager.GetNextNumber(), c.nextNumber) << c.files.front().first;
        std::vector<std::string> expected;
        for (const std::string& name : c.lastCrash) {
            expected.push_back(dir + name);
        }
        EXPECT_EQ(manager.GetLastCrashFiles(), expected) << c.files.front().first;
    }
}

TEST_F(LogFolder, CrashOfThisRunIsNotTheLastCrashAndDeletingClearsAll) {
    file("crashlog_0001.txt", "2024-01-01 10:00");
    file("crashreport_0001.xml", "2024-01-01 10:00");
    file("notes.txt");
    CLogFileManager manager(folder());
    EXPECT_EQ(manager.GetNextNumber(), 2);
    ASSERT_NE(manager.CreateLogFile(kLogFileCrashReport), nullptr);
    EXPECT_EQ(manager.GetLastCrashFiles(),
              (std::vector<std::string>{folder() + "crashlog_0001.txt",
                                        folder() + "crashreport_0001.xml"}));
    manager.DeleteCrashFiles();
    EXPECT_FALSE(manager.HasCrashFiles());
    EXPECT_EQ(names(), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(manager.GetNextNumber(), 1);
}

TEST_F(LogFolder, CrashReportsTakeFreeNumbersAndTheCrashLogFollows) {
    file("crashreport_0001.xml");
    file("crashlog_0003.txt");
    CLogFileManager manager(folder());
    std::string first;
    std::string second;
    std::string log;
    ASSERT_NE(manager.CreateLogFile(kLogFileCrashReport, &first), nullptr);
    ASSERT_NE(manager.CreateLogFile(kLogFileCrashReport, &second), nullptr);
    ASSERT_NE(manager.CreateLogFile(kLogFileCrashLog, &log), nullptr);
    EXPECT_EQ(first, folder() + "crashreport_0002.xml");
    EXPECT_EQ(second, folder() + "crashreport_0004.xml");
    EXPECT_EQ(log, folder() + "crashlog_0004.txt");
}

TEST_F(LogFolder, TempLogsArePrunedToTheNewestTwenty) {
    // 25 temp logs, aged a day apart; number 1 is the oldest.
    for (int n = 1; n <= 25; ++n) {
        file(tempLog(n), "2024-01-" + std::to_string(n) + " 12:00");
    }
    file("temp-log_12345.xml", "2020-01-01");  // not "????": never pruned at start-up
    CLogFileManager manager(folder());
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(exists(tempLog(n))) << n;
    }
    for (int n = 6; n <= 25; ++n) {
        EXPECT_TRUE(exists(tempLog(n))) << n;
    }
    EXPECT_TRUE(exists("temp-log_12345.xml"));

    // A new temp log first trims the wider pattern to 20 (the oldest go), then takes the first
    // free number.
    std::string path;
    ASSERT_NE(manager.CreateLogFile(kLogFileProblemReport, &path), nullptr);
    EXPECT_EQ(path, folder() + tempLog(1));
    EXPECT_FALSE(exists("temp-log_12345.xml"));
    EXPECT_TRUE(exists(tempLog(6)));
    EXPECT_EQ(names().size(), 21u);
}

TEST_F(LogFolder, ModuleLogs) {
    file("carwizard.txt");
    file("moviedisc.txt");
    CLogFileManager manager(folder());
    EXPECT_EQ(manager.GetModuleLogPath(0), folder() + "mobile_backup.txt");
    EXPECT_EQ(manager.GetModuleLogPath(3), folder() + "moviedisc.txt");
    EXPECT_EQ(manager.GetModuleLogPath(4), "");
    EXPECT_EQ(manager.GetModuleLogPath(-1), "");
    EXPECT_EQ(manager.GetModuleLogFiles(),
              (std::vector<std::string>{folder() + "carwizard.txt", folder() + "moviedisc.txt"}));
    manager.DeleteModuleLogs();
    EXPECT_TRUE(manager.GetModuleLogFiles().empty());
}

TEST_F(LogFolder, UnwritableFolderGivesNoFile) {
    // A path below a regular file cannot be a folder, whoever runs the test.
    file("plain");
    CLogFileManager manager(folder() + "plain/");
    EXPECT_EQ(manager.CreateLogFile(kLogFileTempLog), nullptr);
    EXPECT_EQ(manager.CreateLogFile(kLogFileCrashLog), nullptr);
}

// The crash filter's part in a child process: a handler on an alternate stack writes the crash
// log with nothing but open, write and close.
const char kCrashText[] = "Exception: SIGSEGV\nModule: tarnwellapp\nAddress: 0x0\n";

void crashHandler(int) {
    CLogFileManager::WriteCrashLogFromSignal(kCrashText, sizeof kCrashText - 1);
    ::_exit(3);
}

TEST_F(LogFolder, CrashLogIsWrittenFromASignalHandler) {
    file("crashreport_0001.xml");
    CLogFileManager manager(folder());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static char stack[64 * 1024];
        stack_t alternate{};
        alternate.ss_sp = stack;
        alternate.ss_size = sizeof stack;
        ::sigaltstack(&alternate, nullptr);
        struct sigaction action {};
        action.sa_handler = crashHandler;
        action.sa_flags = SA_ONSTACK;
        ::sigaction(SIGSEGV, &action, nullptr);
        volatile int* nowhere = nullptr;
        *nowhere = 1;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(readFile(m_folder.path() / "crashlog_0002.txt"),
              "Exception: SIGSEGV\r\nModule: tarnwellapp\r\nAddress: 0x0\r\n");
    // The next run pairs nothing with it but sees it as the newest crash.
    CLogFileManager next(folder());
    EXPECT_EQ(next.GetNextNumber(), 3);
}

}  // namespace
