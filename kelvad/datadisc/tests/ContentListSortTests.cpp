#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/datadisc/ContentListSort.h"

namespace {

// A row with the keys the comparators read; folders end in "/" in the names of a case.
SContentEntry row(const std::string& name, std::uint64_t size, std::uint64_t date,
                  const std::u16string& type, const std::u16string& source = u"") {
    SContentEntry entry;
    entry.folder = !name.empty() && name.back() == '/';
    entry.name = std::u16string(name.begin(), name.end() - (entry.folder ? 1 : 0));
    entry.displayName = entry.name;
    for (char16_t c : entry.name) {
        entry.nameKey += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    entry.size = size;
    entry.date.utcTime = date;
    entry.typeName = type;
    entry.sourcePath = source;
    return entry;
}

// The folder of every case: two folders, files that tie on type, size or date.
std::vector<SContentEntry> folder() {
    return {
        row("b.txt", 300, 5, u"Text", u"file:///src/z/b.txt"),
        row("Music/", 0, 9, u"Folder"),
        row("a.txt", 100, 7, u"Text", u"file:///src/y/a.txt"),
        row("C.wav", 100, 5, u"Audio", u"file:///src/x/C.wav"),
        row("archive/", 0, 1, u"Folder"),
        row("d.wav", 200, 7, u"Audio", u"file:///src/w/d.wav"),
        row("e.txt", 200, 5, u"Text", u"file:///src/v/e.txt"),
    };
}

std::string order(const std::vector<SContentEntry>& entries) {
    std::string names;
    for (const SContentEntry& entry : entries) {
        names += (names.empty() ? "" : " ") + std::string(entry.name.begin(), entry.name.end()) +
                 (entry.folder ? "/" : "");
    }
    return names;
}

struct SortCase {
    const char* what;
    std::vector<EContentColumn> clicks;
    const char* expected;
};

class ContentListSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(ContentListSort, OrdersByThreeKeysInBothDirections) {
    const SortCase& c = GetParam();
    SContentOrder keys;
    for (const EContentColumn column : c.clicks) {
        clickContentColumn(keys, column);
    }
    std::vector<SContentEntry> entries = folder();
    sortContentEntries(entries, keys);
    EXPECT_EQ(order(entries), c.expected) << c.what;
}

using C = EContentColumn;
INSTANTIATE_TEST_SUITE_P(
    Columns, ContentListSort,
    ::testing::Values(
        SortCase{"start: name, folders first", {}, "archive/ Music/ a.txt b.txt C.wav d.wav e.txt"},
        SortCase{"name twice: descending, folders still first",
                 {C::name},
                 "Music/ archive/ e.txt d.wav C.wav b.txt a.txt"},
        SortCase{"name thrice: ascending again",
                 {C::name, C::name},
                 "archive/ Music/ a.txt b.txt C.wav d.wav e.txt"},
        // Sizes mix folders among the files; ties keep the name order.
        SortCase{"size", {C::size}, "archive/ Music/ a.txt C.wav d.wav e.txt b.txt"},
        SortCase{
            "size descending", {C::size, C::size}, "b.txt d.wav e.txt a.txt C.wav archive/ Music/"},
        SortCase{"date: ties by name", {C::date}, "archive/ Music/ b.txt C.wav e.txt a.txt d.wav"},
        SortCase{"date descending: ties still ascending by name",
                 {C::date, C::date},
                 "Music/ archive/ a.txt d.wav b.txt C.wav e.txt"},
        // Size, then Type: type first, equal types by size, equal both by name.
        SortCase{
            "size then type", {C::size, C::type}, "archive/ Music/ C.wav d.wav a.txt e.txt b.txt"},
        SortCase{"size then type descending",
                 {C::size, C::type, C::type},
                 "archive/ Music/ a.txt e.txt b.txt C.wav d.wav"},
        SortCase{"size descending then type",
                 {C::size, C::size, C::type},
                 "archive/ Music/ d.wav C.wav b.txt e.txt a.txt"},
        // Three keys: date, then size, then type leaves type, size, date.
        SortCase{"date, size, type",
                 {C::date, C::size, C::type},
                 "archive/ Music/ C.wav d.wav a.txt e.txt b.txt"},
        SortCase{"original file: files by source path",
                 {C::originalFile},
                 "archive/ Music/ e.txt d.wav C.wav a.txt b.txt"},
        // Folders tie on the source, so the name keeps them ascending.
        SortCase{"original file descending",
                 {C::originalFile, C::originalFile},
                 "archive/ Music/ b.txt a.txt C.wav d.wav e.txt"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Every comparator must be a strict weak order in both directions: irreflexive, and never
// true both ways, or std::sort may read past the range.
TEST(ContentListComparators, AreStrictInBothDirections) {
    const std::vector<SContentEntry> entries = folder();
    for (const ContentComparator compare :
         {compareByName, compareBySize, compareByDate, compareByTypeName, compareByOriginalFile,
          compareByPlayingTime}) {
        for (const bool descending : {false, true}) {
            for (const SContentEntry& a : entries) {
                EXPECT_FALSE(compare(a, a, descending));
                for (const SContentEntry& b : entries) {
                    EXPECT_FALSE(compare(a, b, descending) && compare(b, a, descending))
                        << order({a}) << " " << order({b});
                }
            }
        }
    }
}

TEST(ContentListComparators, NameIgnoresCaseAndFollowsTheDirection) {
    const SContentEntry upper = row("Report.doc", 1, 1, u"");
    const SContentEntry lower = row("report.doc", 2, 2, u"");
    const SContentEntry next = row("sample.doc", 3, 3, u"");
    EXPECT_FALSE(compareByName(upper, lower, false));
    EXPECT_FALSE(compareByName(lower, upper, false));
    EXPECT_FALSE(compareByName(upper, lower, true));
    EXPECT_TRUE(compareByName(upper, next, false));
    EXPECT_TRUE(compareByName(next, upper, true));
    EXPECT_FALSE(compareByName(upper, next, true));
}

TEST(ContentListComparators, UnknownPlayingTimesComeFirstAscending) {
    SContentEntry unknown = row("a.mp3", 1, 1, u"");
    SContentEntry known = row("b.mp3", 1, 1, u"");
    known.playingTime = 12.5;
    EXPECT_TRUE(compareByPlayingTime(unknown, known, false));
    EXPECT_TRUE(compareByPlayingTime(known, unknown, true));
}

TEST(ContentListSortLarge, ManyEqualKeysSortWithoutFault) {
    // Equal names in a descending pass once made the order non-strict.
    std::vector<SContentEntry> entries;
    for (int i = 0; i < 2000; ++i) {
        entries.push_back(row(i % 2 ? "same.txt" : "SAME.TXT", static_cast<std::uint64_t>(i % 7),
                              static_cast<std::uint64_t>(i % 3), u"Text"));
    }
    SContentOrder keys;
    clickContentColumn(keys, C::name);
    sortContentEntries(entries, keys);
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // Ties on the name go by type, then date (both equal or ascending).
        EXPECT_LE(entries[i - 1].date.utcTime, entries[i].date.utcTime);
    }
}

}  // namespace
