// The crash log's text from made-up records, contexts and memory maps, the signal-safe
// formatting it is built with, and the map of the own process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/support/CrashHandler.h"
#include "kelvad/support/CrashText.h"
#include "kelvad/support/ProcessMaps.h"
#include "kelvad/support/SignalSafeText.h"

namespace {

// A text over its own storage.
class CText {
public:
    // The default capacity of 1 << 20 gives 1 MiB, room for a whole crash log. A small capacity,
    // such as the 8 in CutsOffWhatDoesNotFit, forces the overflow path instead.
    explicit CText(std::size_t capacity = 1 << 20)
        : m_storage(capacity), m_text(m_storage.data(), capacity) {}
    CSignalSafeText& operator*() { return m_text; }
    CSignalSafeText* operator->() { return &m_text; }
    // Takes the length from the text object rather than looking for a terminating zero, so the
    // result holds exactly what was appended.
    std::string str() const { return std::string(m_text.Data(), m_text.Length()); }

private:
    // Has to stay declared before m_text: members are initialised in declaration order, and m_text
    // is handed the address of this storage.
    std::vector<char> m_storage;
    CSignalSafeText m_text;
};

// The maps are large: one per test, on the heap.
std::unique_ptr<CProcessMaps> mapsOf(const std::string& text) {
    auto maps = std::make_unique<CProcessMaps>();
    maps->Parse(text.data(), text.size());
    return maps;
}

// Laid out as in /proc/self/maps. The program and the C library each span several neighbouring
// mappings of one file. The font is a mapped file without execute permission, and the entry at
// 7ffff7f95000 has no name although it touches the C library's last mapping. The tests below use
// these addresses, so moving a range changes their expected values.
const char kMaps[] =
    "555555554000-555555556000 r--p 00000000 08:01 1234   /opt/tarnwell/bin/tarnwellapp\n"
    "555555556000-55555555a000 r-xp 00002000 08:01 1234   /opt/tarnwell/bin/tarnwellapp\n"
    "55555555a000-55555555c000 rw-p 00006000 08:01 1234   /opt/tarnwell/bin/tarnwellapp\n"
    "55555555c000-55555557d000 rw-p 00000000 00:00 0      [heap]\n"
    "7ffff7d80000-7ffff7da8000 r--p 00000000 08:01 99     /usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7ffff7da8000-7ffff7f3d000 r-xp 00028000 08:01 99     /usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7ffff7f3d000-7ffff7f95000 ---p 001bd000 08:01 99     /usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "7ffff7f95000-7ffff7fa0000 rw-p 00000000 00:00 0\n"
    "7ffff7fa0000-7ffff7fb0000 r--p 00000000 08:01 77     /usr/share/fonts/a font.ttf\n"
    "7ffff7fc1000-7ffff7fc3000 r-xp 00000000 00:00 0      [vdso]\n"
    "7ffffffde000-7ffffffff000 rw-p 00000000 00:00 0      [stack]\n";

// A module covers all neighbouring mappings of its file, not just the executable one: the
// program's code starts at 0x555555556000, but its base is the read-only mapping at
// 0x555555554000. The font, the heap and the stack have no execute permission and yield no module,
// while [vdso] counts although it is no file on disk.
TEST(ProcessMaps, ModulesAreTheFilesThatRunCode) {
    const auto maps = mapsOf(kMaps);
    // Ranges are counted per line, so the unnamed mapping and the one without any permission are
    // included.
    EXPECT_EQ(maps->RangeCount(), 11u);
    ASSERT_EQ(maps->ModuleCount(), 3u);
    EXPECT_STREQ(maps->Module(0).name, "tarnwellapp");
    EXPECT_STREQ(maps->Module(0).path, "/opt/tarnwell/bin/tarnwellapp");
    EXPECT_EQ(maps->Module(0).base, 0x555555554000u);
    EXPECT_EQ(maps->Module(0).end, 0x55555555c000u);
    EXPECT_STREQ(maps->Module(1).name, "libc.so.6");
    // The mapping without permissions still belongs to the library, the unnamed one right after it
    // does not.
    EXPECT_EQ(maps->Module(1).end, 0x7ffff7f95000u);
    EXPECT_STREQ(maps->Module(2).name, "[vdso]");
    EXPECT_EQ(maps->FindModule(0x555555557123)->base, 0x555555554000u);
    // The end of a module is exclusive: 0x55555555c000 is the program's end and already the heap's
    // first byte.
    EXPECT_EQ(maps->FindModule(0x55555555c000), nullptr);  // the heap
    EXPECT_EQ(maps->FindModule(0x10), nullptr);
}

// A span counts as readable when every byte of it lies in a readable mapping, even if it needs
// two. 0x555555555ff8 plus 16 ends at 0x555555556008, past the border at 0x555555556000, and
// passes because both sides are readable. 0xfffffffffffffff0 plus 32 wraps round to 0x10, so a
// plain comparison of the end address would be misled.
TEST(ProcessMaps, ReadableOnlyInsideReadableMappingsWithoutGaps) {
    const auto maps = mapsOf(kMaps);
    struct {
        std::uint64_t address;
        std::size_t length;
        bool readable;
    } const cases[] = {
        {0x555555554000, 1, true},
        {0x555555555ff8, 16, true},  // across two mappings of the program
        {0x55555557cff8, 8, true},   // the heap's last word
        {0x55555557cff8, 9, false},  // one byte beyond it
        {0x7ffff7f3d000, 1, false},  // a reserved hole
        {0x7ffff7fb0000, 1, false},  // unmapped
        {0x10, 1, false},
        {0xfffffffffffffff0, 32, false},  // wraps around
        {0x7fffffffeff8, 8, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(maps->IsReadable(c.address, c.length), c.readable) << std::hex << c.address;
    }
}

// Runs on the live map instead of made-up text. The address of a local variable stands for the
// stack, and the address of a function linked into this test program stands for its code.
TEST(ProcessMaps, OwnProcessNamesItsProgramAndReadsItsStack) {
    auto maps = std::make_unique<CProcessMaps>();
    ASSERT_TRUE(maps->Load());
    int local = 0;
    EXPECT_TRUE(maps->IsReadable(reinterpret_cast<std::uint64_t>(&local), sizeof local));
    EXPECT_FALSE(maps->IsReadable(0x10, 1));
    const auto code = reinterpret_cast<std::uint64_t>(&describeExceptionCode);
    const SCrashModule* module = maps->FindModule(code);
    // Stops the test here if no module was found, since the next line dereferences the pointer.
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->name, "kelvad_support_tests");
}

// The expected text comes from snprintf with "%e", so the two must agree digit for digit. The
// values include signed zero, both infinities, the smallest subnormal and the smallest normal
// number. 9.9999995e-5 lies at the edge between 9.999999e-05 and 1.000000e-04, where rounding up
// carries into the exponent, and 1234567.5 is an exact tie in the seventh decimal.
TEST(SignalSafeText, ExponentAsTheCLibraryWritesIt) {
    const double values[] = {
        0.0,       -0.0,         1.0,       -2.5,       3.14159265358979,
        0.1,       1e300,        1e-300,    4.9e-324,   123456789.0,
        6.02e23,   9.9999995e-5, 1.0 / 0.0, -1.0 / 0.0, 2.2250738585072014e-308,
        1234567.5, 0.0000015};
    for (const double value : values) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%e", value);
        CText text;
        text->AppendExponent(value);
        EXPECT_EQ(text.str(), expected) << expected;
    }
    // NaN is compared with a fixed text because the C library may print a sign in front of it.
    CText nan;
    nan->AppendExponent(__builtin_nan(""));
    EXPECT_EQ(nan.str(), "nan");
}

