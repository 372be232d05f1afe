/*
 * Checks the conversions between text and numbers, and those between boxed value objects and plain
 * C++ types. The parser tests are mostly tables: a row holds a text and its expected value, with
 * an empty optional standing for a required parse error, and the helper at the top turns a raised
 * error into a message that can be compared. Two tests change state that other tests depend on,
 * the localizer texts and the numeric locale, so each of them must confine its change to itself.
 * The last part runs one set of boxed objects through the conversion functions and compares both
 * the reported success and the value written.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "LocaleTestSupport.h"
#include "StringTestSupport.h"
#include "vanto/core/BoxedValueConversions.h"
#include "vanto/core/BoxedValues.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto {
namespace {

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// The message of the parse error that call raises; nullopt when it raises none.
template <class Call>
std::optional<std::string> parseErrorOf(Call&& call) {
    // Only CParseError is caught, so an exception of another type leaves the helper and fails the
    // running test. The title is checked here once on behalf of the callers, and a wrong title
    // does not stop the message from being returned.
    try {
        call();
    } catch (const CParseError& error) {
        EXPECT_EQ(error.getTitle().toStdString(), "Parse error");
        return error.getMessage().toStdString();
    }
    return std::nullopt;
}

// One row: the text, the base, and the value or nullopt for "Error parsing integer.".
template <class T>
struct IntCase {
    const char16_t* text;
    std::int32_t base;
    // An empty optional is not the same as one holding 0: the row for "0" demands the value 0,
    // while nullopt demands an error.
    std::optional<T> value;
};

// Callers must name T, because it cannot be deduced from nested braces; Parse is deduced from the
// lambda. The lambda takes text and base in that order, whatever order the parser behind it uses.
template <class T, class Parse>
void checkIntCases(const std::initializer_list<IntCase<T>>& cases, Parse parse) {
    for (const auto& c : cases) {
        // The trace lasts until the end of the iteration and adds the row's text and base to a
        // failure, which would otherwise show only the shared line below.
        SCOPED_TRACE(::testing::Message() << "text '" << String(c.text) << "' base " << c.base);
        if (c.value) {
            EXPECT_EQ(parse(String(c.text), c.base), *c.value);
        } else {
            // A parser that wrongly accepts the text makes the helper return nullopt, which is
            // unequal to the message, so a missing error fails here as well.
            EXPECT_EQ(parseErrorOf([&] { parse(String(c.text), c.base); }),
                      "Error parsing integer.");
        }
    }
}

// Letters count as digits from 10 upwards in either case, so "zz" in base 36 is 35 * 36 + 35 =
// 1295. The limits are not symmetric: "-80000000" in base 16 is exactly the minimum, while
// "80000000" is one above the maximum. 4294967297 is 2^32 + 1, which would come out as 1 if the
// parser simply dropped the high bits.
TEST(NumberText, ParseInt) {
    checkIntCases<std::int32_t>(
        {
            {u"0", 10, 0},
            {u"-12", 10, -12},
            {u"+7", 10, 7},
            {u"ff", 16, 255},
            {u"FF", 16, 255},
            {u"zz", 36, 35 * 36 + 35},
            {u"777", 8, 511},
            {u"2147483647", 10, kInt32Max},
            {u"-2147483648", 10, kInt32Min},
            {u"-80000000", 16, kInt32Min},
            {u"12x", 10, std::nullopt},
            {u" 12", 10, std::nullopt},
            {u"12 ", 10, std::nullopt},
            {u"", 10, std::nullopt},
            {u"-", 10, std::nullopt},
            {u"+-1", 10, std::nullopt},
            {u"19", 8, std::nullopt},
            {u"g", 16, std::nullopt},
            {u"\u0661", 10, std::nullopt},  // a non-ASCII digit is no digit
            // Out of range: a parse error, not a wrapped value.
            {u"2147483648", 10, std::nullopt},
            {u"-2147483649", 10, std::nullopt},
            {u"4294967297", 10, std::nullopt},
            {u"80000000", 16, std::nullopt},
            {u"99999999999999999999999", 10, std::nullopt},
        },
        [](const String& text, std::int32_t base) { return String::parseInt(text, base); });
    // A null String raises the same parse error as an empty one.
    EXPECT_EQ(parseErrorOf([] { String::parseInt(String(null), 10); }), "Error parsing integer.");
}

// The unsigned parser takes no sign at all, so even "+1" is an error. In base 16, "ffffffff" is
// the largest value that fits and "100000000", which is 2^32, is the first that does not.
TEST(NumberText, ParseUnsigned) {
    checkIntCases<std::uint32_t>(
        {
            {u"0", 10, 0u},
            {u"4294967295", 10, 4294967295u},
            {u"ffffffff", 16, 4294967295u},
            {u"-1", 10, std::nullopt},
            {u"+1", 10, std::nullopt},
            {u"4294967296", 10, std::nullopt},
            {u"4294967297", 10, std::nullopt},
            {u"100000000", 16, std::nullopt},
            {u"1 ", 10, std::nullopt},
        },
        [](const String& text, std::int32_t base) { return String::parseUnsigned(text, base); });
}

// The same limits at 64 bits: 18446744073709551617 is 2^64 + 1 and would wrap to 1.
// "-7fffffffffffffff" is one above the minimum, hence -kInt64Max and not kInt64Min.
TEST(NumberText, ParseInt64) {
    checkIntCases<std::int64_t>(
        {
            {u"9223372036854775807", 10, kInt64Max},
            {u"-9223372036854775808", 10, kInt64Min},
            {u"10000000000", 10, 10000000000},
            {u"ff", 16, 255},
            {u"-7fffffffffffffff", 16, -kInt64Max},
            {u"ff ", 16, std::nullopt},
            {u"9223372036854775808", 10, std::nullopt},
            {u"-9223372036854775809", 10, std::nullopt},
            {u"18446744073709551617", 10, std::nullopt},
            {u"-", 10, std::nullopt},
        },
        [](const String& text, std::int32_t base) { return String::parseInt64(text, base); });
}

// The maximum must be accepted in both bases, and the next number, 2^64, must be refused, so an
// overflow check that is off by one in either direction shows up.
TEST(NumberText, ParseUnsigned64) {
    checkIntCases<std::uint64_t>(
        {
            {u"18446744073709551615", 10, std::numeric_limits<std::uint64_t>::max()},
            {u"ffffffffffffffff", 16, std::numeric_limits<std::uint64_t>::max()},
            {u"18446744073709551616", 10, std::nullopt},
            {u"-1", 10, std::nullopt},
        },
        [](const String& text, std::int32_t base) { return String::parseUnsigned64(text, base); });
}

// A prefix parser stops at the first character that is no digit in the base and reports how many
// it used. "-12ab" in base 10 uses the sign and two digits, so 3; "12ab" in base 16 uses all four
// characters.
TEST(NumberText, PrefixesReportTheCharactersUsed) {
    const struct {
        const char16_t* text;
        std::int32_t base;
        std::int64_t value;
        std::int32_t consumed;  // the sign included
    } cases[] = {
        {u"12ab", 10, 12, 2},     {u"-12ab", 10, -12, 3}, {u"+5 ", 10, 5, 2},
        {u"12ab", 16, 0x12ab, 4}, {u"7.5", 10, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text '" << String(c.text) << "' base " << c.base);
        // No row expects -1, so a parser that forgets to write the count is noticed.
        std::int32_t consumed = -1;
        EXPECT_EQ(String::parseIntPrefix(String(c.text), c.base, &consumed), c.value);
        EXPECT_EQ(consumed, c.consumed);
        // Reset, or the second parser could pass with the count that the first one left behind.
        consumed = -1;
        // The argument order differs between the widths: the 64-bit readers take the count pointer
        // before the base, the 32-bit ones after it.
        EXPECT_EQ(String::parseInt64Prefix(String(c.text), &consumed, c.base), c.value);
        EXPECT_EQ(consumed, c.consumed);
    }
    // The digit readers take no sign.
    std::int32_t consumed = -1;
    EXPECT_EQ(String::parseDigits(String(u"42x"), 10, &consumed), 42u);
    EXPECT_EQ(consumed, 2);
    // This value needs more than 32 bits, so a reader that accumulates in 32 bits would fail.
    EXPECT_EQ(String::parseDigits64(String(u"12345678901x"), &consumed, 10), 12345678901u);
    EXPECT_EQ(consumed, 11);
    // The count pointer may be null when the caller does not need the count.
    EXPECT_EQ(String::parseInt64Prefix(String(u"9"), nullptr, 10), 9);

    // A prefix needs at least one digit: a lone sign, an empty text and a leading letter are all
    // errors, not a zero with nothing used.
    for (const char16_t* text : {u"-", u"+", u"", u"x1"}) {
        SCOPED_TRACE(::testing::Message() << "text '" << String(text) << "'");
        consumed = -1;
        EXPECT_TRUE(parseErrorOf([&] { String::parseIntPrefix(String(text), 10, &consumed); }));
        EXPECT_TRUE(parseErrorOf([&] { String::parseInt64Prefix(String(text), &consumed, 10); }));
        EXPECT_EQ(consumed, -1) << "nothing is reported on failure";
    }
    EXPECT_TRUE(parseErrorOf([] { String::parseDigits(String(u"-1"), 10, nullptr); }));
    EXPECT_TRUE(parseErrorOf([] { String::parseDigits64(String(u"+1"), nullptr, 10); }));
    // A prefix that does not fit is an error, whatever follows it.
    EXPECT_TRUE(parseErrorOf([] { String::parseIntPrefix(String(u"3000000000 "), 10, nullptr); }));
    EXPECT_TRUE(parseErrorOf([] { String::parseDigits(String(u"4294967296x"), 10, nullptr); }));
}

TEST(NumberText, ParsersReadEveryEncoding) {
    // The same characters are parsed from each stored form, so the result must not depend on the
    // storage. In base 16, "-1f" is -(16 + 15) = -31.
    for (const auto& stored : testing::storedInEveryEncoding(U"-1f")) {
        SCOPED_TRACE(stored.encoding);
        EXPECT_EQ(String::parseInt(stored.text, 16), -31);
        EXPECT_EQ(String::parseInt64(stored.text, 16), -31);
    }
}

// Text that is out of range gets the default just like text that is no number: 4294967297 gives 5,
// not the wrapped value 1. The default comes before the optional base.
TEST(NumberText, ParseIntOrGivesTheDefaultForBadText) {
    EXPECT_EQ(String::parseIntOr(String(u"abc"), 5), 5);
    EXPECT_EQ(String::parseIntOr(String(u"4294967297"), 5), 5);
    EXPECT_EQ(String::parseIntOr(String(u"-8"), 5), -8);
    EXPECT_EQ(String::parseIntOr(String(u"ff"), 5, 16), 255);
}

// The minimum is the delicate value, since its magnitude does not fit the signed type and a
// formatter that negates it first would overflow. 4294967296 has 32 zero low bits, so cutting it
// to 32 bits would print "0".
TEST(NumberText, IntegerTexts) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases32[] = {{0, "0"}, {-1, "-1"}, {kInt32Min, "-2147483648"}, {kInt32Max, "2147483647"}};
    for (const auto& c : cases32) {
        EXPECT_EQ(String::fromInt(static_cast<std::int32_t>(c.value)).toStdString(), c.text);
    }
    const struct {
        std::int64_t value;
        const char* text;
    } cases64[] = {{-1, "-1"},
                   {4294967296, "4294967296"},
                   {kInt64Min, "-9223372036854775808"},
                   {kInt64Max, "9223372036854775807"}};
    for (const auto& c : cases64) {
        EXPECT_EQ(String::fromInt64(c.value).toStdString(), c.text);
    }
}

// Besides e and E, the letters d and D introduce an exponent, so "3d2" is 3 * 10^2 = 300. Digits
// may be missing on one side of the point but not on both. Unlike the integer parsers, a value
// that is too large is no error: "1e400" gives infinity.
TEST(NumberText, ParseDouble) {
    const struct {
        const char16_t* text;
        std::optional<double> value;
    } cases[] = {
        {u"1.5", 1.5},
        {u"-2e3", -2000.0},
        {u"3d2", 300.0},
        {u"3D-2", 0.03},
        {u"2E+1", 20.0},
        {u".5", 0.5},
        {u"5.", 5.0},
        {u"+0.25", 0.25},
        {u"1e400", std::numeric_limits<double>::infinity()},
        {u" 1", std::nullopt},
        {u"\t1", std::nullopt},
        {u".", std::nullopt},
        {u"1.5x", std::nullopt},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u"e5", std::nullopt},
        {u"1 ", std::nullopt},
        // Forms of the C converter that are not this format.
        {u"0x10", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text '" << String(c.text) << "'");
        if (c.value) {
            EXPECT_DOUBLE_EQ(CDouble::parse(String(c.text)), *c.value);
            // No row has the value -99, so getting it back can only mean that the default was
            // used.
            EXPECT_DOUBLE_EQ(CDouble::parseOr(String(c.text), -99.0), *c.value);
        } else {
            EXPECT_EQ(parseErrorOf([&] { CDouble::parse(String(c.text)); }),
                      "Error parsing floating point value.");
            EXPECT_EQ(CDouble::parseOr(String(c.text), -99.0), -99.0);
        }
    }
}

TEST(NumberText, DoubleParseErrorsAreLocalised) {
    const P<IStringLocalizer> localizer = getStringLocalizer();
    // Texts left by earlier tests are dropped first. The clear at the end matters just as much:
    // ParseDouble expects the English message and would fail if the German one stayed. Failed
    // EXPECT checks do not leave the test, so that final clear is still reached.
    localizer->clear();
    localizer->setText(String(u"vanto.CDouble.parseError"), String(u"Keine Zahl."));
    EXPECT_EQ(parseErrorOf([] { CDouble::parse(String(u"x")); }), "Keine Zahl.");
    // Integer errors have no text key.
    localizer->setText(String(u"Error parsing integer."), String(u"Keine ganze Zahl."));
    // The English message itself was just set as a key, so getting it back unchanged shows that it
    // is not looked up.
    EXPECT_EQ(parseErrorOf([] { String::parseInt(String(u"x")); }), "Error parsing integer.");
    localizer->clear();
}

// The number ends where the format ends, not where the C converter would stop: "0x10" is the value
// 0 with one character used, because hexadecimal is not read. "2.5e1," includes its exponent and
// gives 25 with five characters.
TEST(NumberText, ParseDoublePrefix) {
    const struct {
        const char16_t* text;
        double value;
        std::int32_t consumed;
    } cases[] = {
        {u"1.5x", 1.5, 3},
        {u"0x10", 0.0, 1},
        {u"-7 apples", -7.0, 2},
        {u"2.5e1,", 25.0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text '" << String(c.text) << "'");
        std::int32_t consumed = -1;
        EXPECT_DOUBLE_EQ(CDouble::parsePrefix(String(c.text), &consumed), c.value);
        EXPECT_EQ(consumed, c.consumed);
    }
    // A character that the code page cannot hold still counts as one character.
    std::int32_t consumed = -1;
    // The text does not begin with a number, so an error is raised although "1.5" follows, and the
    // count is left untouched.
    EXPECT_TRUE(parseErrorOf([&] { CDouble::parsePrefix(String(u"\u4E001.5"), &consumed); }));
    EXPECT_EQ(consumed, -1);
}

TEST(NumberText, DoublesFollowTheCurrentNumberFormat) {
    // The guard must live until the last check, because the comma expected below comes from this
    // locale.
    testing::ScopedNumericLocale german("de_DE");
    // Without the locale the comma checks would fail for a reason outside the code under test. The
    // skip also returns from the test.
    if (!german.isActive()) {
        GTEST_SKIP() << "no locale de_DE and no locale sources to make it";
    }
    EXPECT_DOUBLE_EQ(CDouble::parse(String(u"1,5")), 1.5);
    EXPECT_DOUBLE_EQ(CDouble::parse(String(u"1.5")), 1.5) << "the point is always accepted";
    EXPECT_EQ(String::fromDouble(2.5).toStdString(), "2,5");
}

// Texts carry at most six significant digits, so 1234567 becomes "1.23457e+06" and cannot be
// parsed back to the same value.
TEST(NumberText, DoubleTexts) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"}, {2.5, "2.5"}, {1234567.0, "1.23457e+06"}, {-3.0, "-3"}, {1e-5, "1e-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(String::fromDouble(c.value).toStdString(), c.text);
    }
}

// An object that offers a value only through a delegate.
class CDelegating : public CObject {
public:
    explicit CDelegating(P<IBase> inner) : m_inner(std::move(inner)) {}
    // The type is not looked at, so the inner object is offered for any request. The pointer
    // handed out is borrowed, and m_inner keeps its target alive as long as this object lives.
    bool queryCast(const std::type_info& type, IBase*& delegate,
                   const CDelegateNode*& delegates) const override {
        delegate = m_inner.get();
        return true;
    }

private:
    P<IBase> m_inner;
};

TEST(BoxedValues, HoldTheirValue) {
    // The const applies to the pointer and not to the boxed object, so setValue is still allowed.
    const P<CInt> boxed = newObject<CInt>(3);
    boxed->setValue(-4);
    EXPECT_EQ(boxed->getValue(), -4);
    const P<CBool> flag = newObject<CBool>(false);
    flag->setValue(true);
    EXPECT_TRUE(flag->getValue());
}

TEST(BoxedValues, ConversionsAskTheInterfacesInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const P<IBase> b = newObject<CBool>(true);
    const P<IBase> i = newObject<CInt>(-7);
    const P<IBase> i64 = newObject<CInt64>(4294967297);
    const P<IBase> f = newObject<CFloat>(-2.75f);
    const P<IBase> d = newObject<CDouble>(2.9);
    const P<IBase> big = newObject<CDouble>(1e300);
    const P<IBase> notANumber = newObject<CDouble>(nan);
    const P<IBase> plain = newObject<CObject>();
    const P<IBase> delegating = newObject<CDelegating>(i);

    const struct {
        const char* name;
        // Borrowed pointers: the P variables above own the objects and must outlive the table.
        const IBase* object;
        std::optional<bool> asBool;
        std::optional<std::int32_t> asInt;
        std::optional<std::int64_t> asInt64;
        std::optional<double> asDouble;
    } cases[] = {
        {"bool", b.get(), true, std::nullopt, std::nullopt, std::nullopt},
        {"int", i.get(), std::nullopt, -7, -7, -7.0},
        {"int64", i64.get(), std::nullopt, 1, 4294967297, 4294967297.0},
        {"float", f.get(), std::nullopt, -2, -2, -2.75},
        {"double", d.get(), std::nullopt, 2, 2, 2.9},
        {"huge double", big.get(), std::nullopt, kInt32Max, kInt64Max, 1e300},
        {"NaN", notANumber.get(), std::nullopt, 0, 0, std::nullopt},
        {"plain object", plain.get(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"null", nullptr, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"delegate", delegating.get(), std::nullopt, -7, -7, -7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start with values other than the defaults passed in, so a failed conversion
        // that does not write its default is caught.
        bool outBool = true;
        EXPECT_EQ(tryToBool(outBool, c.object, false), c.asBool.has_value());
        EXPECT_EQ(outBool, c.asBool.value_or(false));
        EXPECT_EQ(toBool(c.object, false), c.asBool.value_or(false));

        std::int32_t outInt = 0;
        EXPECT_EQ(tryToInt(outInt, c.object, 99), c.asInt.has_value());
        EXPECT_EQ(outInt, c.asInt.value_or(99));
        EXPECT_EQ(toInt(c.object, 99), c.asInt.value_or(99));

        std::int64_t outInt64 = 0;
        EXPECT_EQ(tryToInt64(outInt64, c.object, 99), c.asInt64.has_value());
        EXPECT_EQ(outInt64, c.asInt64.value_or(99));

        // NaN is unequal even to itself, so the comparisons here cannot handle it. Its empty
        // asDouble is therefore not an expectation, and the isnan check after the loop covers the
        // case.
        if (c.object != notANumber.get()) {
            double outDouble = 0;
            EXPECT_EQ(tryToDouble(outDouble, c.object, 0.5), c.asDouble.has_value());
            EXPECT_DOUBLE_EQ(outDouble, c.asDouble.value_or(0.5));
            float outFloat = 0;
            EXPECT_EQ(tryToFloat(outFloat, c.object, 0.5f), c.asDouble.has_value());
            EXPECT_FLOAT_EQ(outFloat, static_cast<float>(c.asDouble.value_or(0.5)));
        }
    }
    EXPECT_TRUE(std::isnan(toDouble(notANumber, 0.0)));
    // Huge values saturate at the negative limit too.
    EXPECT_EQ(toInt(newObject<CDouble>(-1e300), 0), kInt32Min);
    EXPECT_EQ(toInt64(newObject<CFloat>(-1e30f), 0), kInt64Min);
    // A float keeps its own precision.
    EXPECT_FLOAT_EQ(toFloat(newObject<CFloat>(0.1f), 0.0f), 0.1f);
}

}  // namespace
}  // namespace vanto
