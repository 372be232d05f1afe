#include "kelvad/support/CrashHandler.h"

#include <execinfo.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "kelvad/support/LogFileManager.h"
#include "vanto/win32/SignalStack.h"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The x86 page-fault trap and its write bit.
constexpr long long kPageFaultTrap = 14;
constexpr long long kPageFaultWrite = 0x2;
// How near the stack pointer a fault counts as running out of stack.
constexpr std::uint64_t kStackOverflowReach = 64 * 1024;
constexpr std::uint64_t kStackOverflowAbove = 4096;
// Frames asked of backtrace: the handler's own come first.
constexpr int kBacktraceFrames = CCrashReport::kMaxStackPasses + 32;

// Everything the handler uses is here, made before any crash.
char g_appName[256] = "";
int g_build = 0;
std::atomic<std::int64_t> g_utcOffset{0};
// The thread writing a report (kernel id), 0 while none does.
std::atomic<pid_t> g_reporter{0};
char g_text[1024 * 1024];
CProcessMaps g_maps;
void* g_rawFrames[kBacktraceFrames];
std::uint64_t g_frames[kBacktraceFrames];

void onFatalSignal(int signal, siginfo_t* info, void* context);

void installFor(int signal) {
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// The signal stays blocked while its handler runs: raised again it waits for the handler's
// return and then ends the process by its default action.
void endByDefaultAction(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void waitForReporter() {
    const timespec pause{0, 10 * 1000 * 1000};
    for (int i = 0; i < kCrashWaitSeconds * 100; ++i) {
        ::nanosleep(&pause, nullptr);
    }
}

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

// The call stack from the crashed instruction on; the handler's frames and the signal
// trampoline are left out. Only the instruction when the stack cannot be walked to it.
int collectFrames(std::uint64_t instruction) {
    const int count = ::backtrace(g_rawFrames, kBacktraceFrames);
    int first = -1;
    for (int i = 0; i < count; ++i) {
        if (reinterpret_cast<std::uint64_t>(g_rawFrames[i]) == instruction) {
            first = i;
            break;
        }
    }
    if (first < 0) {
        g_frames[0] = instruction;
        return 1;
    }
    int used = 0;
    for (int i = first; i < count; ++i) {
        g_frames[used++] = reinterpret_cast<std::uint64_t>(g_rawFrames[i]);
    }
    return used;
}

void writeReport(int signal, const siginfo_t& info, const ucontext_t& machine) {
    SCrashFacts facts;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    facts.unixSeconds = now.tv_sec;
    facts.utcOffsetSeconds = g_utcOffset.load();
    facts.appName = g_appName;
    facts.build = g_build;
    facts.context = crashContextOf(machine);
    g_maps.Load();
    const long long trap = machine.uc_mcontext.gregs[REG_TRAPNO];
    const long long error = machine.uc_mcontext.gregs[REG_ERR];
    facts.record =
        crashRecordOfSignal(signal, info, facts.context,
                            trap == kPageFaultTrap && (error & kPageFaultWrite) != 0, g_maps);
    facts.frameCount = collectFrames(facts.context.rip);
    facts.frames = g_frames;
    CSignalSafeText text(g_text, sizeof g_text);
    CCrashReport::BuildCrashText(text, facts, g_maps);
    writeAll(STDERR_FILENO, text.Data(), text.Length());
    CLogFileManager::WriteCrashLogFromSignal(text.Data(), text.Length());
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const auto self = static_cast<pid_t>(::syscall(SYS_gettid));
    pid_t reporter = 0;
    if (!g_reporter.compare_exchange_strong(reporter, self)) {
        // Another thread writes its report and ends the process; a crash of the reporting
        // thread itself ends it at once.
        if (reporter != self) {
            waitForReporter();
        }
        endByDefaultAction(signal);
        errno = savedErrno;
        return;
    }
    // A second thread crashing with the same signal waits in the handler instead of ending
    // the process half-way through this report.
    installFor(signal);
    if (info != nullptr && context != nullptr) {
        writeReport(signal, *info, *static_cast<const ucontext_t*>(context));
    }
    endByDefaultAction(signal);
    errno = savedErrno;
}

}  // namespace

SCrashContext crashContextOf(const ucontext_t& machine) {
    SCrashContext context;
    const greg_t* const r = machine.uc_mcontext.gregs;
    const auto u = [](greg_t value) { return static_cast<std::uint64_t>(value); };
    context.flags = kContextControl | kContextInteger | kContextSegments;
    context.rax = u(r[REG_RAX]);
    context.rbx = u(r[REG_RBX]);
    context.rcx = u(r[REG_RCX]);
    context.rdx = u(r[REG_RDX]);
    context.rdi = u(r[REG_RDI]);
    context.rsi = u(r[REG_RSI]);
    context.r8 = u(r[REG_R8]);
    context.r9 = u(r[REG_R9]);
    context.r10 = u(r[REG_R10]);
    context.r11 = u(r[REG_R11]);
    context.r12 = u(r[REG_R12]);
    context.r13 = u(r[REG_R13]);
    context.r14 = u(r[REG_R14]);
    context.r15 = u(r[REG_R15]);
    context.rbp = u(r[REG_RBP]);
    context.rip = u(r[REG_RIP]);
    context.rsp = u(r[REG_RSP]);
    context.eflags = u(r[REG_EFL]);
    // cs, gs, fs and ss share one word, 16 bits each.
    const std::uint64_t selectors = u(r[REG_CSGSFS]);
    context.cs = static_cast<std::uint32_t>(selectors & 0xFFFF);
    context.gs = static_cast<std::uint32_t>((selectors >> 16) & 0xFFFF);
    context.fs = static_cast<std::uint32_t>((selectors >> 32) & 0xFFFF);
    context.ss = static_cast<std::uint32_t>((selectors >> 48) & 0xFFFF);
    // ES and DS are not saved: the handler runs with the thread's own.
    std::uint16_t es = 0;
    std::uint16_t ds = 0;
    asm volatile("movw %%es, %0" : "=r"(es));
    asm volatile("movw %%ds, %0" : "=r"(ds));
    context.es = es;
    context.ds = ds;
    if (const auto* fpu = machine.uc_mcontext.fpregs) {
        context.flags |= kContextFloatingPoint | kContextExtendedRegisters;
        context.fpuControl = fpu->cwd;
        context.fpuStatus = fpu->swd;
        context.fpuTag = fpu->ftw;
        context.fpuErrorOffset = fpu->rip;
        context.fpuDataOffset = fpu->rdp;
        context.fpuDataSelector = 0;  // 64-bit save areas keep no selector
        for (int i = 0; i < 8; ++i) {
            std::memcpy(context.x87[i], &fpu->_st[i], 10);
        }
        static_assert(sizeof *fpu == sizeof context.extended);
        std::memcpy(context.extended, fpu, sizeof context.extended);
    }
    return context;
}

SCrashRecord crashRecordOfSignal(int signal, const siginfo_t& info, const SCrashContext& context,
                                 bool writeAccess, const CProcessMaps& maps) {
    SCrashRecord record;
    record.address = context.rip;
    // si_code above 0: the kernel raised it for a fault of this thread.
    const bool fault = info.si_code > 0;
    record.flags = fault ? 0 : 1;
    const auto faultAddress = reinterpret_cast<std::uint64_t>(info.si_addr);
    const auto addressParameters = [&] {
        record.parameterCount = 2;
        record.parameters[0] = writeAccess ? 1 : 0;
        record.parameters[1] = faultAddress;
    };
    switch (signal) {
        case SIGSEGV: {
            const bool nearStack = faultAddress + kStackOverflowReach >= context.rsp &&
                                   faultAddress < context.rsp + kStackOverflowAbove;
            const bool mapping = info.si_code == SEGV_MAPERR || info.si_code == SEGV_ACCERR;
            record.code = mapping && nearStack && !maps.IsReadable(faultAddress, 1)
                              ? kExceptionStackOverflow
                              : kExceptionAccessViolation;
            if (mapping) {
                addressParameters();
            } else if (fault) {
                // A protection fault (an address outside the address space) names no address.
                record.parameterCount = 2;
            }
            break;
        }
        case SIGBUS:
            if (info.si_code == BUS_ADRALN) {
                record.code = kExceptionDatatypeMisalignment;
            } else {
                record.code = kExceptionInPageError;
                if (fault) {
                    addressParameters();
                }
            }
            break;
        case SIGFPE:
            switch (info.si_code) {
                case FPE_INTDIV:
                    record.code = kExceptionIntDivideByZero;
                    break;
                case FPE_INTOVF:
                    record.code = kExceptionIntOverflow;
                    break;
                case FPE_FLTDIV:
                    record.code = kExceptionFltDivideByZero;
                    break;
                case FPE_FLTOVF:
                    record.code = kExceptionFltOverflow;
                    break;
                case FPE_FLTUND:
                    record.code = kExceptionFltUnderflow;
                    break;
                case FPE_FLTRES:
                    record.code = kExceptionFltInexactResult;
                    break;
                case FPE_FLTSUB:
                    record.code = kExceptionArrayBoundsExceeded;
                    break;
                default:
                    record.code = kExceptionFltInvalidOperation;
                    break;
            }
            break;
        case SIGILL:
            record.code = info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG
                              ? kExceptionPrivInstruction
                              : kExceptionIllegalInstruction;
            break;
        default:
            record.code = kExceptionFatalAppExit;
            break;
    }
    return record;
}

void InstallCrashHandler(const char* appName, int build) {
    std::size_t length = appName != nullptr ? std::strlen(appName) : 0;
    if (length >= sizeof g_appName) {
        length = sizeof g_appName - 1;
    }
    if (length > 0) {
        std::memcpy(g_appName, appName, length);
    }
    g_appName[length] = '\0';
    g_build = build;
    // The handler cannot read the time zone: the offset of now stands for the whole run.
    const time_t now = ::time(nullptr);
    tm local{};
    if (::localtime_r(&now, &local) != nullptr) {
        g_utcOffset.store(local.tm_gmtoff);
    }
    // backtrace loads its unwinder on first use: that happens here, never in the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);
    vanto::win32::ensureSignalStack();
    for (const int signal : kFatalSignals) {
        installFor(signal);
    }
}

bool IsCrashHandlerInstalled() {
    for (const int signal : kFatalSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) == 0 ||
            current.sa_sigaction != onFatalSignal) {
            return false;
        }
    }
    return true;
}
