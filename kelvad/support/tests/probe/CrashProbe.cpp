// A program that crashes on purpose, the way its first argument says, with the program's crash
// handler installed and its log folder in $XDG_STATE_HOME/tarnwell/logs: the crash-handler
// tests start it and read the log it leaves.
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kelvad/support/CrashHandler.h"
#include "kelvad/support/LogFileManager.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Thread.h"
#include "vanto/win32/StandardFolders.h"

namespace {

volatile int g_zero = 0;
volatile int g_seven = 7;
volatile int g_sink = 0;
volatile bool g_stop = false;
std::atomic<int> g_ready{0};

void nullWrite() {
    *reinterpret_cast<volatile int*>(0x10) = 1;
}

void divideByZero() {
    g_sink = g_seven / g_zero;
}

void illegalInstruction() {
    __builtin_trap();
}

__attribute__((noinline)) int recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (g_stop) {
        return frame[0];
    }
    return recurse(depth + 1) + frame[0];
}

// Both threads crash as soon as both are ready.
void crashTogether(void (*crash)()) {
    g_ready.fetch_add(1);
    while (g_ready.load() < 2) {
    }
    crash();
}

void crashOnTwoThreads(void (*first)(), void (*second)()) {
    auto& threads = vanto::getThreadManager();
    vanto::P<vanto::IThread> one =
        threads->createThread(vanto::MethodCallback{{}, [first] { crashTogether(first); }});
    vanto::P<vanto::IThread> two =
        threads->createThread(vanto::MethodCallback{{}, [second] { crashTogether(second); }});
    one->join(0);
    two->join(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: crash_probe null-write|divide|illegal|abort|stack|"
                     "two-threads|two-signals\n");
        return 2;
    }
    // The crashes are wanted: no core files.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::string folder = vanto::win32::stateHome();
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    const vanto::P<CLogFileManager> logs =
        vanto::newObject<CLogFileManager>(folder + "tarnwell/logs/");
    InstallCrashHandler("Quilmont Tarnwell Suite 2017", 1402);
    const std::string mode = argv[1];
    if (mode == "null-write") {
        nullWrite();
    } else if (mode == "divide") {
        divideByZero();
    } else if (mode == "illegal") {
        illegalInstruction();
    } else if (mode == "abort") {
        std::abort();
    } else if (mode == "stack") {
        g_sink = recurse(0);
    } else if (mode == "two-threads") {
        crashOnTwoThreads(nullWrite, nullWrite);
    } else if (mode == "two-signals") {
        crashOnTwoThreads(nullWrite, divideByZero);
    }
    return 0;
}
