#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"

namespace vanto {
namespace {

// One argument of a formatter with the operation that pushes it.
struct Push {
    enum Kind { kSigned, kUnsigned, kDouble, kChar, kText } kind;
    std::int64_t integer = 0;
    double real = 0;
    const char* text = nullptr;  // UTF-8
};

Push I(std::int64_t value) {
    return {Push::kSigned, value};
}
Push U(std::uint64_t value) {
    return {Push::kUnsigned, static_cast<std::int64_t>(value)};
}
Push D(double value) {
    return {Push::kDouble, 0, value};
}
Push C(std::uint32_t code) {
    return {Push::kChar, code};
}
Push S(const char* text) {
    return {Push::kText, 0, 0, text};
}

void push(CStringFormat& format, const Push& p) {
    switch (p.kind) {
        case Push::kSigned:
            format.doInt(p.integer, true);
            break;
        case Push::kUnsigned:
            format.doInt(p.integer, false);
            break;
        case Push::kDouble:
            format.doDouble(p.real);
            break;
        case Push::kChar:
            format.doChar(static_cast<std::uint32_t>(p.integer));
            break;
        case Push::kText:
            format.doString(String::fromUTF8Bytes(p.text));
            break;
    }
}

struct FormatCase {
    const char* format;  // UTF-8
    std::vector<Push> pushes;
    const char* result;  // UTF-8
};

std::string formatted(const FormatCase& c) {
    CStringFormat format(String::fromUTF8Bytes(c.format));
    for (const Push& p : c.pushes) {
        push(format, p);
    }
    return format.toString().toStdString();
}

void expectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatted(c), c.result);
    }
}

TEST(StringFormat, LiteralTextAndPercentSigns) {
    expectFormats({
        {"100%% sure", {}, "100% sure"},
        {"%%%%|%%", {}, "%%|%"},
        {"", {}, ""},
        {"a %s b %d c", {S("x"), I(1)}, "a x b 1 c"},
        {"%d%%", {I(5)}, "5%"},
        {"%%%d", {I(5)}, "%5"},
    });
}

TEST(StringFormat, Integers) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    expectFormats({
        {"%d", {I(0)}, "0"},
        {"%d", {I(kMin)}, "-9223372036854775808"},
        {"%i", {I(-7)}, "-7"},
        {"%5d", {I(42)}, "   42"},
        {"%-5d|", {I(42)}, "42   |"},
        {"%05d", {I(42)}, "00042"},
        // The sign is not counted in the width.
        {"%5d", {I(-42)}, "   -42"},
        {"%05d", {I(-42)}, "-00042"},
        {"%-+5d|", {I(42)}, "+42   |"},
        {"%+d", {I(5)}, "+5"},
        {"% d", {I(5)}, " 5"},
        {"%+ d", {I(-5)}, "-5"},
        {"%x", {I(255)}, "ff"},
        {"%X", {I(255)}, "FF"},
        {"%#x", {I(255)}, "0xff"},
        {"%#X", {I(255)}, "0XFF"},
        {"%#o", {I(8)}, "010"},
        {"%#x", {I(0)}, "0x0"},
        {"%#o", {I(0)}, "00"},
        {"%#06x", {I(255)}, "0x00ff"},
        {"%o", {I(8)}, "10"},
        // x, X and o show the bits without a sign.
        {"%x", {I(-1)}, "ffffffffffffffff"},
        {"%+x", {I(255)}, "ff"},
        {"%.0d", {I(0)}, ""},
        {"%.5d", {I(42)}, "00042"},
        {"%8.5d", {I(42)}, "   00042"},
        {"%08.3d", {I(42)}, "00000042"},
        {"%.1d", {I(123)}, "123"},
        // For d, i and u the argument's signedness decides.
        {"%u", {I(-1)}, "-1"},
        {"%d", {U(std::numeric_limits<std::uint64_t>::max())}, "18446744073709551615"},
        {"%+u", {U(5)}, "5"},
        {"%+u", {I(5)}, "+5"},
        // Length modifiers are accepted and ignored.
        {"%I64d", {I(1099511627776)}, "1099511627776"},
        {"%lld", {I(1099511627776)}, "1099511627776"},
        {"%hhd|%hd|%ld|%zd|%jd|%td|%Ld",
         {I(300), I(70000), I(1), I(2), I(3), I(4), I(5)},
         "300|70000|1|2|3|4|5"},
        // A character pushed into an integer field is its code.
        {"%d", {C(65)}, "65"},
    });
}

