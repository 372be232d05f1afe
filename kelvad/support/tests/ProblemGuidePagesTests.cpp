/*
 * Checks which HTML page the guide generates for an address and how it sorts the links a reader
 * may follow. A fixture builds the catalogue before each test body, and its helpers turn an
 * address into UTF-8 text or into the link targets found in it. Tables fix the choice of page,
 * exact strings fix the markup, and a pass over the catalogue hands its pages to xmllint. Link
 * classification is a static call and needs no catalogue.
 */
#include <gtest/gtest.h>

#include <regex>

#include "SupportTestSupport.h"
#include "kelvad/support/ProblemGuide.h"
#include "kelvad/support/TextHelpers.h"

namespace {

using namespace support_test;
using EKind = SProblemGuideLink::EKind;

class ProblemGuidePages : public ::testing::Test {
protected:
    ProblemGuidePages() { guide.BuildCatalogue(); }

    std::string page(const std::u16string& address, const SProblemGuidePageLook& look = {}) {
        return wstringToUtf8(guide.GenerateHTML(address, look));
    }
    // The targets of the page's links, in order.
    std::vector<std::string> links(const std::u16string& address) {
        // The group may match nothing, so the footer's empty target is collected as an empty
        // string instead of being skipped.
        static const std::regex href("href=\"([^\"]*)\"");
        // The text needs a name because the regex iterators point into it throughout the loop.
        const std::string text = page(address);
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), href);
             it != std::sregex_iterator(); ++it) {
            found.push_back((*it)[1]);
        }
        return found;
    }

    // Declared before the guide, so the application exists before the guide is constructed and
    // until after it is destroyed.
    FakeApp app;
    CProblemGuide guide;
};

// The empty target is the address of the table of contents; it explains the trailing "" in the
// expected link lists.
const std::string kFooter = "<p /><a href=\"\">Go to Table of Contents</a></body></html>";

