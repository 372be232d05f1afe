/*
 * Lays out short HTML bodies at a given width and compares the positions with values worked out by
 * hand from fixed character widths. Most cases are rows of a table whose expected lines are
 * written in the notation of Document::describe. The other tests cover what that notation does not
 * show: image alignment, list numbering, scroll bars and hit testing. In each test the body is
 * loaded first and then arranged with ArrangeLines or Layout, since positions, lines and bars come
 * from that step.
 */
#include <gtest/gtest.h>

#include "kelvad/minihtml/tests/HTMLTestSupport.h"

namespace {

using minihtml_test::Document;

struct LayoutCase {
    const char* name;
    const char* body;
    // The whole width with both margins of 3. A width of 48 lets text reach x 45, exactly where
    // "bbb" ends (27 + 18); at 47 the limit is 44 and the word moves down.
    int width;
    // The expected result of describe, compared as a whole, so one wrong position fails the row.
    // In the left float row the float covers 3 to 33, so the line that starts at 31 is still moved
    // to 28.
    const char* lines;
};

// Widths: 6 per character, the digit 8 is 8; text lines are 14 high; margins 3.
const LayoutCase kLayoutCases[] = {
    {"wraps where the next run does not fit", "aaa bbb ccc", 56,
     R"(3+14: 3"aaa" 21" " 27"bbb" 45" " | 17+14: 3"ccc")"},
    {"a run that exactly fills the line still fits; the blank after it starts no line",
     "aaa bbb ccc", 48, R"(3+14: 3"aaa" 21" " 27"bbb" | 17+14: 3"ccc")"},
    {"one pixel less moves the run down", "aaa bbb ccc", 47,
     R"(3+14: 3"aaa" 21" " | 17+14: 3"bbb" 21" " | 31+14: 3"ccc")"},
    {"a long word widens the content and every line wraps at that width", "abcdefghij aa bb cc dd",
     40, R"(3+14: 3"abcdefghij" | 17+14: 3"aa" 15" " 21"bb" 33" " 39"cc" 51" " | 31+14: 3"dd")"},
    {"a no-break space is drawn as a blank and does not break", "a&nbsp;b c", 200,
     R"(3+14: 3"a b" 21" " 27"c")"},
    {"a slash starts a new run, a comma ends its word", "and/or, x", 200,
     R"(3+14: 3"and" 21"/or," 45" " 51"x")"},
    {"whitespace collapses into one blank", "a \n\t  b", 200, R"(3+14: 3"a" 9" " 15"b")"},
    {"text after a line break at a line's start has no blank", "<br/> text", 200,
     R"(3+11: | 14+14: 3"text")"},
    {"a paragraph opens with a break of the font's ascent", "<p>one</p>two", 200,
     R"(3+11: | 14+14: 3"one" | 28+14: 3"two")"},
    {"centred lines share the free width", "<center>ab</center>", 56, R"(3+14: 22"ab")"},
    {"right-aligned paragraphs end at the right margin", "<p align=\"right\">ab</p>", 56,
     R"(3+11: | 14+14: 41"ab")"},
    {"a nested list indents by both columns; text after it returns to the outer one",
     "<ul><li>a<ul><li>b</li></ul>c</li></ul>", 200,
     R"(3+3: | 6+14: 3#"- " 15"a" | 20+3: | 23+14: 15#"- " 27"b" | 37+14: 15"c")"},
    {"text starts beside a left float and stays beside it while the float lasts",
     "<img src=\"p\" width=\"20\" height=\"30\" align=\"left\"/>text more words", 70,
     R"(3+14: 3[25x30] 28"text" 52" " | 17+14: 28"more" 52" " | 31+14: 28"words")"},
    {"a float after text on a line starts a new line",
     "ab <img src=\"p\" width=\"20\" height=\"10\" align=\"right\"/>cd", 100,
     R"(3+14: 3"ab" 15" " | 17+14: 72[25x10] 3"cd")"},
    {"an inline image on the baseline makes its line taller",
     "a<img src=\"p\" width=\"10\" height=\"20\"/>b", 200, R"(3+23: 3"a" 9[10x20] 19"b")"},
    {"a top-aligned image hangs from the line's top",
     "a<img src=\"p\" width=\"10\" height=\"20\" align=\"top\"/>", 200, R"(3+20: 3"a" 9[10x20])"},
    {"an image without src adds nothing", "a<img width=\"10\" height=\"20\"/>", 200,
     R"(3+14: 3"a")"},
};

// Holds no state of its own; it exists so that each row becomes a separate test and one failing
// row does not stop the others.
class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, LinesAndPositions) {
    const LayoutCase& c = GetParam();
    Document doc;
    ASSERT_TRUE(doc.loadBody(c.body)) << c.body;
    // A second arrangement is not needed for floats or wide words: the long word row, laid out at
    // 40, wraps its following words at the widened limit of 63 in this one call.
    doc.layout.ArrangeLines(c.width);
    EXPECT_EQ(doc.describe(), c.lines) << c.name << "\n" << c.body;
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTable, ::testing::ValuesIn(kLayoutCases));

