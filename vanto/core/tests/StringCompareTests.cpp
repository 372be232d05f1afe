// Comparison of string objects. Every case runs over the text stored in each encoding that
// holds it and over each argument kind, with the start given as a position and as an index.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/Object.h"
#include "vanto/core/tests/TextForms.h"

namespace vanto {
namespace {

using testing::describe;
using testing::storageForms;
using testing::TextArgs;
using testing::TextForm;

// As a start index, -1 stands for the end of the string; as a count, the same value means no
// limit.
constexpr std::int32_t kEnd = -1;
constexpr std::int32_t kAll = -1;

// Compares self, starting at index from, with at most count characters of text. The expected value
// is matched exactly, so compare has to return -1, 0 or 1 and not just a number of the right sign.
struct CompareCase {
    std::u32string self;
    std::u32string text;
    std::int32_t from;
    std::int32_t count;
    std::int32_t expected;
};

// op(string, text, from, count) with from as a position and as an index.
template <class Op>
void checkComparisons(const std::vector<CompareCase>& cases, Op op) {
    for (const CompareCase& c : cases) {
        // Built once per case and kept for all storage forms, since the callbacks below receive
        // their text from it.
        const TextArgs args(c.text);
        for (const TextForm& form : storageForms(c.self)) {
            const IString& s = *form.text;
            args.each([&](const std::string& kind, const auto& text) {
                SCOPED_TRACE(describe(c.self) + " / " + describe(c.text) + " from " +
                             std::to_string(c.from) + " over " + std::to_string(c.count) + " in " +
                             form.name + ", " + kind);
                EXPECT_EQ(op(s, text, s.positionAt(c.from), c.count), c.expected);
                EXPECT_EQ(op(s, text, c.from, c.count), c.expected);
            });
        }
    }
}

// Also run by EqualsAgreesWithCompare. Without a count the whole rest of the string takes part, so
// "abc" is greater than "ab"; with a count both sides are cut, so "abc" equals "abd" over 2 and
// "ab" is less than "abc" over 3 because it runs out first. U+1F600 is stored in UTF-16 as D83D
// DE00, and D83D is below FFFD, so comparing units would give -1 where code points give 1.
const std::vector<CompareCase> kOrdinalCases = {
    {U"abc", U"abd", 0, kAll, -1},
    {U"abc", U"ab", 0, kAll, 1},
    {U"abc", U"abcd", 0, kAll, -1},
    {U"abc", U"abc", 0, kAll, 0},
    {U"abc", U"abd", 0, 2, 0},  // a count limits the characters of the text compared
    {U"abc", U"abd", 0, 3, -1},
    {U"abc", U"abd", 0, 0, 0},
    {U"ab", U"abc", 0, 2, 0},
    {U"ab", U"abc", 0, 3, -1},
    {U"", U"", 0, kAll, 0},
    {U"", U"a", 0, kAll, -1},
    {U"a", U"", 0, kAll, 1},
    {U"xabc", U"abc", 1, kAll, 0},
    {U"abc", U"", kEnd, kAll, 0},  // from the end marker nothing is left
    {U"abc", U"a", kEnd, kAll, -1},
    {U"\u00e9", U"e", 0, kAll, 1},  // code points, whatever the encodings
    {U"e", U"\u00e9", 0, kAll, -1},
    {U"\u00e9a", U"\u00e9b", 0, kAll, -1},
    {U"\U0001F600", U"\uFFFD", 0, kAll, 1},  // not the order of UTF-16 units
    {U"a", U"B", 0, kAll, 1},
    {U"ABC", U"abc", 0, kAll, -1},
};

TEST(StringCompare, Ordinal) {
    // The lambda is generic in text and from, so one body reaches the overloads for all argument
    // kinds and for both ways of giving the start.
    checkComparisons(kOrdinalCases,
                     [](const IString& s, const auto& text, auto from, std::int32_t count) {
                         return s.compare(text, from, count);
                     });
}

TEST(StringCompare, IgnoringCase) {
    checkComparisons(
        {
            {U"ABC", U"abc", 0, kAll, 0},
            {U"abc", U"ABC", 0, kAll, 0},
            {U"a", U"B", 0, kAll, -1},  // folded: a before b
            {U"ABD", U"abc", 0, kAll, 1},
            {U"ABC", U"abcd", 0, kAll, -1},
            {U"ABCD", U"abx", 0, 2, 0},
            {U"CAF\u00c9", U"caf\u00e9", 0, kAll, 0},
            {U"\u03a3\u0391", U"\u03c3\u03b1", 0, kAll, 0},
            {U"\u03a3", U"\u03c2", 0, kAll, 1},  // the final sigma is a letter of its own
            {U"STRASSE", U"stra\u00dfe", 0, kAll, -1},
            {U"\u041c\u041e\u0421\u041a\u0412\u0410", U"\u043c\u043e\u0441\u043a\u0432\u0430", 0,
             kAll, 0},
            {U"xABC", U"abc", 1, kAll, 0},
        },
        [](const IString& s, const auto& text, auto from, std::int32_t count) {
            return s.compareIgnoreCase(text, from, count);
        });
}

TEST(StringCompare, EqualsAgreesWithCompare) {
    checkComparisons(kOrdinalCases,
                     [](const IString& s, const auto& text, auto from, std::int32_t count) {
                         // The order is returned as well, so checkComparisons still holds it
                         // against the table while the lambda checks equals. With a count of 0,
                         // equals must be true even for "abc" and "abd".
                         const std::int32_t order = s.compare(text, from, count);
                         EXPECT_EQ(s.equals(text, from, count), order == 0);
                         return order;
                     });
}

TEST(StringCompare, EqualsIgnoringCase) {
    struct Case {
        std::u32string self;
        std::u32string text;
        bool expected;
    };
    // A text that is only a prefix is not equal, whichever side is the shorter one. The sharp s
    // matches itself but not "SS", so strings of different length in code points stay unequal.
    const std::vector<Case> cases = {
        {U"ABC", U"abc", true},
        {U"ABC", U"ab", false},
        {U"AB", U"abc", false},
        {U"stra\u00dfe", U"STRASSE", false},  // one code point never folds to two
        {U"STRA\u00dfE", U"stra\u00dfe", true},
        {U"\u00c9t\u00c9", U"\u00e9t\u00e9", true},
        {U"", U"", true},
    };
    for (const Case& c : cases) {
        const TextArgs args(c.text);
        for (const TextForm& form : storageForms(c.self)) {
            args.each([&](const std::string& kind, const auto& text) {
                SCOPED_TRACE(describe(c.self) + " / " + describe(c.text) + " in " + form.name +
                             ", " + kind);
                // The start is given as an index here and as a position in the next check; both
                // overloads must agree.
                EXPECT_EQ(form.text->equalsIgnoreCase(text, 0, kAll), c.expected);
                EXPECT_EQ(form.text->equalsIgnoreCase(text, form.text->positionAt(0), kAll),
                          c.expected);
            });
        }
    }
}

// One prefix or suffix check; the suffix tests leave from at 0 and do not read it.
struct AffixCase {
    std::u32string self;
    std::u32string text;
    std::int32_t from;  // startsWith only
    bool expected;
};

// Unlike the op of checkComparisons, this one returns nothing and makes its own expectations. That
// lets the prefix tests check two overloads per call and the suffix tests ignore from.
template <class Op>
void checkAffixes(const std::vector<AffixCase>& cases, Op op) {
    for (const AffixCase& c : cases) {
        const TextArgs args(c.text);
        for (const TextForm& form : storageForms(c.self)) {
            args.each([&](const std::string& kind, const auto& text) {
                SCOPED_TRACE(describe(c.self) + " / " + describe(c.text) + " from " +
                             std::to_string(c.from) + " in " + form.name + ", " + kind);
                op(*form.text, text, c.from, c.expected);
            });
        }
    }
}

TEST(StringCompare, StartsWith) {
    // Index and position must give the same answer, also for kEnd, where the empty text still
    // matches and "a" does not.
    const auto exact = [](const IString& s, const auto& text, std::int32_t from, bool expected) {
        EXPECT_EQ(s.startsWith(text, from), expected);
        EXPECT_EQ(s.startsWith(text, s.positionAt(from)), expected);
    };
    checkAffixes(
        {
            {U"abc", U"", 0, true},  // the empty text is a prefix of everything
            {U"abc", U"", 3, true},
            {U"abc", U"", kEnd, true},
            {U"", U"", 0, true},
            {U"abc", U"ab", 0, true},
            {U"abc", U"abc", 0, true},
            {U"abc", U"abcd", 0, false},
            {U"abc", U"c", 2, true},
            {U"abc", U"b", 0, false},
            {U"abc", U"a", kEnd, false},
            {U"\U0001F600x", U"\U0001F600", 0, true},
            {U"Abc", U"ab", 0, false},
        },
        exact);
    const auto ignoringCase = [](const IString& s, const auto& text, std::int32_t from,
                                 bool expected) {
        EXPECT_EQ(s.startsWithIgnoreCase(text, from), expected);
        EXPECT_EQ(s.startsWithIgnoreCase(text, s.positionAt(from)), expected);
    };
    // A start index applies before folding matters: "xABC" from 2 leaves "BC", which matches "bc".
    // A text longer than what is left, such as "abcd" against "ABC", is no prefix.
    checkAffixes(
        {
            {U"ABC", U"ab", 0, true},
            {U"xABC", U"bc", 2, true},
            {U"ABC", U"abcd", 0, false},
            {U"\u00c9t\u00e9", U"\u00e9T", 0, true},
        },
        ignoringCase);
}

TEST(StringCompare, EndsWith) {
    // "xabc" is no suffix of "abc" although its own last three characters match the whole string:
    // a text longer than the string must be turned down.
    checkAffixes(
        {
            {U"abc", U"bc", 0, true},
            {U"abc", U"abc", 0, true},
            {U"abc", U"xabc", 0, false},
            {U"abc", U"ab", 0, false},
            {U"abc", U"", 0, true},  // the empty text ends every string
            {U"", U"", 0, true},
            {U"", U"a", 0, false},
            {U"a\U0001F600", U"\U0001F600", 0, true},
            {U"caf\u00e9", U"f\u00e9", 0, true},
            {U"aBC", U"bc", 0, false},
        },
        [](const IString& s, const auto& text, std::int32_t, bool expected) {
            EXPECT_EQ(s.endsWith(text), expected);
        });
    checkAffixes(
        {
            {U"aBC", U"bc", 0, true},
            {U"CAF\u00c9", U"f\u00e9", 0, true},
            {U"abc", U"XABC", 0, false},
        },
        [](const IString& s, const auto& text, std::int32_t, bool expected) {
            EXPECT_EQ(s.endsWithIgnoreCase(text), expected);
        });
}

// The default C locale collates by code point.
TEST(StringCollate, OrdersLikeTheCLocale) {
    // Only signs are expected here, because a collation result promises no particular size. The
    // two columns part where case decides: "a" is after "B" as it stands (0x61 and 0x42) but
    // before it once case is ignored.
    struct Case {
        std::u32string self;
        std::u32string text;
        int sign;
        int signIgnoringCase;
    };
    const std::vector<Case> cases = {
        {U"abc", U"abd", -1, -1}, {U"abc", U"abc", 0, 0},
        {U"abd", U"abc", 1, 1},   {U"ABC", U"abc", -1, 0},
        {U"", U"", 0, 0},         {U"", U"a", -1, -1},
        {U"a", U"B", 1, -1},      {U"\u00c9", U"\u00e9", -1, 0},
    };
    // Reduces a result to -1, 0 or 1: 7 gives 1 - 0 and -7 gives 0 - 1.
    const auto sign = [](std::int32_t value) { return (value > 0) - (value < 0); };
    for (const Case& c : cases) {
        // Held in a local because the c_str() pointers passed to collate below point into it.
        const std::u16string utf16 = testing::utf16Of(c.text);
        const auto codePage = testing::latin1Of(c.text);  // these texts read alike in both
        for (const TextForm& form : storageForms(c.self)) {
            SCOPED_TRACE(describe(c.self) + " / " + describe(c.text) + " in " + form.name);
            const IString& s = *form.text;
            EXPECT_EQ(sign(s.collate(utf16.c_str())), c.sign);
            EXPECT_EQ(sign(s.collateIgnoreCase(utf16.c_str())), c.signIgnoringCase);
            // The narrow overloads are checked only when latin1Of produced a text.
            if (codePage) {
                EXPECT_EQ(sign(s.collate(codePage->c_str())), c.sign);
                EXPECT_EQ(sign(s.collateIgnoreCase(codePage->c_str())), c.signIgnoringCase);
            }
            // Pairs the string's form with the forms of the other text, so mixed encodings are
            // collated too and not just equal ones.
            for (const TextForm& other : storageForms(c.text)) {
                EXPECT_EQ(sign(s.collate(*other.text)), c.sign) << other.name;
                EXPECT_EQ(sign(s.collateIgnoreCase(*other.text)), c.signIgnoringCase) << other.name;
            }
        }
    }
}

TEST(StringCollate, NarrowArgumentIsCodePageText) {
    // 0x80 is the euro sign in the code page, a control character in Latin-1.
    const CWCharString euro(u"\u20ac");
    // collate decodes the byte 0x80 through the code page and gets U+20AC, the string's own
    // character. The compare call further down reads the same byte as U+0080 and must find a
    // difference.
    EXPECT_EQ(euro.collate("\x80"), 0);
    EXPECT_EQ(euro.collateIgnoreCase("\x80"), 0);
    EXPECT_NE(euro.compare("\x80", 0, kAll), 0);
    const CWCharString sharpS(u"STRA\u00dfE");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xdfe" would
    // be one escape with the value 0xDFE, too large for a char.
    EXPECT_EQ(sharpS.collateIgnoreCase("stra\xdf"
                                       "e"),
              0);
}

TEST(StringCompareTo, OrdersStringsByCompareAndOtherObjectsByType) {
    const CUTF8String abc("abc");
    const CWCharString abd(u"abd");
    const CLatin1String same("abc");
    EXPECT_EQ(abc.compareTo(&abd), -1);
    EXPECT_EQ(abd.compareTo(&abc), 1);
    // The two objects have different classes and encodings, yet the result is 0: between strings
    // the text decides, not the type.
    EXPECT_EQ(abc.compareTo(&same), 0);

    class CNotAString : public CObject {};
    const CNotAString other;
    // typeid's before() gives an order that the implementation chooses, so the expected sign is
    // worked out from it below instead of being written down. What is fixed is that a string never
    // ties with an object of another kind.
    const std::int32_t order = abc.compareTo(&other);
    EXPECT_NE(order, 0);
    EXPECT_EQ(order, typeid(abc).before(typeid(other)) ? -1 : 1);
    // A null pointer is not taken for an empty string: applying typeid to a dereferenced null
    // pointer of a polymorphic type throws std::bad_typeid.
    EXPECT_THROW(abc.compareTo(nullptr), std::bad_typeid);
}

TEST(StringCompare, NullStringsEqualTheEmptyText) {
    // A null string is a real object whose isNull() is true, not a null pointer, so its methods
    // can be called. It must act as the empty text on either side of a comparison.
    const P<IString> nulls[] = {getNullString(), getNullCPString(), getNullUTF16String(),
                                getNullUTF32String(), getNullLatin1String()};
    const CUTF8String empty("");
    const CUTF8String a("a");
    for (const P<IString>& null : nulls) {
        SCOPED_TRACE(null->getEncodingTag());
        ASSERT_TRUE(null->isNull());
        EXPECT_EQ(null->compare("", 0, kAll), 0);
        EXPECT_EQ(null->compare(u"a", 0, kAll), -1);
        EXPECT_TRUE(null->equals(empty, 0, kAll));
        EXPECT_TRUE(null->startsWith("", 0));
        EXPECT_TRUE(null->endsWith(""));
        EXPECT_EQ(null->compareTo(&empty), 0);
        EXPECT_EQ(null->hashCode(), 0);
        // The null string as the argument: the mirror of the -1 above.
        EXPECT_EQ(a.compare(*null, 0, kAll), 1);
        EXPECT_TRUE(empty.equals(*null, 0, kAll));
        EXPECT_EQ(empty.collate(*null), 0);
    }
}

TEST(StringHash, EqualInEveryEncoding) {
    const std::u32string texts[] = {U"",
                                    U"a",
                                    U"abc",
                                    U"caf\u00e9",
                                    U"\u20ac 5",
                                    U"\u03a3\u03c3\U0001F600",
                                    U"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab"};
    for (const std::u32string& text : texts) {
        const std::vector<TextForm> forms = storageForms(text);
        // Guards the front() call on the next line, which needs at least one form.
        ASSERT_FALSE(forms.empty());
        const std::int32_t hash = forms.front().text->hashCode();
        for (const TextForm& form : forms) {
            EXPECT_EQ(form.text->hashCode(), hash) << describe(text) << " in " << form.name;
        }
    }
    // The loop only proves that the encodings agree with each other. This fixed value also catches
    // a change of the hash function that affects all of them alike.
    EXPECT_EQ(storageForms(U"abc").front().text->hashCode(), 6959);
}

}  // namespace
}  // namespace vanto
