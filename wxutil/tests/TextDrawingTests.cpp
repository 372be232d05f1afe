/*
 * Checks how the DC helper measures, draws, aligns, shortens and wraps text, draws styled runs and
 * resamples images. Expected sizes are not fixed numbers: they are measured through the helper's
 * own measuring DC, so the tests follow the installed font. Drawing is checked by looking for ink
 * on a small canvas, and wrapping is compared with Pango's line breaks, obtained from a Python
 * script. Nearly all tests go through the one process-wide helper.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/tokenzr.h>

#include "vanto/data/tests/PythonRunner.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "wxutil/DCHelper.h"
#include "wxutil/DCStyle.h"

namespace {

using wxutil::CDCHelper;
using wxutil::getDCHelper;

wxFont testFont(int points = 10, wxFontWeight weight = wxFONTWEIGHT_NORMAL) {
    return wxFont(
        wxFontInfo(points).FaceName(vanto::gui::win32::testing::kTestFontFamily).Weight(weight));
}

wxSize extentOf(const wxString& text, const wxFont& font) {
    wxCoord width = 0;
    wxCoord height = 0;
    // This DC is shared with the helper and may hold another font from earlier use, so the font is
    // set before each measurement.
    wxDC& dc = getDCHelper().getMeasuringDC();
    dc.SetFont(font);
    dc.GetTextExtent(text, &width, &height);
    return {width, height};
}

int widthOf(const wxString& text, const wxFont& font = testFont()) {
    return extentOf(text, font).GetWidth();
}

int heightOf(const wxString& text, const wxFont& font = testFont()) {
    return extentOf(text, font).GetHeight();
}

// A white canvas that the helper draws on in black.
struct Canvas {
    // The bitmap must stay declared before the DC: it is then built first and destroyed last, so
    // the DC never outlives the bitmap selected into it.
    wxBitmap bitmap;
    wxMemoryDC dc;

    Canvas(int width, int height) : bitmap(width, height, 24), dc(bitmap) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
    }
    // A bitmap should not be read while it is selected into a DC, so it is taken out for the
    // conversion and put back afterwards. Drawing can then go on, on top of what is there.
    wxImage image() {
        dc.SelectObject(wxNullBitmap);
        const wxImage result = bitmap.ConvertToImage();
        dc.SelectObject(bitmap);
        return result;
    }
};

// The leftmost column with ink between the rows top and bottom (exclusive); -1 for none.
int firstInkColumn(const wxImage& image, int top, int bottom) {
    // Going column by column makes the first hit the leftmost one. Ink means a red value below
    // 128, so faint smoothing at a letter's edge does not count.
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = top; y < bottom; ++y) {
            if (image.GetRed(x, y) < 128) {
                return x;
            }
        }
    }
    return -1;
}

TEST(DCHelper, MeasuresBlocksOfLines) {
    const wxFont font = testFont();
    const int lineHeight = heightOf("Qq");
    struct Case {
        const char* text;
        int width;
        int height;
    };
    // The width is that of the widest line, the height the number of lines times the line height.
    // The case with "a" and "b" relies on "b" being no wider than "a" in the test font.
    const Case cases[] = {
        {"", 0, 0},
        {"Disc", widthOf("Disc"), lineHeight},
        {"Disc\nimage files", widthOf("image files"), 2 * lineHeight},
        // Empty lines between two line breaks keep their room; a final break adds nothing.
        {"a\n\nb", widthOf("a"), 3 * lineHeight},
        {"Burn\n", widthOf("Burn"), lineHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(getDCHelper().measureText(c.text, font), wxSize(c.width, c.height));
        Canvas canvas(10, 10);
        // The returned size is that of the text, neither the box width of 100 nor the canvas of 10
        // by 10 pixels.
        EXPECT_EQ(getDCHelper().drawTextCentred(canvas.dc, c.text, 0, 0, 100, font, true),
                  wxSize(c.width, c.height));
    }
}

TEST(DCHelper, DrawsLinesLeftAlignedOrCentredInTheBox) {
    const wxFont font = testFont();
    const wxString text = "W\nWWWWWW";
    const int lineHeight = heightOf("W");
    const int narrow = widthOf("W");
    const int wide = widthOf("WWWWWW");

    Canvas left(200, 3 * lineHeight);
    EXPECT_EQ(getDCHelper().drawText(left.dc, text, 20, 0, font, false),
              wxSize(wide, 2 * lineHeight));
    const wxImage leftImage = left.image();
    const int firstLeft = firstInkColumn(leftImage, 0, lineHeight);
    const int secondLeft = firstInkColumn(leftImage, lineHeight, 2 * lineHeight);
    // Two pixels of play allow for the gap between a letter's origin and its first ink.
    EXPECT_NEAR(firstLeft, 20, 2);
    EXPECT_EQ(firstLeft, secondLeft);

    Canvas centred(200, 3 * lineHeight);
    const int box = 160;
    EXPECT_EQ(getDCHelper().drawTextCentred(centred.dc, text, 20, 0, box, font, false),
              wxSize(wide, 2 * lineHeight));
    const wxImage centredImage = centred.image();
    // Each line starts at x + box / 2 - its width / 2; ink starts at the same bearing.
    const int bearing = firstLeft - 20;
    EXPECT_EQ(firstInkColumn(centredImage, 0, lineHeight), 20 + box / 2 - narrow / 2 + bearing);
    EXPECT_EQ(firstInkColumn(centredImage, lineHeight, 2 * lineHeight),
              20 + box / 2 - wide / 2 + bearing);
}

TEST(DCHelper, EllipsizesTheLastLine) {
    const wxFont font = testFont();
    const int dots = widthOf("...");
    const wxString sentence = "Copy the whole disc to an image file";
    struct Case {
        const char* name;
        wxString text;
        int maxWidth;
        wxString expected;  // "*" marks a shortened line checked by its widths
    };
    // Trailing blanks go before the fitting starts. If the last line has no room for the dots and
    // at least one letter, it is dropped altogether, while earlier lines and their line break
    // stay: "First\n" remains even though nothing follows.
    const Case cases[] = {
        {"fits", "Audio CD", widthOf("Audio CD"), "Audio CD"},
        {"empty", "", 10, ""},
        {"blanks only", "   \n ", 100, ""},
        {"trailing blanks trimmed", "Audio CD  ", widthOf("Audio CD"), "Audio CD"},
        {"narrower than the dots, one line", sentence, dots - 1, ""},
        {"narrower than the dots, two lines", "First\n" + sentence, dots, "First\n"},
        {"not even one letter fits", "Wide", dots + 1, ""},
        {"one line shortened", sentence, widthOf("Copy the whole"), "*"},
        {"second line shortened", "Tracks:\n" + sentence, widthOf("Copy the whole"), "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString result = getDCHelper().ellipsize(c.text, c.maxWidth, font);
        if (c.expected != "*") {
            EXPECT_EQ(result, c.expected);
            continue;
        }
        ASSERT_TRUE(result.EndsWith("..."));
        // Only the text after the last line break may be shortened; everything up to and including
        // that break must come back unchanged.
        const size_t lastBreak = c.text.find_last_of('\n');
        const wxString before =
            lastBreak == wxString::npos ? wxString() : c.text.substr(0, lastBreak + 1);
        ASSERT_TRUE(result.StartsWith(before)) << result;
        // Cuts out what lies between the untouched lines and the three dots. For
        // "Tracks:\nCopy..." that is 15 - 8 - 3 = 4 characters, "Copy".
        const wxString kept = result.substr(before.length(), result.length() - before.length() - 3);
        const wxString line = c.text.substr(before.length());
        ASSERT_TRUE(line.StartsWith(kept));
        // The longest prefix that fits beside the dots.
        EXPECT_LE(widthOf(kept) + dots, c.maxWidth + 1);
        // One more character must overflow, which proves the prefix is the longest. The check
        // above allows a pixel more because the text and the dots are measured separately.
        EXPECT_GT(widthOf(line.substr(0, kept.length() + 1)) + dots, c.maxWidth);
    }
}

// The lines of a wrapped text, checked not to be wider than maxWidth.
std::vector<wxString> linesOf(const wxString& wrapped) {
    std::vector<wxString> lines;
    // Empty tokens are kept, also at the end, so blank lines count and an unwanted final line
    // break would show up as an extra entry.
    for (const wxString& line : wxStringTokenize(wrapped, "\n", wxTOKEN_RET_EMPTY_ALL)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(DCHelper, WrapsBetweenWordsAndBreaksOnlyWordsWiderThanALine) {
    const wxFont font = testFont();
    struct Case {
        const char* name;
        wxString text;
        int maxWidth;
        std::vector<wxString> lines;
    };
    const int burn = widthOf("Burn");
    // A blank at which a line breaks disappears and takes no room, so "Burn disc" still breaks
    // cleanly at the exact width of "Burn". At a width of 1 each line still takes one letter, so
    // wrapping always moves on.
    const Case cases[] = {
        {"fits", "Burn a disc", 400, {"Burn a disc"}},
        {"a word that ends exactly at the width stays",
         "Burn disc",
         widthOf("Burn ") + widthOf("disc"),
         {"Burn disc"}},
        {"breaks between words",
         "Burn the disc now",
         widthOf("Burn the") + 2,
         {"Burn the", "disc now"}},
        {"keeps line breaks", "Burn\ndisc", 400, {"Burn", "disc"}},
        {"keeps empty lines", "Burn\n\ndisc", 400, {"Burn", "", "disc"}},
        {"no trailing blanks or line break", "Burn disc  \n", 400, {"Burn disc"}},
        {"a blank at the line end needs no room", "Burn disc", burn, {"Burn", "disc"}},
        {"narrower than one letter: one letter a line", "ab", 1, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(getDCHelper().wrapText(c.text, c.maxWidth, font)), c.lines);
    }

    // A word wider than a line is broken between characters; every line fits and nothing is
    // lost.
    const wxString word = "Supercalifragilisticexpialidocious";
    // At a third of its width the word needs at least three lines. With "A" on a line of its own
    // that makes the four lines asserted below.
    const int maxWidth = widthOf(word) / 3;
    const std::vector<wxString> lines =
        linesOf(getDCHelper().wrapText("A " + word + " B", maxWidth, font));
    ASSERT_GE(lines.size(), 4u);
    // The long word starts on a new line instead of filling the space left after "A".
    EXPECT_EQ(lines.front(), "A");
    wxString joined;
    for (const wxString& line : lines) {
        EXPECT_LE(widthOf(line), maxWidth) << line;
        joined += line;
    }
    // "B" may share a line with the end of the word, so blanks are removed before checking that no
    // character was lost.
    joined.Replace(" ", "");
    EXPECT_EQ(joined, "A" + word + "B");
}

// Where Pango's word wrapping breaks the same texts at the same widths.
TEST(DCHelper, BreaksPlainTextsWherePangoDoes) {
    const std::vector<wxString> texts = {
        "The quick brown fox jumps over the lazy dog while the disc spins at full speed.",
        "Copy a data disc to an image file, then write the image to as many blank discs as you "
        "need.",
        wxString::FromUTF8("Über den Wolken brennt die Sonne auf grüne Wiesen, während Öl und "
                           "Wasser sich nie mischen."),
        "Tracks\nArtist and album names are read from the disc database when the computer is "
        "online.",
        "Short words a b c d e f g h i j k l m n o p q r s t u v w x y z and more.",
    };
    std::vector<std::pair<wxString, int>> cases;
    for (const wxString& text : texts) {
        // Fifteen widths from 90 to 412, for five texts, make 75 cases. The uneven step moves the
        // limit to varied places within the words.
        for (int width = 90; width <= 420; width += 23) {
            cases.emplace_back(text, width);
        }
    }
    // The font named here has to be the one testFont() gives, or the two sides would measure
    // different widths.
    std::string request = "{\"font\": \"DejaVu Sans 10\", \"cases\": [";
    for (size_t i = 0; i < cases.size(); ++i) {
        wxString text = cases[i].first;
        // The JSON is put together by hand and only line breaks are escaped. A new text with a
        // quote or a backslash would need escaping too.
        text.Replace("\n", "\\n");
        request += (i == 0 ? "" : ", ") + std::string("{\"text\": \"") + text.utf8_string() +
                   "\", \"width\": " + std::to_string(cases[i].second) + "}";
    }
    request += "]}";
    const vanto::testing::TemporaryFolder folder;
    const auto requestFile = folder.path() / "request.json";
    vanto::testing::writeFile(requestFile, request);
    // The inline code shifts the arguments by one, so that the script finds its own path in
    // sys.argv[0] and the request file in sys.argv[1], as if it had been started directly.
    const auto pango = vanto::testing::runPythonWith(
        vanto::testing::systemPython(),
        "import runpy, sys; sys.argv = sys.argv[1:]; runpy.run_path(sys.argv[0], "
        "run_name='__main__')",
        {TW_TEST_PANGO_BREAKS, requestFile.string()});
    ASSERT_EQ(pango.exitCode, 0) << pango.output;
    // This mode skips empty tokens, so the newline at the end of the output does not add an
    // answer.
    const wxArrayString answers =
        wxStringTokenize(wxString::FromUTF8(pango.output), "\n", wxTOKEN_STRTOK);
    // Answers are matched to cases by position alone, so their number must agree before any is
    // read.
    ASSERT_EQ(answers.size(), cases.size()) << pango.output;

    const wxFont font = testFont();
    // Counts the cases really compared. Without the check at the end, the test would pass even if
    // every answer were skipped; of 75 cases at least 37 must count.
    size_t compared = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const wxString answer = answers[i];
        if (!answer.StartsWith("1\t")) {
            continue;  // a break that a pixel of rounding decides
        }
        SCOPED_TRACE(cases[i].first + " at " + std::to_string(cases[i].second));
        wxString expected = answer.substr(2);
        // Each answer takes one line of output, so its line breaks arrive as the character 0x1f
        // and are turned back here.
        expected.Replace(wxString(wxUniChar(0x1f)), "\n");
        EXPECT_EQ(getDCHelper().wrapText(cases[i].first, cases[i].second, font), expected);
        ++compared;
    }
    // Most widths lie clear of a break decided by rounding.
    EXPECT_GE(compared, cases.size() / 2);
}

TEST(DCHelper, DrawsStyledRunsWithTheirFontsColoursAndLines) {
    const wxFont font = testFont();
    const wxString text = "Write *two* discs";
    const auto whole = vanto::newObject<wxutil::CDCStyle>();
    whole->setFont(0, -1, font);
    Canvas canvas(300, 60);
    const wxSize plain = getDCHelper().drawText(canvas.dc, text, 0, 0, font, true);
    const wxSize styled = getDCHelper().drawStyledText(canvas.dc, text, 0, 0, *whole, true);
    EXPECT_EQ(styled.GetWidth(), plain.GetWidth());
    EXPECT_GE(styled.GetHeight(), heightOf("Qq"));

    // A bold run widens its part; a second line starts again at x.
    const wxFont bold = testFont(10, wxFONTWEIGHT_BOLD);
    const auto mixed = vanto::newObject<wxutil::CDCStyle>();
    mixed->setFont(0, -1, font);
    // Covers "*two*", characters 6 to 10. The base font has to be set before it, since a later
    // call replaces the font within its range.
    mixed->setFont(6, 5, bold);
    const wxSize mixedSize = getDCHelper().drawStyledText(canvas.dc, text, 0, 0, *mixed, true);
    // The runs follow one another without a gap, so the total is the sum of the parts, each
    // measured in its own font.
    EXPECT_EQ(mixedSize.GetWidth(), widthOf("Write ") + widthOf("*two*", bold) + widthOf(" discs"));
    const wxSize twoLines =
        getDCHelper().drawStyledText(canvas.dc, "Write\ndiscs", 0, 0, *whole, true);
    EXPECT_EQ(twoLines.GetWidth(), std::max(widthOf("Write"), widthOf("discs")));
    EXPECT_EQ(twoLines.GetHeight(), 2 * heightOf("Qq"));

    // Flag 1 draws a red line under the run in the stock red; the colours are put back.
    const auto marked = vanto::newObject<wxutil::CDCStyleItem>(0, -1);
    marked->m_flags = 1;
    marked->m_hasFlags = true;
    marked->m_foreground = *wxBLUE;
    marked->m_hasForeground = true;
    // Sets a known colour that differs from the run's blue, so the check after the call can tell
    // whether it was put back.
    canvas.dc.SetTextForeground(*wxBLACK);
    const wxSize size = getDCHelper().drawStyledRun(canvas.dc, "Error", 10, 10, *marked, false);
    EXPECT_EQ(canvas.dc.GetTextForeground(), *wxBLACK);
    const wxImage image = canvas.image();
    // The line lies in the last pixel row of the run: drawn at y = 10 with a height of 16, that is
    // row 25.
    const int underline = 10 + size.GetHeight() - 1;
    EXPECT_EQ(wxColour(image.GetRed(12, underline), image.GetGreen(12, underline),
                       image.GetBlue(12, underline)),
              *wxRED);
    bool blueInk = false;
    for (int y = 10; y < underline && !blueInk; ++y) {
        for (int x = 10; x < 10 + size.GetWidth() && !blueInk; ++x) {
            // High blue with low red rules out the white ground and black text. The search stops
            // above the underline, so only the letters can match.
            blueInk = image.GetBlue(x, y) > 128 && image.GetRed(x, y) < 100;
        }
    }
    EXPECT_TRUE(blueInk);
}

TEST(DCHelper, ResamplesImagesWithTheirAlpha) {
    wxImage image(2, 1);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(1, 0, 0, 0, 255);
    image.InitAlpha();
    image.SetAlpha(0, 0, 255);
    image.SetAlpha(1, 0, 0);
    // Changes the image in place. The source is one opaque red pixel beside one transparent blue
    // pixel.
    getDCHelper().resampleImage(image, wxSize(4, 2));
    ASSERT_EQ(image.GetSize(), wxSize(4, 2));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetRed(0, 1), 255);
    EXPECT_EQ(image.GetAlpha(0, 0), 255);
    // Colour is kept even where the alpha is 0, as in the last column here.
    EXPECT_EQ(image.GetBlue(3, 0), 255);
    EXPECT_EQ(image.GetAlpha(3, 1), 0);
    // The two middle columns lie between opaque and transparent. Only loose bounds are checked, so
    // the exact filter stays open.
    EXPECT_GT(image.GetAlpha(1, 0), 0);
    EXPECT_LT(image.GetAlpha(2, 0), 255);

    // A picture without alpha comes out opaque.
    wxImage opaque(3, 3);
    opaque.SetRGB(wxRect(0, 0, 3, 3), 10, 20, 30);
    getDCHelper().resampleImage(opaque, wxSize(5, 5));
    ASSERT_TRUE(opaque.HasAlpha());
    // The source had no alpha channel; resampling adds one, filled with 255.
    EXPECT_EQ(opaque.GetAlpha(4, 4), 255);
    EXPECT_EQ(opaque.GetGreen(2, 2), 20);
}

TEST(DCHelper, IsOneHelperPerProcess) {
    // Compares addresses: both ways must reach the same object, and with it the same measuring DC.
    EXPECT_EQ(&getDCHelper(), vanto::globalObject<CDCHelper>().get());
}

}  // namespace
