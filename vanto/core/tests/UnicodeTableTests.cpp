/*
 * Checks the Unicode lookups against fixed expectations, first on the process-wide table and then
 * on small hand-packed data. The data is run-length packed. Unpacking has to yield exactly the
 * requested number of values and use up all the input, otherwise it gives null. A built table
 * works in two levels: a block number picks a page, of 128 categories or 512 case deltas, and the
 * rest of the code point picks the entry. Code points outside the count have category 0 and map to
 * themselves. A build that fails, like clear and destroy, leaves the table in that empty state,
 * and a later build can fill it again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/UnicodeTable.h"

namespace vanto {
namespace {

// ---- The process-wide table -------------------------------------------------------------

enum class Lookup { Category, Lower, Upper, Title };

struct LookupCase {
    Lookup lookup;
    std::int32_t codePoint;
    std::int32_t expected;
};

// Lets one case list mix all four lookups. Categories and mapped code points both come back as
// 32-bit values, so a single comparison serves every row.
std::int32_t look(const UnicodeTable& table, Lookup lookup, std::int32_t c) {
    switch (lookup) {
        case Lookup::Category:
            return table.category(c);
        case Lookup::Lower:
            return table.toLower(c);
        case Lookup::Upper:
            return table.toUpper(c);
        case Lookup::Title:
            return table.toTitle(c);
    }
    // The four enumerators all return inside the switch. This line only gives the function a
    // result for a value outside them.
    return -1;
}

const char* name(Lookup lookup) {
    switch (lookup) {
        case Lookup::Category:
            return "category";
        case Lookup::Lower:
            return "lower";
        case Lookup::Upper:
            return "upper";
        case Lookup::Title:
            return "title";
    }
    return "?";
}

// No test here builds this table, and tests run from main, so its contents have to be in place
// through static initialisation. The count is one past the last code point covered: 0x2FA1D still
// has a category, 0x2FA1E does not.
TEST(UnicodeTable, ProcessTableIsBuiltBeforeMain) {
    EXPECT_EQ(unicodeTable.codePointCount, 0x2FA1E);
    EXPECT_NE(unicodeTable.categoryBlocks, nullptr);
    EXPECT_NE(unicodeTable.lowerBlocks, nullptr);
}

TEST(UnicodeTable, ProcessTableHoldsTheVersion4Data) {
    // Several rows come in pairs around the end of a range, such as 0x9FA5 with a category and
    // 0x9FA6 without, so a run that is one value too long or too short shows up. Mappings are
    // stored as differences: 0x2126 to 0x03C9 is a step of -0x1D5D.
    const LookupCase cases[] = {
        // Simple mappings, never the special or multi-character ones.
        {Lookup::Lower, 0x0130, 0x0069},
        {Lookup::Upper, 0x0131, 0x0049},
        {Lookup::Upper, 0x00DF, 0x00DF},
        {Lookup::Upper, 0x1F80, 0x1F88},
        {Lookup::Lower, 0x0041, 0x0061},
        {Lookup::Upper, 0x00FF, 0x0178},
        // Title case differs from upper case for the digraphs.
        {Lookup::Upper, 0x01C6, 0x01C4},
        {Lookup::Title, 0x01C6, 0x01C5},
        {Lookup::Lower, 0x01C5, 0x01C6},
        {Lookup::Title, 0x01C4, 0x01C5},
        // Mappings across blocks, in both directions of the delta.
        {Lookup::Lower, 0x2126, 0x03C9},
        {Lookup::Lower, 0x212A, 0x006B},
        {Lookup::Upper, 0x03C2, 0x03A3},
        {Lookup::Upper, 0x017F, 0x0053},
        {Lookup::Upper, 0x0345, 0x0399},
        {Lookup::Lower, 0x10400, 0x10428},
        {Lookup::Upper, 0x1044F, 0x10427},
        // Mappings whose target came after 4.0 are left out.
        {Lookup::Lower, 0x1E9E, 0x1E9E},
        {Lookup::Lower, 0x10A0, 0x10A0},
        {Lookup::Upper, 0x10D0, 0x10D0},
        {Lookup::Lower, 0x13A0, 0x13A0},
        {Lookup::Upper, 0x0250, 0x0250},
        {Lookup::Lower, 0x2132, 0x2132},
        {Lookup::Lower, 0x2C00, 0x2C00},
        // Categories.
        {Lookup::Category, 0x0041, 0x11},
        {Lookup::Category, 0x0030, 0x31},
        {Lookup::Category, 0x4E00, 0x10},
        {Lookup::Category, 0x9FA5, 0x10},
        {Lookup::Category, 0x9FA6, 0x00},
        {Lookup::Category, 0xAC00, 0x10},
        {Lookup::Category, 0xD7A3, 0x10},
        {Lookup::Category, 0xD800, 0x73},
        {Lookup::Category, 0xDFFF, 0x73},
        {Lookup::Category, 0xE000, 0x74},
        {Lookup::Category, 0xF8FF, 0x74},
        {Lookup::Category, 0x20000, 0x10},
        {Lookup::Category, 0x2A6D6, 0x10},
        {Lookup::Category, 0x2A6D7, 0x00},
        {Lookup::Category, 0x2FA1D, 0x10},
        {Lookup::Category, 0x2C00, 0x00},
        {Lookup::Category, 0x0378, 0x00},
        {Lookup::Category, 0x2160, 0x30},
        {Lookup::Category, 0x00B2, 0x30},
        // Categories as they were in 4.0, where later versions changed them.
        {Lookup::Category, 0x13A0, 0x10},
        {Lookup::Category, 0x10D0, 0x10},
        {Lookup::Category, 0x10A0, 0x11},
        {Lookup::Category, 0x200B, 0x61},
        {Lookup::Category, 0x00A7, 0x50},
        {Lookup::Category, 0x00B6, 0x50},
        {Lookup::Category, 0x00AA, 0x12},
        {Lookup::Category, 0x00BA, 0x12},
        {Lookup::Category, 0x1369, 0x31},
        {Lookup::Category, 0x2132, 0x50},
        {Lookup::Category, 0x2183, 0x30},
        // Outside the table: no category, mapped to itself.
        {Lookup::Category, 0x2FA1E, 0x00},
        {Lookup::Category, -1, 0x00},
        {Lookup::Category, INT32_MIN, 0x00},
        {Lookup::Lower, 0x2FA1E, 0x2FA1E},
        {Lookup::Lower, -1, -1},
        {Lookup::Upper, INT32_MIN, INT32_MIN},
        {Lookup::Title, 0x10FFFF, 0x10FFFF},
    };
    for (const LookupCase& test : cases) {
        // A failed row does not stop the loop, so one run reports all wrong rows. With std::hex a
        // negative code point prints as its two's complement, -1 as ffffffff.
        EXPECT_EQ(look(unicodeTable, test.lookup, test.codePoint), test.expected)
            << name(test.lookup) << "(U+" << std::hex << test.codePoint << ")";
    }
}

TEST(UnicodeTable, EveryMappingOfTheProcessTableLandsOnAnAssignedCodePoint) {
    // Covers the whole table rather than samples. A wrong delta or page number would tend to send
    // some code point to an unassigned one.
    for (std::int32_t c = 0; c < unicodeTable.codePointCount; ++c) {
        for (const Lookup lookup : {Lookup::Lower, Lookup::Upper, Lookup::Title}) {
            const std::int32_t mapped = look(unicodeTable, lookup, c);
            if (mapped != c) {
                // The source of a mapping has to be assigned too. The fatal form ends the test at
                // the first bad code point, which avoids thousands of repeated messages.
                ASSERT_NE(unicodeTable.category(c), 0) << std::hex << c;
                ASSERT_NE(unicodeTable.category(mapped), 0)
                    << name(lookup) << "(U+" << std::hex << c << ") = U+" << mapped;
            }
        }
    }
}

TEST(UnicodeTable, EmptyTableMapsEveryCodePointToItself) {
    // A table that was never built has a count of 0, so even ordinary letters fall outside it and
    // take the same path as -5 or 0x2FA1E.
    UnicodeTable table;
    EXPECT_EQ(table.codePointCount, 0);
    for (const std::int32_t c : {0x41, 0x61, 0x130, 0x10400, -5, 0x2FA1E}) {
        EXPECT_EQ(table.category(c), 0) << c;
        EXPECT_EQ(table.toLower(c), c);
        EXPECT_EQ(table.toUpper(c), c);
        EXPECT_EQ(table.toTitle(c), c);
    }
}

// ---- Unpacking one array ----------------------------------------------------------------

struct UnpackCase {
    std::string what;
    std::vector<std::uint8_t> packed;
    // Number of values to unpack, not of bytes. When success is expected, the expected list needs
    // at least this many entries, since the check indexes it up to this count.
    std::size_t count;
    std::vector<std::int32_t> expected;  // empty: the data is inconsistent
};

// The parentheses matter: with braces the two arguments would be taken as a list of two elements.
std::vector<std::int32_t> repeat(std::int32_t value, std::size_t times) {
    return std::vector<std::int32_t>(times, value);
}

// Joins runs into one expected list, so repeat(9, 65) + repeat(2, 1) gives 66 values. The left
// side is taken by value and extended in place.
std::vector<std::int32_t> operator+(std::vector<std::int32_t> left,
                                    const std::vector<std::int32_t>& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

template <class T>
void checkUnpack(const UnpackCase& test) {
    const auto values =
        UnicodeTable::unpack<T>({test.packed.data(), test.packed.size()}, test.count);
    if (test.expected.empty()) {
        EXPECT_EQ(values, nullptr) << test.what;
        // Stops before the element loop, which would otherwise read through a null result.
        return;
    }
    ASSERT_NE(values, nullptr) << test.what;
    // A fatal failure here leaves only this function, so the caller goes on with its next case.
    // Elements are widened for the comparison: 0x8001 held in 16 signed bits is -32767, which is
    // why that expectation is cast.
    for (std::size_t i = 0; i < test.count; ++i) {
        ASSERT_EQ(values[i], test.expected[i]) << test.what << " at " << i;
    }
}

// A byte below 0x80 stands for itself. From 0xC0 up, the low six bits plus 1 give the run length:
// 0xC2 repeats the next byte 3 times. From 0x80 to 0xBF, the low six bits and the next byte form a
// 14-bit number, plus 65: 0xBF 0xFF gives 16383 + 65 = 16448. Some truncated cases ask for exactly
// the count that the header would supply, so the missing byte alone has to cause the failure.
TEST(UnicodeTable, UnpacksOneByteRuns) {
    const std::vector<UnpackCase> cases = {
        {"single values and a short run",
         {0x05, 0x7F, 0xC2, 0x07},
         5,
         {0x05, 0x7F, 0x07, 0x07, 0x07}},
        {"a value of 0x80 or above needs a header",
         {0xC0, 0x80, 0xC1, 0xFF},
         3,
         {0x80, 0xFF, 0xFF}},
        {"longest short run", {0xFF, 0x01}, 64, repeat(1, 64)},
        {"shortest long run", {0x80, 0x00, 0x09, 0x02}, 66, repeat(9, 65) + repeat(2, 1)},
        {"longest long run", {0xBF, 0xFF, 0x00}, 16448, repeat(0, 16448)},
        {"input left over", {0x01, 0x02}, 1, {}},
        {"run past the end", {0x01, 0xC2, 0x03}, 3, {}},
        {"long run past the end", {0x80, 0x00, 0x03}, 64, {}},
        {"truncated two-byte header", {0x01, 0x80}, 66, {}},
        {"header without its value", {0x01, 0xC1}, 3, {}},
        {"too few values", {0x01, 0xC0, 0x02}, 3, {}},
        {"no input for a non-empty array", {}, 1, {}},
    };
    for (const UnpackCase& test : cases) {
        checkUnpack<std::uint8_t>(test);
    }
}

// The headers are the same as for single bytes, but each value takes two bytes. A value whose
// first byte is 0x80 or above would look like a header, so 0x8001 is packed as a run of one: 0xC0
// 0x80 0x01. In the long run, 0x81 0xBF means 0x1BF + 65 = 447 + 65 = 512.
TEST(UnicodeTable, UnpacksTwoByteRunsMostSignificantByteFirst) {
    const std::vector<UnpackCase> cases = {
        {"single values and runs",
         {0x12, 0x34, 0xC0, 0x80, 0x01, 0xC1, 0x7F, 0xE0},
         4,
         {0x1234, static_cast<std::int16_t>(0x8001), 0x7FE0, 0x7FE0}},
        {"long run", {0x81, 0xBF, 0x00, 0x00}, 512, repeat(0, 512)},
        {"truncated value", {0x12, 0x34, 0x56}, 2, {}},
        {"truncated value after a header", {0xC3, 0x00}, 4, {}},
        {"truncated two-byte header", {0x80}, 65, {}},
        {"input left over", {0x00, 0x01, 0x00, 0x02}, 1, {}},
        {"run past the end", {0xC1, 0x00, 0x01}, 1, {}},
    };
    for (const UnpackCase& test : cases) {
        checkUnpack<std::int16_t>(test);
    }
}

// ---- Building a table -------------------------------------------------------------------

// A small table of 600 code points: 5 category blocks, 2 case blocks.
// Category pages: 0 = unassigned, 1 = 64 x Lu then 64 x Ll. Blocks: 0, 1, 0, 0, 1.
// Delta pages: 0 = no mapping, 1 = +32 at 'A', 2 = -32 at 'a' (packed with bit 15 set, which
// is not part of the value).
struct SmallTable {
    // 0xC1 0x00 is a run of two zeros, so these five bytes unpack to the five page numbers 0, 1,
    // 0, 0, 1.
    std::vector<std::uint8_t> categoryIndex = {0x00, 0x01, 0xC1, 0x00, 0x01};
    // 0x80 0x3F is a run of 63 + 65 = 128 zeros and fills page 0. Each 0xFF is a run of 64, and
    // the two together fill page 1.
    std::vector<std::uint8_t> categoryPages = {0x80, 0x3F, 0x00, 0xFF, 0x11, 0xFF, 0x12};
    // The first block of 512 code points uses the page with +32, the second the page without
    // mappings. That is why 0x41 maps to 0x61 but 0x41 + 512 stays as it is.
    std::vector<std::uint8_t> lowerIndex = {0x01, 0x00};
    std::vector<std::uint8_t> upperIndex = {0x02, 0x00};
    std::vector<std::uint8_t> titleIndex = {0x02, 0x00};
    std::vector<std::uint8_t> deltaPages = {
        0x81, 0xBF, 0x00, 0x00,                    // page 0: 512 x 0
        0x80, 0x00, 0x00, 0x00, 0x00, 0x20,        // page 1: 65 x 0, +32,
        0x81, 0x7D, 0x00, 0x00,                    //         446 x 0
        0x80, 0x20, 0x00, 0x00, 0xC0, 0xFF, 0xE0,  // page 2: 97 x 0, -32,
        0x81, 0x5D, 0x00, 0x00,                    //         414 x 0
    };
    // Not a multiple of either block size, so the last blocks are only partly used: 5 blocks of
    // 128 reach 640 and 2 blocks of 512 reach 1024.
    std::int32_t codePointCount = 600;
    // The page counts fix how many values must be unpacked: 2 x 128 = 256 categories here and 3 x
    // 512 = 1536 deltas below.
    std::int32_t categoryPageCount = 2;
    std::int32_t deltaPageCount = 3;

    // Passes pointers into the vectors, so the object has to stay alive and unchanged until build
    // has returned. A temporary in the call expression lives long enough. The initialisers go by
    // position, so their order must follow the fields of the struct.
    PackedUnicodeData packed() const {
        return {codePointCount,
                categoryPageCount,
                deltaPageCount,
                {categoryIndex.data(), categoryIndex.size()},
                {categoryPages.data(), categoryPages.size()},
                {lowerIndex.data(), lowerIndex.size()},
                {upperIndex.data(), upperIndex.size()},
                {titleIndex.data(), titleIndex.size()},
                {deltaPages.data(), deltaPages.size()}};
    }
};

void expectEmpty(const UnicodeTable& table) {
    EXPECT_EQ(table.codePointCount, 0);
    EXPECT_EQ(table.categoryPages, nullptr);
    EXPECT_EQ(table.categoryBlocks, nullptr);
    EXPECT_EQ(table.deltaPages, nullptr);
    EXPECT_EQ(table.lowerBlocks, nullptr);
    EXPECT_EQ(table.upperBlocks, nullptr);
    EXPECT_EQ(table.titleBlocks, nullptr);
    // The small table gives all three of these code points a different answer (0x11, 0x61 and
    // 0x41), so leftovers of an earlier build would show.
    EXPECT_EQ(table.category(0x80), 0);
    EXPECT_EQ(table.toLower(0x41), 0x41);
    EXPECT_EQ(table.toUpper(0x61), 0x61);
}

TEST(UnicodeTable, BuildsTheTwoLevelLayoutFromPackedData) {
    const SmallTable source;
    UnicodeTable table;
    ASSERT_TRUE(table.build(source.packed()));
    EXPECT_EQ(table.codePointCount, 600);

    // The rows sit on page and run edges. Code point 599 is in block 4 at offset 599 - 512 = 87,
    // in the second half of page 1, hence 0x12. Offset 88 of that page is filled too, but 600 must
    // still give 0 because the count is the limit.
    const LookupCase cases[] = {
        {Lookup::Category, 0, 0x00},
        {Lookup::Category, 127, 0x00},
        {Lookup::Category, 128, 0x11},
        {Lookup::Category, 191, 0x11},
        {Lookup::Category, 192, 0x12},
        {Lookup::Category, 255, 0x12},
        {Lookup::Category, 256, 0x00},
        {Lookup::Category, 512, 0x11},
        {Lookup::Category, 599, 0x12},
        {Lookup::Category, 600, 0x00},
        {Lookup::Lower, 0x41, 0x61},
        {Lookup::Lower, 0x42, 0x42},
        {Lookup::Lower, 0x41 + 512, 0x41 + 512},
        {Lookup::Upper, 0x61, 0x41},
        {Lookup::Upper, 0x41, 0x41},
        {Lookup::Title, 0x61, 0x41},
        {Lookup::Lower, 600, 600},
        {Lookup::Lower, -1, -1},
    };
    for (const LookupCase& test : cases) {
        EXPECT_EQ(look(table, test.lookup, test.codePoint), test.expected)
            << name(test.lookup) << "(" << test.codePoint << ")";
    }
    // Identical pages are shared, not copied.
    EXPECT_EQ(table.categoryBlocks[1], table.categoryBlocks[4]);
    // Sharing also holds across the mappings, since the first upper and title blocks both name
    // delta page 2.
    EXPECT_EQ(table.upperBlocks[0], table.titleBlocks[0]);
}

TEST(UnicodeTable, InconsistentDataLeavesTheTableEmpty) {
    // Each entry spoils one thing in otherwise valid data. The wrong page numbers still unpack
    // cleanly and have to be caught by comparing them with the page count. Setting the second
    // delta byte to 0xC0 makes the first run 448 + 65 = 513 long, one value more than the 1536
    // that fit.
    const std::vector<std::pair<std::string, std::function<void(SmallTable&)>>> cases = {
        {"truncated category pages", [](SmallTable& s) { s.categoryPages.pop_back(); }},
        {"category index too long", [](SmallTable& s) { s.categoryIndex.push_back(0x00); }},
        {"delta pages run past the end", [](SmallTable& s) { s.deltaPages[1] = 0xC0; }},
        {"truncated title index", [](SmallTable& s) { s.titleIndex = {0x02}; }},
        {"category page number past the pages", [](SmallTable& s) { s.categoryIndex[4] = 0x02; }},
        {"delta page number past the pages", [](SmallTable& s) { s.lowerIndex[1] = 0x03; }},
        {"more pages claimed than packed", [](SmallTable& s) { s.deltaPageCount = 4; }},
        {"negative code point count", [](SmallTable& s) { s.codePointCount = -600; }},
        {"no category pages", [](SmallTable& s) { s.categoryPageCount = 0; }},
        {"more pages than one-byte page numbers reach",
         [](SmallTable& s) { s.categoryPageCount = 257; }},
    };
    for (const auto& [what, corrupt] : cases) {
        // Adds the case name to each failure below, including those raised inside expectEmpty,
        // which does not know the case.
        SCOPED_TRACE(what);
        UnicodeTable table;
        // Starts from a filled table, so the check after the failed build also proves that the old
        // contents are gone.
        ASSERT_TRUE(table.build(SmallTable{}.packed()));
        SmallTable source;
        // Has to come before packed(), because changing a vector can move its storage and alter
        // its size.
        corrupt(source);
        EXPECT_FALSE(table.build(source.packed()));
        expectEmpty(table);
    }
}

TEST(UnicodeTable, ClearAndDestroyEmptyABuiltTable) {
    const SmallTable source;
    UnicodeTable table;
    ASSERT_TRUE(table.build(source.packed()));
    table.clear();
    expectEmpty(table);

    // Building again after clear shows that a cleared table can be reused, and gives destroy real
    // contents to release.
    ASSERT_TRUE(table.build(source.packed()));
    table.destroy();
    expectEmpty(table);
}

TEST(UnicodeTable, RebuildingReplacesThePreviousContents) {
    UnicodeTable table;
    ASSERT_TRUE(table.build(SmallTable{}.packed()));
    // Goes from 600 code points to the full data. Comparing with the process-wide table then shows
    // that no small page or old count survives.
    ASSERT_TRUE(table.build(packedUnicodeData));
    EXPECT_EQ(table.codePointCount, 0x2FA1E);
    for (std::int32_t c = 0; c < table.codePointCount; ++c) {
        ASSERT_EQ(table.category(c), unicodeTable.category(c)) << std::hex << c;
        ASSERT_EQ(table.toLower(c), unicodeTable.toLower(c)) << std::hex << c;
    }
}

}  // namespace
}  // namespace vanto
