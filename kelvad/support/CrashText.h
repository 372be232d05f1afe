#pragma once
// The text of a crash log: the exception, the thread's registers, the loaded modules and a
// dump of the stack, built with nothing but the signal-safe text.

#include <cstddef>
#include <cstdint>

#include "kelvad/support/ProcessMaps.h"
#include "kelvad/support/SignalSafeText.h"

// Exception codes of the crash log, in the numbering that its readers know.
inline constexpr std::uint32_t kExceptionDatatypeMisalignment = 0x80000002;
inline constexpr std::uint32_t kExceptionBreakpoint = 0x80000003;
inline constexpr std::uint32_t kExceptionSingleStep = 0x80000004;
inline constexpr std::uint32_t kExceptionAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kExceptionInPageError = 0xC0000006;
inline constexpr std::uint32_t kExceptionIllegalInstruction = 0xC000001D;
inline constexpr std::uint32_t kExceptionNoncontinuable = 0xC0000025;
inline constexpr std::uint32_t kExceptionInvalidDisposition = 0xC0000026;
inline constexpr std::uint32_t kExceptionArrayBoundsExceeded = 0xC000008C;
inline constexpr std::uint32_t kExceptionFltDenormalOperand = 0xC000008D;
inline constexpr std::uint32_t kExceptionFltDivideByZero = 0xC000008E;
inline constexpr std::uint32_t kExceptionFltInexactResult = 0xC000008F;
inline constexpr std::uint32_t kExceptionFltInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t kExceptionFltOverflow = 0xC0000091;
inline constexpr std::uint32_t kExceptionFltStackCheck = 0xC0000092;
inline constexpr std::uint32_t kExceptionFltUnderflow = 0xC0000093;
inline constexpr std::uint32_t kExceptionIntDivideByZero = 0xC0000094;
inline constexpr std::uint32_t kExceptionIntOverflow = 0xC0000095;
inline constexpr std::uint32_t kExceptionPrivInstruction = 0xC0000096;
inline constexpr std::uint32_t kExceptionStackOverflow = 0xC00000FD;
// An abort: the program ended itself.
inline constexpr std::uint32_t kExceptionFatalAppExit = 0x40000015;

// The text of a code; "Unknown exception code." for any other.
const char* describeExceptionCode(std::uint32_t code);

// What happened: the code, its flags (0 continuable, 1 noncontinuable), the address of the
// instruction and up to four parameters (an access violation: 1 for a write, 0 for a read,
// then the address it touched).
struct SCrashRecord {
    std::uint32_t code = 0;
    std::uint32_t flags = 0;
    std::uint64_t address = 0;
    std::uint32_t parameterCount = 0;
    std::uint64_t parameters[4] = {};
};

// The sections a context holds.
inline constexpr std::uint32_t kContextControl = 0x1;
inline constexpr std::uint32_t kContextInteger = 0x2;
inline constexpr std::uint32_t kContextSegments = 0x4;
inline constexpr std::uint32_t kContextFloatingPoint = 0x8;
inline constexpr std::uint32_t kContextDebugRegisters = 0x10;
inline constexpr std::uint32_t kContextExtendedRegisters = 0x20;

// The x86-64 registers of the crashed thread.
struct SCrashContext {
    std::uint32_t flags = 0;
    std::uint64_t dr[6] = {};  // Dr0-Dr3, Dr6, Dr7
    // x87 state of the floating-point save area.
    std::uint32_t fpuControl = 0;
    std::uint32_t fpuStatus = 0;
    std::uint32_t fpuTag = 0;
    std::uint64_t fpuErrorOffset = 0;
    std::uint64_t fpuDataOffset = 0;
    std::uint32_t fpuDataSelector = 0;
    unsigned char x87[8][10] = {};  // the 80-bit registers
    std::uint32_t gs = 0, fs = 0, es = 0, ds = 0;
    std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rdi = 0, rsi = 0;
    std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
    std::uint64_t rbp = 0, rip = 0, rsp = 0;
    std::uint32_t cs = 0, ss = 0;
    std::uint64_t eflags = 0;
    unsigned char extended[512] = {};  // the whole FXSAVE area
};

// Everything the crash log tells, gathered in the handler.
struct SCrashFacts {
    std::int64_t unixSeconds = 0;
    std::int64_t utcOffsetSeconds = 0;  // the local time's offset from UTC
    const char* appName = "";
    int build = 0;
    SCrashRecord record;
    SCrashContext context;
    // The code addresses of the call stack from the crashed instruction on.
    const std::uint64_t* frames = nullptr;
    int frameCount = 0;
};

// The crash log's text and its pieces, in the order of the log. Every operation is safe in a
// signal handler.
class CCrashReport {
public:
    // Frames of the stack dump, at most.
    static constexpr int kMaxStackPasses = 32;
    // How far above a frame the stack is searched for the saved return address of the next.
    static constexpr std::size_t kFrameSearchBytes = 64 * 1024;
    // The most bytes of one frame written into the dump.
    static constexpr std::size_t kMaxFrameDumpBytes = 4096;

    // The whole log: time, build, the exception in its module (from the map), its parameters
    // and flags, the registers, the module list and the stack dump.
    static void BuildCrashText(CSignalSafeText& text, const SCrashFacts& facts,
                               const CProcessMaps& maps);
    // "Time:" with the local day, month, year, hour, minute and second.
    static void AppendTime(CSignalSafeText& text, std::int64_t unixSeconds,
                           std::int64_t utcOffsetSeconds);
    // "Module Addresses:" and a line per module; empty without modules.
    static void ListModules(CSignalSafeText& text, const CProcessMaps& maps);
    // "Stack Dump:" with a pass per frame, the stack read from the context's stack pointer and
    // only where the map says it is readable. Empty without the control registers.
    static void DumpStack(CSignalSafeText& text, const SCrashContext& context,
                          const std::uint64_t* frames, int frameCount, const CProcessMaps& maps);

private:
    static void appendException(CSignalSafeText& text, const SCrashRecord& record);
    static void appendRegisters(CSignalSafeText& text, const SCrashContext& context);
    static void appendDumpLines(CSignalSafeText& text, std::uint64_t from, std::uint64_t to,
                                const CProcessMaps& maps);
};
