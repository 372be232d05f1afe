/*
 * Runs the starter probe as real processes and judges them by what they leave behind: exit status,
 * printed output, lines in a record file, and the socket in the runtime folder. Start spawns a
 * probe whose environment points into the test's scratch folder, WaitForRecord polls the record to
 * learn how far it has come, and ExitStatus collects a process that should end. The processes of
 * one test share a runtime folder and so find each other, while separate scratch folders keep the
 * tests apart. A test that expects a GUI to end normally has to write the stop file before it
 * calls ExitStatus.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kelvad/app/SingleInstance.h"
#include "kelvad/app/tests/StarterTestSupport.h"
#include "vanto/win32/RuntimePaths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A file that is missing or cannot be opened reads as an empty string, so the polling in
// WaitForRecord may begin before the probe has made its record.
std::string ReadFile(const fs::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Whole starts of a program made from the starter, each a process of its own with the runtime,
// settings and cache folders of the test. Its GUI runs until the stop file exists.
class WholeStarts : public ::testing::Test {
protected:
    struct Process {
        pid_t pid = -1;
        fs::path output;
    };

    // The stop file comes first because it asks all GUIs still running to end; without it each
    // wait would use up its full limit. A process still there after 10 seconds is killed and then
    // collected with a blocking waitpid, so it does not stay behind as a zombie.
    void TearDown() override {
        std::ofstream(stopFile) << "stop";
        for (const pid_t pid : m_started) {
            int status = 0;
            if (!WaitExit(pid, status, 10s)) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
    }

    // Starts the program with the arguments in the folder; withDisplay false takes the display
    // away (a refused start then writes its message only).
    Process Start(const std::vector<std::string>& arguments, const fs::path& folder,
                  bool withDisplay = true) {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::size_t equals = text.find('=');
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        variables["XDG_RUNTIME_DIR"] = runtime.string();
        variables["XDG_CONFIG_HOME"] = scratch.folder("config").string();
        variables["XDG_CACHE_HOME"] = scratch.folder("cache").string();
        variables["TW_PROBE_RECORD"] = record.string();
        variables["TW_PROBE_STOP"] = stopFile.string();
        // Applied after the fixed names, so a test can override those too; it has to fill
        // extraVariables before it calls Start.
        for (const auto& [name, value] : extraVariables) {
            variables[name] = value;
        }
        if (!withDisplay) {
            variables.erase("DISPLAY");
            variables.erase("WAYLAND_DISPLAY");
        }
        std::vector<std::string> environment;
        for (const auto& [name, value] : variables) {
            environment.push_back(name + "=" + value);
        }
        Process process;
        // The number counts the processes not yet collected, so it comes up again once ExitStatus
        // has removed one: with output-0 still running, a second process and, after its end, a
        // third both write output-1, and O_TRUNC drops the older text.
        process.output = scratch.path() / ("output-" + std::to_string(m_started.size()));
        std::vector<std::string> argv = {TW_STARTER_PROBE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // posix_spawn takes arrays of char pointers closed by a null pointer. They point into the
        // strings of argv and environment, so neither vector may change between here and the
        // spawn.
        std::vector<char*> argvPointers;
        for (std::string& argument : argv) {
            argvPointers.push_back(argument.data());
        }
        argvPointers.push_back(nullptr);
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment) {
            environmentPointers.push_back(entry.data());
        }
        environmentPointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Changes the folder in the child only. The actions run in the order they are added, so
        // standard error is duplicated after standard output already points to the file.
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, process.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int error = posix_spawn(&process.pid, TW_STARTER_PROBE, &actions, nullptr,
                                      argvPointers.data(), environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns the error number instead of setting errno. Throwing before the push
        // keeps a pid that was never started away from TearDown, which would signal it.
        if (error != 0) {
            throw std::runtime_error("cannot start " + std::string(TW_STARTER_PROBE));
        }
        m_started.push_back(process.pid);
        return process;
    }

    // Polls, because waitpid has no time limit of its own. False means either that the limit has
    // passed or that waitpid failed, as for a process already collected; status is meaningful only
    // after true.
    static bool WaitExit(pid_t pid, int& status, Clock::duration limit) {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                return true;
            }
            if (done < 0) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The exit status of a process that should end within the limit; -1 when it does not.
    int ExitStatus(const Process& process, Clock::duration limit = 20s) {
        int status = 0;
        if (!WaitExit(process.pid, status, limit)) {
            return -1;
        }
        // The process is collected and the system may reuse its pid, so TearDown must no longer
        // touch it. After a timeout the pid stays in the list and TearDown ends the process.
        std::erase(m_started, process.pid);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Waits until the record holds the line.
    bool WaitForRecord(const std::string& line, Clock::duration limit = 30s) const {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            // The added line break keeps a half-written or longer line from matching: "toolkit
            // gl=" is not found in "toolkit gl=disable". The start of the line is not checked.
            if (ReadFile(record).find(line + "\n") != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string SocketPath() const {
        return (runtime / "tarnwell" / vanto::win32::encodeFileName(CSingleInstance::kInstanceName))
                   .string() +
               ".sock";
    }

    // Declared before the paths, whose initialisers use it. The folder is removed with the
    // fixture, after TearDown has ended the processes that write into it.
    CScratchFolder scratch;
    const fs::path runtime = scratch.folder("runtime");
    const fs::path record = scratch.path() / "record.txt";
    const fs::path stopFile = scratch.path() / "stop";
    std::map<std::string, std::string> extraVariables;

private:
    std::vector<pid_t> m_started;
};

TEST_F(WholeStarts, ALaterStartHandsItsRequestToTheRunningOne) {
    const fs::path home = scratch.folder("home");
    const fs::path other = scratch.folder("other");
    const Process first = Start({}, home);
    ASSERT_TRUE(WaitForRecord("gui type=0 kind=0")) << ReadFile(first.output);

    const auto start = Clock::now();
    const Process later = Start({"-open", "rel/x.zubprj"}, other);
    EXPECT_EQ(ExitStatus(later), 0) << ReadFile(later.output);
    EXPECT_LT(Clock::now() - start, 5s);
    // The relative path arrives resolved against the folder of the later start, not that of the
    // running one, which is why the two are started in different folders.
    EXPECT_TRUE(WaitForRecord("request type=11 kind=1 path=" + (other / "rel/x.zubprj").string()))
        << ReadFile(record);

    // A refused command line reaches nobody, even with an instance running.
    const Process refused = Start({"-autoplay", "-selectdrive"}, other, false);
    EXPECT_EQ(ExitStatus(refused), 2);
    const std::string message = ReadFile(refused.output);
    EXPECT_NE(message.find("\"-selectdrive\""), std::string::npos) << message;
    EXPECT_NE(message.find("Accepted forms"), std::string::npos) << message;

    std::ofstream(stopFile) << "stop";
    EXPECT_EQ(ExitStatus(first), 0) << ReadFile(first.output);
    EXPECT_EQ(ReadFile(record).find("request type=0"), std::string::npos) << ReadFile(record);
    EXPECT_NE(ReadFile(record).find("gui ended"), std::string::npos);
}

// The toolkit's GL is kept away only while the display opens: once the GUI runs the setting is
// gone again, so that programs the GUI starts never inherit it.
TEST_F(WholeStarts, TheGuiHandsNoToolkitGlSettingOn) {
    const Process first = Start({}, scratch.folder("home"));
    // Matches only a line that ends right after the equals sign, so a value still set at that
    // point lets the wait run out.
    EXPECT_TRUE(WaitForRecord("toolkit gl=")) << ReadFile(first.output) << ReadFile(record);
}

TEST_F(WholeStarts, AToolkitGlSettingOfTheUsersStays) {
    extraVariables["GDK_GL"] = "disable";
    const Process first = Start({}, scratch.folder("home"));
    EXPECT_TRUE(WaitForRecord("toolkit gl=disable")) << ReadFile(first.output) << ReadFile(record);
}

TEST_F(WholeStarts, ARequestHandedOverDuringTheStartWaitsForTheGui) {
    const fs::path home = scratch.folder("home");
    const Process first = Start({"-autoplay", "-copy"}, home);
    // The first start shows its start window for a while before its GUI runs.
    const auto deadline = Clock::now() + 10s;
    // The socket shows up before the GUI runs, and the test needs that gap: a start made now
    // reaches an instance that takes requests but has no GUI to act on them yet.
    while (!fs::is_socket(SocketPath()) && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    const Process later = Start({"-open", "/abs/early.zubprj"}, home);
    EXPECT_EQ(ExitStatus(later), 0) << ReadFile(later.output);
    EXPECT_TRUE(WaitForRecord("request type=11 kind=1 path=/abs/early.zubprj")) << ReadFile(record);
    // The first start's own request came first and was not replaced before its GUI ran.
    EXPECT_TRUE(ReadFile(record).starts_with("gui type=3 kind=1\n")) << ReadFile(record);
    std::ofstream(stopFile) << "stop";
    EXPECT_EQ(ExitStatus(first), 0) << ReadFile(first.output);
}

TEST_F(WholeStarts, AKilledInstancesSocketStopsNoStart) {
    const fs::path home = scratch.folder("home");
    const Process killed = Start({}, home);
    ASSERT_TRUE(WaitForRecord("gui type=0 kind=0")) << ReadFile(killed.output);
    ::kill(killed.pid, SIGKILL);
    EXPECT_EQ(ExitStatus(killed), 128 + SIGKILL);
    // SIGKILL leaves the process no chance to remove its socket; without the leftover the rest of
    // the test would prove nothing.
    ASSERT_TRUE(fs::is_socket(SocketPath()));

    const Process next = Start({"-autoplay", "-copy"}, home);
    ASSERT_TRUE(WaitForRecord("gui type=3 kind=1")) << ReadFile(next.output);
    const Process later = Start({"-open", "/abs/y.zubprj"}, home);
    EXPECT_EQ(ExitStatus(later), 0) << ReadFile(later.output);
    EXPECT_TRUE(WaitForRecord("request type=11 kind=1 path=/abs/y.zubprj")) << ReadFile(record);
    std::ofstream(stopFile) << "stop";
    EXPECT_EQ(ExitStatus(next), 0) << ReadFile(next.output);
    // The socket goes with the instance that ends normally.
    EXPECT_FALSE(fs::exists(SocketPath()));
}

TEST_F(WholeStarts, ARefusedCommandLineStartsNothing) {
    const fs::path home = scratch.folder("home");
    // The last word of each list is the one the message must quote: an unknown switch, -open
    // without its file, and an unknown switch after a valid one.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"-frobnicate"}, {"-open"}, {"-autoplay", "-bogus"}}) {
        const Process refused = Start(arguments, home, false);
        EXPECT_EQ(ExitStatus(refused), 2) << arguments[0];
        EXPECT_NE(ReadFile(refused.output).find("\"" + arguments.back() + "\""), std::string::npos)
            << ReadFile(refused.output);
    }
    // No lock was taken and no socket made.
    EXPECT_FALSE(fs::exists(runtime / "tarnwell"));
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(WholeStarts, ARunningInstanceThatDoesNotAnswerEndsTheLaterStartWithAMessage) {
    // The lock is held, as by an instance that hangs before it listens.
    fs::create_directories(runtime / "tarnwell");
    const std::string lockFile =
        (runtime / "tarnwell" / vanto::win32::encodeFileName(CSingleInstance::kInstanceName))
            .string() +
        ".lock";
    // O_CLOEXEC keeps the descriptor out of the spawned process. A flock lock belongs to the open
    // file, so an inherited descriptor would hold the lock there as well.
    const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const Process later = Start({"-open", "x.zubprj"}, scratch.folder("home"));
    EXPECT_EQ(ExitStatus(later), 1);
    EXPECT_NE(ReadFile(later.output).find("does not answer"), std::string::npos)
        << ReadFile(later.output);
    ::close(lock);
}

TEST_F(WholeStarts, AnEngineThatCannotBeBoundEndsTheStartWithStatusOne) {
    extraVariables["TW_PROBE_ENGINE_FAILS"] = "1";
    const Process failed = Start({"-autoplay", "-copy"}, scratch.folder("home"));
    EXPECT_EQ(ExitStatus(failed), 1) << ReadFile(failed.output);
    EXPECT_EQ(ReadFile(record), "engine failed\n");
}

}  // namespace
