/*
 * Checks how a four-number version is parsed from text, printed, compared and copied. Tables of
 * cases drive the parsing and ordering tests, and numbersOf turns a version into an array so that
 * one comparison covers all four parts.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "vanto/core/Exception.h"
#include "vanto/core/Version.h"

namespace vanto {
namespace {

using Numbers = std::array<std::int32_t, 4>;

Numbers numbersOf(const CVersion& version) {
    return {version.getNumber(0), version.getNumber(1), version.getNumber(2), version.getNumber(3)};
}

// Missing parts become 0, signs are accepted and spaces are not. 4294967297 is 2^32 + 1 and would
// wrap to 1 if only its low 32 bits were kept; 2147483648 is one above the largest signed 32-bit
// number.
TEST(Version, ParsesDottedText) {
    const struct {
        const char16_t* text;
        std::optional<Numbers> numbers;  // nullopt: a parse error
    } cases[] = {
        {u"1.2.3.4", Numbers{1, 2, 3, 4}},
        {u"7", Numbers{7, 0, 0, 0}},
        {u"5.2", Numbers{5, 2, 0, 0}},
        {u"1.2.", Numbers{1, 2, 0, 0}},  // a dot at the end adds no part
        {u"", Numbers{0, 0, 0, 0}},
        {u"-1.+2.3.4", Numbers{-1, 2, 3, 4}},
        {u"2147483647.0.0.1", Numbers{2147483647, 0, 0, 1}},
        {u"1..2", std::nullopt},
        {u".1", std::nullopt},
        {u".", std::nullopt},
        {u"1.x", std::nullopt},
        {u"1. 2", std::nullopt},
        {u"1.2.3.4.5", std::nullopt},
        {u"1.2.3.4.", Numbers{1, 2, 3, 4}},
        // A part that does not fit 32 bits is an error, not a wrapped number.
        {u"1.4294967297", std::nullopt},
        {u"2147483648.0", std::nullopt},
    };
    const CVersion fallback(9, 8, 7, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text '" << String(c.text) << "'");
        if (c.numbers) {
            EXPECT_EQ(numbersOf(CVersion(String(c.text))), *c.numbers);
            EXPECT_EQ(numbersOf(CVersion(String(c.text), fallback)), *c.numbers);
        } else {
            // Bad text throws only without a fallback; with one, the constructor takes over all of
            // the fallback's numbers and drops any parts already read, such as the 1 of "1.x".
            EXPECT_THROW(CVersion{String(c.text)}, CParseError);
            EXPECT_EQ(numbersOf(CVersion(String(c.text), fallback)), numbersOf(fallback));
        }
    }
    EXPECT_EQ(numbersOf(CVersion(String(u"1.x"), CVersion(0, 0, 0, 1))), (Numbers{0, 0, 0, 1}));
}

TEST(Version, PrintsItsFourNumbers) {
    EXPECT_EQ(CVersion(String(u"1.2.3.4")).toString().toStdString(), "1.2.3.4");
    EXPECT_EQ(CVersion(String(u"7")).toString().toStdString(), "7.0.0.0");
    EXPECT_EQ(CVersion().toString().toStdString(), "0.0.0.0");
    // The smallest 32-bit number is written as -2147483647 - 1 because the literal 2147483648 does
    // not fit an int before the minus is applied.
    EXPECT_EQ(CVersion(-1, 2147483647, -2147483647 - 1, 0).toString().toStdString(),
              "-1.2147483647.-2147483648.0");
    const COSVersionInfo os(String(u"Some System"), 6, 1, 0, 7601);
    EXPECT_EQ(os.toString().toStdString(), "6.1.0.7601") << "the display text is not printed";
    EXPECT_EQ(os.getDisplayText().toStdString(), "Some System");
}

TEST(Version, OrdersPartByPart) {
    const struct {
        Numbers first;
        Numbers second;
        int order;
    } cases[] = {
        {{1, 2, 10, 0}, {1, 2, 9, 99}, 1}, {{1, 2, 3, 4}, {1, 2, 3, 4}, 0},
        {{1, 0, 0, 0}, {2, 0, 0, 0}, -1},  {{0, 0, 0, 1}, {0, 0, 0, 0}, 1},
        {{-1, 0, 0, 0}, {0, 0, 0, 0}, -1},  // signed
        {{1, 9, 9, 9}, {2, 0, 0, 0}, -1},   // the first unequal part decides
    };
    for (const auto& c : cases) {
        const CVersion first(c.first[0], c.first[1], c.first[2], c.first[3]);
        const CVersion second(c.second[0], c.second[1], c.second[2], c.second[3]);
        SCOPED_TRACE(::testing::Message() << first.toString() << " vs " << second.toString());
        // Exactly 1, 0 or -1 is expected, not just the right sign.
        EXPECT_EQ(first.compare(second), c.order);
        EXPECT_EQ(second.compare(first), -c.order);
        EXPECT_EQ(first < second, c.order < 0);
        EXPECT_EQ(first == second, c.order == 0);
    }
    // The display text has no part in equality.
    EXPECT_EQ(COSVersionInfo(String(u"a"), 1, 2, 3, 4), CVersion(1, 2, 3, 4));
}

TEST(Version, CopiesAreObjectsOfTheirOwn) {
    const P<CVersion> original = newObject<CVersion>(String(u"3.4"));
    const P<CVersion> copy = newObject<CVersion>(*original);
    // The copy starts with a reference count of its own, held by this one handle.
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_EQ(*copy, *original);
}

}  // namespace
}  // namespace vanto
