/*
 * Turns the facts of a crash into the text of the log, appended piece by piece to one
 * CSignalSafeText that the caller supplies. BuildCrashText runs the pieces in their fixed order:
 * time, program, exception, registers, modules, stack. The functions share no mutable state; what
 * they need comes in as the facts and the process map, and the only tables are constants. The map
 * decides which stack bytes may be read, because a read of an unmapped address inside the handler
 * would raise another fault.
 */
#include "kelvad/support/CrashText.h"

#include <cstring>

namespace {

// Pairs a code with a string literal, so looking up a text needs neither a copy nor memory.
struct SCodeText {
    std::uint32_t code;
    const char* text;
};

// Searched from front to back, so the order of the entries doesn't matter as long as no code
// occurs twice. A code without an entry gets the fallback text of describeExceptionCode.
constexpr SCodeText kCodeTexts[] = {
    {kExceptionDatatypeMisalignment,
     "The thread tried to read or write data that is misaligned on hardware that does not "
     "provide alignment. For example, 16-bit values must be aligned on 2-byte boundaries; "
     "32-bit values on 4-byte boundaries, and so on."},
    {kExceptionBreakpoint, "A breakpoint was encountered."},
    {kExceptionSingleStep,
     "A trace trap or other single-instruction mechanism signaled that one instruction has "
     "been executed."},
    {kExceptionAccessViolation,
     "The thread tried to read from or write to a virtual address for which it does not have "
     "the appropriate access."},
    {kExceptionInPageError,
     "The thread tried to access a page that was not present, and the system was unable to "
     "load the page. For example, this exception might occur if a network connection is lost "
     "while running a program over the network."},
    {kExceptionIllegalInstruction, "The thread tried to execute an invalid instruction."},
    {kExceptionNoncontinuable,
     "The thread tried to continue execution after a noncontinuable exception occurred."},
    {kExceptionInvalidDisposition,
     "An exception handler returned an invalid disposition to the exception dispatcher. "
     "Programmers using a high-level language such as C should never encounter this "
     "exception."},
    {kExceptionArrayBoundsExceeded,
     "The thread tried to access an array element that is out of bounds and the underlying "
     "hardware supports bounds checking."},
    {kExceptionFltDenormalOperand,
     "One of the operands in a floating-point operation is denormal. A denormal value is one "
     "that is too small to represent as a standard floating-point value."},
    {kExceptionFltDivideByZero,
     "The thread tried to divide a floating-point value by a floating-point divisor of zero."},
    {kExceptionFltInexactResult,
     "The result of a floating-point operation cannot be represented exactly as a decimal "
     "fraction."},
    {kExceptionFltInvalidOperation,
     "This exception represents any floating-point exception not included in this list."},
    {kExceptionFltOverflow,
     "The exponent of a floating-point operation is greater than the magnitude allowed by the "
     "corresponding type."},
    {kExceptionFltStackCheck,
     "The stack overflowed or underflowed as the result of a floating-point operation."},
    {kExceptionFltUnderflow,
     "The exponent of a floating-point operation is less than the magnitude allowed by the "
     "corresponding type."},
    {kExceptionIntDivideByZero,
     "The thread tried to divide an integer value by an integer divisor of zero."},
    {kExceptionIntOverflow,
     "The result of an integer operation caused a carry out of the most significant bit of "
     "the result."},
    {kExceptionPrivInstruction,
     "The thread tried to execute an instruction whose operation is not allowed in the current "
     "machine mode."},
    {kExceptionStackOverflow, "The thread used up its stack."},
};

// Addresses and 64-bit registers are written with 16 digits, selectors, flags and the words of
// the floating-point unit with 8.
constexpr int kAddressDigits = 16;
constexpr int kWordDigits = 8;
// All 64 bits set. appendException treats this value like address 0, as a fault whose address
// tells nothing.
constexpr std::uint64_t kNoAddress = ~std::uint64_t{0};

// Writes one line of label, prefixed hex value and line break. The label may be empty, either for
// a bare value or to finish a line whose beginning the caller has already appended.
void line(CSignalSafeText& text, const char* name, std::uint64_t value, int digits) {
    text.Append(name);
    text.AppendPrefixedHex(value, digits);
    text.AppendChar('\n');
}

// Division that rounds down rather than toward zero as C++ does, so that times before 1970 fall
// into the right day. For example, -3600 / 86400 is 0 with a remainder, the signs differ, and the
// result is -1. The divisor must not be 0.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Reads the ten bytes as the 80-bit extended format that long double has on x86-64. The value
// starts at zero because long double is wider than the ten bytes copied. Narrowing to double loses
// precision, and magnitudes beyond double's range don't survive it.
double x87Value(const unsigned char (&bytes)[10]) {
    long double value = 0;
    static_assert(sizeof(long double) >= 10);
    std::memcpy(&value, bytes, 10);
    return static_cast<double>(value);
}

}  // namespace

