// The word ranges of the instruction text, the word-break procedure over them and the wrapping
// of the text to a label's width: disc-type names are never split.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <memory>
#include <string>
#include <vector>

#include "kelvad/taskpages/DiscTypeWordBreak.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

// The words of a text as texts, for readable expectations.
std::vector<std::u16string> words(std::u16string_view text) {
    std::vector<std::u16string> out;
    for (const SWordRange& range : BuildWordRanges(text)) {
        out.emplace_back(text.substr(static_cast<std::size_t>(range.start),
                                     static_cast<std::size_t>(range.end - range.start)));
    }
    return out;
}

// Ten pixels per unit: the width of a text is its length.
int tenPerUnit(std::u16string_view text) {
    return static_cast<int>(text.size()) * 10;
}

TEST(DiscTypeWordBreak, WordRangesKeepDiscTypeNamesWhole) {
    const struct {
        std::u16string text;
        std::vector<std::u16string> words;
    } cases[] = {
        // The long name and the blanks after it are one word.
        {u"Insert DVD+R DL (Double Layer)  now",
         {u"Insert ", u"DVD+R DL (Double Layer)  ", u"now"}},
        // A name directly before a delimiter: the name, then the delimiter with its blanks.
        {u"DVD+R, CD-R or BD-R.", {u"DVD+R", u", ", u"CD-R ", u"or ", u"BD-R", u"."}},
        {u"abc-def", {u"abc", u"-", u"def"}},
        // A name followed by a letter is no name there: split at the hyphen.
        {u"CD-Rs", {u"CD", u"-", u"Rs"}},
        // The longest name wins over its beginning ("DVD-R" of "DVD-R DL").
        {u"a DVD-R DL disc", {u"a ", u"DVD-R DL ", u"disc"}},
        {u"HD DVD-ROM", {u"HD DVD-ROM"}},
        {u"  lead", {u"  ", u"lead"}},
        {u"a\r\nb", {u"a\r\n", u"b"}},
        {u"..x", {u".", u".", u"x"}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(words(c.text), c.words) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(DiscTypeWordBreak, ProtectedNamesAreSortedLongestFirstAndSkipBlanks) {
    CDiscTypeWordTable table;
    for (const char16_t* name : {u"CD-R", u"", u" ", u"\t", u"BD-RE", u"BD-R", u"CD-R", u"x"}) {
        table.AddProtectedName(name);
    }
    const std::vector<std::u16string> expected{u"BD-RE", u"BD-R", u"CD-R", u"CD-R", u"x"};
    EXPECT_EQ(table.GetProtectedNames(), expected);

    // The process-wide table holds the long and the short names of all disc types.
    const std::vector<std::u16string>& names = GetDiscTypeWordTable().GetProtectedNames();
    EXPECT_EQ(names.size(), 40u);
    EXPECT_EQ(names.front(), u"DVD+R DL (Double Layer)");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), LongerNameFirst));
    EXPECT_NE(std::find(names.begin(), names.end(), u"DVD-R DL"), names.end());
}

TEST(DiscTypeWordBreak, WordBreakProcedureMovesByWords) {
    // Words: "Insert " [0,7), "HD DVD-ROM" [7,17), "," [17,18), "ok" [18,20).
    const char16_t* const text = u"Insert HD DVD-ROM,ok";
    const struct {
        int position;
        int code;
        int answer;
    } cases[] = {
        {0, kWordBreakLeft, 0},    {0, kWordBreakRight, 0},        {-3, kWordBreakRight, 0},
        {3, kWordBreakLeft, 0},    {3, kWordBreakRight, 7},        {7, kWordBreakRight, 7},
        {7, kWordBreakLeft, 0},    {10, kWordBreakLeft, 7},        {10, kWordBreakRight, 17},
        {17, kWordBreakLeft, 7},   {17, kWordBreakRight, 17},      {19, kWordBreakRight, 20},
        {20, kWordBreakRight, 20}, {20, kWordBreakLeft, 18},       {50, kWordBreakLeft, 18},
        {50, kWordBreakRight, 20}, {10, kWordBreakIsDelimiter, 0}, {17, 7, 0},
    };
    for (const auto& c : cases) {
        // The length argument is not used: the text ends at its zero.
        EXPECT_EQ(InsertTextWordBreakProc(text, c.position, 3, c.code), c.answer)
            << c.position << " code " << c.code;
    }
    EXPECT_EQ(InsertTextWordBreakProc(u"", 4, 0, kWordBreakLeft), 0);
    EXPECT_EQ(InsertTextWordBreakProc(u"", 4, 0, kWordBreakRight), 0);
}

TEST(DiscTypeWordBreak, WrappingBreaksBetweenWordsOnly) {
    const struct {
        std::u16string text;
        int width;
        std::u16string wrapped;
    } cases[] = {
        // "Please insert an empty" is 22 units: the name goes whole onto the next line.
        {u"Please insert an empty DVD+R DL (Double Layer).", 250,
         u"Please insert an empty\nDVD+R DL (Double Layer)."},
        // Narrower than the name: the name still stands whole on its own line.
        {u"Insert a DVD+R DL (Double Layer) or CD-R.", 80,
         u"Insert a\nDVD+R DL (Double Layer)\nor CD-R."},
        // Never before a delimiter that follows a word; after a hyphen of its own, yes.
        {u"DVD+R, CD-R", 50, u"DVD+R,\nCD-R"},
        {u"abcdef-ghij", 70, u"abcdef-\nghij"},
        // The text's own line breaks stay; "\r\n" becomes "\n"; the end blanks of a line go.
        {u"Please insert a disc.\r\nYou can also insert a CD-RW.", 300,
         u"Please insert a disc.\nYou can also insert a CD-RW."},
        {u"one two   three", 80, u"one two\nthree"},
        // No width yet: only the text's own breaks.
        {u"a b c\r\nd", 0, u"a b c\nd"},
        {u"", 100, u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapInstructionText(c.text, c.width, tenPerUnit), c.wrapped)
            << std::string(c.text.begin(), c.text.end()) << " at " << c.width;
    }
}

TEST(DiscTypeWordBreak, NarrowLabelNeverSplitsDiscTypeNames) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Instruction");
    auto* label = new wxStaticText(frame, wxID_ANY, "");
    const wxString text =
        "Please insert an empty CD-R, DVD+R or DVD+R DL (Double Layer).\r\nYou can also "
        "insert a non-empty HD DVD-RW, which will be erased automatically .";
    const int nameWidth = label->GetTextExtent("DVD+R DL (Double Layer)").GetWidth();
    for (const int width : {nameWidth / 2, nameWidth, nameWidth + 40, nameWidth * 2}) {
        const wxString wrapped = WrapInstructionText(text, width, *label);
        label->SetLabel(wrapped);
        for (const char* name : {"DVD+R DL (Double Layer)", "HD DVD-RW"}) {
            EXPECT_NE(wrapped.Find(name), wxNOT_FOUND) << width << ": " << wrapped;
        }
        EXPECT_EQ(wrapped.Find("\r"), wxNOT_FOUND);
        // A line wider than the label is one disc-type name with what clings to it.
        for (wxString line : wxSplit(wrapped, '\n', '\0')) {
            const int lineWidth = label->GetTextExtent(line).GetWidth();
            line.Replace("DVD+R DL (Double Layer)", "N");
            line.Replace("HD DVD-RW", "N");
            if (line.Find(' ') != wxNOT_FOUND) {
                EXPECT_LE(lineWidth, width) << line;
            }
        }
    }
    frame->Destroy();
    vanto::gui::win32::testing::yieldToEvents();
}

}  // namespace
