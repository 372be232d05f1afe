// The crash handler in child processes that crash on purpose: each ends by its signal and
// leaves a numbered crash log in the log folder below $XDG_STATE_HOME.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "kelvad/support/CrashHandler.h"
#include "vanto/data/tests/PythonRunner.h"

extern char** environ;

namespace {

using vanto::testing::readFile;
using vanto::testing::TemporaryFolder;

struct SChildEnd {
    bool signalled = false;
    int signal = 0;
    std::string log;     // crashlog_0001.txt
    std::string output;  // what the child wrote to standard error
    bool secondLog = false;
};

SChildEnd runProbe(const std::string& mode, const TemporaryFolder& home) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("XDG_STATE_HOME=", 0) != 0) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back("XDG_STATE_HOME=" + (home.path() / "state").string());
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    const std::string errors = (home.path() / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string program = TW_CRASH_PROBE;
    std::string argument = mode;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    SChildEnd end;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) {
        return end;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    end.signalled = WIFSIGNALED(status);
    end.signal = end.signalled ? WTERMSIG(status) : 0;
    const std::filesystem::path logs = home.path() / "state" / "tarnwell" / "logs";
    if (std::filesystem::exists(logs / "crashlog_0001.txt")) {
        end.log = readFile(logs / "crashlog_0001.txt");
    }
    end.secondLog = std::filesystem::exists(logs / "crashlog_0002.txt");
    end.output = readFile(errors);
    return end;
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

bool everyLineEndsWithCrLf(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            return false;
        }
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            return false;
        }
    }
    return !text.empty() && text.back() == '\n';
}

std::string registerValue(const std::string& log, const std::string& name) {
    std::smatch match;
    const std::regex pattern(name + R"(:\s+0x([0-9a-f]{16})\r\n)");
    return std::regex_search(log, match, pattern) ? match[1].str() : std::string();
}

struct SCrashCase {
    const char* mode;
    int signal;
    const char* description;
    const char* detail;  // a further line the log must hold
    const char* module;  // where the crashed instruction lies
};

class CrashHandlerChild : public ::testing::TestWithParam<SCrashCase> {};

