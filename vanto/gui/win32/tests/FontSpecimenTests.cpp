/*
 * Draws a sheet of font samples and checks on the way that each sample's ink stays inside the
 * extent the font metrics promise. For every row, specimen() measures and draws the text, has
 * countInk() scan the pixels around it, and only then adds guides, caption and a dividing rule.
 * The running y position is shared by all rows and moved on by each, and the drawing state (font,
 * colour, opacity) stays on the sheet from one call to the next. The finished sheet is saved as a
 * screenshot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/tests/SurfacePixels.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

constexpr CSize kSheet{960, 640};
constexpr CColor kPaper = CColor::fromRGB(0xFF, 0xFF, 0xFF);
constexpr CColor kInk = CColor::fromRGB(0x22, 0x2A, 0x35);
constexpr CColor kMuted = CColor::fromRGB(0x6B, 0x74, 0x80);
constexpr CColor kAscentGuide = CColor::fromRGB(0xF2, 0xC9, 0x4C);
constexpr CColor kBaselineGuide = CColor::fromRGB(0x4C, 0x9A, 0xF2);
constexpr CColor kRule = CColor::fromRGB(0xE3, 0xE6, 0xEA);
constexpr std::int32_t kLeft = 32;
// Samples start here, to the right of the captions, which leaves 760 pixels up to the edge of the
// sheet.
constexpr std::int32_t kSampleLeft = 200;

// The style is a set of bits: 1 is bold, 2 italic and 4 underlined. The cast gives access to the
// metrics of the concrete font class.
P<CFont> font(const char* face, std::int32_t size, std::int32_t style, std::int32_t antialiasing) {
    P<IFont> made = getFontFactory()->createFont(String(face), size, style, antialiasing, 0, 0);
    return P<CFont>(strictCast<CFont>(made));
}

// Counts the dark pixels inside the sample box and those outside it (in the band from top to
// bottom): ink outside a text's extent means wrong metrics.
struct SInkCount {
    std::int32_t inside = 0;
    std::int32_t outside = 0;
};

// The scan starts 8 pixels left of the sample so that glyphs hanging over to the left are noticed,
// and runs to the right edge of the sheet. Ink beyond that edge would go uncounted.
SInkCount countInk(CDIBDraw& sheet, const CRect& box, std::int32_t bandTop,
                   std::int32_t bandBottom) {
    SInkCount count;
    for (std::int32_t y = bandTop; y < bandBottom; ++y) {
        for (std::int32_t x = kSampleLeft - 8; x < kSheet.width; ++x) {
            // A pixel counts as soon as one channel is at 160 or less. The yellow guide, whose
            // lowest channel is 0x4C (76), would therefore count as ink, while the pale rule with
            // 0xE3 (227) would not.
            const Bgra p = pixelAt(sheet, x, y);
            // Antialiasing may leave a faint fringe just outside; ink is what is clearly dark.
            if (std::min({p[0], p[1], p[2]}) > 160) {
                continue;
            }
            // Right and bottom edges are exclusive: a box at x 200 with width 50 covers columns
            // 200 to 249.
            const bool in =
                x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
            ++(in ? count.inside : count.outside);
        }
    }
    return count;
}

// One specimen line: a caption with the font's metrics on the left, the sample on the right.
// The guides (ascent and baseline) are drawn after the ink has been counted.
void specimen(CDIBDraw& sheet, std::int32_t& y, const P<CFont>& sample, const P<IFont>& caption,
              const std::string& label, const char* text) {
    // The font has to be set before the extent is measured, because the sheet measures with its
    // current font.
    sheet.setFont(sample.get());
    const String line(text);
    const CSize extent = sheet.getTextExtent(line);
    sheet.setTextColor(kInk);
    sheet.drawText({kSampleLeft, y}, line);
    const CRect box{kSampleLeft, y, extent.width, extent.height};
    // The band reaches 4 pixels above and below the extent, enough to catch overshoot yet short of
    // the rule 7 pixels above the row.
    const SInkCount ink = countInk(sheet, box, y - 4, y + extent.height + 4);
    EXPECT_GT(ink.inside, 0) << label;
    EXPECT_EQ(ink.outside, 0) << label << ": ink outside the text's extent";
    EXPECT_EQ(extent.height, sample->getAscent() + sample->getDescent()) << label;

    const std::int32_t baseline = y + sample->getAscent();
    // Opacity applies to all later drawing, so it goes back to 1.0 after the guides; otherwise the
    // captions and the following samples would come out pale.
    sheet.setOpacity(0.6);
    sheet.setTextColor(kBaselineGuide);
    sheet.drawLine({kSampleLeft - 6, baseline}, {kSampleLeft + extent.width + 6, baseline});
    sheet.setTextColor(kAscentGuide);
    sheet.drawLine({kSampleLeft - 6, y}, {kSampleLeft + extent.width + 6, y});
    sheet.setOpacity(1.0);

    sheet.setFont(caption.get());
    sheet.setTextColor(kInk);
    sheet.drawText({kLeft, y}, String(label.c_str()));
    sheet.setTextColor(kMuted);
    const std::string metrics = "size " + std::to_string(sample->getSize()) + " · " +
                                std::to_string(sample->getAscent()) + " + " +
                                std::to_string(sample->getDescent()) + " px";
    // The middle dot is not ASCII, so this text is converted explicitly from UTF-8.
    sheet.drawText({kLeft, y + 18}, String::fromUTF8(metrics.c_str()));
    // A row takes at least 36 pixels, room for the two caption lines, plus a gap of 14. A sample
    // 24 high moves y by 50, and the rule is then drawn halfway through the gap.
    y += std::max(extent.height, 36) + 14;
    sheet.setTextColor(kRule);
    sheet.drawLine({kLeft, y - 7}, {kSheet.width - kLeft, y - 7});
}

TEST(FontSpecimenTest, DrawFontsSheetKeepsInkInsideTheExtents) {
    const P<CDIBDraw> sheet = newDIBDraw(kSheet);
    // Fills use the text colour as well, so the white paper is laid by setting it first.
    // countInk() needs this light ground.
    sheet->setTextColor(kPaper);
    sheet->fillRect({0, 0, kSheet.width, kSheet.height});
    const P<IFont> caption = font(testing::kTestFontFamily, 15, 0, 1);
    const P<IFont> heading = font(testing::kTestFontFamily, 26, 1, 1);
    sheet->setFont(heading.get());
    sheet->setTextColor(kInk);
    sheet->drawText({kLeft, 24}, String("Fonts"));
    sheet->setFont(caption.get());
    sheet->setTextColor(kMuted);
    sheet->drawText({kLeft + 100, 32},
                    String("Pango metrics; yellow: top of the extent, blue: baseline"));

    std::int32_t y = 80;
    const char* pangram = "The quick brown fox jumps over the lazy dog";
    for (const std::int32_t size : {14, 20, 28, 40}) {
        // Large sizes get a shorter text so that the sample does not run off the right edge, where
        // its ink could not be checked.
        specimen(*sheet, y, font(testing::kTestFontFamily, size, 0, 1), caption,
                 "Sans " + std::to_string(size), size >= 28 ? "Quick brown fox" : pangram);
    }
    const P<CFont> regular = font(testing::kTestFontFamily, 20, 0, 1);
    specimen(*sheet, y, font(testing::kTestFontFamily, 20, 1, 1), caption, "Bold", pangram);
    specimen(*sheet, y, font(testing::kTestFontFamily, 20, 2 | 4, 1), caption, "Italic underlined",
             pangram);
    // Strike-out is reached by deriving, since the factory drops that bit for new fonts. The -1
    // keeps the size at 20.
    specimen(*sheet, y, P<CFont>(strictCast<CFont>(regular->deriveFont(-1, 8, 0, 0))), caption,
             "Struck out", pangram);
    specimen(*sheet, y, font(testing::kTestFontFamily, 20, 0, 0), caption, "Aliased", pangram);
    for (const char* face : {"DejaVu Serif", "DejaVu Sans Mono"}) {
        // These faces may not be installed; without the check a substituted font would be shown
        // under the wrong caption.
        if (getFontFactory()->isFontAvailable(String(face))) {
            specimen(*sheet, y, font(face, 20, 0, 1), caption, face, pangram);
        }
    }
    // y already includes the gap after the last row, so this holds only if every row fitted on the
    // sheet.
    EXPECT_LE(y, kSheet.height);
    testing::saveScreenshot(toWxImage(*sheet), "draw-fonts");
}

}  // namespace
}  // namespace vanto::gui::win32