TEST(StringFormat, WidthAndPrecisionFromArguments) {
    expectFormats({
        {"%*d", {I(6), I(42)}, "    42"},
        {"%*d|", {I(-3), I(42)}, "42|"},
        {"%*d|", {U(std::numeric_limits<std::uint64_t>::max()), I(42)}, "42|"},
        {"%.*d", {I(4), I(7)}, "0007"},
        {"%.*d", {I(-4), I(0)}, ""},  // a negative precision counts as 0
        {"%*.*s|", {I(5), I(2), S("abcdef")}, "ab|"},
        {"%-*s|", {I(4), S("ab")}, "ab  |"},
        {"%*.*f", {I(8), I(2), D(3.14159)}, "    3.14"},
        {"%*c", {C(3), C('x')}, "  x"},
    });
}

TEST(StringFormat, Texts) {
    expectFormats({
        {"%s", {S("Grüße €")}, "Grüße €"},
        {"%S", {S("wide")}, "wide"},
        {"%5s|", {S("abc")}, "  abc|"},
        {"%-5s|", {S("abc")}, "abc  |"},
        {"%.2s", {S("abcdef")}, "ab"},
        {"%6.2s|", {S("abcdef")}, "ab|"},
        {"%06s", {S("ab")}, "0000ab"},
        {"%-06s|", {S("ab")}, "ab0000|"},
        {"%3s|", {S("éèê€")}, "éèê€|"},
        {"%.3s|", {S("a€bc")}, "a€b|"},
        {"[%s]", {S("")}, "[]"},
    });

    CStringFormat format(String("<%s>"));
    format.doString(*String(u"object"));
    EXPECT_EQ(format.toString().toStdString(), "<object>");
}

TEST(StringFormat, Characters) {
    expectFormats({
        {"%c", {C(65)}, "A"},
        {"%C", {C(66)}, "B"},
        {"%5c|", {C('A')}, "    A|"},
        {"%-3c|", {C('A')}, "A  |"},
        {"%c", {I('z')}, "z"},
        // Codes above 127 are written as one-character texts.
        {"%c", {C(233)}, "é"},
        {"%c", {C(0x20AC)}, "€"},
        {"%c", {C(0x1F600)}, "\xF0\x9F\x98\x80"},
        {"%3c|", {C(233)}, "  é|"},
        {"%03c|", {C(233)}, "00é|"},
        {"%.0c|", {C(233)}, "|"},
    });
}

TEST(StringFormat, FloatingPointThroughTheCLibrary) {
    expectFormats({
        {"%f", {D(1.5)}, "1.500000"},
        {"%.2f", {D(3.14159)}, "3.14"},
        {"%10.3e", {D(12345.678)}, " 1.235e+04"},
        {"%E", {D(0.5)}, "5.000000E-01"},
        {"%g", {D(0.0001)}, "0.0001"},
        {"%G", {D(1e20)}, "1E+20"},
        {"%+08.2f", {D(-1.5)}, "-0001.50"},
        {"%-8.1f|", {D(2.25)}, "2.2     |"},
        {"%#.0f", {D(3.0)}, "3."},
        {"% .1f", {D(1.0)}, " 1.0"},
        {"%lf|%Lf", {D(2.5), D(2.5)}, "2.500000|2.500000"},
        {"%.30e", {D(1.0)}, "1.000000000000000000000000000000e+00"},
        // Integers pushed into a floating-point field.
        {"%.1f", {I(-3)}, "-3.0"},
        {"%.0f", {U(std::numeric_limits<std::uint64_t>::max())}, "18446744073709551616"},
    });

    // The widest values need the whole room of the buffer.
    for (const char* conversion : {"%f", "%+.40f", "%#.40g", "%-+#330.20e"}) {
        SCOPED_TRACE(conversion);
        char expected[1024];
        std::snprintf(expected, sizeof expected, conversion, -std::numeric_limits<double>::max());
        CStringFormat format{String(conversion)};
        format.doDouble(-std::numeric_limits<double>::max());
        EXPECT_EQ(format.toString().toStdString(), expected);
    }
}