TEST(ImageLayout, VerticalPositionsFollowTheAlignment) {
    Document doc;
    ASSERT_TRUE(
        doc.loadBody("a<img src=\"p\" width=\"4\" height=\"40\" align=\"top\"/>"
                     "<img src=\"p\" width=\"4\" height=\"10\" align=\"middle\"/>"
                     "<img src=\"p\" width=\"4\" height=\"20\" align=\"bottom\"/>"));
    doc.layout.ArrangeLines(200);
    const auto images = doc.all<tw::minihtml::CHTMLImage>();
    ASSERT_EQ(images.size(), 3u);
    // The line: text 11 + 3, the bottom-aligned box raises the baseline to 20, the top box
    // makes it 40 high.
    ASSERT_EQ(doc.layout.GetLines().size(), 1u);
    EXPECT_EQ(doc.layout.GetLines()[0].height, 40);
    EXPECT_EQ(images[0]->GetY(), 3);
    // The box is centred in the finished line height and not on the text: 3 + 15 = 18. The height
    // of 40 comes from the top-aligned box, so it must be known first.
    EXPECT_EQ(images[1]->GetY(), 3 + (40 - 10) / 2);
    EXPECT_EQ(images[2]->GetY(), 3 + 20 - 20) << "its bottom sits on the baseline";
}

TEST(OrderedLists, TwelveItemsReserveTwoDigitsAndValuesRestartTheNumbering) {
    Document doc;
    std::string items;
    for (int i = 0; i < 12; ++i) {
        items += "<li>x</li>";
    }
    // The second list checks that numbering starts again at 1, and that a value attribute also
    // moves the items after it: 1, 7, 8.
    ASSERT_TRUE(doc.loadBody("<ol>" + items +
                             "</ol><ol><li>a</li><li value=\"7\">b</li>"
                             "<li>c</li></ol>"));
    const auto symbols = doc.all<tw::minihtml::CHTMLListItemSymbol>();
    ASSERT_EQ(symbols.size(), 15u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(symbols[i]->GetNumber(), i + 1);
        // Each item reserves the width of the highest number, so the texts line up: the digit 8
        // stands for any digit, and 8 + 8 + 6 + 6 = 28 holds for item 1 as well.
        EXPECT_EQ(symbols[i]->GetWidth(), 28) << "the width of \"88. \"";
    }
    EXPECT_EQ(minihtml_test::utf8(symbols[11]->GetText()), "12. ");
    EXPECT_EQ(symbols[12]->GetNumber(), 1);
    EXPECT_EQ(symbols[13]->GetNumber(), 7);
    EXPECT_EQ(symbols[14]->GetNumber(), 8);
    // The highest number decides and not the count of items: 8 has one digit, so 8 + 6 + 6 = 20.
    EXPECT_EQ(symbols[14]->GetWidth(), 20) << "highest 8: one digit, \"8. \"";
}