TEST(SignalSafeText, NumbersAndAlignment) {
    CText text;
    text->AppendPrefixedHex(0x10, 16);
    text->AppendChar('|');
    // The second argument is a minimum number of digits, not a limit: with 8 given, all 16 digits
    // of the value appear.
    text->AppendHex(0x1234567890abcdefULL, 8);
    text->AppendChar('|');
    text->AppendDecimal(-42);
    text->AppendChar('|');
    // The magnitude 9223372036854775808 does not fit a signed 64-bit integer, so negating the
    // value before printing it would overflow.
    text->AppendDecimal(INT64_MIN);
    text->AppendChar('|');
    // The name has 9 characters, so three spaces fill it up to 12. The 18 characters of the longer
    // name below go out uncut and without padding.
    text->AppendRightAligned("libc.so.6", 12);
    text->AppendChar('|');
    text->AppendRightAligned("tarnwellapp-longer", 12);
    EXPECT_EQ(text.str(),
              "0x0000000000000010|1234567890abcdef|-42|-9223372036854775808|   libc.so.6|"
              "tarnwellapp-longer");
}

// Of 8 bytes, 7 carry text and the last one is held back. What did fit stays usable, and
// Overflowed() tells that something was lost.
TEST(SignalSafeText, CutsOffWhatDoesNotFit) {
    CText text(8);
    text->Append("Stack Dump:");
    EXPECT_EQ(text.str(), "Stack D");
    EXPECT_TRUE(text->Overflowed());
}

