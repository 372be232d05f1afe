/*
 * Reports a test program that hangs. watchPhase stores the current phase with its deadline under
 * g_lock, and a detached thread compares it with the clock once a second. When the deadline has
 * passed, that thread signals the other threads one after another, each prints its own stack from
 * the signal handler, and the process ends. For single tests a listener of the test framework
 * enters and ends the phases.
 */
#include "vanto/gui/win32/testsupport/HangWatchdog.h"

#include <dirent.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace vanto::gui::win32::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A negative exitCodeOnHang means abort; any other value, 0 included, becomes the exit code of the
// process.
struct Phase {
    std::string name;
    Clock::time_point deadline;
    int limitSeconds = 0;
    int exitCodeOnHang = -1;
};

std::mutex g_lock;
std::optional<Phase> g_phase;  // guarded by g_lock
std::once_flag g_started;

// Each thread writes its own stack when asked; backtrace_symbols_fd allocates nothing.
void writeOwnStack(int) {
    // Deeper stacks are cut to their innermost 64 frames.
    void* frames[64];
    const int count = backtrace(frames, 64);
    char header[64];
    const int length = std::snprintf(header, sizeof header, "--- thread %ld\n",
                                     static_cast<long>(syscall(SYS_gettid)));
    if (length > 0) {
        [[maybe_unused]] const auto written =
            write(STDERR_FILENO, header, static_cast<size_t>(length));
    }
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

void dumpAllStacks() {
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return;
    }
    const pid_t pid = getpid();
    const long self = syscall(SYS_gettid);
    while (const dirent* const entry = readdir(tasks)) {
        const long tid = std::strtol(entry->d_name, nullptr, 10);
        // "." and ".." parse to 0 and are skipped, as is the watching thread, which is the one
        // running this.
        if (tid <= 0 || tid == self) {
            continue;
        }
        syscall(SYS_tgkill, pid, tid, SIGUSR2);
        // One thread at a time, so the stacks do not interleave.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    closedir(tasks);
}

void watch() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::optional<Phase> overdue;
        {
            const std::lock_guard<std::mutex> hold(g_lock);
            if (g_phase && Clock::now() > g_phase->deadline) {
                // The copy lets the slow dump below run without g_lock, so a thread entering or
                // ending a phase is not blocked by it.
                overdue = g_phase;
            }
        }
        if (overdue) {
            std::fprintf(stderr, "\n%s has taken more than %d s; the stacks of its threads:\n",
                         overdue->name.c_str(), overdue->limitSeconds);
            dumpAllStacks();
            if (overdue->exitCodeOnHang < 0) {
                std::abort();
            }
            // Ends at once, without static destructors or exit handlers, which could hang in their
            // turn.
            std::_Exit(overdue->exitCodeOnHang);
        }
    }
}

void start() {
    // The first backtrace loads the unwinder, which must not happen inside a signal handler.
    void* frame[1];
    backtrace(frame, 1);
    struct sigaction action {};
    action.sa_handler = &writeOwnStack;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &action, nullptr);
    std::thread(&watch).detach();
}

class CTestPhases : public ::testing::EmptyTestEventListener {
public:
    explicit CTestPhases(int limitSeconds) : m_limitSeconds(limitSeconds) {}

private:
    void OnTestStart(const ::testing::TestInfo& test) override {
        // Names the phase as "Suite.Test", the form a test filter takes.
        watchPhase(std::string(test.test_suite_name()) + "." + test.name(), m_limitSeconds);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { endPhase(); }

    int m_limitSeconds;
};

}  // namespace

void watchPhase(const std::string& name, int limitSeconds, int exitCodeOnHang) {
    // Comes before g_lock is taken, and only the first phase gets a thread started.
    std::call_once(g_started, &start);
    const std::lock_guard<std::mutex> hold(g_lock);
    // Replaces the phase before it, so phases do not nest. The deadline is checked once a second:
    // a limit of 30 s is noticed up to about a second late. The steady clock keeps changes of the
    // system time out of it.
    g_phase = Phase{name, Clock::now() + std::chrono::seconds(limitSeconds), limitSeconds,
                    exitCodeOnHang};
}

void endPhase() {
    const std::lock_guard<std::mutex> hold(g_lock);
    g_phase.reset();
}

// Call it before the tests run. The framework's listener list takes ownership of the appended
// object.
void watchEveryTest(int limitSeconds) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CTestPhases(limitSeconds));
}

}  // namespace vanto::gui::win32::testing