TEST_F(ProblemGuidePages, AddressesChooseTheirPages) {
    const std::vector<std::string> contents = links(u"");
    // Ids 0 to 9 and 12 to 15 make 14, so index 10 already holds problem 12. A wrong size stops
    // the test before the indexing below.
    ASSERT_EQ(contents.size(), 15u);  // 14 problems and the footer's link
    EXPECT_EQ(contents.front(), "problem/0");
    EXPECT_EQ(contents[9], "problem/9");
    EXPECT_EQ(contents[10], "problem/12");
    EXPECT_EQ(contents[13], "problem/15");

    struct Case {
        std::u16string address;
        std::vector<std::string> links;
    };
    const std::vector<std::string> contentsLinks = contents;
    // Reading a list stops at the first item that is no number, so "7,x,9" gives only 7, and the
    // ids are shown in ascending order. -1 is passed over, which leaves nothing in "problems/-1"
    // and brings up the contents, whereas 10 and 11 count as ids though they have no entry. For a
    // single id, "7x" still opens problem 7.
    const Case cases[] = {
        {u"problems/7,x,9", {"problem/7", ""}},
        {u"problems/9,7,13", {"problem/7", "problem/9", "problem/13", ""}},
        {u"problems/-1,7", {"problem/7", ""}},
        {u"problems/10,11", {""}},  // a list without entries, not the contents
        {u"problems/", contentsLinks},
        {u"problems/x", contentsLinks},
        {u"problems/-1", contentsLinks},
        {u"unknown", contentsLinks},
        {u"command://abc", contentsLinks},
        {u"problem/6",
         {"suggestion/1", "suggestion/2", "suggestion/6", "suggestion/11", "suggestion/7", ""}},
        {u"problem/7x", {"suggestion/1", "suggestion/0", "suggestion/6", "suggestion/10", ""}},
        {u"problem/ 14", {"suggestion/9", ""}},
        {u"problem/10", {""}},
        {u"suggestion/3", {"command://1040", ""}},
        {u"suggestion/22", {"command://1070", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(links(c.address), c.links) << wstringToUtf8(c.address);
    }
}

TEST_F(ProblemGuidePages, PagesHaveTheirExactMarkup) {
    EXPECT_EQ(page(u"problem/10"),
              "<html><head></head><body><p><b></b><br /><br /></p><p>Here are some things that "
              "you could try to solve the problem:</p><ol></ol>" +
                  kFooter);
    EXPECT_EQ(page(u"suggestion/10"),
              "<html><head></head><body><p><b>Close applications that are not needed.</b></p>"
              "<p />Check which application you don't need right now, and close them." +
                  kFooter);
    const std::string list = page(u"problems/7");
    EXPECT_EQ(list,
              "<html><head></head><body><p><b>Troubleshooting: List of occurred Problems</b></p>"
              "<p>Click on the following topics to read more about them:<br />\n<font "
              "size=\"-1\">(Tip: You can leave this window open, while using the "
              "application.)</font></p><p><ol><li><a href=\"problem/7\">A buffer underrun "
              "occurred.</a></li></ol></p>" +
                  kFooter);
    const std::string contents = page(u"");
    EXPECT_TRUE(contents.starts_with(
        "<html><head></head><body><p><b>Troubleshooting: Table of Contents</b></p><p>"));
    // The closing list tags in the searched text show that problem 15 is the last item.
    EXPECT_NE(contents.find("<li><a href=\"problem/15\">There is not enough free space on the "
                            "disk.</a></li></ol></p>"),
              std::string::npos);
}

TEST_F(ProblemGuidePages, SkinColoursAndTheSupportFooter) {
    SProblemGuidePageLook look;
    look.background = 0x00302010;  // red 0x10, green 0x20, blue 0x30
    // The low byte is red: 0x0A, 0xEE, 0xFF become #0aeeff, leading zero included, for the text
    // and both link colours.
    look.foreground = 0x00FFEE0A;
    look.furtherAssistance = true;
    const std::string text = page(u"suggestion/1", look);
    EXPECT_TRUE(
        text.starts_with("<html><head></head><body bgcolor=\"#102030\" text=\"#0aeeff\" "
                         "link=\"#0aeeff\" vlink=\"#0aeeff\"><p><b>Lower write speed"));
    EXPECT_TRUE(
        text.ends_with("<p />For further assistance click <a "
                       "href=\"suggestion/3\">here</a>.<p />"
                       "<a href=\"\">Go to Table of Contents</a></body></html>"));
}

TEST_F(ProblemGuidePages, EveryPageIsWellFormedXml) {
    std::vector<std::u16string> addresses = {u"",
                                             u"problems/7,x,9",
                                             u"problems/-1,7",
                                             u"problems/0,1,2,3,4,5,6,7,8,9,12,13,14,15",
                                             u"problems/10",
                                             u"problem/10",
                                             u"suggestion/4"};
    for (const auto& [id, entry] : guide.GetProblems()) {
        addresses.push_back(u"problem/" + utf8ToWstring(std::to_string(id)));
    }
    for (const auto& [id, entry] : guide.GetSuggestions()) {
        addresses.push_back(u"suggestion/" + utf8ToWstring(std::to_string(id)));
    }
    SProblemGuidePageLook skinned;
    skinned.background = 0xFFFFFF;
    skinned.foreground = 0;
    skinned.furtherAssistance = true;
    const TemporaryFolder folder;
    // One xmllint run over every page; its complaints name the file, and the file the address.
    std::vector<std::string> command = {"xmllint", "--noout"};
    std::string index;
    for (const std::u16string& address : addresses) {
        for (const SProblemGuidePageLook& look : {SProblemGuidePageLook{}, skinned}) {
            // The command starts with two words and grows by one per page, so its size gives
            // unique names: page2, page3 and so on.
            const auto file = folder.path() / ("page" + std::to_string(command.size()) + ".xhtml");
            writeFile(file, page(address, look));
            index += file.filename().string() + " = " + wstringToUtf8(address) + "\n";
            command.push_back(file.string());
        }
    }
    const ToolResult result = runTool(command);
    EXPECT_EQ(result.exitCode, 0) << result.output << index;
    // Checked besides the exit code, so a complaint that leaves the code at zero still fails.
    EXPECT_EQ(result.output, "") << index;
    // Two words of command plus two looks for each of 7 fixed, 14 problem and 22 suggestion
    // addresses: 2 + 2 * 43 = 88.
    EXPECT_EQ(command.size(), 2 + 2 * (7 + 14 + 22));
}

TEST(ProblemGuideLinks, OnlyTheGuidesCommandsAndWebAddressesLeaveTheGuide) {
    struct Case {
        std::u16string address;
        EKind kind;
        std::int32_t command;
    };
    // Of the command numbers here, 1040 and 1070 are posted; the others are ignored but still
    // reported, and the sign counts, so -1040 is not 1040. Without a number the link stays
    // navigation. Schemes are matched with their case, so "HTTP" is not taken for a web address.
    const Case cases[] = {
        {u"command://1040", EKind::kPostCommand, 1040},
        {u"command://1070", EKind::kPostCommand, 1070},
        {u"command://1070x", EKind::kPostCommand, 1070},
        {u"command://9999", EKind::kIgnore, 9999},
        {u"command://32838", EKind::kIgnore, 32838},
        {u"command://-1040", EKind::kIgnore, -1040},
        {u"command://", EKind::kNavigate, 0},
        {u"command://report", EKind::kNavigate, 0},
        {u"http://example.org/", EKind::kOpenExternal, 0},
        {u"https://example.org/help", EKind::kOpenExternal, 0},
        {u"file:///etc/passwd", EKind::kNavigate, 0},
        {u"javascript:alert(1)", EKind::kNavigate, 0},
        {u"HTTP://example.org/", EKind::kNavigate, 0},
        {u"suggestion/3", EKind::kNavigate, 0},
        {u"", EKind::kNavigate, 0},
    };
    for (const Case& c : cases) {
        const SProblemGuideLink link = CProblemGuide::ClassifyLink(c.address);
        EXPECT_EQ(link.kind, c.kind) << wstringToUtf8(c.address);
        EXPECT_EQ(link.command, c.command) << wstringToUtf8(c.address);
    }
}

}  // namespace