TEST(CrashText, TimeIsTheLocalCivilTime) {
    CText text;
    // 2026-12-19 08:15:57 UTC, one hour east of it.
    CCrashReport::AppendTime(*text, 1797668157, 3600);
    EXPECT_EQ(text.str(), "Time:19.12.2026 - 9:15:57\n");
    CText leap;
    // The year 2000 is divisible by 400 and therefore a leap year, although it is a full century.
    CCrashReport::AppendTime(*leap, 951782400, 0);  // 2000-02-29 00:00:00
    EXPECT_EQ(leap.str(), "Time:29.2.2000 - 0:0:0\n");
}

// Leaves the context and the time offset at their defaults, which is why the header tests expect
// 8:15:57 here and not the shifted hour.
SCrashFacts factsOf(const SCrashRecord& record) {
    SCrashFacts facts;
    facts.unixSeconds = 1797668157;
    facts.appName = "Quilmont Tarnwell Suite 2017";
    facts.build = 1402;
    facts.record = record;
    return facts;
}

std::string crashText(const SCrashFacts& facts, const char* maps = kMaps) {
    CText text;
    // The map returned by mapsOf is a temporary that lives until the end of this statement, long
    // enough for the call that reads it.
    CCrashReport::BuildCrashText(*text, facts, *mapsOf(maps));
    return text.str();
}

// The address lies in the program's executable mapping in kMaps, so a report finds a module for it
// unless the test changes one of the two. The parameters must fit the record's fixed array.
SCrashRecord record(std::uint32_t code, std::vector<std::uint64_t> parameters,
                    std::uint32_t flags = 0) {
    SCrashRecord r;
    r.code = code;
    r.flags = flags;
    r.address = 0x555555557123;
    r.parameterCount = static_cast<std::uint32_t>(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        r.parameters[i] = parameters[i];
    }
    return r;
}

