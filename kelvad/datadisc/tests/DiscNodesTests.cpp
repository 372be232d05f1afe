// The window-free helpers of the compilation page: what the populator gets for a chosen path,
// the report interval, the path tests and the texts of the reports.
#include <gtest/gtest.h>

#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/DiscNodes.h"
#include "vorx/Populate.h"

namespace {

// One path with the populator text and flags expected for it. Whether the path is a folder is an
// input, so a folder path without a trailing separator is still treated as one.
struct SSourceCase {
    std::u16string path;
    bool folder;
    std::u16string text;
    std::int32_t flags;
};

// A folder brings itself and its contents, whether or not the path ends in a separator, and
// never its siblings; a file comes alone, its wildcard characters matching only themselves.
TEST(PopulateSource, FoldersCarryTheirSeparatorAndFilesTheirEscapedName) {
    // Both folder spellings must give the same text, with exactly one separator before the
    // pattern. The C++ literals double each backslash: the fourth text really reads
    // what\?\[1]\*.txt, where the closing bracket stays bare, and in the last case a backslash in
    // the name is itself escaped.
    const SSourceCase cases[] = {
        {u"/home/a/photos", true, u"/home/a/photos/*.*", vorx::kPopulateFolderItself},
        {u"/home/a/photos/", true, u"/home/a/photos/*.*", vorx::kPopulateFolderItself},
        {u"/home/a/readme.txt", false, u"/home/a/readme.txt", vorx::kPopulateNoRecursion},
        {u"/home/a/what?[1]*.txt", false, u"/home/a/what\\?\\[1]\\*.txt",
         vorx::kPopulateNoRecursion},
        {u"/home/a/back\\slash", false, u"/home/a/back\\\\slash", vorx::kPopulateNoRecursion},
    };
    for (const SSourceCase& c : cases) {
        const datadisc::SPopulateSource source = datadisc::populateSourceOf(c.path, c.folder);
        EXPECT_EQ(source.text, c.text) << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(source.flags, c.flags);
    }
}

TEST(PopulateSource, ReportIntervalFollowsTheCountOfPaths) {
    // The pairs sit on both sides of each step, as the upper bounds are inclusive: 100 paths still
    // give 10 and 101 give 100. An empty list gets the smallest interval, not zero.
    const std::pair<std::size_t, std::int32_t> cases[] = {
        {0, 10}, {1, 10}, {100, 10}, {101, 100}, {200, 100}, {201, 200}, {500, 200}, {501, 300}};
    for (const auto& [count, interval] : cases) {
        EXPECT_EQ(datadisc::progressInterval(count), interval) << count;
    }
}

TEST(NodePaths, LocalPathsExtensionsAndPlainForms) {
    EXPECT_TRUE(datadisc::isLocalFilePath(u"file:///home/a/b.iso"));
    EXPECT_TRUE(datadisc::isLocalFilePath(u"/home/a/b.iso"));
    EXPECT_TRUE(datadisc::isLocalFilePath(u"b.iso"));
    EXPECT_FALSE(datadisc::isLocalFilePath(u"embobj:file:///x.iso#fs@0:/joliet/A.TXT"));
    EXPECT_FALSE(datadisc::isLocalFilePath(u"http://example.org/b.iso"));
    EXPECT_EQ(datadisc::plainPath(u"file:///home/a%20b/c.iso"), u"/home/a b/c.iso");
    EXPECT_EQ(datadisc::plainPath(u"/home/a/c.iso"), u"/home/a/c.iso");
    // The extension keeps its dot and its case and starts at the last dot of the last component. A
    // dot in a folder name does not count, while .img is all extension, unlike in std::filesystem.
    const std::pair<std::u16string, std::u16string> extensions[] = {
        {u"/a/b.ISO", u".ISO"}, {u"/a/b.tar.gz", u".gz"}, {u"/a.b/c", u""}, {u"/a/.img", u".img"}};
    for (const auto& [path, extension] : extensions) {
        EXPECT_EQ(datadisc::fileExtension(path), extension);
    }
}

// Paths numbered by the last digit of their position: the tenth is /m/f0 and the eleventh repeats
// /m/f1.
std::vector<std::u16string> names(int count) {
    std::vector<std::u16string> list;
    for (int i = 1; i <= count; ++i) {
        list.push_back(u"/m/f" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    }
    return list;
}

TEST(AddReports, UnreadableFilesListFiveAndTheLast) {
    EXPECT_TRUE(datadisc::unreadableReport({}, false).empty());
    // The flag alone brings a report, even with no path to name.
    EXPECT_TRUE(datadisc::unreadableReport({}, true).StartsWith("An unexpected error"));
    EXPECT_EQ(datadisc::unreadableReport({u"/m/one"}, false), "Could not read file'/m/one'");
    const wxString five = datadisc::unreadableReport(names(5), false);
    EXPECT_EQ(five, "Could not read the following files:\n/m/f1\n/m/f2\n/m/f3\n/m/f4\n/m/f5");
    // With seven paths the sixth is left out: five are listed, then the dots and the last one.
    const wxString seven = datadisc::unreadableReport(names(7), false);
    EXPECT_EQ(seven,
              "Could not read the following files:\n/m/f1\n/m/f2\n/m/f3\n/m/f4\n/m/f5"
              "\n(...)\n/m/f7");
}

TEST(AccessReports, MissingFilesListTenThenDots) {
    const wxString ten = datadisc::missingFilesQuestion(names(10));
    EXPECT_NE(ten.Find("/m/f0\n\nThe resulting disc"), wxNOT_FOUND) << ten;
    EXPECT_EQ(ten.Find("..."), wxNOT_FOUND);
    // Dots directly after the tenth path show that the eleventh is not listed; unlike the
    // unreadable report, this one does not name the last path.
    const wxString eleven = datadisc::missingFilesQuestion(names(11));
    EXPECT_NE(eleven.Find("/m/f0\n...\n\nThe resulting disc"), wxNOT_FOUND) << eleven;
}

// Every topic is an anchor of the help: the spanning and backup pages' ones too.
TEST(HelpTopics, EveryTypeOfThePageHasAnAnchor) {
    // Types may share an anchor, as 1 and 25 do; 0 and 4 have no topic and give an empty text.
    const std::pair<std::int32_t, const char*> cases[] = {
        {1, "#500"},     {25, "#500"},    {2, "#60500"},   {8, "#50500"},
        {13, "#61500"},  {18, "#140500"}, {19, "#130500"}, {31, "#62500"},
        {32, "#190100"}, {34, "#200100"}, {0, ""},         {4, ""}};
    for (const auto& [type, topic] : cases) {
        EXPECT_EQ(datadisc::helpTopicOf(type), topic) << type;
    }
}

}  // namespace
