/*
 * Tests a regular expression class against results computed with Python, then its stepping, option
 * bits and errors. A pattern is compiled first; after that match() keeps its matches in the object
 * for hasNext() and next(), findAll() fills a list given by the caller, and matchesAnywhere() just
 * answers yes or no. Subjects come as UTF-8 or UTF-16, and positions count in the units of the
 * form that was searched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/data/PcreRegEx.h"

namespace {

using regex::CRegExError;
using regex::Matches;
using regex::pcre::CRegEx;

std::string utf8(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())).toStdString();
}

// One group as Python's re module reports it: start and length in UTF-16 units and in UTF-8
// bytes; -1 for a group that took no part in the match.
struct Group {
    // The two forms part ways after the first character that is not ASCII. In "a\U0001F600b" the
    // middle character takes 2 UTF-16 units but 4 bytes, so the b after it is at 3 in one form and
    // at 5 in the other.
    int position16, length16, position8, length8;
};
struct Case {
    const char16_t* pattern;
    const char16_t* subject;
    // One inner list for each match, in the order found: group 0 (the whole match) first, then the
    // pattern's groups, including those that took no part.
    std::vector<std::vector<Group>> matches;
};

// Computed once with Python 3.11: for each re.finditer match, m.span(g) for every group,
// turned into UTF-16 and UTF-8 offsets.
const Case kPythonCases[] = {
    {u"\\d+", u"x1y22z333", {{{1, 1, 1, 1}}, {{3, 2, 3, 2}}, {{6, 3, 6, 3}}}},
    {u"a(b)?c", u"xac", {{{1, 2, 1, 2}, {-1, 0, -1, 0}}}},
    {u"x*", u"abc", {{{0, 0, 0, 0}}, {{1, 0, 1, 0}}, {{2, 0, 2, 0}}, {{3, 0, 3, 0}}}},
    {u"a*", u"baaa", {{{0, 0, 0, 0}}, {{1, 3, 1, 3}}, {{4, 0, 4, 0}}}},
    {u"|a", u"a", {{{0, 0, 0, 0}}, {{0, 1, 0, 1}}, {{1, 0, 1, 0}}}},
    {u"(a*)b", u"b", {{{0, 1, 0, 1}, {0, 0, 0, 0}}}},
    {u"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)",
     u"abcdefghijkl",
     {{{0, 12, 0, 12},
       {0, 1, 0, 1},
       {1, 1, 1, 1},
       {2, 1, 2, 1},
       {3, 1, 3, 1},
       {4, 1, 4, 1},
       {5, 1, 5, 1},
       {6, 1, 6, 1},
       {7, 1, 7, 1},
       {8, 1, 8, 1},
       {9, 1, 9, 1},
       {10, 1, 10, 1},
       {11, 1, 11, 1}}}},
    {u"b", u"\u00E4b", {{{1, 1, 2, 1}}}},
    {u"\\w+", u"gr\u00FC\u00DFe stra\u00DFe", {{{0, 5, 0, 7}}, {{6, 6, 8, 7}}}},
    {u"(\\w+)@(\\w+)\\.com",
     u"a@b.com, c@d.com",
     {{{0, 7, 0, 7}, {0, 1, 0, 1}, {2, 1, 2, 1}}, {{9, 7, 9, 7}, {9, 1, 9, 1}, {11, 1, 11, 1}}}},
    {u"(?m)^\\w", u"ab\ncd", {{{0, 1, 0, 1}}, {{3, 1, 3, 1}}}},
    {u"(?<=a)b", u"abab", {{{1, 1, 1, 1}}, {{3, 1, 3, 1}}}},
    {u"(?=(\\w\\w))",
     u"abcd",
     {{{0, 0, 0, 0}, {0, 2, 0, 2}}, {{1, 0, 1, 0}, {1, 2, 1, 2}}, {{2, 0, 2, 0}, {2, 2, 2, 2}}}},
    {u"\u00E9|e", u"\u00E9e\u00E9", {{{0, 1, 0, 2}}, {{1, 1, 2, 1}}, {{2, 1, 3, 2}}}},
    {u"[^a]", u"a\U0001F600b", {{{1, 2, 1, 4}}, {{3, 1, 5, 1}}}},
    {u"\\bfoo\\b", u"foo foobar foo", {{{0, 3, 0, 3}}, {{11, 3, 11, 3}}}},
    {u"(a|ab)(c|bcd)(d*)", u"abcd", {{{0, 4, 0, 4}, {0, 1, 0, 1}, {1, 3, 1, 3}, {4, 0, 4, 0}}}},
    {u"a{2,3}", u"aaaaaaa", {{{0, 3, 0, 3}}, {{3, 3, 3, 3}}}},
    {u"(?P<year>\\d{4})-(\\d\\d)",
     u"on 2024-05 and 1999-12",
     {{{3, 7, 3, 7}, {3, 4, 3, 4}, {8, 2, 8, 2}},
      {{15, 7, 15, 7}, {15, 4, 15, 4}, {20, 2, 20, 2}}}},
    {u"(^|/)node_modules/",
     u"src/node_modules/x/node_modules/y",
     {{{3, 14, 3, 14}, {3, 1, 3, 1}}, {{18, 14, 18, 14}, {18, 1, 18, 1}}}},
    {u"\\.(tmp|bak)$", u"notes.txt.bak", {{{9, 4, 9, 4}, {10, 3, 10, 3}}}},
    {u"(a)|(b)",
     u"ab",
     {{{0, 1, 0, 1}, {0, 1, 0, 1}, {-1, 0, -1, 0}}, {{1, 1, 1, 1}, {-1, 0, -1, 0}, {1, 1, 1, 1}}}},
    {u"(\u00E4+)(x?)",
     u"\u00E4\u00E4x\u00E4",
     {{{0, 3, 0, 5}, {0, 2, 0, 4}, {2, 1, 4, 1}}, {{3, 1, 5, 2}, {3, 1, 5, 2}, {4, 0, 7, 0}}}},
    {u"\\s*", u"a b", {{{0, 0, 0, 0}}, {{1, 1, 1, 1}}, {{2, 0, 2, 0}}, {{3, 0, 3, 0}}}},
    {u"[a-c]+?", u"abc", {{{0, 1, 0, 1}}, {{1, 1, 1, 1}}, {{2, 1, 2, 1}}}},
    {u"(?i)stra\u00DFe", u"STRA\u00DFE", {{{0, 6, 0, 7}}}},
};

TEST(RegEx, MatchesAndGroupsAgreeWithPythonInBothForms) {
    for (const Case& c : kPythonCases) {
        const std::u16string subject16 = c.subject;
        const std::string subject8 = utf8(subject16);
        SCOPED_TRACE(utf8(c.pattern) + " over " + subject8);
        CRegEx re;
        ASSERT_TRUE(re.compile(std::u16string(c.pattern), 0)) << re.getErrorCode();
        EXPECT_EQ(re.matchesAnywhere(subject8), !c.matches.empty());
        for (const bool asUTF8 : {false, true}) {
            SCOPED_TRACE(asUTF8 ? "UTF-8" : "UTF-16");
            Matches found;
            const bool any = asUTF8 ? re.findAll(subject8, found) : re.findAll(subject16, found);
            EXPECT_EQ(any, !c.matches.empty());
            // findAll gives one flat list, so k counts on across matches while m and g walk the
            // table. For "(a)|(b)" over "ab" there are 2 matches of 3 groups, and group 0 of the
            // second match is entry 3.
            std::size_t k = 0;
            for (std::size_t m = 0; m < c.matches.size(); ++m) {
                for (std::size_t g = 0; g < c.matches[m].size(); ++g, ++k) {
                    // Ends the test before found[k] could reach past a list that came out too
                    // short.
                    ASSERT_LT(k, found.size()) << "match " << m << " group " << g;
                    const Group& want = c.matches[m][g];
                    const int position = asUTF8 ? want.position8 : want.position16;
                    const int length = asUTF8 ? want.length8 : want.length16;
                    EXPECT_EQ(found[k]->getIndex(), static_cast<int>(g));
                    EXPECT_EQ(found[k]->getPosition(), position) << "match " << m << " group " << g;
                    EXPECT_EQ(found[k]->getLength(), length) << "match " << m << " group " << g;
                    std::string text;
                    found[k]->getTextUTF8(text);
                    // A group that took no part has position -1, which substr would take as a huge
                    // offset and throw, so its text is set to empty. The UTF-16 slice is cut
                    // before it is converted, because its offsets count UTF-16 units and not
                    // bytes.
                    const std::string expected = position < 0 ? std::string()
                                                 : asUTF8
                                                     ? subject8.substr(position, length)
                                                     : utf8(subject16.substr(position, length));
                    EXPECT_EQ(text, expected);
                }
            }
            // Catches extra entries, which the loops above would not notice.
            EXPECT_EQ(k, found.size());
        }
    }
}

TEST(RegEx, AYesOrNoLeavesTheMatchesInProgressAlone) {
    CRegEx re;
    ASSERT_TRUE(re.compile(std::string("(b+)"), 0));
    ASSERT_TRUE(re.match(std::string("ab abb")));
    // Asked between match() and the first next(), once without and once with a match: neither
    // answer may replace the matches of "ab abb".
    EXPECT_FALSE(re.matchesAnywhere("xyz"));
    EXPECT_TRUE(re.matchesAnywhere("bbbbbb"));
    std::vector<std::string> texts;
    while (re.hasNext()) {
        std::string text;
        re.next()->getTextUTF8(text);
        texts.push_back(text);
    }
    // Two matches, each followed by its group 1, which here covers the same text.
    EXPECT_EQ(texts, (std::vector<std::string>{"b", "b", "bb", "bb"}));
    CRegEx uncompiled;
    EXPECT_FALSE(uncompiled.matchesAnywhere("b"));
}

TEST(RegEx, StepsThroughGroupsAndCopiesThem) {
    CRegEx re;
    ASSERT_TRUE(re.compile(std::string("a(b)?c"), 0));
    ASSERT_TRUE(re.match(std::u16string(u"xac")));
    auto whole = re.next();
    std::u16string text;
    whole->getText(text);
    EXPECT_EQ(text, u"ac");
    EXPECT_EQ(whole->getPosition(), 1);
    ASSERT_TRUE(re.hasNext());
    auto group = re.next();
    EXPECT_EQ(group->getIndex(), 1);
    // (b)? was passed over, yet its group is still delivered, with -1 as its position, so a caller
    // can count on the same number of groups for each match.
    EXPECT_EQ(group->getPosition(), -1);
    auto copy = group->clone();
    EXPECT_EQ(copy->getIndex(), 1);
    EXPECT_EQ(copy->getPosition(), -1);
    EXPECT_FALSE(re.hasNext());
    EXPECT_THROW(re.next(), CRegExError);
    // A new subject starts over.
    EXPECT_TRUE(re.match(std::string("abc")));
    EXPECT_EQ(re.getAll().size(), 2u);
}

TEST(RegEx, OptionBitsChangeTheMatch) {
    struct OptionCase {
        const char* pattern;
        int options;
        const char* subject;
        bool matches;
    };
    // Where a pattern and subject appear twice, the rows differ in the option alone, so the
    // changed result is due to that bit.
    const OptionCase cases[] = {
        {"abc", 0, "ABC", false},         {"abc", 1, "ABC", true},
        {"^b", 0, "a\nb", false},         {"^b", 2, "a\nb", true},
        {"a.c", 0, "a\nc", false},        {"a.c", 4, "a\nc", true},
        {"a b # comment", 8, "ab", true}, {"b", 0x10, "ab", false},
        {"a$", 0, "a\n", true},           {"a$", 0x20, "a\n", false},
        {"a+", 0x80, "aa", true},         {"\\w", 0x800 | 0x20000000, "\xC3\xA4", true},
    };
    for (const OptionCase& c : cases) {
        CRegEx re;
        ASSERT_TRUE(re.compile(std::string(c.pattern), c.options)) << c.pattern;
        EXPECT_EQ(re.match(std::string(c.subject)), c.matches) << c.pattern << " " << c.options;
    }
    // A plain a+ would take "aa" as one match of length 2; with this bit each match stops after
    // one a, which gives two.
    CRegEx ungreedy;
    ASSERT_TRUE(ungreedy.compile(std::string("a+"), 0x200));
    Matches found;
    ASSERT_TRUE(ungreedy.findAll(std::string("aa"), found));
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->getLength(), 1);
}

// A failed compile returns false and sets a nonzero error code. The object stays usable: after
// four failures the last compile succeeds and sets the code back to 0.
TEST(RegEx, CompileFailuresAreReportedAndFindNothing) {
    CRegEx re;
    EXPECT_FALSE(re.match(std::string("abc")));  // nothing compiled yet
    ASSERT_TRUE(re.compile(std::string("b"), 0));
    EXPECT_FALSE(re.compile(std::string("a(b"), 0));
    EXPECT_NE(re.getErrorCode(), 0);
    EXPECT_FALSE(re.match(std::string("ab")));  // the earlier pattern is gone
    // An option bit that is not accepted makes the compile fail instead of being ignored.
    EXPECT_FALSE(re.compile(std::string("a"), 0x40000000));
    EXPECT_NE(re.getErrorCode(), 0);
    EXPECT_FALSE(re.compile(std::string("\xC3("), 0));  // invalid UTF-8 in the pattern
    EXPECT_NE(re.getErrorCode(), 0);
    EXPECT_FALSE(re.compile(std::u16string(u"a\xD800"), 0));
    EXPECT_NE(re.getErrorCode(), 0);
    EXPECT_TRUE(re.compile(std::u16string(u"a"), 0));
    EXPECT_EQ(re.getErrorCode(), 0);
}

TEST(RegEx, InvalidSubjectsRaise) {
    CRegEx re;
    ASSERT_TRUE(re.compile(std::string("."), 0));
    // In order: a byte that UTF-8 does not use, a cut-off sequence, an overlong form, a surrogate
    // and a code point above U+10FFFF. The last two strings place the fault after 8 and 17 ASCII
    // bytes, so a check of the beginning alone would miss it.
    const std::string badUTF8[] = {"\xFF",
                                   "a\xC3",
                                   "\xC0\xAF",
                                   "\xED\xA0\x80",
                                   "\xF4\x90\x80\x80",
                                   "abcdefgh\xC3",
                                   "abcdefghijklmnopq\xED\xA0\x80"};
    for (const std::string& bad : badUTF8) {
        EXPECT_THROW(re.match(bad), CRegExError);
        EXPECT_THROW(re.matchesAnywhere(bad), CRegExError);
        Matches found;
        EXPECT_THROW(re.findAll(bad, found), CRegExError);
        // A refused subject leaves no matches waiting.
        EXPECT_FALSE(re.hasNext());
    }
    // The second string is put together from two parts because in a single literal the a after
    // \xDC00 would be read as one more hex digit.
    const std::u16string badUTF16[] = {u"a\xD800", std::u16string(1, char16_t(0xDC00)) + u"a"};
    for (const std::u16string& bad : badUTF16) {
        EXPECT_THROW(re.match(bad), CRegExError);
    }
    // A proper surrogate pair, and a two-byte letter after 16 ASCII bytes, must still be accepted.
    EXPECT_TRUE(re.match(std::u16string(u"\U0001F600")));
    EXPECT_TRUE(re.matchesAnywhere("abcdefghijklmnop\xC3\xA9"));
}

}  // namespace
