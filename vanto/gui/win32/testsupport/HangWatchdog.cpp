#include "vanto/gui/win32/testsupport/HangWatchdog.h"

#include <dirent.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace vanto::gui::win32::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Start of the running test in steady-clock ticks; 0 between tests.
std::atomic<Clock::rep> g_testStart{0};
std::string g_testName;  // written before g_testStart is set, read after it was seen set

// Each thread writes its own stack when asked; backtrace_symbols_fd allocates nothing.
void writeOwnStack(int) {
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
    const pid_t pid = getpid();
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return;
    }
    const long self = syscall(SYS_gettid);
    while (const dirent* const entry = readdir(tasks)) {
        const long tid = std::strtol(entry->d_name, nullptr, 10);
        if (tid <= 0 || tid == self) {
            continue;
        }
        syscall(SYS_tgkill, pid, tid, SIGUSR2);
        // One thread at a time, so the stacks do not interleave.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    closedir(tasks);
}

class CStartListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        g_testName = std::string(test.test_suite_name()) + "." + test.name();
        g_testStart.store(Clock::now().time_since_epoch().count());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_testStart.store(0); }
};

}  // namespace

void installHangWatchdog(int limitSeconds) {
    // The first backtrace loads the unwinder, which must not happen inside a signal handler.
    void* frame[1];
    backtrace(frame, 1);
    struct sigaction action {};
    action.sa_handler = &writeOwnStack;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &action, nullptr);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CStartListener);
    std::thread([limitSeconds] {
        const auto limit = std::chrono::seconds(limitSeconds);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const Clock::rep start = g_testStart.load();
            if (start != 0 && Clock::now() - Clock::time_point(Clock::duration(start)) > limit) {
                std::fprintf(stderr,
                             "\n%s has run for more than %d s; the stacks of its threads:\n",
                             g_testName.c_str(), limitSeconds);
                dumpAllStacks();
                std::abort();
            }
        }
    }).detach();
}

}  // namespace vanto::gui::win32::testing