// An access violation's first two parameters become a sentence: 1 with 0x10 reads as a write at
// 0x10, 0 with an address as a read. An address of 0 or of all one bits gives "read/write" at zero
// instead, and a third parameter follows as a bare number. An in-page error lists its parameters
// raw. Flags 0 and 1 mean continuable and noncontinuable, and 2 is printed as unknown.
TEST(CrashText, HeaderExceptionAndParameters) {
    struct {
        SCrashRecord record;
        const char* expected;
    } const cases[] = {
        {record(kExceptionAccessViolation, {1, 0x10}),
         "the appropriate access.\n\nAdditional Information:\nAttempted to write at "
         "0x0000000000000010\n\nThe exception is continuable.\n\nContext:\n\n"},
        {record(kExceptionAccessViolation, {0, 0x7fff1234}),
         "Attempted to read at 0x000000007fff1234\n\n"},
        {record(kExceptionAccessViolation, {0, 0}),
         "\nAttempted to read/write at 0x0000000000000000\n\n"},
        {record(kExceptionAccessViolation, {1, ~0ULL, 0xc0de}),
         "\nAttempted to read/write at 0x0000000000000000\n0x000000000000c0de\n\nThe exception"},
        {record(kExceptionInPageError, {1, 0x2000}),
         "over the network.\n\nAdditional Information:\n0x0000000000000001\n0x0000000000002000\n"
         "\nThe exception is continuable."},
        {record(kExceptionIntDivideByZero, {}),
         "divisor of zero.\n\nThe exception is continuable.\n\nContext:\n\n"},
        {record(kExceptionFatalAppExit, {}, 1),
         "):\n\nUnknown exception code.\n\nThe exception is noncontinuable.\n\nContext:\n\n"},
        {record(kExceptionBreakpoint, {}, 2),
         "encountered.\n\nUnknown exception flags: 0x00000002\n\nContext:\n\n"},
    };
    for (const auto& c : cases) {
        const std::string text = crashText(factsOf(c.record));
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the report begins with this text.
        EXPECT_EQ(text.rfind("Time:19.12.2026 - 8:15:57\nQuilmont Tarnwell Suite 2017 Build:1402\n"
                             "\n\nFatal Exception at 0x0000555555557123 (tarnwellapp, base "
                             "address: 0x0000555555554000):\n\n",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        if (c.record.parameterCount == 0) {
            EXPECT_EQ(text.find("Additional Information:"), std::string::npos);
        }
    }
}

TEST(CrashText, AddressOutsideEveryModule) {
    SCrashRecord r = record(kExceptionIllegalInstruction, {});
    // This address is in the heap, which is mapped but belongs to no module, so the name stays
    // empty and the base is printed as zero.
    r.address = 0x55555555d000;
    EXPECT_NE(crashText(factsOf(r))
                  .find("Fatal Exception at 0x000055555555d000 (, base address: "
                        "0x0000000000000000):\n\nThe thread tried to execute an "
                        "invalid instruction.\n\n"),
              std::string::npos);
}

TEST(CrashText, ExceptionCodeTable) {
    EXPECT_STREQ(describeExceptionCode(kExceptionStackOverflow), "The thread used up its stack.");
    EXPECT_STREQ(describeExceptionCode(kExceptionFltStackCheck),
                 "The stack overflowed or underflowed as the result of a floating-point "
                 "operation.");
    EXPECT_STREQ(describeExceptionCode(0xC0000001), "Unknown exception code.");
    // This code is known to the program but has no description of its own, so it reads like the
    // unlisted code above.
    EXPECT_STREQ(describeExceptionCode(kExceptionFatalAppExit), "Unknown exception code.");
}

TEST(CrashText, RegisterSectionsByTheContextFlags) {
    SCrashFacts facts = factsOf(record(kExceptionBreakpoint, {}));
    // A reference into facts, so the changes further down also take effect in the second report.
    SCrashContext& c = facts.context;
    c.flags = kContextInteger | kContextControl | kContextExtendedRegisters |
              kContextFloatingPoint | kContextSegments;
    c.rax = 0x1122334455667788;
    c.r15 = 15;
    c.rip = 0x555555557123;
    c.rsp = 0x10;  // unreadable: the dump stops at once
    c.cs = 0x33;
    c.ss = 0x2b;
    c.eflags = 0x10246;
    c.fpuControl = 0x37f;
    c.fpuErrorOffset = 0x7ffff7da9000;
    const long double two = 2.0L;
    // An x87 register is 80 bits wide. A long double occupies more bytes in memory, and the rest
    // is padding, so 10 bytes are copied.
    std::memcpy(c.x87[1], &two, 10);
    // The values wrap at 256, so the second half repeats the first: the first row starts with
    // 00010203 and the last one ends with fcfdfeff.
    for (int i = 0; i < 512; ++i) {
        c.extended[i] = static_cast<unsigned char>(i);
    }
    const std::string text = crashText(facts);
    EXPECT_EQ(text.find("Debug Registers:"), std::string::npos);
    for (const char* part :
         {"Context:\n\nFloating Point State:\nControl:      0x0000037f\nStatus:       "
          "0x00000000\nTag:          0x00000000\nErrorOffset:  0x00007ffff7da9000\n"
          "DataOffset:   0x0000000000000000\nDataSelector: 0x00000000\nRegisters:\n"
          "  0: 0.000000e+00\n  1: 2.000000e+00\n  2: 0.000000e+00\n",
          "  7: 0.000000e+00\n\nSegment registers:\nGS: 0x00000000\nFS: 0x00000000\nES: "
          "0x00000000\nDS: 0x00000000\n\nInteger registers:\nRAX: 0x1122334455667788\n",
          "R8:  0x0000000000000000\n",
          "R15: 0x000000000000000f\n\nControl registers:\n"
          "RBP:    0x0000000000000000\nRIP:    0x0000555555557123\nRSP:    0x0000000000000010\n"
          "SegCS:  0x00000033\nSegSS:  0x0000002b\nEFlags: 0x00010246\n\nExtended registers:\n"
          "00010203 04050607 08090a0b 0c0d0e0f\n10111213 ",
          "\nf0f1f2f3 f4f5f6f7 f8f9fafb fcfdfeff\n\nModule Addresses:\n"
          " tarnwellapp : 0000555555554000-000055555555c000\n   libc.so.6 : "
          "00007ffff7d80000-00007ffff7f95000\n      [vdso] : 00007ffff7fc1000-00007ffff7fc3000\n"
          "\nStack Dump:\nCurrent Address: 0000555555557123\n\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n----\n" << text;
    }
    const std::size_t extended = text.find("Extended registers:");
    const std::size_t modules = text.find("\n\nModule Addresses:");
    // 512 bytes at 16 per row make 32 rows. The heading's line feed and the 31 between rows add up
    // to 32, because the one after the last row lies at the end position and is not counted.
    EXPECT_EQ(std::count(text.begin() + extended, text.begin() + modules, '\n'), 32);
    // Without control registers there is no stack dump; without modules no module list.
    c.flags = kContextDebugRegisters;
    // The sixth slot is printed as Dr7, as the check below shows: the array index is not the
    // register's number here.
    c.dr[5] = 0x400;
    const std::string bare = crashText(facts, "");
    EXPECT_NE(bare.find("Context:\n\nDebug Registers:\nDr0: 0x0000000000000000\n"),
              std::string::npos);
    EXPECT_NE(bare.find("Dr7: 0x0000000000000400\n\n\n"), std::string::npos);
    EXPECT_EQ(bare.find("Stack Dump:"), std::string::npos);
    EXPECT_EQ(bare.find("Module Addresses:"), std::string::npos);
}

// A made-up stack in this test's memory: each frame ends with the slot of the return address
// into the next one.
TEST(CrashText, StackDumpRunsFromFrameToFrame) {
    // Word 2 closes frame 0 after 24 bytes and word 6 closes frame 1 after 32. The list of frames
    // carries no stack positions, so the dump has to find each border by meeting the next return
    // address in memory.
    alignas(16) std::uint64_t stack[12] = {};
    const std::uint64_t frames[] = {0x555555557123, 0x555555558001, 0x555555558abc};
    stack[0] = 0x1111111111111111;
    stack[2] = frames[1];  // frame 0: 3 words
    stack[3] = 0x2222222222222222;
    stack[6] = frames[2];  // frame 1: 4 words
    auto maps = std::make_unique<CProcessMaps>();
    // The live map is needed because the dump reads this test's real stack, which kMaps does not
    // cover.
    ASSERT_TRUE(maps->Load());
    SCrashContext context;
    context.flags = kContextControl;
    context.rsp = reinterpret_cast<std::uint64_t>(stack);
    context.rip = frames[0];
    CText text;
    CCrashReport::DumpStack(*text, context, frames, 3, *maps);
    const auto hex = [](std::uint64_t value) {
        char out[20];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(value));
        return std::string(out);
    };
    const std::uint64_t base = context.rsp;
    // Rows hold up to 16 bytes, counted from the start of each frame, so frame 1 begins at base +
    // 24 and frame 0 ends in a short row of 8. Words appear in memory order: 0x555555558001 reads
    // 01 80 55 55 55 55 00 00. The last frame has no following address to mark its end, so only
    // its heading is printed.
    const std::string expected =
        "Stack Dump:\nCurrent Address: 0000555555557123\n" + hex(base) +
        ": 11 11 11 11 11 11 11 11 00 00 00 00 00 00 00 00 \n" + hex(base + 16) +
        ": 01 80 55 55 55 55 00 00 \n\nCurrent Address: 0000555555558001\n" + hex(base + 24) +
        ": 22 22 22 22 22 22 22 22 00 00 00 00 00 00 00 00 \n" + hex(base + 40) +
        ": 00 00 00 00 00 00 00 00 bc 8a 55 55 55 55 00 00 \n\n"
        "Current Address: 0000555555558abc\n\n";
    EXPECT_EQ(text.str(), expected);
}

// With no frames to go by, the heading takes its address from rip, and the unreadable rsp yields
// no rows.
TEST(CrashText, StackWalkThatFailsAtOnceStillNamesTheInstruction) {
    auto maps = std::make_unique<CProcessMaps>();
    ASSERT_TRUE(maps->Load());
    SCrashContext context;
    context.flags = kContextControl;
    context.rip = 0x401000;
    context.rsp = 0x10;
    CText text;
    CCrashReport::DumpStack(*text, context, nullptr, 0, *maps);
    EXPECT_EQ(text.str(), "Stack Dump:\nCurrent Address: 0000000000401000\n\n");
}

siginfo_t infoOf(int signal, int code, std::uint64_t address = 0) {
    siginfo_t info{};
    info.si_signo = signal;
    info.si_code = code;
    info.si_addr = reinterpret_cast<void*>(address);
    return info;
}

// The record's address is the instruction pointer, while the faulting data address goes into the
// parameters, after 1 for a write or 0 for a read. The fault at 0x7ffffffddff8 is 8 bytes below
// the stack mapping and 0x108 below rsp, which makes it a stack overflow. A SIGSEGV sent by
// another process has no such address, so it gets no parameters and is noncontinuable, like an
// abort.
TEST(CrashRecord, SignalsAndCodesMapOntoTheExceptionCodes) {
    const auto maps = mapsOf(kMaps);
    SCrashContext context;
    context.rip = 0x555555557123;
    context.rsp = 0x7ffffffde100;
    struct {
        int signal;
        int code;
        std::uint64_t address;
        bool write;
        std::uint32_t expected;
        std::uint32_t flags;
        std::vector<std::uint64_t> parameters;
    } const cases[] = {
        {SIGSEGV, SEGV_MAPERR, 0x10, true, kExceptionAccessViolation, 0, {1, 0x10}},
        {SIGSEGV,
         SEGV_ACCERR,
         0x555555556010,
         false,
         kExceptionAccessViolation,
         0,
         {0, 0x555555556010}},
        {SIGSEGV, SI_KERNEL, 0, false, kExceptionAccessViolation, 0, {0, 0}},
        {SIGSEGV,
         SEGV_MAPERR,
         0x7ffffffddff8,
         true,
         kExceptionStackOverflow,
         0,
         {1, 0x7ffffffddff8}},
        {SIGSEGV, SI_USER, 0, false, kExceptionAccessViolation, 1, {}},
        {SIGBUS, BUS_ADRALN, 0x1001, false, kExceptionDatatypeMisalignment, 0, {}},
        {SIGBUS, BUS_ADRERR, 0x7ffff7fa0000, false, kExceptionInPageError, 0, {0, 0x7ffff7fa0000}},
        {SIGFPE, FPE_INTDIV, 0, false, kExceptionIntDivideByZero, 0, {}},
        {SIGFPE, FPE_INTOVF, 0, false, kExceptionIntOverflow, 0, {}},
        {SIGFPE, FPE_FLTDIV, 0, false, kExceptionFltDivideByZero, 0, {}},
        {SIGFPE, FPE_FLTOVF, 0, false, kExceptionFltOverflow, 0, {}},
        {SIGFPE, FPE_FLTUND, 0, false, kExceptionFltUnderflow, 0, {}},
        {SIGFPE, FPE_FLTRES, 0, false, kExceptionFltInexactResult, 0, {}},
        {SIGFPE, FPE_FLTINV, 0, false, kExceptionFltInvalidOperation, 0, {}},
        {SIGFPE, FPE_FLTSUB, 0, false, kExceptionArrayBoundsExceeded, 0, {}},
        {SIGILL, ILL_ILLOPN, 0, false, kExceptionIllegalInstruction, 0, {}},
        {SIGILL, ILL_PRVOPC, 0, false, kExceptionPrivInstruction, 0, {}},
        {SIGABRT, SI_TKILL, 0, false, kExceptionFatalAppExit, 1, {}},
    };
    for (const auto& c : cases) {
        const SCrashRecord r = crashRecordOfSignal(c.signal, infoOf(c.signal, c.code, c.address),
                                                   context, c.write, *maps);
        EXPECT_EQ(r.code, c.expected) << c.signal << "/" << c.code;
        EXPECT_EQ(r.flags, c.flags) << c.signal << "/" << c.code;
        EXPECT_EQ(r.address, context.rip);
        // Stops on a wrong count, so the loop below does not compare entries the record never
        // filled.
        ASSERT_EQ(r.parameterCount, c.parameters.size()) << c.signal << "/" << c.code;
        for (std::size_t i = 0; i < c.parameters.size(); ++i) {
            EXPECT_EQ(r.parameters[i], c.parameters[i]);
        }
    }
}

TEST(CrashHandler, InstallsForTheFiveFatalSignals) {
    struct sigaction previous[5]{};
    const int signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    // The previous actions are saved before the install, so the tests that run later in this
    // process get them back.
    for (int i = 0; i < 5; ++i) {
        ::sigaction(signals[i], nullptr, &previous[i]);
    }
    InstallCrashHandler("Quilmont Tarnwell Suite 2017", 1402);
    EXPECT_TRUE(IsCrashHandlerInstalled());
    for (const int signal : signals) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        // SA_SIGINFO passes the fault's code and address to the handler. SA_ONSTACK lets it run
        // when the thread's own stack is used up. SA_RESETHAND restores the default action on
        // entry, so a second crash with that signal ends the process.
        EXPECT_EQ(current.sa_flags & (SA_SIGINFO | SA_ONSTACK | SA_RESETHAND),
                  SA_SIGINFO | SA_ONSTACK | SA_RESETHAND);
    }
    // The alternate stack is a setting of the calling thread, so this checks the thread that did
    // the install.
    stack_t alternate{};
    ::sigaltstack(nullptr, &alternate);
    EXPECT_EQ(alternate.ss_flags & SS_DISABLE, 0);
    EXPECT_GE(alternate.ss_size, 64u * 1024);
    for (int i = 0; i < 5; ++i) {
        ::sigaction(signals[i], &previous[i], nullptr);
    }
    // No uninstall call was made, just the old actions put back, so the answer has to follow the
    // signals' current actions and not a flag set at install time.
    EXPECT_FALSE(IsCrashHandlerInstalled());
}

}  // namespace
