/*
 * Checks a string order that splits texts into runs of digits and runs of other characters and
 * compares the digit runs by value, optionally ignoring case. A table covers single pairs in both
 * directions, a sort covers the order as a whole, and further tests mix encodings and use the
 * shared instance. Results are judged by sign only, either through the sign helper or by comparing
 * with 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vanto/core/StringComparer.h"
#include "vanto/core/tests/StringTestSupport.h"

namespace vanto {
namespace {

int sign(std::int32_t value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Decodes the bytes explicitly as UTF-8, which the table needs for escapes such as C3 89; the
// tests with plain ASCII names construct a String directly.
String utf8(const char* text) {
    return String::fromUTF8Bytes(text);
}

TEST(NumericBasedStringComparer, OrdersDigitRunsByValue) {
    // The first differing chunk decides: "a10b2" and "a10b10" agree on a, 10 and b, then 2 is
    // below 10. Different texts can tie, as "x007" and "x7" do. 4294967297 is 2^32 + 1 and would
    // wrap to 1 in 32 bits, putting it before 2.
    const struct {
        const char* first;
        const char* second;
        bool ignoreCase;
        int order;
    } cases[] = {
        {"track2", "track10", false, -1},
        {"a", "a1", false, -1},
        {"1a", "a", false, -1},  // digits before text
        {"File1", "file1", true, 0},
        {"File1", "file1", false, -1},
        {"x007", "x7", false, 0},  // leading zeros do not count
        {"x7", "x7a", false, -1},  // fewer chunks first
        {"abc", "abc", false, 0},
        {"", "", false, 0},
        {"", "a", false, -1},
        {"a10b2", "a10b10", false, -1},
        {"a2b", "a10a", false, -1},
        {"abc", "abd", true, -1},
        {"\xC3\x89t\xC3\xA9 2", "\xC3\xA9T\xC3\x89 10", true, -1},  // folded beyond ASCII
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", true, 0},
        {"\xC3\x89", "\xC3\xA9", false, -1},
        // Digit runs of any length compare by value; nothing wraps at 32 bits.
        {"track4294967297", "track2", false, 1},
        {"2147483648", "2147483647", false, 1},
        {"x99999999999999999999", "x99999999999999999998", false, 1},
        {"x0000000000000000000000001", "x1", false, 0},
        {"x00000000000000000000000010", "x9", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " <=> " + c.second);
        const CNumericBasedStringComparer comparer(c.ignoreCase);
        EXPECT_EQ(sign(comparer.compare(utf8(c.first), utf8(c.second))), c.order);
        // Swapping the arguments must flip the sign, and a tie must stay a tie.
        EXPECT_EQ(sign(comparer.compare(utf8(c.second), utf8(c.first))), -c.order);
    }
}

TEST(NumericBasedStringComparer, OrderIsTransitiveForLargeNumbers) {
    // With 32-bit differences these three formed a cycle: 0 < 1500000000 < 3000000000 < 0.
    const CNumericBasedStringComparer comparer(false);
    std::vector<String> names;
    // 4294967296 is 2^32, which would wrap to 0 in 32 bits and tie with "n0".
    for (const char* text : {"n3000000000", "n0", "n1500000000", "n4294967296", "n2", "n10",
                             "n99999999999", "n4294967295"}) {
        names.push_back(String(text));
    }
    // std::sort requires a strict weak ordering; with a cycle in the order its behavior is
    // undefined.
    std::sort(names.begin(), names.end(),
              [&](const String& a, const String& b) { return comparer.compare(a, b) < 0; });
    std::vector<std::string> sorted;
    for (const String& name : names) {
        sorted.push_back(name.toStdString());
    }
    EXPECT_EQ(sorted, (std::vector<std::string>{"n0", "n2", "n10", "n1500000000", "n3000000000",
                                                "n4294967295", "n4294967296", "n99999999999"}));
    // A sort need not compare all pairs, so the 28 pairs of the eight names are checked here,
    // which shows that the order is transitive across them.
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_LT(comparer.compare(names[i], names[j]), 0) << sorted[i] << " " << sorted[j];
        }
    }
}

TEST(NumericBasedStringComparer, ReadsTextsInAnyEncoding) {
    const CNumericBasedStringComparer comparer(true);
    // The texts differ in case as well as in number. Without folding, "track" would come after
    // "TRACK" and the numbers would never be reached, so the expected order also proves that
    // folding works across encodings.
    const auto lower = testing::storedInEveryEncoding(U"track2");
    const auto upper = testing::storedInEveryEncoding(U"TRACK10");
    for (const auto& a : lower) {
        for (const auto& b : upper) {
            SCOPED_TRACE(std::string(a.encoding) + " / " + b.encoding);
            EXPECT_LT(comparer.compare(a.text, b.text), 0);
            EXPECT_GT(comparer.compare(b.text, a.text), 0);
        }
    }
}

TEST(NumericBasedStringComparer, SharedInstanceIgnoresCase) {
    IStringComparer& shared = CNumericBasedStringComparer::instance();
    EXPECT_EQ(&shared, &CNumericBasedStringComparer::instance());
    EXPECT_EQ(shared.compare(String("File1"), String("file1")), 0);
    EXPECT_LT(shared.compare(String("File2"), String("file10")), 0);
    // Holding and dropping a reference leaves the shared object alive.
    { const P<IStringComparer> held(&shared); }
    // Uses the instance again after the reference above has been released, which must not have
    // destroyed it.
    EXPECT_EQ(shared.compare(String("a"), String("A")), 0);
}

}  // namespace
}  // namespace vanto
