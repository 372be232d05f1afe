/*
 * Loads small HTML strings and checks what the parser makes of them: accepted or refused, fonts
 * and colours, links, decoded text and numbers. Most tests go through a Document, whose load fills
 * the layout with elements that are then read back by type; the attribute readers and the web
 * address check are called directly. Colours are compared as numbers with red in the lowest byte,
 * so #102030 reads as 0x302010. The load table is also run through the external program xmllint,
 * which must be installed for that test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "kelvad/minihtml/HTMLParsing.h"
#include "kelvad/minihtml/WebLinks.h"
#include "kelvad/minihtml/tests/HTMLTestSupport.h"
#include "vanto/data/tests/ZipTestSupport.h"

namespace {

using minihtml_test::Document;
using minihtml_test::utf8;
using minihtml_test::wrap;

// The two flags are independent: false with false is text that is well-formed but lacks the needed
// root or body, so it is refused without a parser error.
struct LoadCase {
    const char* html;
    bool built;
    bool errorText;  // the parser's error is given
};

// The rows fall into three groups: accepted, well-formed but refused, and malformed. HTML in
// capitals is taken as the root while Body with a capital is not taken as the body.
const LoadCase kLoadCases[] = {
    {"<html><body>x</body></html>", true, false},
    {"<HTML><body>x</body></HTML>", true, false},
    {"<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n<html><body>x<!-- note --></body></html>", true,
     false},
    {"<html><head/></html>", false, false},
    {"<html><Body>x</Body></html>", false, false},
    {"<page><body>x</body></page>", false, false},
    {"<html><body><p>x</body></html>", false, true},
    {"<html><body>a & b</body></html>", false, true},
    {"<html><body>x</body>", false, true},
    {"plain text", false, true},
    {"<html><body>x</body></html><html/>", false, true},
};

// The peer: xmllint must agree with the control on what is well-formed.
bool xmllintAccepts(const std::string& text) {
    // The process id keeps test programs that run at the same time apart; within one run each call
    // reuses the name.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("minihtml-" + std::to_string(::getpid()) + ".xml");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // xmllint opens the file.
    std::ofstream(file, std::ios::binary) << text;
    const auto checked = vanto::testing::runProgram({"xmllint", "--noout", file.string()});
    std::filesystem::remove(file);
    return checked.exitCode == 0;
}

TEST(SetHTML, ARootAndBodyAreNeededAndMalformedTextIsRefusedWithTheParsersError) {
    for (const LoadCase& c : kLoadCases) {
        // A fresh document for each row, so an error text or elements of one row cannot show up in
        // the next.
        Document doc;
        EXPECT_EQ(doc.load(c.html), c.built) << c.html;
        EXPECT_EQ(!doc.document.GetErrorText().empty(), c.errorText)
            << c.html << ": " << doc.document.GetErrorText();
        if (!c.built) {
            EXPECT_TRUE(doc.layout.GetElements().empty()) << c.html;
        }
        // The comparison is with errorText and not with built: a page root, for example, is
        // refused by the loader but must pass xmllint.
        EXPECT_EQ(xmllintAccepts(c.html), !c.errorText) << "xmllint on " << c.html;
    }
}

TEST(SetHTML, ANewDocumentReplacesTheOldOneAndItsFonts) {
    Document doc;
    ASSERT_TRUE(doc.load("<html><body bgcolor=\"#102030\"><b>a</b> b</body></html>"));
    EXPECT_EQ(doc.document.GetBackground(), 0x302010u);
    // Two fonts: the body's own and its bold form.
    EXPECT_EQ(doc.document.GetFontCount(), 2u);
    // The open b element makes this text malformed. The failed load must still drop the first
    // document's elements, background and fonts.
    ASSERT_FALSE(doc.load("<html><body><b></body></html>"));
    EXPECT_TRUE(doc.layout.GetElements().empty());
    EXPECT_EQ(doc.document.GetBackground(), 0xFFFFFFu) << "back to white";
    EXPECT_EQ(doc.document.GetFontCount(), 0u);
    // A good load after a failed one has to clear the error text as well.
    ASSERT_TRUE(doc.loadBody("c"));
    EXPECT_TRUE(doc.document.GetErrorText().empty());
}

// The font and colour of the first run of a body, as "face height weight flags colour".
std::string firstRunStyle(const std::string& html) {
    Document doc;
    if (!doc.load(html)) {
        // Failures come back as words, so they show up as a plain mismatch in the comparison with
        // the expected style.
        return "refused";
    }
    // The runs point into the layout of doc, so they must not outlive this function.
    const auto runs = doc.all<tw::minihtml::CHTMLText>();
    if (runs.empty()) {
        return "no run";
    }
    const tw::minihtml::SFontKey& font = runs[0]->GetFont()->fontKey;
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%06X", runs[0]->GetColour());
    // Without any flag the two blanks around them meet, which is why the expected texts have a
    // double blank after the weight.
    return utf8(font.face) + " " + std::to_string(font.height) + " " + std::to_string(font.weight) +
           " " + (font.italic ? "i" : "") + (font.underline ? "u" : "") +
           (font.strikeOut ? "s" : "") + " " + colour;
}

TEST(Styles, TagsAndAttributesSetTheFontAndColourOfTheirText) {
    // A relative size counts from the enclosing font: 5 and then +1 give size 6 and height -26,
    // where counting from 3 would give size 4 and -16. A size of 0, a size that is no number, a
    // three-digit colour and an unknown face leave the style as it was.
    const std::pair<const char*, const char*> cases[] = {
        {"x", "DejaVu Sans -13 400  #000000"},
        {"<b>x</b>", "DejaVu Sans -13 700  #000000"},
        {"<strong><em>x</em></strong>", "DejaVu Sans -13 700 i #000000"},
        {"<u>x</u>", "DejaVu Sans -13 400 u #000000"},
        {"<s>x</s>", "DejaVu Sans -13 400 s #000000"},
        {"<font size=\"+9\">x</font>", "DejaVu Sans -39 400  #000000"},
        {"<font size=\"0\">x</font>", "DejaVu Sans -13 400  #000000"},
        {"<font size=\"big\">x</font>", "DejaVu Sans -13 400  #000000"},
        {"<font size=\"-1\">x</font>", "DejaVu Sans -11 400  #000000"},
        {"<font size=\"1\">x</font>", "DejaVu Sans -8 400  #000000"},
        {"<font size=\"5\"><font size=\"+1\">x</font></font>", "DejaVu Sans -26 400  #000000"},
        {"<font color=\"#fff\">x</font>", "DejaVu Sans -13 400  #000000"},
        {"<font color=\"#00ff80\">x</font>", "DejaVu Sans -13 400  #80FF00"},
        {"<font color=\"#00ffzz\">x</font>", "DejaVu Sans -13 400  #000000"},
        {"<font face=\"Nope, DejaVu Serif \">x</font>", "DejaVu Serif -13 400  #000000"},
        {"<font face=\"Nope\">x</font>", "DejaVu Sans -13 400  #000000"},
        {"<a href=\"p\">x</a>", "DejaVu Sans -13 400 u #FF0000"},
        {"<a>x</a>", "DejaVu Sans -13 400  #000000"},
        {"<blink>x</blink>", "DejaVu Sans -13 400  #000000"},
    };
    for (const auto& [body, style] : cases) {
        EXPECT_EQ(firstRunStyle(wrap(body)), style) << body;
    }
    // The body's link colour wins over its text colour inside a link: #0a0b0c prints as 0C0B0A.
    EXPECT_EQ(firstRunStyle("<html><body text=\"#010203\" link=\"#0a0b0c\"><a href=\"p\">x</a>"
                            "</body></html>"),
              "DejaVu Sans -13 400 u #0C0B0A");
}

TEST(Styles, FontsAreSharedAndAFontThatCannotBeMadeKeepsThePreviousOne) {
    Document doc;
    doc.measurer.faces.insert(u"Broken");
    // The bold tag inside the Broken font gets the body's font too, not the bold one that a and b
    // share, so two fonts are made in all.
    ASSERT_TRUE(doc.loadBody("x<b>a</b><b>b</b><font face=\"Broken\"><b>c</b></font>"));
    const auto runs = doc.all<tw::minihtml::CHTMLText>();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1]->GetFont(), runs[2]->GetFont());
    EXPECT_EQ(runs[3]->GetFont(), runs[0]->GetFont()) << "the body's font stays in use";
    EXPECT_EQ(doc.measurer.created.size(), 2u);
}

TEST(Links, InnerLinksWinForTheirTextAndEveryButtonOpensThem) {
    Document doc;
    ASSERT_TRUE(doc.loadBody(
        "<a href=\"outer\">one <a href=\"inner\" target=\"_top\">two</a> three</a> four"));
    // Hit testing needs positions, and the elements get them here.
    doc.layout.ArrangeLines(400);
    std::vector<std::string> hrefs;
    for (const auto* run : doc.all<tw::minihtml::CHTMLText>()) {
        // The blanks between the words are runs of their own and are left out, so the list has one
        // entry for each word.
        if (!run->IsBlank()) {
            hrefs.push_back(run->GetLink() ? run->GetLink()->href : "-");
        }
    }
    EXPECT_EQ(hrefs, (std::vector<std::string>{"outer", "inner", "outer", "-"}));
    const auto runs = doc.all<tw::minihtml::CHTMLText>();
    for (int button = 0; button < 3; ++button) {
        // Index 2, because the runs start with "one", a blank and "two".
        const auto* two = runs[2];
        tw::minihtml::CFlowElement* hit = doc.layout.HitTest(two->GetX() + 1, two->GetY() + 1);
        ASSERT_EQ(hit, two);
        hit->OnClick(button, two->GetX() + 1, two->GetY() + 1);
    }
    const auto* four = runs.back();
    // Text without a link takes the click too but opens nothing, so the record below still holds
    // just the three clicks on "two".
    doc.layout.HitTest(four->GetX() + 1, four->GetY() + 1)->OnClick(0, 0, 0);
    EXPECT_EQ(doc.links.opened,
              (std::vector<std::string>{"inner -> _top", "inner -> _top", "inner -> _top"}));
}

TEST(RunText, Utf8IsDecodedWithBadBytesDroppedAndWideCodePointsKeptWhole) {
    // The literal is split after \xFF because a hex escape takes every hex digit that follows: the
    // b would otherwise become part of it.
    const std::pair<std::string, std::u16string> cases[] = {
        {"abc", u"abc"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"a\xFF"
         "b",
         u"ab"},
        {"\xC0\xAF"
         "x",
         u"x"},             // overlong
        {"\xE2\x82", u""},  // cut short
        {"\xED\xA0\x80"
         "y",
         u"y"},  // a surrogate written as UTF-8
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"a\xC2\xA0"
         "b",
         u"a b"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(tw::minihtml::DecodeRunText(bytes), text) << bytes;
    }
    Document doc;
    ASSERT_TRUE(doc.loadBody("a&#x1F600;b"));
    const auto runs = doc.all<tw::minihtml::CHTMLText>();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->GetText(), u"a\U0001F600b");
    // The code point beyond 16 bits takes two units in the text but is measured as one character:
    // 3 x 6 = 18, not 4 x 6 = 24.
    EXPECT_EQ(runs[0]->GetWidth(), 18) << "three characters";
}

TEST(Readers, ColoursSizesAndHeights) {
    using tw::minihtml::FontHeightForSize;
    using tw::minihtml::ParseColour;
    using tw::minihtml::ParseFontSize;
    EXPECT_EQ(ParseColour("#FF8000"), 0x0080FFu);
    // Six hex digits after the # are read and the rest is ignored; five digits or a missing # give
    // no colour.
    EXPECT_EQ(ParseColour("#ff8000trailing"), 0x0080FFu);
    EXPECT_EQ(ParseColour("#ff800"), std::nullopt);
    EXPECT_EQ(ParseColour("ff8000"), std::nullopt);
    EXPECT_EQ(ParseColour(nullptr), std::nullopt);
    // A sign makes the size relative to the second argument, and the result is held within 1 to 7:
    // 3 - 5 = -2 becomes 1, and 12 becomes 7.
    EXPECT_EQ(ParseFontSize("+2", 3), 5);
    EXPECT_EQ(ParseFontSize("-5", 3), 1);
    EXPECT_EQ(ParseFontSize("12", 3), 7);
    EXPECT_EQ(ParseFontSize("+0", 3), std::nullopt);
    // The sign of the base height is kept, and both rounding and the least height of 7 apply to
    // the size without its sign.
    EXPECT_EQ(FontHeightForSize(-13, 4), -16) << "-15.6 rounds away from zero";
    EXPECT_EQ(FontHeightForSize(-10, 1), -7) << "at least 7 pixels";
    EXPECT_EQ(FontHeightForSize(10, 2), 9) << "8.5 rounds up";
    EXPECT_EQ(FontHeightForSize(4, 3), 7);
}

TEST(WebLinks, OnlyWebAddressesWithAHostReachTheDesktop) {
    // The scheme may be in any case but must be http or https, and a host must follow. The check
    // is a plain function, so the test starts no browser.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.org/page", true}, {"https://example.org/", true},
        {"HTTPS://Example.org", true},     {"http:///no-host", false},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false},
        {"command://32838", false},        {"problem/6", false},
        {"smb://server/share", false},     {"", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto& [address, opened] : cases) {
        EXPECT_EQ(tw::minihtml::WebAddressToOpen(address).has_value(), opened) << address;
    }
}

}  // namespace
