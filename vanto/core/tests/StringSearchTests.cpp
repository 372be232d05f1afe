// Searching and counting in string objects. Every case runs over the text stored in each
// encoding that holds it (the code page included, whose backward searches take a forward
// pass) and over each argument kind, with the start given as a position and as an index.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/CString.h"
#include "vanto/core/tests/TextForms.h"

namespace vanto {
namespace {

using testing::CharSetArgs;
using testing::describe;
using testing::expectedPosition;
using testing::storageForms;
using testing::TextArgs;
using testing::TextForm;
using testing::TextListArgs;

// A forward search from this marker finds nothing, not even the empty text. A backward search from
// it covers the whole string.
constexpr std::int32_t kEnd = -1;  // as from: the end marker; as an answer: none

// One search and its answer, in character indexes that hold for every encoding. Searching
// U"a\U0001F600b\U0001F600c" for the second emoji and c expects 3, however many bytes come before
// it.
struct TextSearchCase {
    std::u32string haystack;
    std::u32string text;
    // For a forward search the first index where a match may start, for a backward search the last
    // one.
    std::int32_t from;
    std::int32_t expected;  // character index of the answer
};

// op(string, text, from) with from as a position and as an index.
template <class Op>
void checkTextSearches(const std::vector<TextSearchCase>& cases, Op op) {
    for (const TextSearchCase& c : cases) {
        // Built once per case and reused for each storage form, since the arguments depend on the
        // searched text alone.
        const TextArgs args(c.text);
        for (const TextForm& form : storageForms(c.haystack)) {
            const IString& s = *form.text;
            // The expected position has to be worked out per form, because a position holds a byte
            // offset besides the character index. In the emoji example index 3 is byte 6 in UTF-8
            // but byte 8 in UTF-16.
            const StringPosition want = expectedPosition(s, c.expected);
            // The callback is generic because the argument kinds differ in type, so op is compiled
            // and run for each of them.
            args.each([&](const std::string& kind, const auto& text) {
                SCOPED_TRACE(describe(c.haystack) + " / " + describe(c.text) + " from " +
                             std::to_string(c.from) + " in " + form.name + ", " + kind);
                // The position and the index must lead to the same answer, which is a full
                // position in both calls.
                EXPECT_EQ(op(s, text, s.positionAt(c.from)), want);
                EXPECT_EQ(op(s, text, c.from), want);
            });
        }
    }
}

struct CharSearchCase {
    std::u32string haystack;
    char32_t c;
    std::int32_t from;
    std::int32_t expected;
};

// Works like checkTextSearches, but a character has a single argument kind, so there is no inner
// loop over kinds.
template <class Op>
void checkCharSearches(const std::vector<CharSearchCase>& cases, Op op) {
    for (const CharSearchCase& c : cases) {
        for (const TextForm& form : storageForms(c.haystack)) {
            const IString& s = *form.text;
            SCOPED_TRACE(describe(c.haystack) + " / " + describe(std::u32string(1, c.c)) +
                         " from " + std::to_string(c.from) + " in " + form.name);
            const StringPosition want = expectedPosition(s, c.expected);
            EXPECT_EQ(op(s, static_cast<std::uint32_t>(c.c), s.positionAt(c.from)), want);
            EXPECT_EQ(op(s, static_cast<std::uint32_t>(c.c), c.from), want);
        }
    }
}

// Searches for any text of a list or any character of a set, with the index of the entry.
struct AnyOfCase {
    std::u32string haystack;
    // The order matters: expectedWhich is an index into this list.
    std::vector<std::u32string> entries;  // a set: one character per entry
    std::int32_t from;
    std::int32_t expected;
    // Index of the entry that matched, or -1 when nothing did.
    std::int32_t expectedWhich;
};

// Args is TextListArgs or CharSetArgs. Both offer each(), so one checker serves lists and sets.
template <class Args, class Op>
void checkAnyOf(const AnyOfCase& c, const Args& args, Op op) {
    for (const TextForm& form : storageForms(c.haystack)) {
        const IString& s = *form.text;
        const StringPosition want = expectedPosition(s, c.expected);
        args.each([&](const std::string& kind, const auto& entries) {
            SCOPED_TRACE(describe(c.haystack) + " from " + std::to_string(c.from) + " in " +
                         form.name + ", " + kind);
            // The value -2 is neither an index nor the -1 for no match, so a search that forgets
            // to write its result fails in both situations.
            std::int32_t which = -2;
            EXPECT_EQ(op(s, entries, s.positionAt(c.from), &which), want);
            EXPECT_EQ(which, c.expectedWhich);
            // Reset, or the second search would pass on the value left by the first.
            which = -2;
            EXPECT_EQ(op(s, entries, c.from, &which), want);
            EXPECT_EQ(which, c.expectedWhich);
            // The index is optional: with a null pointer the search must give the same position.
            EXPECT_EQ(op(s, entries, c.from, nullptr), want);
        });
    }
}

template <class Op>
void checkListSearches(const std::vector<AnyOfCase>& cases, Op op) {
    for (const AnyOfCase& c : cases) {
        checkAnyOf(c, TextListArgs(c.entries), op);
    }
}

template <class Op>
void checkSetSearches(const std::vector<AnyOfCase>& cases, Op op) {
    for (const AnyOfCase& c : cases) {
        std::u32string chars;
        // Joining keeps the indexes of set and entries equal only while each entry is one
        // character. An entry of two would shift expectedWhich for those after it.
        for (const std::u32string& entry : c.entries) {
            chars += entry;
        }
        checkAnyOf(c, CharSetArgs(chars), op);
    }
}

// The searches are wrapped in generic lambdas because an overloaded member function cannot be
// passed as a template argument by its name alone. The lambda picks the overload for each type of
// text and start.
const auto find = [](const IString& s, const auto& text, auto from) { return s.find(text, from); };
const auto findIgnoreCase = [](const IString& s, const auto& text, auto from) {
    return s.findIgnoreCase(text, from);
};
const auto findLast = [](const IString& s, const auto& text, auto from) {
    return s.findLast(text, from);
};
const auto findLastIgnoreCase = [](const IString& s, const auto& text, auto from) {
    return s.findLastIgnoreCase(text, from);
};

// Longer than one decoding batch, so that restarting the needle decodes again.
const std::u32string kLongRun = U"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab";  // 35 a, b
// In kLongRun the needle fits at 16 alone: its b must fall on index 35, and 35 - 19 = 16. Each
// earlier start matches 19 characters and then meets an a instead of the b.
const std::u32string kLongNeedle = U"aaaaaaaaaaaaaaaaaaab";               // 19 a, b

// Forward search returns the first match that starts at or after from. In "xxabab" a start of 3
// skips the match at 2 and gives 4. In the long run a start of 17 leaves 19 characters for a
// needle of 20, so there is no answer.
TEST(StringFind, Texts) {
    checkTextSearches(
        {
            {U"xxabab", U"ab", 0, 2},
            {U"xxabab", U"ab", 3, 4},
            {U"xxabab", U"ab", kEnd, kEnd},
            {U"xxabab", U"ba", 0, 3},
            {U"xxabab", U"abc", 0, kEnd},
            {U"abcdef", U"", 0, 0},  // an empty text is found where the search starts
            {U"abcdef", U"", 4, 4},
            {U"abcdef", U"", 6, 6},
            {U"abcdef", U"", kEnd, kEnd},
            {U"", U"", 0, 0},
            {U"", U"a", 0, kEnd},
            {U"abc", U"abcd", 0, kEnd},   // longer than the string
            {U"abcab", U"abc", 3, kEnd},  // longer than the rest
            {U"aab", U"ab", 0, 1},        // a partial match restarts one character later
            {kLongRun, kLongNeedle, 0, 16},
            {kLongRun, kLongNeedle, 16, 16},
            {kLongRun, kLongNeedle, 17, kEnd},
            {U"na\u00efve caf\u00e9", U"caf\u00e9", 0, 6},
            {U"a\U0001F600b\U0001F600c", U"\U0001F600c", 0, 3},
            {U"a\U0001F600b\U0001F600c", U"\U0001F600", 2, 3},
            {U"ABab", U"ab", 0, 2},  // exact: case matters
        },
        find);
}

// Case is ignored one code point at a time, so a match has as many characters as the searched
// text. In the Greek rows a capital sigma matches the ordinary small sigma (U+03C3) but not the
// final one (U+03C2).
TEST(StringFind, TextsIgnoringCase) {
    checkTextSearches(
        {
            {U"xxab", U"AB", 0, 2},
            {U"XXAB", U"ab", 0, 2},
            {U"xxAbAB", U"aB", 3, 4},
            {U"CAF\u00c9", U"\u00e9", 0, 3},
            {U"STRASSE", U"\u00df", 0, kEnd},  // one code point never folds to two
            {U"stra\u00dfe", U"SS", 0, kEnd},
            {U"\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3", U"\u03c3\u03c3", 0, 3},
            {U"\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3", U"\u03c2", 0, kEnd},
            {U"\u041c\u041e\u0421\u041a\u0412\u0410", U"\u0441\u043a\u0432", 0, 2},
            {kLongRun, U"AAAAAAAAAAAAAAAAAAAB", 0, 16},
            {U"abc", U"", 1, 1},
            {U"abc", U"ABCD", 0, kEnd},
        },
        findIgnoreCase);
}

// A start equal to the length, as 4 in "abcb", is valid and finds nothing.
TEST(StringFind, Characters) {
    checkCharSearches(
        {
            {U"abcb", U'b', 0, 1},
            {U"abcb", U'b', 2, 3},
            {U"abcb", U'b', 4, kEnd},
            {U"abcb", U'b', kEnd, kEnd},
            {U"abcb", U'z', 0, kEnd},
            {U"abcB", U'B', 0, 3},
            {U"", U'a', 0, kEnd},
            {U"a\U0001F600b", U'\U0001F600', 0, 1},
            {U"caf\u00e9", U'\u00e9', 0, 3},
        },
        find);
    // The first row differs from the exact search above: ignoring case, B is already found at 1 as
    // b, not at 3.
    checkCharSearches(
        {
            {U"abcB", U'B', 0, 1},
            {U"abcB", U'b', 2, 3},
            {U"CAF\u00c9", U'\u00e9', 0, 3},
            {U"\u03a3\u03c3", U'\u03c3', 0, 0},
            {U"\u03a3\u03c3", U'\u03c2', 0, kEnd},
        },
        findIgnoreCase);
}

// Here from limits where a match may start, not where it ends. In "ababab" a limit of 2 still
// gives the match at 2, which reaches to index 4, while a limit of 1 falls back to 0. The long
// needle starts at 16, so a limit of 15 finds nothing.
TEST(StringFindLast, Texts) {
    checkTextSearches(
        {
            {U"ababab", U"ab", kEnd, 4},
            {U"ababab", U"ab", 3, 2},
            {U"ababab", U"ab", 2, 2},
            {U"ababab", U"ab", 1, 0},
            {U"ababab", U"ab", 0, 0},
            {U"ababab", U"ab", 6, 4},  // a limit past the last start
            {U"ababab", U"ba", 0, kEnd},
            {U"aaa", U"aa", kEnd, 1},  // occurrences may overlap
            {U"abc", U"", kEnd, 3},    // the empty text: {length, byteLength}
            {U"abc", U"", 1, 1},
            {U"", U"", kEnd, 0},
            {U"ab", U"abc", kEnd, kEnd},
            {U"abc", U"x", kEnd, kEnd},
            {kLongRun, kLongNeedle, kEnd, 16},
            {kLongRun, kLongNeedle, 15, kEnd},
            {U"\U0001F600a\U0001F600a", U"\U0001F600a", kEnd, 2},
            {U"caf\u00e9 caf\u00e9", U"caf\u00e9", 4, 0},
        },
        findLast);
    // Without a limit the match at 2 wins although its case differs. With a limit of 1 the search
    // goes back to 0.
    checkTextSearches(
        {
            {U"abAB", U"ab", kEnd, 2},
            {U"abAB", U"AB", 1, 0},
            {U"\u00c9t\u00e9", U"\u00e9", kEnd, 2},
            {U"\u00c9t\u00e9", U"\u00e9", 1, 0},
        },
        findLastIgnoreCase);
}

// The limit is inclusive: in "abcabc" a limit of 4 gives the b at 4, and a limit of 3 gives the
// one at 1. A limit equal to the length is accepted too.
TEST(StringFindLast, Characters) {
    const std::vector<CharSearchCase> cases = {
        {U"abcabc", U'b', kEnd, 4},
        {U"abcabc", U'b', 5, 4},
        {U"abcabc", U'b', 4, 4},  // the limit itself may match
        {U"abcabc", U'b', 3, 1},
        {U"abcabc", U'b', 0, kEnd},
        {U"abcabc", U'b', 6, 4},  // the limit at the end of the string
        {U"abcabc", U'z', kEnd, kEnd},
        {U"", U'a', kEnd, kEnd},
        {U"a\U0001F600a\U0001F600", U'\U0001F600', 2, 1},
        {U"\u00e9t\u00e9", U'\u00e9', kEnd, 2},
    };
    checkCharSearches(cases, findLast);
    checkCharSearches(
        {
            {U"aBcAbC", U'b', kEnd, 4},
            {U"aBcAbC", U'B', 3, 1},
            {U"\u00c9t\u00e9", U'\u00c9', 1, 0},
        },
        findLastIgnoreCase);
}

TEST(StringFindLast, CodePageTextReadsForwardWithTheSameAnswers) {
    // The code page cannot be decoded backwards: the tables above run its forward pass.
    for (const TextForm& form : storageForms(U"abc")) {
        // The text is plain ASCII so that the code page can hold it and its form is present. If
        // this check failed, the tables above would no longer cover the forward pass of the
        // backward searches.
        EXPECT_EQ(form.text->canMoveBackward(), form.name != "code page") << form.name;
    }
}

// The position decides, not the order of the set. In "a;b,c" with the set comma, semicolon, a
// search from 0 stops at the semicolon at 1 and reports entry 1, although the comma is listed
// first.
TEST(StringFindAnyOf, Sets) {
    const auto first = [](const IString& s, const auto& set, auto from, std::int32_t* which) {
        return s.findFirstOfChars(set, from, which);
    };
    checkSetSearches(
        {
            {U"a;b,c", {U",", U";"}, 0, 1, 1},
            {U"a;b,c", {U",", U";"}, 2, 3, 0},
            {U"a;b,c", {U",", U";"}, 4, kEnd, -1},
            {U"a;b,c", {U",", U";"}, kEnd, kEnd, -1},
            {U"abc", {U"x", U"y"}, 0, kEnd, -1},
            {U"aB", {U"b"}, 0, kEnd, -1},
            {U"ab\U0001F600c", {U"c", U"\U0001F600"}, 0, 2, 1},
            {U"caf\u00e9", {U"\u00e9"}, 0, 3, 0},
        },
        first);
    // The reported index belongs to the set as given: b in "abc" matches the capital B, entry 1.
    const auto firstIgnoreCase = [](const IString& s, const auto& set, auto from,
                                    std::int32_t* which) {
        return s.findFirstOfCharsIgnoreCase(set, from, which);
    };
    checkSetSearches(
        {
            {U"abc", {U"X", U"B"}, 0, 1, 1},
            {U"CAF\u00c9", {U"\u00e9"}, 0, 3, 0},
            {U"\u03a3", {U"\u03c3"}, 0, 0, 0},
        },
        firstIgnoreCase);
    // The backward search takes the highest position up to and including from. In "a;b,c" a limit
    // of 3 gives the comma itself, and a limit of 2 gives the semicolon at 1.
    const auto last = [](const IString& s, const auto& set, auto from, std::int32_t* which) {
        return s.findLastOfChars(set, from, which);
    };
    checkSetSearches(
        {
            {U"a;b,c", {U",", U";"}, kEnd, 3, 0},
            {U"a;b,c", {U",", U";"}, 3, 3, 0},
            {U"a;b,c", {U",", U";"}, 2, 1, 1},
            {U"a;b,c", {U",", U";"}, 0, kEnd, -1},
            {U"a\U0001F600b", {U"\U0001F600"}, kEnd, 1, 0},
        },
        last);
    const auto lastIgnoreCase = [](const IString& s, const auto& set, auto from,
                                   std::int32_t* which) {
        return s.findLastOfCharsIgnoreCase(set, from, which);
    };
    // With a limit of 2 the b at 3 is out of reach, so the capital B at 1 is the answer.
    checkSetSearches(
        {
            {U"aBcb", {U"X", U"B"}, kEnd, 3, 1},
            {U"aBcb", {U"X", U"b"}, 2, 1, 1},
        },
        lastIgnoreCase);
}

// The lowest position wins first, and list order settles a tie. In "abc" the list "bc", "ab" gives
// position 0 and entry 1, because "ab" starts earlier. With "ab" and "a" both match at 0, so entry
// 0 is reported, and length plays no part.
TEST(StringFindAnyOf, Lists) {
    const auto first = [](const IString& s, const auto& list, auto from, std::int32_t* which) {
        return s.findFirstOfTexts(list, from, which);
    };
    checkListSearches(
        {
            {U"abc", {U"bc", U"ab"}, 0, 0, 1},
            {U"abc", {U"ab", U"a"}, 0, 0, 0},  // a tie goes to the earlier text
            {U"abc", {U"a", U"ab"}, 0, 0, 0},
            {U"abc", {U"bc", U"ab"}, 1, 1, 0},
            {U"abc", {U"x", U"cd"}, 0, kEnd, -1},
            {U"abc", {U"bc"}, kEnd, kEnd, -1},
            {U"abc", {}, 0, kEnd, -1},
            {U"abc", {U"c", U""}, 1, 1, 1},  // an empty text is found where the search starts
            {U"x\U0001F600y", {U"y", U"\U0001F600"}, 0, 1, 1},
        },
        first);
    const auto firstIgnoreCase = [](const IString& s, const auto& list, auto from,
                                    std::int32_t* which) {
        return s.findFirstOfTextsIgnoreCase(list, from, which);
    };
    // In "ABC" both texts occur when case is ignored; "ab" starts earlier, so entry 1 is reported.
    checkListSearches(
        {
            {U"abc", {U"XY", U"BC"}, 0, 1, 1},
            {U"ABC", {U"bc", U"ab"}, 0, 0, 1},
        },
        firstIgnoreCase);
    // The same rule from the end: the highest start wins, then list order. In "abab" a limit of 2
    // excludes the b at 3, so the a at 2 is the answer.
    const auto last = [](const IString& s, const auto& list, auto from, std::int32_t* which) {
        return s.findLastOfTexts(list, from, which);
    };
    checkListSearches(
        {
            {U"abab", {U"a", U"b"}, kEnd, 3, 1},
            {U"abab", {U"a", U"b"}, 2, 2, 0},
            {U"abab", {U"ab", U"a"}, kEnd, 2, 0},  // a tie goes to the earlier text
            {U"abab", {U"x"}, kEnd, kEnd, -1},
        },
        last);
    const auto lastIgnoreCase = [](const IString& s, const auto& list, auto from,
                                   std::int32_t* which) {
        return s.findLastOfTextsIgnoreCase(list, from, which);
    };
    // The last match is taken at 2, where both letters are capitals, although the entry mixes the
    // cases.
    checkListSearches(
        {
            {U"abAB", {U"Ab", U"x"}, kEnd, 2, 0},
        },
        lastIgnoreCase);
}

// A list or set may carry its own count, which then hides the entries behind it. Without one, a
// list of pointers ends at its null item.
TEST(StringFindAnyOf, GivenCountLimitsTheList) {
    const CUTF8String text("abc");
    const char* items[] = {"x", "b", nullptr};
    std::int32_t which = -2;
    // With a count of 1 the list holds just "x", so the "b" behind it must not be found.
    EXPECT_EQ(text.findFirstOfTexts(TTextList<const char*>{items, 1}, 0, &which),
              StringPosition::end());
    EXPECT_EQ(which, -1);
    // No count is given, so the null item ends the list after two texts.
    const TTextList<const char*> all{items};
    EXPECT_EQ(text.findFirstOfTexts(all, 0, &which), text.positionAt(1));
    EXPECT_EQ(all.count, 2);  // computed on first use and kept
    // The count of 3 leaves out the b, the one character of the set that occurs in "abc".
    const TCharList<char> set{"xyzb", 3};
    EXPECT_EQ(text.findFirstOfChars(set, 0, &which), StringPosition::end());
}

struct CountCase {
    std::u32string haystack;
    std::u32string text;
    std::int32_t expected;
};

// Counting has no start argument, so each form and argument kind needs one call, and the expected
// number is the same for all of them.
template <class Op>
void checkCounts(const std::vector<CountCase>& cases, Op op) {
    for (const CountCase& c : cases) {
        const TextArgs args(c.text);
        for (const TextForm& form : storageForms(c.haystack)) {
            args.each([&](const std::string& kind, const auto& text) {
                SCOPED_TRACE(describe(c.haystack) + " / " + describe(c.text) + " in " + form.name +
                             ", " + kind);
                EXPECT_EQ(op(*form.text, text), c.expected);
            });
        }
    }
}

// Counting goes on after the end of each match: "aaaa" holds "aa" at 0 and 2, which makes 2, and
// "aaa" makes 1. This differs from findLast, which may answer with an overlapping occurrence. The
// doubled long run has one match in each half, at 16 and at 52.
TEST(StringCount, Texts) {
    checkCounts(
        {
            {U"aaaa", U"aa", 2},  // no overlap
            {U"aaa", U"aa", 1},
            {U"xxabab", U"ab", 2},
            {U"abc", U"x", 0},
            {U"abc", U"", 0},  // an empty text counts 0 instead of looping
            {U"", U"", 0},
            {U"", U"a", 0},
            {U"\U0001F600\U0001F600\U0001F600", U"\U0001F600", 3},
            {kLongRun + kLongRun, kLongNeedle, 2},
        },
        [](const IString& s, const auto& text) { return s.count(text); });
    // In "aAaA" the pairs at 0 and 2 match when case is ignored, and the overlapping pair at 1 is
    // not counted.
    checkCounts(
        {
            {U"aAaA", U"aa", 2},
            {U"abc", U"", 0},
            {U"\u00e9\u00c9", U"\u00c9", 2},
        },
        [](const IString& s, const auto& text) { return s.countIgnoreCase(text); });
}

// Each row holds both results, so the two searches run over the same text: "bAnana" has 2 exact
// a's and 3 when case is ignored.
TEST(StringCount, Characters) {
    struct Case {
        std::u32string haystack;
        char32_t c;
        std::int32_t exact;
        std::int32_t ignoringCase;
    };
    const std::vector<Case> cases = {
        {U"banana", U'a', 3, 3},
        {U"bAnana", U'a', 2, 3},
        {U"banana", U'z', 0, 0},
        {U"", U'a', 0, 0},
        {U"\u00c9\u00e9", U'\u00e9', 1, 2},
        {U"a\U0001F600", U'\U0001F600', 1, 1},
    };
    for (const Case& c : cases) {
        for (const TextForm& form : storageForms(c.haystack)) {
            SCOPED_TRACE(describe(c.haystack) + " in " + form.name);
            EXPECT_EQ(form.text->count(static_cast<std::uint32_t>(c.c)), c.exact);
            EXPECT_EQ(form.text->countIgnoreCase(static_cast<std::uint32_t>(c.c)), c.ignoringCase);
        }
    }
}

// Serves sets and lists alike; for a set each entry must be one character.
struct CountOfAnyCase {
    std::u32string haystack;
    std::vector<std::u32string> entries;
    std::int32_t exact;
    std::int32_t ignoringCase;
};

// Each character of the text counts at most once, whichever entry it matches. In "aAbB" the set a,
// B counts 2 exactly and 4 when case is ignored.
TEST(StringCount, AnyOfSets) {
    const std::vector<CountOfAnyCase> cases = {
        {U"abcab", {U"a", U"b"}, 4, 4},
        {U"aAbB", {U"a", U"B"}, 2, 4},
        {U"abc", {}, 0, 0},
        {U"", {U"a"}, 0, 0},
        {U"\U0001F600x\U0001F600", {U"\U0001F600"}, 2, 2},
    };
    for (const CountOfAnyCase& c : cases) {
        // The set is the entries joined in order; an empty entry list gives an empty set, which
        // counts 0.
        std::u32string chars;
        for (const std::u32string& entry : c.entries) {
            chars += entry;
        }
        const CharSetArgs sets(chars);
        for (const TextForm& form : storageForms(c.haystack)) {
            sets.each([&](const std::string& kind, const auto& set) {
                SCOPED_TRACE(describe(c.haystack) + " in " + form.name + ", " + kind);
                EXPECT_EQ(form.text->countOfAny(set), c.exact);
                EXPECT_EQ(form.text->countOfAnyIgnoreCase(set), c.ignoringCase);
            });
        }
    }
}

// The count repeats the search for the first of the texts, with its tie rule. In "aaa" the list
// "aa", "a" takes "aa" at 0, goes on at 2 and takes "a", which makes 2.
TEST(StringCount, AnyOfLists) {
    const std::vector<CountOfAnyCase> cases = {
        {U"abcab", {U"ab", U"c"}, 3, 3},
        {U"aaa", {U"aa", U"a"}, 2, 2},  // each search starts after the previous match
        {U"abAB", {U"ab"}, 1, 2},
        // Empty texts of the list never match; the other texts still count.
        {U"abab", {U"", U"b"}, 2, 2},
        {U"abab", {U""}, 0, 0},
        {U"abc", {}, 0, 0},
        {U"", {U"a"}, 0, 0},
    };
    for (const CountOfAnyCase& c : cases) {
        const TextListArgs lists(c.entries);
        for (const TextForm& form : storageForms(c.haystack)) {
            lists.each([&](const std::string& kind, const auto& list) {
                SCOPED_TRACE(describe(c.haystack) + " in " + form.name + ", " + kind);
                EXPECT_EQ(form.text->countOfAny(list), c.exact);
                EXPECT_EQ(form.text->countOfAnyIgnoreCase(list), c.ignoringCase);
            });
        }
    }
}

// A null string must behave as an empty text on both sides of a search: nothing is found in it
// except the empty text, at position 0.
TEST(StringSearch, NullStringsReadAsEmpty) {
    const P<IString> nulls[] = {getNullString(), getNullCPString(), getNullUTF16String(),
                                getNullUTF32String(), getNullLatin1String()};
    const CUTF8String abc("abc");
    for (const P<IString>& null : nulls) {
        // ASSERT ends the test here, since the checks below mean nothing for a string that is not
        // null.
        ASSERT_TRUE(null->isNull());
        EXPECT_EQ(null->find(U'a', 0), StringPosition::end());
        EXPECT_EQ(null->find("a", 0), StringPosition::end());
        EXPECT_EQ(null->find("", 0), StringPosition(0, 0));
        // Searching an empty text backward gives 0 as well, because start and end are the same
        // position.
        EXPECT_EQ(null->findLast("", -1), StringPosition(0, 0));
        EXPECT_EQ(null->findLast(U'a', -1), StringPosition::end());
        EXPECT_EQ(null->count("a"), 0);
        // As the searched text a null string is the empty text.
        EXPECT_EQ(abc.find(*null, 1), abc.positionAt(1));
        EXPECT_EQ(abc.count(*null), 0);
    }
    // A null first item ends the list at once, so it is an empty list and not a list with one
    // empty text.
    const char* nullItem[] = {nullptr};
    EXPECT_EQ(abc.countOfAny(TTextList<const char*>{nullItem}), 0);
}

}  // namespace
}  // namespace vanto