TEST(ScrollBars, ALongWordBringsUpTheHorizontalBar) {
    Document doc;
    ASSERT_TRUE(doc.loadBody("abcdefghij"));
    doc.layout.Layout(40, 100, 16, 16);
    // Ten characters of 6 and both margins: 60 + 6 = 66, wider than the 40 of the window.
    EXPECT_EQ(doc.layout.GetContentWidth(), 66);
    const auto& horizontal = doc.layout.GetScrollBar(tw::minihtml::kScrollHorizontal);
    EXPECT_TRUE(horizontal.shown);
    EXPECT_EQ(horizontal.range, 66);
    EXPECT_EQ(horizontal.page, 40);
    EXPECT_FALSE(doc.layout.GetScrollBar(tw::minihtml::kScrollVertical).shown);
}

TEST(ScrollBars, ALayoutKeepsTheBarAndTheOffsetInStep) {
    using tw::minihtml::EScrollRequest;
    using tw::minihtml::kScrollVertical;
    Document doc;
    std::string body;
    for (int i = 0; i < 20; ++i) {
        body += "line<br/>";
    }
    ASSERT_TRUE(doc.loadBody(body));
    doc.layout.Layout(100, 60, 16, 16);
    // A reference to the layout's own bar, so the later checks see what each Scroll and Layout has
    // changed.
    const auto& bar = doc.layout.GetScrollBar(kScrollVertical);
    ASSERT_TRUE(bar.shown);
    EXPECT_EQ(bar.range, doc.layout.GetContentHeight());
    EXPECT_EQ(bar.page, 60);
    EXPECT_TRUE(doc.layout.Scroll(kScrollVertical, EScrollRequest::LineDown));
    EXPECT_EQ(bar.position, 20);
    EXPECT_TRUE(doc.layout.Scroll(kScrollVertical, EScrollRequest::Bottom));
    const int bottom = bar.range - bar.page;
    EXPECT_EQ(bar.position, bottom);
    // Scroll reports whether anything moved, so a request at the end of the range gives false.
    EXPECT_FALSE(doc.layout.Scroll(kScrollVertical, EScrollRequest::PageDown)) << "at the end";
    // A layout at the same size keeps the place; a taller window shows more and the offset
    // follows the smaller range.
    doc.layout.Layout(100, 60, 16, 16);
    EXPECT_EQ(bar.position, bottom);
    doc.layout.Layout(100, 200, 16, 16);
    // When the whole content fits, the range is not larger than the page and the offset must be 0,
    // hence the max.
    EXPECT_EQ(bar.position, std::max(bar.range - bar.page, 0));
    EXPECT_EQ(doc.layout.GetScrollPosition(kScrollVertical), bar.position);
    doc.layout.Layout(100, 60, 16, 16);
    EXPECT_TRUE(doc.layout.Scroll(kScrollVertical, EScrollRequest::Top));
    EXPECT_TRUE(doc.layout.ScrollWheel(-240)) << "two notches backward scroll down";
    // A notch of the wheel is 120, so -240 is two notches, and each moves 40 pixels: twice the 20
    // of a LineDown.
    EXPECT_EQ(bar.position, 80);
    // Track gives an absolute position. The call still returns true, because the bar moves from 80
    // to 0.
    EXPECT_TRUE(doc.layout.Scroll(kScrollVertical, EScrollRequest::Track, -30));
    EXPECT_EQ(bar.position, 0) << "never above the top";
}

TEST(HitTest, FindsRunsAndFloatsAndNothingBesideThem) {
    Document doc;
    ASSERT_TRUE(doc.loadBody("<img src=\"p\" width=\"20\" height=\"10\" align=\"left\"/>ab cd"));
    doc.layout.ArrangeLines(200);
    const auto runs = doc.all<tw::minihtml::CHTMLText>();
    // The float's box is 25 wide and starts at the margin, so the text begins at x 28 and the
    // point 30 lies inside "ab".
    EXPECT_EQ(doc.layout.HitTest(30, 8), runs[0]);
    EXPECT_EQ(doc.layout.HitTest(5, 5), doc.all<tw::minihtml::CHTMLImage>()[0]);
    // The text ends at 28 + 5 x 6 = 58, so this point is on the line's height but right of its
    // last run.
    EXPECT_EQ(doc.layout.HitTest(150, 8), nullptr);
    EXPECT_EQ(doc.layout.HitTest(30, 80), nullptr);
}

}  // namespace