// The result points to a literal, is never null and must not be freed.
const char* describeExceptionCode(std::uint32_t code) {
    for (const SCodeText& entry : kCodeTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return "Unknown exception code.";
}

// Works out the civil date by integer arithmetic alone instead of calling localtime, which may
// take locks and isn't async-signal-safe. The caller therefore has to supply the UTC offset.
void CCrashReport::AppendTime(CSignalSafeText& text, std::int64_t unixSeconds,
                              std::int64_t utcOffsetSeconds) {
    const std::int64_t local = unixSeconds + utcOffsetSeconds;
    const std::int64_t days = floorDivide(local, 86400);
    // Lies in 0..86399 even for negative times, since days was rounded down: a local time of -3600
    // gives day -1 and second 82800, which is 23:00 on 31.12.1969.
    const std::int64_t second = local - days * 86400;
    // Days since 1970-01-01 to the civil date.
    const std::int64_t shifted = days + 719468;
    // The shift by 719468 moves the origin to 0000-03-01, so that a leap day is the last day of
    // its counted year. An era is 400 years, which have 146097 days. Unix day 0 gives shifted
    // 719468, era 4 and dayOfEra 135080.
    const std::int64_t era = floorDivide(shifted, 146097);
    const std::int64_t dayOfEra = shifted - era * 146097;
    // Takes out the leap days passed so far before dividing by 365; the last term keeps the final
    // day of an era in year 399. For dayOfEra 135080 this is (135080 - 92 + 3 - 0) / 365 = 369.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    // Counted from 1 March as day 0. In the example 135080 - (134685 + 92 - 3) = 306.
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // From March on, each run of five months has 153 days, which makes the month a linear function
    // of the day. Index 0 is March and 11 is February; day 306 gives 1532 / 153 = 10, January.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    // January and February close the counted year but belong to the next civil one, hence the
    // added 1. The example ends as 369 + 1600 + 1 = 1970, with day 1 and month 1.
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    text.Append("Time:");
    text.AppendDecimal(day);
    text.AppendChar('.');
    text.AppendDecimal(month);
    text.AppendChar('.');
    text.AppendDecimal(year);
    text.Append(" - ");
    text.AppendDecimal(second / 3600);
    text.AppendChar(':');
    text.AppendDecimal(second / 60 % 60);
    text.AppendChar(':');
    text.AppendDecimal(second % 60);
    text.AppendChar('\n');
}

// The order of the calls is the layout of the log. appendException ends with the "Context:"
// heading, so appendRegisters has to follow it directly.
void CCrashReport::BuildCrashText(CSignalSafeText& text, const SCrashFacts& facts,
                                  const CProcessMaps& maps) {
    AppendTime(text, facts.unixSeconds, facts.utcOffsetSeconds);
    text.Append(facts.appName);
    text.Append(" Build:");
    text.AppendDecimal(facts.build);
    text.AppendChar('\n');
    // Null when the map has no module for the address, as after a jump to a wild pointer; the log
    // then shows an empty name and base 0.
    const SCrashModule* const module = maps.FindModule(facts.record.address);
    text.Append("\n\nFatal Exception at ");
    text.AppendPrefixedHex(facts.record.address, kAddressDigits);
    text.Append(" (");
    text.Append(module != nullptr ? module->name : "");
    text.Append(", base address: ");
    text.AppendPrefixedHex(module != nullptr ? module->base : 0, kAddressDigits);
    text.Append("):\n\n");
    appendException(text, facts.record);
    appendRegisters(text, facts.context);
    ListModules(text, maps);
    text.AppendChar('\n');
    DumpStack(text, facts.context, facts.frames, facts.frameCount, maps);
}

void CCrashReport::appendException(CSignalSafeText& text, const SCrashRecord& record) {
    text.Append(describeExceptionCode(record.code));
    text.Append("\n\n");
    // Limited to the four elements of the parameters array, so a larger parameterCount can't lead
    // the loop below past its end.
    const std::uint32_t count = record.parameterCount < 4 ? record.parameterCount : 4;
    if (count > 0) {
        text.Append("Additional Information:\n");
        std::uint32_t first = 0;
        if (record.code == kExceptionAccessViolation && count >= 2) {
            const std::uint64_t address = record.parameters[1];
            // For 0 and for all bits set the log names no direction and prints address 0.
            // Otherwise parameter 0 chooses between write and read: parameters {1, 0x10} give
            // "Attempted to write at " followed by 0x10 in 16 digits.
            if (address != 0 && address != kNoAddress) {
                text.Append(record.parameters[0] != 0 ? "Attempted to write at "
                                                      : "Attempted to read at ");
                line(text, "", address, kAddressDigits);
            } else {
                line(text, "Attempted to read/write at ", 0, kAddressDigits);
            }
            // The first two parameters are already told in words, so the loop lists only those
            // after them.
            first = 2;
        }
        for (std::uint32_t i = first; i < count; ++i) {
            line(text, "", record.parameters[i], kAddressDigits);
        }
        text.AppendChar('\n');
    }
    if (record.flags == 0) {
        text.Append("The exception is continuable.");
    } else if (record.flags == 1) {
        text.Append("The exception is noncontinuable.");
    } else {
        text.Append("Unknown exception flags: ");
        text.AppendPrefixedHex(record.flags, kWordDigits);
    }
    text.Append("\n\nContext:\n\n");
}

// Each section is written only if its flag is set in context.flags. The fields of an absent
// section may hold mere defaults, and printing them would pass zeros off as register contents.
void CCrashReport::appendRegisters(CSignalSafeText& text, const SCrashContext& context) {
    if ((context.flags & kContextDebugRegisters) != 0) {
        text.Append("Debug Registers:\n");
        static constexpr const char* kNames[] = {
            "Dr0: ", "Dr1: ", "Dr2: ", "Dr3: ", "Dr6: ", "Dr7: "};
        for (int i = 0; i < 6; ++i) {
            line(text, kNames[i], context.dr[i], kAddressDigits);
        }
        text.AppendChar('\n');
    }
    if ((context.flags & kContextFloatingPoint) != 0) {
        text.Append("Floating Point State:\n");
        line(text, "Control:      ", context.fpuControl, kWordDigits);
        line(text, "Status:       ", context.fpuStatus, kWordDigits);
        line(text, "Tag:          ", context.fpuTag, kWordDigits);
        line(text, "ErrorOffset:  ", context.fpuErrorOffset, kAddressDigits);
        line(text, "DataOffset:   ", context.fpuDataOffset, kAddressDigits);
        line(text, "DataSelector: ", context.fpuDataSelector, kWordDigits);
        text.Append("Registers:\n");
        for (int i = 0; i < 8; ++i) {
            text.Append("  ");
            text.AppendDecimal(i);
            text.Append(": ");
            text.AppendExponent(x87Value(context.x87[i]));
            text.AppendChar('\n');
        }
        text.AppendChar('\n');
    }
    if ((context.flags & kContextSegments) != 0) {
        text.Append("Segment registers:\n");
        line(text, "GS: ", context.gs, kWordDigits);
        line(text, "FS: ", context.fs, kWordDigits);
        line(text, "ES: ", context.es, kWordDigits);
        line(text, "DS: ", context.ds, kWordDigits);
        text.AppendChar('\n');
    }
    if ((context.flags & kContextInteger) != 0) {
        text.Append("Integer registers:\n");
        const struct {
            const char* name;
            std::uint64_t value;
        } registers[] = {{"RAX: ", context.rax}, {"RBX: ", context.rbx}, {"RCX: ", context.rcx},
                         {"RDX: ", context.rdx}, {"RDI: ", context.rdi}, {"RSI: ", context.rsi},
                         {"R8:  ", context.r8},  {"R9:  ", context.r9},  {"R10: ", context.r10},
                         {"R11: ", context.r11}, {"R12: ", context.r12}, {"R13: ", context.r13},
                         {"R14: ", context.r14}, {"R15: ", context.r15}};
        for (const auto& entry : registers) {
            line(text, entry.name, entry.value, kAddressDigits);
        }
        text.AppendChar('\n');
    }
    if ((context.flags & kContextControl) != 0) {
        text.Append("Control registers:\n");
        line(text, "RBP:    ", context.rbp, kAddressDigits);
        line(text, "RIP:    ", context.rip, kAddressDigits);
        line(text, "RSP:    ", context.rsp, kAddressDigits);
        line(text, "SegCS:  ", context.cs, kWordDigits);
        line(text, "SegSS:  ", context.ss, kWordDigits);
        line(text, "EFlags: ", context.eflags, kWordDigits);
        text.AppendChar('\n');
    }
    if ((context.flags & kContextExtendedRegisters) != 0) {
        text.Append("Extended registers:");
        // The heading has no line break of its own; index 0 supplies it, since 0 % 16 == 0. The
        // 512 bytes become 32 lines of 16, with a space after every fourth byte within a line.
        for (std::size_t i = 0; i < sizeof context.extended; ++i) {
            if (i % 16 == 0) {
                text.AppendChar('\n');
            } else if (i % 4 == 0) {
                text.AppendChar(' ');
            }
            text.AppendHex(context.extended[i], 2);
        }
        text.Append("\n\n");
    }
}

void CCrashReport::ListModules(CSignalSafeText& text, const CProcessMaps& maps) {
    if (maps.ModuleCount() == 0) {
        return;
    }
    text.Append("Module Addresses:\n");
    for (std::size_t i = 0; i < maps.ModuleCount(); ++i) {
        const SCrashModule& module = maps.Module(i);
        text.AppendRightAligned(module.name, 12);
        text.Append(" : ");
        text.AppendHex(module.base, kAddressDigits);
        text.AppendChar('-');
        text.AppendHex(module.end, kAddressDigits);
        text.AppendChar('\n');
    }
}

// Writes the bytes of [from, to) in lines of 16, each headed by its address; the last may be
// shorter. From 0x1000 to 0x1018 there is one line of 16 bytes and one of 8. An empty range writes
// nothing.
void CCrashReport::appendDumpLines(CSignalSafeText& text, std::uint64_t from, std::uint64_t to,
                                   const CProcessMaps& maps) {
    // Asked once for the whole range, so bytes beyond the first unreadable one aren't dumped even
    // if memory further up is mapped again.
    const std::uint64_t readable = maps.ReadableUntil(from);
    for (std::uint64_t at = from; at < to;) {
        text.AppendHex(at, kAddressDigits);
        text.Append(": ");
        for (int i = 0; i < 16 && at < to; ++i, ++at) {
            if (at >= readable) {
                // A byte that cannot be read ends the dump.
                text.AppendChar('\n');
                return;
            }
            // The address comes from a register and not from an object the compiler knows;
            // volatile makes it perform the read as written.
            text.AppendHex(*reinterpret_cast<const volatile unsigned char*>(at), 2);
            text.AppendChar(' ');
        }
        text.AppendChar('\n');
    }
}

// Walks up the stack from rsp. Each pass prints one code address and then the bytes up to and
// including the return address that leads to the next frame, where the following pass begins.
void CCrashReport::DumpStack(CSignalSafeText& text, const SCrashContext& context,
                             const std::uint64_t* frames, int frameCount,
                             const CProcessMaps& maps) {
    if ((context.flags & kContextControl) == 0) {
        return;
    }
    text.Append("Stack Dump:\n");
    // Without any frame the crashed instruction is the one pass.
    const std::uint64_t onlyFrame = context.rip;
    // onlyFrame is declared outside this block because frames points to it throughout the loop.
    if (frames == nullptr || frameCount <= 0) {
        frames = &onlyFrame;
        frameCount = 1;
    }
    const int passes = frameCount < kMaxStackPasses ? frameCount : kMaxStackPasses;
    std::uint64_t position = context.rsp;
    for (int pass = 0; pass < passes; ++pass) {
        text.Append("Current Address: ");
        text.AppendHex(frames[pass], kAddressDigits);
        text.AppendChar('\n');
        // A stack pointer that ran past the end of its stack (an overflow) points below the
        // stack's mapping: the frames begin where it does.
        if (maps.ReadableUntil(position) == position) {
            const std::uint64_t next = maps.NextReadable(position);
            // NextReadable answers 0 when nothing readable follows. A mapping more than
            // kFrameSearchBytes away isn't taken for this stack, and position then stays where it
            // is.
            if (next != 0 && next - position <= kFrameSearchBytes) {
                position = next;
            }
        }
        // The frame ends with the slot that holds the return address into the next frame.
        const std::uint64_t readable = maps.ReadableUntil(position);
        // Remains equal to position if there is no next frame or its return address isn't found.
        // The pass then shows only its code address, and the next one searches from the same
        // place.
        std::uint64_t end = position;
        // Compares with frameCount and not with passes, so that the last pass under the
        // kMaxStackPasses limit still finds the end of its frame.
        if (pass + 1 < frameCount) {
            const std::uint64_t returnAddress = frames[pass + 1];
            for (std::uint64_t at = position;
                 at + 8 <= readable && at < position + kFrameSearchBytes; at += 8) {
                if (*reinterpret_cast<const volatile std::uint64_t*>(at) == returnAddress) {
                    end = at + 8;
                    break;
                }
            }
        }
        // Shortens only what is printed. Of a frame of 0x2000 bytes the first 4096 are dumped, yet
        // position still moves on by 0x2000, so the next frame starts in the right place.
        const std::uint64_t dumpEnd =
            end - position > kMaxFrameDumpBytes ? position + kMaxFrameDumpBytes : end;
        appendDumpLines(text, position, dumpEnd, maps);
        text.AppendChar('\n');
        if (dumpEnd > readable) {
            break;
        }
        position = end;
    }
}
