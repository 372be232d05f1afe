/*
 * Checks the hue tinting of single colours and whole images, the pixel format helpers, and the
 * preview geometry. Single colours are compared with Python's colorsys over a grid of colours and
 * hues. The image test then relies on the colour function for one of its expected pixels, so a
 * fault there shows up in both. The preview tests are plain arithmetic on sizes, positions and
 * scales.
 */
#include "kelvad/controls/HueTint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "kelvad/controls/PreviewLayout.h"
#include "kelvad/util/tests/PeerSupport.h"

namespace {

// Plain ints, because a std::uint8_t streamed into the script would come out as a character
// instead of a number.
struct Rgb {
    int r;
    int g;
    int b;
};

// Black and the greys have no saturation and take the special case of the formula; the others have
// a hue to replace.
const Rgb kColours[] = {{255, 0, 0},    {0, 0, 0},      {128, 128, 128}, {255, 255, 255},
                        {47, 111, 208}, {29, 85, 172},  {200, 100, 50},  {1, 2, 3},
                        {250, 249, 10}, {12, 240, 130}, {255, 128, 0},   {90, 30, 200}};

TEST(HueTint, ColoursAgreeWithPythonsColorsys) {
    std::ostringstream script;
    // The value stays in 0 to 255, which works because hsv_to_rgb only multiplies by it.
    // Saturation is set to 0 for black before the division by v. repr keeps the full precision
    // that the check for .5 needs.
    script << "import colorsys\n"
              "def tint(r, g, b, h):\n"
              "    v = max(r, g, b)\n"
              "    s = 0.0 if v == 0 or v == min(r, g, b) else (v - min(r, g, b)) / v\n"
              "    return [repr(c) for c in colorsys.hsv_to_rgb(h / 360.0, s, v)]\n";
    // One line is printed for each colour and hue, in the same order in which the loops below read
    // them back.
    for (const Rgb& c : kColours) {
        for (int hue = 0; hue < 360; hue += 10) {
            script << "print(*tint(" << c.r << ", " << c.g << ", " << c.b << ", " << hue << "))\n";
        }
    }
    const std::vector<std::string> expected = utiltest::runPython(script.str(), "colorsys");
    // 12 colours x 36 hues make 432 lines. A shorter output must stop the test here, since the
    // loop indexes the lines without a check.
    ASSERT_EQ(expected.size(), std::size(kColours) * 36);
    std::size_t line = 0;
    for (const Rgb& c : kColours) {
        for (int hue = 0; hue < 360; hue += 10) {
            std::uint8_t r = 0;
            std::uint8_t g = 0;
            std::uint8_t b = 0;
            tintColorHue(c.r, c.g, c.b, hue, r, g, b);
            // The Part's rounding: the integer part of component + 0.5. A component that lies
            // on .5 within the precision of the two formulas (h / 60 here, h / 360 x 6 in
            // colorsys) may round either way.
            std::istringstream peer(expected[line++]);
            for (const std::uint8_t ours : {r, g, b}) {
                double component = 0;
                peer >> component;
                const double fraction = component - std::floor(component);
                // Pure red at hue 30 has green 255 x 0.5 = 127.5, so both 127 and 128 pass.
                if (std::fabs(fraction - 0.5) < 1e-9) {
                    EXPECT_TRUE(ours == std::floor(component) || ours == std::floor(component) + 1)
                        << c.r << "," << c.g << "," << c.b << " hue " << hue;
                } else {
                    EXPECT_EQ(ours, static_cast<int>(component + 0.5))
                        << c.r << "," << c.g << "," << c.b << " hue " << hue;
                }
            }
        }
    }
}

TEST(HueTint, GreysStayAndPureRedTurns) {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    for (int hue = 0; hue < 360; hue += 10) {
        tintColorHue(77, 77, 77, hue, r, g, b);
        EXPECT_EQ((Rgb{r, g, b}.r), 77);
        EXPECT_EQ(g, 77);
        EXPECT_EQ(b, 77);
    }
    // A third of the colour circle takes red to green at full strength.
    tintColorHue(255, 0, 0, 120, r, g, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    tintColorHue(255, 0, 0, 0, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
}

TEST(HueTint, ImagesKeepAlphaAndBlackAndComeInRgba32) {
    // Bytes blue, green, red, alpha: the source is converted first.
    const vanto::gui::CRGBAPixelFormat bgra = vanto::gui::CRGBAPixelFormat::bgra32();
    const auto source = newRGBAImage(vanto::CSize{3, 2}, bgra);
    // Three pixels of four bytes a row: red, black and grey, then a blue, red and white, with
    // differing alpha values to show that alpha is carried over even where it is 0.
    const std::uint8_t pixels[2][12] = {{0, 0, 255, 255, 0, 0, 0, 17, 128, 128, 128, 0},
                                        {208, 111, 47, 200, 0, 0, 255, 1, 255, 255, 255, 255}};
    // Rows are copied one by one, as the stride may be larger than the 12 bytes used.
    for (int y = 0; y < 2; ++y) {
        std::copy(pixels[y], pixels[y] + 12, source->getFirstRow() + y * source->getStride());
    }
    const vanto::P<vanto::gui::IImage> tinted = tintImageHue(source, 120);
    auto* result = dynamic_cast<vanto::gui::CRGBAImage*>(tinted.get());
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->getFormat().equals(&rgba32Format()));
    const std::uint8_t* row0 = result->getFirstRow();
    const std::uint8_t* row1 = result->getFirstRow() + result->getStride();
    EXPECT_EQ((std::vector<int>(row0, row0 + 12)),
              (std::vector<int>{0, 255, 0, 255, 0, 0, 0, 17, 128, 128, 128, 0}));
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    tintColorHue(47, 111, 208, 120, r, g, b);
    EXPECT_EQ((std::vector<int>(row1, row1 + 4)), (std::vector<int>{r, g, b, 200}));
    EXPECT_EQ(row1[7], 1);
    EXPECT_FALSE(tintImageHue(nullptr, 10));
    EXPECT_EQ(toRGBA32Image(tinted), tinted) << "an RGBA32 image is returned as it is";
    // Byte 2 is the red of the first pixel in the source's byte order.
    EXPECT_EQ(source->getFirstRow()[2], 255) << "the source is not touched";
}

TEST(HueTint, PixelFormatHelpers) {
    // After the 32 bits per pixel come a size and a shift for each channel: 8 bits at 0, 8, 16 and
    // 24.
    const vanto::P<vanto::gui::CRGBAPixelFormat> format =
        newRGBAPixelFormat(32, 8, 0, 8, 8, 8, 16, 8, 24);
    EXPECT_TRUE(format->equals(&rgba32Format()));
    EXPECT_EQ(castToRGBAPixelFormat(format.get(), false), format.get());
    const auto image = newRGBAImage(vanto::CSize{1, 1}, *format);
    EXPECT_EQ(castToRGBAPixelFormat(image.get(), true), nullptr);
}

TEST(PreviewLayout, CoveringPicturesAreCutByThePosition) {
    // Twice as wide as the window and exactly as high.
    EXPECT_EQ(coverBackgroundRect({800, 300}, {400, 300}, 0.0), (vanto::CRect{0, 0, 800, 300}));
    // The picture is 800 - 400 = 400 too wide, and the position picks how much of that is cut at
    // the left: 400 at 1.0, 200 at 0.5.
    EXPECT_EQ(coverBackgroundRect({800, 300}, {400, 300}, 1.0), (vanto::CRect{-400, 0, 800, 300}));
    EXPECT_EQ(coverBackgroundRect({800, 300}, {400, 300}, 0.5), (vanto::CRect{-200, 0, 800, 300}));
    // Taller than the window's shape: the cut moves down.
    EXPECT_EQ(coverBackgroundRect({100, 200}, {100, 100}, 1.0), (vanto::CRect{0, -100, 100, 200}));
    // Empty sizes never divide.
    EXPECT_EQ(coverBackgroundRect({0, 0}, {400, 300}, 0.5), (vanto::CRect{}));
    EXPECT_EQ(coverBackgroundRect({800, 300}, {0, 0}, 0.5), (vanto::CRect{}));
    EXPECT_EQ(previewScaleFor({0, 0}, {400, 300}), -1.0);
    // The smaller ratio wins: 400 / 800 = 0.5 against 300 / 500 = 0.6.
    EXPECT_DOUBLE_EQ(previewScaleFor({800, 500}, {400, 300}), 0.5);
    // Scaled to 130 x 40 and set against the right edge: 400 - 130 = 270.
    EXPECT_EQ(topImageRect({260, 80}, {400, 300}, 0.5), (vanto::CRect{270, 0, 130, 40}));
    EXPECT_EQ(fullLeftMenuWidth(240, 0.5, 96), 120);
    // 240 x 0.5 = 120, times 144 / 96 = 180.
    EXPECT_EQ(fullLeftMenuWidth(240, 0.5, 144), 180);
    // The width follows the height: 240 x 300 / 500 = 144.
    EXPECT_EQ(imageOnlyLeftMenuWidth({240, 500}, 300, 96), 144);
    EXPECT_EQ(imageOnlyLeftMenuWidth({240, 1}, 300, 96), 0);
}

}  // namespace
