#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Process.h"
#include "vanto/core/Signal.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/Process.h"

namespace vanto::win32 {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const fs::path kChild = TW_TEST_CHILD;
// Generous: the tests run on loaded machines.
constexpr std::int64_t kPatienceMs = 30000;

String text(const std::string& utf8) {
    return String::fromUTF8Bytes(utf8);
}

P<IURI> uriOf(const fs::path& path) {
    return uriOfNativePath(text(path.string()));
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> zeroSeparated(const std::string& data) {
    std::vector<std::string> items;
    std::string item;
    for (const char c : data) {
        if (c == '\0') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

// Waits until the child has ended.
bool waitForExit(IProcess& process) {
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(kPatienceMs);
    while (!process.hasExited()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

class ProcessTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tw-process-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    P<IProcess> start(const String& arguments, const fs::path& program = kChild,
                      std::int32_t priority = IProcess::kPriorityNormal,
                      const P<IURI>& workingFolder = nullptr) {
        return m_factory->createProcess(uriOf(program), arguments,
                                        PFrail<IURI>(workingFolder, true), PFrail<IBase>(),
                                        priority);
    }

    // The arguments the child received after its mode and output file.
    std::vector<std::string> argumentsReceived(const String& arguments,
                                               const fs::path& program = kChild) {
        const fs::path out = m_folder / "args.out";
        const P<IProcess> child =
            start(text("args \"" + out.string() + "\" ") + arguments, program);
        EXPECT_TRUE(waitForExit(*child));
        EXPECT_EQ(child->getExitCode(), 0);
        return zeroSeparated(readFile(out));
    }

    fs::path m_folder;
    P<IProcessFactory> m_factory = newObject<CProcessFactory>();
};

TEST_F(ProcessTest, ArgumentsReachTheChildWithoutAShell) {
    const std::string name = "my file; echo $(touch pwned) `touch pwned2` > x & y.txt";
    const std::vector<std::string> received =
        argumentsReceived(text("\"" + name + "\" plain \"\" quote\\\"d \"$HOME\" *"));
    const std::vector<std::string> expected{name, "plain", "", "quote\"d", "$HOME", "*"};
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(fs::exists(m_folder / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
    EXPECT_FALSE(fs::exists("x"));
}

TEST_F(ProcessTest, AProgramPathWithSpacesAndShellCharactersStarts) {
    const fs::path folder = m_folder / "a folder; $(x)";
    fs::create_directories(folder);
    const fs::path program = folder / "child program";
    fs::copy_file(kChild, program);
    fs::permissions(program, fs::perms::owner_all);
    EXPECT_EQ(argumentsReceived(text("one \"two three\""), program),
              (std::vector<std::string>{"one", "two three"}));
}

TEST_F(ProcessTest, NullAndEmptyArgumentsGiveNoArguments) {
    // Without a mode the child ends with 100.
    for (const String& arguments : {String(null), String(""), String("  \t ")}) {
        const P<IProcess> child = start(arguments);
        ASSERT_TRUE(waitForExit(*child));
        EXPECT_EQ(child->getExitCode(), 100) << "[" << arguments << "]";
    }
}

TEST_F(ProcessTest, ReportsTheExitCodeOnceTheChildHasEnded) {
    for (const int code : {0, 3, 255}) {
        const fs::path flag = m_folder / ("flag" + std::to_string(code));
        const P<IProcess> child =
            start(text("wait \"" + flag.string() + "\" " + std::to_string(code)));
        EXPECT_GT(child->getProcessId(), 0);
        EXPECT_FALSE(child->hasExited());
        EXPECT_EQ(child->getExitCode(), -1);
        std::ofstream(flag) << "go";
        ASSERT_TRUE(waitForExit(*child));
        EXPECT_EQ(child->getExitCode(), code);
    }
}

TEST_F(ProcessTest, ExitListenersAreCalledOnceInOrderOnAnotherThread) {
    const fs::path flag = m_folder / "flag";
    const P<IProcess> child = start(text("wait \"" + flag.string() + "\" 3"));
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
    std::vector<std::int32_t> codes;
    const P<ISignal> done = createSignal();
    const auto record = [&](const char* name) {
        return [&, name](IProcess* process) {
            std::lock_guard lock(mutex);
            calls.push_back(name);
            threads.push_back(std::this_thread::get_id());
            codes.push_back(process->getExitCode());
            if (calls.size() == 2) {
                done->set();
            }
        };
    };
    child->exitListeners.add(record("first"));
    child->exitListeners.add(record("second"));
    std::ofstream(flag) << "go";
    ASSERT_TRUE(done->waitFor(kPatienceMs));
    std::lock_guard lock(mutex);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(codes, (std::vector<std::int32_t>{3, 3}));
    for (const std::thread::id thread : threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(child->hasExited());
}

TEST_F(ProcessTest, TheObjectLivesUntilTheChildHasEndedWithoutHolders) {
    const fs::path flag = m_folder / "flag";
    std::atomic<std::int32_t> code{-2};
    const P<ISignal> called = createSignal();
    {
        const P<IProcess> child = start(text("wait \"" + flag.string() + "\" 7"));
        child->exitListeners.add([&](IProcess* process) {
            code = process->getExitCode();
            called->set();
        });
    }
    std::ofstream(flag) << "go";
    ASSERT_TRUE(called->waitFor(kPatienceMs));
    EXPECT_EQ(code.load(), 7);
}

TEST_F(ProcessTest, AFailingListenerDoesNotEndTheProgram) {
    // The child waits for the flag, so both listeners are in place before it ends.
    const fs::path flag = m_folder / "flag";
    const P<IProcess> child = start(text("wait \"" + flag.string() + "\" 1"));
    const P<ISignal> called = createSignal();
    child->exitListeners.add([&](IProcess*) { called->set(); });
    child->exitListeners.add(nullptr);  // raises std::bad_function_call when called
    std::ofstream(flag) << "go";
    ASSERT_TRUE(called->waitFor(kPatienceMs));
    ASSERT_TRUE(waitForExit(*child));
    EXPECT_EQ(child->getExitCode(), 1);
}

TEST_F(ProcessTest, ATerminatedChildReportsAFailureCode) {
    const P<IProcess> child = start(text("sleep"));
    EXPECT_FALSE(child->hasExited());
    EXPECT_EQ(child->terminate(static_cast<std::int32_t>(kPatienceMs)), IProcess::kWaitEnded);
    EXPECT_TRUE(child->hasExited());
    EXPECT_EQ(child->getExitCode(), CProcess::kTerminatedExitCode);
    EXPECT_NE(child->getExitCode(), 0);
    // A child that has already ended: nothing to do, no error.
    EXPECT_EQ(child->terminate(0), IProcess::kWaitEnded);
    EXPECT_EQ(child->getExitCode(), CProcess::kTerminatedExitCode);
}

TEST_F(ProcessTest, AChildThatEndedByItselfKeepsItsCodeWhenTerminated) {
    const P<IProcess> child = start(text("exit 4"));
    ASSERT_TRUE(waitForExit(*child));
    EXPECT_EQ(child->terminate(100), IProcess::kWaitEnded);
    EXPECT_EQ(child->getExitCode(), 4);
}

class ProcessPriorityTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        errno = 0;
        if (::getpriority(PRIO_PROCESS, 0) != 0 || errno != 0) {
            GTEST_SKIP() << "the tests run at a nice value other than 0";
        }
    }

    // The nice values of every thread of a process.
    static std::vector<int> niceValues(std::int32_t pid) {
        std::vector<int> values;
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
            const std::string stat = readFile(task.path() / "stat");
            std::istringstream fields(stat.substr(stat.rfind(')') + 2));
            std::string field;
            for (int i = 3; i <= 19 && fields >> field; ++i) {
            }
            values.push_back(std::stoi(field));  // field 19: nice
        }
        return values;
    }
};

TEST_F(ProcessPriorityTest, LevelsMapToNiceValuesAndBack) {
    const P<IProcess> child = start(text("sleep"), kChild, IProcess::kPriorityBelowNormal);
    EXPECT_EQ(niceValues(child->getProcessId()), std::vector<int>{5});
    EXPECT_EQ(child->getPriority(), IProcess::kPriorityBelowNormal);
    EXPECT_TRUE(child->setPriority(IProcess::kPriorityIdle));
    EXPECT_EQ(niceValues(child->getProcessId()), std::vector<int>{19});
    EXPECT_EQ(child->getPriority(), IProcess::kPriorityIdle);
    child->terminate(static_cast<std::int32_t>(kPatienceMs));
}

TEST_F(ProcessPriorityTest, UnknownLevelsAreNormal) {
    const P<IProcess> child = start(text("sleep"), kChild, 12345);
    EXPECT_EQ(child->getPriority(), IProcess::kPriorityNormal);
    EXPECT_TRUE(child->setPriority(5));
    EXPECT_EQ(child->getPriority(), IProcess::kPriorityNormal);
    child->terminate(static_cast<std::int32_t>(kPatienceMs));
}

TEST_F(ProcessPriorityTest, APriorityReachesEveryThreadOfTheChild) {
    const fs::path flag = m_folder / "ready";
    const P<IProcess> child = start(text("threads \"" + flag.string() + "\""));
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(kPatienceMs);
    while (!fs::exists(flag) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(2));
    }
    ASSERT_TRUE(fs::exists(flag));
    EXPECT_TRUE(child->setPriority(IProcess::kPriorityBelowNormal));
    EXPECT_EQ(niceValues(child->getProcessId()), (std::vector<int>{5, 5, 5}));
    child->terminate(static_cast<std::int32_t>(kPatienceMs));
}

TEST_F(ProcessTest, ThePriorityOfAnEndedChildCannotBeRead) {
    const P<IProcess> child = start(text("exit 0"));
    ASSERT_TRUE(waitForExit(*child));
    EXPECT_FALSE(child->setPriority(IProcess::kPriorityIdle));
    try {
        child->getPriority();
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getTitle().toStdString(), "CProcess");
        EXPECT_EQ(error.getMessage().toStdString(),
                  "getProcessPriority failed. Maybe the process isn't running anymore?");
    }
}

TEST_F(ProcessTest, StartsInTheWorkingFolder) {
    const fs::path folder = m_folder / "work place";
    fs::create_directories(folder);
    const fs::path out = m_folder / "cwd.out";
    const P<IProcess> child = start(text("cwd \"" + out.string() + "\""), kChild,
                                    IProcess::kPriorityNormal, uriOf(folder));
    ASSERT_TRUE(waitForExit(*child));
    EXPECT_EQ(child->getExitCode(), 0);
    EXPECT_EQ(readFile(out), folder.string());
}

TEST_F(ProcessTest, TheChildGetsNoOtherDescriptorsAndDefaultSignals) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);  // inheritable
    sigset_t blocked;
    sigset_t previousMask;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    struct sigaction ignore {};
    struct sigaction previousAction {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previousAction);

    const fs::path fds = m_folder / "fds.out";
    const fs::path signals = m_folder / "signals.out";
    const P<IProcess> first = start(text("fds \"" + fds.string() + "\""));
    const P<IProcess> second = start(text("signals \"" + signals.string() + "\""));
    const bool ended = waitForExit(*first) && waitForExit(*second);

    ::sigaction(SIGPIPE, &previousAction, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    ASSERT_TRUE(ended);
    std::istringstream listed(readFile(fds));
    int fd = -1;
    while (listed >> fd) {
        EXPECT_LE(fd, 2) << "descriptor " << fd << " reached the child";
    }
    EXPECT_EQ(readFile(signals), "clear\nSIGPIPE default\n");
}

// Hands the descriptors of the extra to the child.
class CHandedDescriptors : public CObject, public IChildDescriptors {
public:
    explicit CHandedDescriptors(std::vector<int> fds) : m_fds(std::move(fds)) {}
    std::vector<int> getChildDescriptors() override { return m_fds; }

private:
    std::vector<int> m_fds;
};

TEST_F(ProcessTest, HandedDescriptorsArriveAsThreeFourInTheirOrder) {
    int first[2];
    int second[2];
    ASSERT_EQ(::pipe2(first, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(second, O_CLOEXEC), 0);
    // The second pipe's write end is handed first: it must become descriptor 3.
    const auto handed = newObject<CHandedDescriptors>(std::vector<int>{second[1], first[1]});
    const P<IProcess> child =
        m_factory->createProcess(uriOf(kChild), text("tag 2"), PFrail<IURI>(),
                                 PFrail<IBase>(handed.get(), true), IProcess::kPriorityNormal);
    ASSERT_TRUE(waitForExit(*child));
    EXPECT_EQ(child->getExitCode(), 0);
    // Once the caller closes its ends the pipes end: no copy stayed open in this process.
    ::close(first[1]);
    ::close(second[1]);
    const auto drain = [](int fd) {
        std::string out;
        char buffer[16];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return out;
    };
    EXPECT_EQ(drain(second[0]), "3");
    EXPECT_EQ(drain(first[0]), "4");
}

TEST_F(ProcessTest, FailuresToStartRaiseTheSystemErrorWithTheFileName) {
    const fs::path text_file = m_folder / "not a program";
    std::ofstream(text_file) << "plain text";
    fs::permissions(text_file, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path no_format = m_folder / "no format";
    std::ofstream(no_format) << "plain text, no program";
    fs::permissions(no_format, fs::perms::owner_all);
    const struct {
        fs::path program;
        std::string reason;
    } cases[] = {
        {text_file, std::strerror(EACCES)},
        {no_format, std::strerror(ENOEXEC)},
    };
    for (const auto& c : cases) {
        try {
            start(String(null), c.program);
            ADD_FAILURE() << "started " << c.program;
        } catch (const CError& error) {
            EXPECT_EQ(error.getMessage().toStdString(),
                      "Error executing file '" + c.program.string() + "': '" + c.reason + "'.");
        }
    }
}

TEST_F(ProcessTest, AMissingProgramRaisesTheFileNotFoundError) {
    const fs::path missing = m_folder / "no such program";
    try {
        start(String(null), missing);
        FAIL() << "started";
    } catch (const CFileNotFoundError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error executing file '" + missing.string() +
                                                        "': '" + std::strerror(ENOENT) + "'.");
    }
}

TEST_F(ProcessTest, AMissingWorkingFolderIsRefused) {
    try {
        start(String(null), kChild, IProcess::kPriorityNormal, uriOf(m_folder / "missing"));
        FAIL() << "started";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error executing file '" + kChild.string() +
                                                        "': 'The folder name is not valid.'.");
    }
}

TEST_F(ProcessTest, OnlyLocalFileURIsAreServed) {
    const P<IURI> web = newObject<CURI>(String("http://example.com/program"));
    EXPECT_FALSE(m_factory->tryCreateProcess(web, String(null), {}, {}, 0));
    EXPECT_FALSE(m_factory->tryCreateProcess(nullptr, String(null), {}, {}, 0));
    EXPECT_THROW(m_factory->createProcess(web, String(null), {}, {}, 0), CURITypeNotSupportedError);
    // A "file" URI in any case, and a URI without a scheme, start the program.
    const P<IURI> upper = newObject<CURI>(String::fromUTF8Bytes("FILE://" + kChild.string()));
    const P<IURI> bare = newObject<CURI>(String::fromUTF8Bytes(kChild.string()));
    for (const P<IURI>& program : {upper, bare}) {
        const P<IProcess> child = m_factory->tryCreateProcess(program, String("exit 9"), {}, {}, 0);
        ASSERT_TRUE(child) << program->toString();
        ASSERT_TRUE(waitForExit(*child));
        EXPECT_EQ(child->getExitCode(), 9);
    }
}

}  // namespace
}  // namespace vanto::win32
