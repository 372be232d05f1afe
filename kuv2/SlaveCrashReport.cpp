#include "kuv2/SlaveCrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace kuv2::common {
namespace {

// The path is copied into static storage so that the signal handler reads it without
// allocating; a longer path cannot be a crash log of ours.
constexpr std::size_t kMaxPathBytes = 4096;
char g_reportPath[kMaxPathBytes] = {};
// The alternate stack: a stack overflow still gets its report.
constexpr std::size_t kSignalStackBytes = 64 * 1024;
alignas(16) char g_signalStack[kSignalStackBytes];
// Frames of the call stack written into a report.
constexpr int kMaxFrames = 64;

constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void writeAll(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void writeText(int fd, const char* text) {
    writeAll(fd, text, std::strlen(text));
}

// Digits of value in the base, without allocating.
void writeNumber(int fd, std::uintptr_t value, unsigned base) {
    char digits[32];
    std::size_t used = 0;
    do {
        digits[used++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && used < sizeof digits);
    char text[34];
    std::size_t length = 0;
    if (base == 16) {
        text[length++] = '0';
        text[length++] = 'x';
    }
    while (used > 0) {
        text[length++] = digits[--used];
    }
    writeAll(fd, text, length);
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic error)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (aborted)";
        default:
            return "fatal signal";
    }
}

void onFatalSignal(int signal, siginfo_t* info, void*) {
    const int saved = errno;
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, "kuv2_slave crashed: ");
        writeText(fd, signalName(signal));
        writeText(fd, "\nsignal: ");
        writeNumber(fd, static_cast<std::uintptr_t>(signal), 10);
        writeText(fd, "\naddress: ");
        writeNumber(fd, reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr), 16);
        writeText(fd, "\nprocess: ");
        writeNumber(fd, static_cast<std::uintptr_t>(::getpid()), 10);
        writeText(fd, "\ncall stack:\n");
        void* frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    errno = saved;
    // The default action ends the process with this signal, as the host expects to see it.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

}  // namespace

void installSlaveCrashReport(const std::string& path) {
    if (path.size() >= kMaxPathBytes) {
        return;
    }
    std::memcpy(g_reportPath, path.c_str(), path.size() + 1);
    // backtrace loads its unwinder on first use; do that now, never inside the handler.
    void* warmUp[1];
    ::backtrace(warmUp, 1);

    stack_t stack{};
    stack.ss_sp = g_signalStack;
    stack.ss_size = kSignalStackBytes;
    ::sigaltstack(&stack, nullptr);
    for (const int signal : kFatalSignals) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void writeSlaveCrashReport(const std::string& text) {
    if (g_reportPath[0] == '\0') {
        return;
    }
    std::ofstream report(g_reportPath, std::ios::binary | std::ios::trunc);
    report << text;
    if (text.empty() || text.back() != '\n') {
        report << '\n';
    }
}

}  // namespace kuv2::common