TEST_P(CrashHandlerChild, EndsBySignalAndLeavesACrashLog) {
    const SCrashCase& crash = GetParam();
    TemporaryFolder home;
    const SChildEnd end = runProbe(crash.mode, home);
    ASSERT_TRUE(end.signalled);
    EXPECT_EQ(end.signal, crash.signal);
    ASSERT_FALSE(end.log.empty()) << end.output;
    const std::string& log = end.log;
    EXPECT_TRUE(everyLineEndsWithCrLf(log));
    EXPECT_TRUE(std::regex_search(
        log, std::regex(R"(^Time:\d{1,2}\.\d{1,2}\.\d{4} - \d{1,2}:\d{1,2}:\d{1,2}\r\n)")));
    EXPECT_NE(log.find("\r\nQuilmont Tarnwell Suite 2017 Build:1402\r\n\r\n\r\nFatal Exception at "
                       "0x"),
              std::string::npos);
    EXPECT_NE(log.find(std::string("\r\n\r\n") + crash.description + "\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(log.find(crash.detail), std::string::npos) << log.substr(0, 1200);
    // The exception sits at the crashed instruction, in the probe program's own module.
    const std::string rip = registerValue(log, "RIP");
    ASSERT_FALSE(rip.empty());
    EXPECT_NE(log.find("Fatal Exception at 0x" + rip + " (" + crash.module + ", base address: 0x"),
              std::string::npos);
    for (const char* section :
         {"\r\nContext:\r\n\r\n", "Floating Point State:\r\n", "Segment registers:\r\n",
          "Integer registers:\r\nRAX: 0x", "Control registers:\r\nRBP:    0x",
          "Extended registers:\r\n", "Module Addresses:\r\n"}) {
        EXPECT_NE(log.find(section), std::string::npos) << section;
    }
    EXPECT_TRUE(std::regex_search(
        log, std::regex(R"(\r\nkelvad_support_crash_probe : [0-9a-f]{16}-[0-9a-f]{16}\r\n)")));
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\r\n +libc\.so\.6 : )")));
    // The stack dump starts at the crashed instruction and shows the bytes of the stack.
    EXPECT_NE(log.find("\r\nStack Dump:\r\nCurrent Address: " + rip + "\r\n"), std::string::npos);
    // An overflowed stack pointer lies below the stack: the dump begins where the stack does.
    const std::string rsp = registerValue(log, "RSP");
    if (std::string(crash.mode) != "stack") {
        EXPECT_NE(log.find(rsp + ": "), std::string::npos);
    }
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(\r\n[0-9a-f]{16}: ([0-9a-f]{2} ){16}\r\n)")));
    EXPECT_GE(countOf(log, "Current Address: "), 2u);
    // The same text went to standard error, with plain line feeds.
    EXPECT_NE(end.output.find("Stack Dump:\nCurrent Address: " + rip + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashHandlerChild,
    ::testing::Values(
        SCrashCase{"null-write", SIGSEGV,
                   "The thread tried to read from or write to a virtual address for which it "
                   "does not have the appropriate access.",
                   "\r\nAdditional Information:\r\nAttempted to write at 0x0000000000000010\r\n"
                   "\r\nThe exception is continuable.\r\n",
                   "kelvad_support_crash_probe"},
        SCrashCase{"divide", SIGFPE,
                   "The thread tried to divide an integer value by an integer divisor of zero.",
                   "divisor of zero.\r\n\r\nThe exception is continuable.\r\n",
                   "kelvad_support_crash_probe"},
        SCrashCase{"illegal", SIGILL, "The thread tried to execute an invalid instruction.",
                   "instruction.\r\n\r\nThe exception is continuable.\r\n",
                   "kelvad_support_crash_probe"},
        SCrashCase{"abort", SIGABRT, "Unknown exception code.",
                   "Unknown exception code.\r\n\r\nThe exception is noncontinuable.\r\n",
                   "libc.so.6"},
        SCrashCase{"stack", SIGSEGV, "The thread used up its stack.",
                   "\r\nAdditional Information:\r\n0x0000000000000001\r\n0x",
                   "kelvad_support_crash_probe"}),
    [](const ::testing::TestParamInfo<SCrashCase>& info) {
        std::string name = info.param.mode;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

// Two threads that crash at the same moment with different signals: both reach the handler,
// one writes its report whole while the other waits, and the process ends by the signal of the
// thread that wrote it.
TEST(CrashHandlerThreads, TwoCrashingThreadsWriteOneWholeReport) {
    for (int run = 0; run < 3; ++run) {
        TemporaryFolder home;
        const SChildEnd end = runProbe("two-signals", home);
        ASSERT_TRUE(end.signalled);
        ASSERT_FALSE(end.log.empty()) << end.output;
        EXPECT_FALSE(end.secondLog);
        for (const char* once :
             {"Time:", "Fatal Exception at ", "Context:", "Module Addresses:", "Stack Dump:"}) {
            EXPECT_EQ(countOf(end.log, once), 1u) << once;
        }
        EXPECT_TRUE(everyLineEndsWithCrLf(end.log));
        const bool segv =
            end.log.find("Attempted to write at 0x0000000000000010") != std::string::npos;
        EXPECT_EQ(end.signal, segv ? SIGSEGV : SIGFPE);
        EXPECT_EQ(countOf(end.output, "Stack Dump:"), 1u);
    }
}

// Two threads that crash with the same signal: the signal's handler is reset when the first
// one enters it, so the second may end the process by the default action before a report is
// written, but two reports never mix.
TEST(CrashHandlerThreads, SameSignalOnTwoThreadsNeverInterleaves) {
    for (int run = 0; run < 3; ++run) {
        TemporaryFolder home;
        const SChildEnd end = runProbe("two-threads", home);
        ASSERT_TRUE(end.signalled);
        EXPECT_EQ(end.signal, SIGSEGV);
        EXPECT_FALSE(end.secondLog);
        for (const char* once : {"Time:", "Fatal Exception at ", "Stack Dump:"}) {
            EXPECT_LE(countOf(end.log, once), 1u) << once;
            EXPECT_LE(countOf(end.output, once), 1u) << once;
        }
        if (!end.log.empty()) {
            EXPECT_TRUE(everyLineEndsWithCrLf(end.log));
        }
    }
}

}  // namespace