TEST(StringFormat, ToStringWaitsForEveryField) {
    CStringFormat format(String("%d and %*s"));
    const auto expectPending = [&] {
        try {
            format.toString();
            FAIL() << "no error";
        } catch (const CInvalidObjectStateError& error) {
            EXPECT_EQ(error.getTitle().toStdString(), "Object error");
            EXPECT_EQ(error.getMessage().toStdString(),
                      "The object is in an invalid state (): CStringFormat: not all parameters "
                      "have been pushed in yet..");
        }
    };
    expectPending();
    format.doInt(1, true);
    expectPending();
    format.doInt(3, true);  // the width
    expectPending();
    format.doString(String("x"));
    EXPECT_EQ(format.toString().toStdString(), "1 and   x");
    EXPECT_EQ(format.toString().toStdString(), "1 and   x");
}

struct ErrorCase {
    const char* format;
    std::vector<Push> accepted;  // pushed before the one that fails
    bool failsInConstructor;
    Push refused;
    const char* method;
    const char* text;
};

const char* const kMismatch = "argument does not match the field's format specification for '";

TEST(StringFormat, RefusesInvalidFormatsAndMismatchedArguments) {
    const ErrorCase cases[] = {
        {"%------d", {}, true, {}, "goToNextFormatField", "too many field flags specified in '"},
        {"%+-0 #-d", {}, true, {}, "goToNextFormatField", "too many field flags specified in '"},
        {"%y", {}, true, {}, "goToNextFormatField", "invalid format string in '"},
        {"end %", {}, true, {}, "goToNextFormatField", "invalid format string in '"},
        {"%I32d", {}, true, {}, "goToNextFormatField", "invalid format string in '"},
        {"%lhd", {}, true, {}, "goToNextFormatField", "invalid format string in '"},
        {"%5.2", {}, true, {}, "goToNextFormatField", "invalid format string in '"},
        {"%p", {}, true, {}, "goToNextFormatField", "invalid format string in '"},
        {"%d %y", {}, false, I(1), "goToNextFormatField", "invalid format string in '"},
        {"%d", {}, false, S("x"), "doString", kMismatch},
        {"%d", {}, false, D(1.0), "doDouble", kMismatch},
        {"%s", {}, false, I(1), "doInt", kMismatch},
        {"%s", {}, false, C('a'), "doChar", kMismatch},
        {"%f", {}, false, C('a'), "doChar", kMismatch},
        {"%c", {}, false, S("a"), "doString", kMismatch},
        {"%d", {I(1)}, false, I(2), "doInt", kMismatch},
        {"text", {}, false, S("a"), "doString", kMismatch},
        {"%*d", {}, false, D(1.0), "doDouble", "expected integer value (field width) in '"},
        {"%*s", {}, false, S("a"), "doString", "expected integer value (field width) in '"},
        {"%.*s", {}, false, S("a"), "doString", "expected integer value (field precision) in '"},
        {"%*.*f",
         {I(1)},
         false,
         D(1.0),
         "doDouble",
         "expected integer value (field precision) in '"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string expected = std::string(
                                         "An invalid argument was passed to method "
                                         "'CStringFormat::") +
                                     c.method + "' of '': " + c.text + c.format + "'";
        try {
            CStringFormat format(String(c.format));
            ASSERT_FALSE(c.failsInConstructor) << "no error";
            for (const Push& p : c.accepted) {
                push(format, p);
            }
            push(format, c.refused);
            FAIL() << "no error";
        } catch (const CInvalidArgError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), expected);
            EXPECT_EQ(error.getMethod().toStdString(), std::string("CStringFormat::") + c.method);
        }
    }
}

TEST(StringFormat, ARefusedPushLeavesTheFormatterAsItWas) {
    CStringFormat format(String("[%*d]"));
    EXPECT_THROW(format.doString(String("x")), CInvalidArgError);
    format.doInt(4, true);
    EXPECT_THROW(format.doDouble(1.0), CInvalidArgError);
    format.doInt(7, true);
    EXPECT_EQ(format.toString().toStdString(), "[   7]");
}

}  // namespace
}  // namespace vanto
