/*
 * Checks fonts from the size arithmetic up to the process-wide factory. Expected metrics and text
 * extents are not written down as numbers but worked out again by calling Pango directly with the
 * same family, weight and pixel size, so they follow the installed fonts. Heights depend on the
 * display's DPI, which is pinned for the tests. A font has two sides here: its handle describes
 * what was asked for, while name, ascent and descent tell what was really found.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>

#include <clocale>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/PangoHolders.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using testing::kTestDpi;
using testing::kTestFontFamily;

// Uses a factory of its own for each call, so these tests do not depend on the shared one from
// getFontFactory().
P<CFont> makeFont(const String& face, std::int32_t size, std::int32_t style,
                  std::int32_t antialiasing) {
    const P<CFontFactory> factory = newObject<CFontFactory>();
    P<IFont> font = factory->createFont(face, size, style, antialiasing, 0, 0);
    return P<CFont>(strictCast<CFont>(font));
}

// The DPI of the display for the duration of a test.
class CPinnedDpi {
public:
    // The destructor goes back to kTestDpi and not to the value pinned before, so these objects
    // must not be nested.
    explicit CPinnedDpi(std::int32_t dpi) { testing::pinTestDpi(dpi); }
    ~CPinnedDpi() { testing::pinTestDpi(kTestDpi); }
};

TEST(FontSizeUnitTest, ConvertsBetweenSizesAndPixels) {
    struct Case {
        std::int32_t size;
        std::int32_t dpi;
        std::int32_t characterHeight;
    };
    // Character heights are negative, and their amount grows with the DPI: size 20 gives 15 pixels
    // at 96, 19 at 120 and 24 at 144. Size 1 is too small for a whole pixel and gives 0, just like
    // size 0.
    for (const Case& c : {Case{20, 96, -15}, Case{20, 144, -24}, Case{20, 120, -19},
                          Case{10, 96, -7}, Case{1, 96, 0}, Case{0, 96, 0}}) {
        EXPECT_EQ(characterHeightForSize(c.size, c.dpi), c.characterHeight)
            << c.size << " at " << c.dpi;
    }
    // The way back starts from the cell height, ascent plus descent, and not from the character
    // height: at 96 DPI a cell of 16 belongs to size 20, whose character height is 15.
    EXPECT_EQ(sizeForCellHeight(16, 96), 20);
    EXPECT_EQ(sizeForCellHeight(18, 96), 21);
    EXPECT_EQ(sizeForCellHeight(24, 144), 20);
    // A DPI of 0 gives size 0 instead of a division by zero.
    EXPECT_EQ(sizeForCellHeight(16, 0), 0);
}

TEST(FontFactoryTest, MakesFontsOfTheFaceSizeStyleAndAntialiasingAsked) {
    struct Case {
        std::int32_t style;
        std::int32_t antialiasing;
        std::int32_t expectedStyle;
        std::int32_t expectedAntialiasing;
    };
    // Strike-out is never asked of new fonts; an antialiasing other than 0 and 1 is the
    // display's default.
    for (const Case& c : {Case{0, 1, 0, 1}, Case{1, 0, 1, 0}, Case{2, -1, 2, -1}, Case{4, 7, 4, -1},
                          Case{8, 1, 0, 1}, Case{15, 1, 7, 1}}) {
        // Style 15 asks for all four bits and comes back as 7, because bit 8 is dropped.
        // Antialiasing 7 is reported as -1.
        const P<CFont> font = makeFont(String(kTestFontFamily), 20, c.style, c.antialiasing);
        EXPECT_EQ(font->getName().toStdString(), kTestFontFamily);
        EXPECT_EQ(font->getStyle(), c.expectedStyle) << "style " << c.style;
        EXPECT_EQ(font->getAntialiasing(), c.expectedAntialiasing) << "style " << c.style;
        EXPECT_TRUE(font->ownsHandle());
        EXPECT_EQ(describeFontHandle(font->getHandle()).height, -15);
    }
}

TEST(FontFactoryTest, MetricsAndSizeComeFromPango) {
    const P<CFont> font = makeFont(String(kTestFontFamily), 20, 0, 1);
    CPangoFontDescriptionPtr description(pango_font_description_from_string(kTestFontFamily));
    // Absolute size is in device units, so this is the 15 pixels that size 20 has at 96 DPI, free
    // of any further DPI scaling by Pango.
    pango_font_description_set_absolute_size(description.get(), 15 * PANGO_SCALE);
    TGObjectPtr<PangoContext> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    CPangoFontMetricsPtr metrics(
        pango_context_get_metrics(context.get(), description.get(), nullptr));
    const int ascentUnits = pango_font_metrics_get_ascent(metrics.get());
    const int descentUnits = pango_font_metrics_get_descent(metrics.get());
    const std::int32_t ascent = PANGO_PIXELS(ascentUnits);
    // The sum is rounded up as a whole and the descent takes what the rounded ascent leaves. With
    // 14.4 and 3.3 the ascent is 14, the total 17.7 becomes 18 and the descent 4; rounding each
    // alone would give 17 and could cut off the lowest row.
    const std::int32_t descent = PANGO_PIXELS_CEIL(ascentUnits + descentUnits) - ascent;
    EXPECT_EQ(font->getAscent(), ascent);
    EXPECT_EQ(font->getDescent(), descent);
    EXPECT_GE(font->getExternalLeading(), 0);
    // The reported size is worked out from the cell height of the font found, so it need not be
    // the 20 that was asked for.
    EXPECT_EQ(font->getSize(), sizeForCellHeight(ascent + descent, kTestDpi));
}

TEST(FontFactoryTest, TextExtentsEqualPangoLayout) {
    const P<CDIBDraw> surface = newDIBDraw({200, 60});
    const P<CFont> font = makeFont(String(kTestFontFamily), 20, 1, 1);
    surface->setFont(font.get());
    CPangoFontDescriptionPtr description(pango_font_description_from_string(kTestFontFamily));
    // Matches style 1 of the font under test; without it the widths would be those of the regular
    // weight.
    pango_font_description_set_weight(description.get(), PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(description.get(), 15 * PANGO_SCALE);
    const CCairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10));
    const CCairoPtr cairo(cairo_create(image.get()));
    // The umlauts show that widths go by characters and not by UTF-8 bytes. The empty text still
    // has a line height in Pango, and the last one checks that spaces at the ends count.
    for (const char* text : {"Hello, world", "Wörter über Öl", "", "  spaced  "}) {
        TGObjectPtr<PangoLayout> layout(pango_cairo_create_layout(cairo.get()));
        pango_layout_set_font_description(layout.get(), description.get());
        pango_layout_set_text(layout.get(), text, -1);
        int width = 0;
        int height = 0;
        pango_layout_get_pixel_size(layout.get(), &width, &height);
        const CSize extent = surface->getTextExtent(String::fromUTF8(text));
        EXPECT_EQ(extent.width, width) << text;
        EXPECT_EQ(extent.height, height) << text;
        EXPECT_EQ(surface->getTextWidth(String::fromUTF8(text)), width) << text;
    }
}

TEST(FontFactoryTest, FaceNamesAreCutTo31CharactersAndMissingFacesAreSubstituted) {
    // The name is 40 characters long, so the handle keeps the first 31. No such family is expected
    // to exist, which forces a substitution.
    const std::string longFace(40, 'Q');
    const P<CFont> font = makeFont(String(longFace.c_str()), 20, 0, -1);
    EXPECT_EQ(describeFontHandle(font->getHandle()).face, std::string(31, 'Q'));
    // fontconfig substitutes an installed family, and the font tells which.
    EXPECT_FALSE(font->getName().isEmpty());
    EXPECT_NE(font->getName().toStdString(), longFace.substr(0, 31));
    EXPECT_GT(font->getAscent(), 0);
}

TEST(FontFactoryTest, AvailabilityIsAnExactFamilyMatch) {
    const P<CFontFactory> factory = newObject<CFontFactory>();
    struct Case {
        const char* face;
        bool available;
    };
    // The whole family name must match, but case does not matter. A mere beginning such as
    // "DejaVu" is not enough, although font matching would find a substitute for it. The test
    // needs DejaVu Sans installed.
    for (const Case& c : {Case{"DejaVu Sans", true}, Case{"dejavu sans", true},
                          Case{"DejaVu", false}, Case{"DejaVu Sans Nonexistent", false},
                          Case{"No Such Face 4711", false}, Case{"", false}}) {
        EXPECT_EQ(factory->isFontAvailable(String(c.face)), c.available) << c.face;
    }
}

TEST(FontTest, DeriveFontKeepsFaceAndChangesSizeAndStyle) {
    const P<CFont> font = makeFont(String(kTestFontFamily), 20, 1, 0);
    // -1 keeps the size or the style. Even with nothing changed, a new font with a handle of its
    // own is returned.
    const P<CFont> same(strictCast<CFont>(font->deriveFont(-1, -1, 0, 0)));
    EXPECT_NE(same.get(), font.get());
    EXPECT_TRUE(same->ownsHandle());
    EXPECT_EQ(same->getSize(), font->getSize());
    EXPECT_EQ(describeFontHandle(same->getHandle()).height, -15);
    EXPECT_EQ(same->getStyle(), 1);
    EXPECT_EQ(same->getAntialiasing(), 0);
    // Derived fonts take the strike-out bit that new fonts leave out.
    const P<CFont> struck(strictCast<CFont>(font->deriveFont(-1, 8, 0, 0)));
    // The style given replaces the old one and is not added to it: the bold bit of the original is
    // gone, so the result is 8 and not 9.
    EXPECT_EQ(struck->getStyle(), 8);
    EXPECT_TRUE(struck->getHandle().font.GetStrikethrough());
    const P<CFont> larger(strictCast<CFont>(font->deriveFont(40, -1, 0, 0)));
    // The height is worked out afresh from size 40, which gives 31, not twice the 15 pixels of
    // size 20.
    EXPECT_EQ(describeFontHandle(larger->getHandle()).height, -31);
    EXPECT_EQ(larger->getName().toStdString(), kTestFontFamily);
}

TEST(FontFactoryTest, SizesFollowThePinnedDpi) {
    // Pinned before the font is made, since the handle's height is fixed from the DPI at creation.
    const CPinnedDpi pinned(144);
    const P<CFont> font = makeFont(String(kTestFontFamily), 20, 0, 1);
    EXPECT_EQ(describeFontHandle(font->getHandle()).height, -24);
    EXPECT_EQ(font->getSize(), sizeForCellHeight(font->getAscent() + font->getDescent(), 144));
}

TEST(FontFactoryTest, IsTheProcessWideFactory) {
    P<IFontFactory> factory = getFontFactory();
    ASSERT_TRUE(factory);
    EXPECT_NE(interfaceCast<CFontFactory>(factory), nullptr);
    // Two calls give the same object, so callers share one factory.
    EXPECT_EQ(getFontFactory().get(), factory.get());
}

TEST(GuiStartTest, NumbersKeepTheirPointAfterWxStarted) {
    // Starting a GUI toolkit can switch the C locale to the user's, and in a German one the
    // decimal point becomes a comma. Number texts formatted through the C library would then
    // change from "1.5" to "1,5".
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    EXPECT_EQ(String::fromDouble(1.5).toStdString(), "1.5");
}

}  // namespace
}  // namespace vanto::gui::win32
