/*
 * Checks the start menu's drawing surface, picture sets, DPI scaling, font fallback and box
 * drawing by comparing raw pixel bytes, sizes and object identity. The suite setup registers the
 * picture loaders, since the picture tests write small PNG and SVG files and read them back
 * through the framework. The DPI is shared state: tests that need a certain scale pin it first,
 * and the teardown puts the usual test value back.
 */
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include "kelvad/startmenu/DIBDrawEx.h"
#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/startmenu/MenuDrawing.h"
#include "kelvad/startmenu/MenuImages.h"
#include "kelvad/startmenu/tests/PictureLoaders.h"
#include "vanto/core/Object.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/DCDraw.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using namespace diraredezu4;
using vanto::String;

class StartMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startmenutest::registerPictureLoaders(); }

    // The process id and the test name both go into the folder name, so two runs at the same time,
    // or two tests of one run, don't overwrite each other's pictures.
    void SetUp() override {
        m_folder = fs::temp_directory_path() /
                   ("startmenu-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
    }
    // Runs after a failed ASSERT too, since that leaves only the test body. A pinned 120 DPI would
    // otherwise carry over into the next test of this process.
    void TearDown() override {
        fs::remove_all(m_folder);
        vanto::gui::win32::testing::pinTestDpi(vanto::gui::win32::testing::kTestDpi);
    }

    // The picture has one flat colour, so it serves for size and identity checks but can't show
    // whether pixels moved.
    String writePng(const std::string& name, int width, int height) {
        wxImage picture(width, height);
        picture.SetRGB(wxRect(0, 0, width, height), 40, 120, 200);
        const std::string path = (m_folder / name).string();
        EXPECT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
        return String::fromUTF8Bytes(path);
    }

    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before its path is handed out.
    String writeSvg(const std::string& name) {
        const std::string path = (m_folder / name).string();
        std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>"
                               "<circle cx='16' cy='16' r='14' fill='#3070c0'/></svg>";
        return String::fromUTF8Bytes(path);
    }

    fs::path m_folder;
};

// Rows are reached through the stride, because a row may take more memory than its 7 * 4 = 28
// bytes of pixels. The alpha byte is checked along with the colours.
TEST_F(StartMenuTest, FreshSurfaceIsOpaqueWhiteInEveryByte) {
    const auto surface = newDIBDrawEx(7, 5);
    const vanto::P<vanto::gui::IRGBAImage> pixels = surface->getPixels();
    const std::uint8_t* first = pixels->getFirstRow();
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7 * 4; ++x) {
            ASSERT_EQ(first[y * pixels->getStride() + x], 0xFF) << x << "," << y;
        }
    }
}

// The first half would also pass on a surface that never draws, so the second half shows that the
// same surface does paint once the opacity is back at 1.0.
TEST_F(StartMenuTest, TranslucentDrawingLeavesPixelsAndOpaqueDrawingPaints) {
    const auto surface = newDIBDrawEx(10, 10);
    surface->setTextColor(vanto::CColor(0x000000FF));
    surface->setOpacity(0.5);
    surface->fillRect({0, 0, 10, 10});
    surface->drawLine({0, 0}, {9, 9});
    surface->fillEllipse({0, 0, 10, 10});
    surface->drawText({0, 0}, String(u"Ag"));
    const std::uint8_t* p = surface->getPixels()->getFirstRow();
    for (int i = 0; i < 10 * 10 * 4; ++i) {
        ASSERT_EQ(p[i], 0xFF) << i;
    }
    surface->setOpacity(1.0);
    surface->fillRect({2, 2, 4, 4});
    p = surface->getPixels()->getFirstRow();
    const int stride = surface->getPixels()->getStride();
    const std::uint8_t* inside = p + 3 * stride + 3 * 4;
    // The three colour bytes are joined into one number, so a change in any of them counts and the
    // channel order doesn't matter.
    EXPECT_NE(inside[0] + inside[1] * 256 + inside[2] * 65536, 0xFFFFFF);
    EXPECT_EQ(inside[3], 0xFF);
    EXPECT_EQ(p[0], 0xFF);
}

TEST_F(StartMenuTest, OnePixelSurfaceMeasuresTextLikeTheScreen) {
    const auto surface = newDIBDrawEx(1, 1);
    const vanto::P<vanto::gui::IFont> font = vanto::gui::getFontFactory()->createFont(
        String(vanto::gui::win32::testing::kTestFontFamily), 14, 0, -1, 0, 0);
    surface->setFont(font.get());
    // The screen's DC, measured through the same framework surface.
    wxScreenDC screen;
    const auto onScreen = vanto::newObject<vanto::gui::win32::CDCDraw>(screen, false);
    onScreen->setFont(font.get());
    for (const char16_t* text : {u"Burn a data disc", u"Wj", u"Copy   disc"}) {
        const vanto::CSize expected = onScreen->getTextExtent(String(text));
        const vanto::CSize extent = surface->getTextExtent(String(text));
        // Two widths of zero would satisfy the comparisons below, so the width has to be positive
        // first.
        EXPECT_GT(extent.width, 0);
        EXPECT_EQ(extent.width, expected.width) << String(text).toStdString();
        EXPECT_EQ(extent.height, expected.height);
        EXPECT_EQ(surface->getTextWidth(String(text)), onScreen->getTextWidth(String(text)));
    }
}

TEST_F(StartMenuTest, ImageSetChoosesStatePictures) {
    const auto normal = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{4, 3}, vanto::gui::CRGBAPixelFormat::bgra32());
    const auto hot = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{4, 3}, vanto::gui::CRGBAPixelFormat::bgra32());
    const auto pressed = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{4, 3}, vanto::gui::CRGBAPixelFormat::bgra32());
    const auto full = vanto::newObject<CFixedSizeImages>(normal, hot, pressed, nullptr);
    struct Case {
        bool hot, pressed, open;
        vanto::gui::IImage* expected;
    };
    // Pressed wins over hot and over open. The open picture was given as null, so open alone gets
    // the normal one: {false, false, true} expects normal, {false, true, true} expects pressed.
    for (const Case& c :
         {Case{false, false, false, normal.get()}, Case{true, false, false, hot.get()},
          Case{true, true, false, pressed.get()}, Case{false, false, true, normal.get()},
          Case{false, true, true, pressed.get()}}) {
        EXPECT_EQ(full->getImage(c.hot, c.pressed, c.open).get(), c.expected)
            << c.hot << c.pressed << c.open;
    }
    EXPECT_EQ(full->getWidth(), 4);
    EXPECT_EQ(full->getHeight(), 3);
    // Without a normal picture the set counts as empty, even though a hot one was given.
    const auto empty = vanto::newObject<CFixedSizeImages>(nullptr, hot);
    EXPECT_EQ(empty->getWidth(), 0);
    EXPECT_EQ(empty->getImage(false, false, false).get(), nullptr);
    empty->setMargins({1, 2, 3, 4});
    EXPECT_EQ(empty->getMargins(), (SImageMargins{1, 2, 3, 4}));
}

TEST_F(StartMenuTest, DpiAwareImagesWithOnlyNormalServeItForEveryState) {
    const String normal = writePng("normal.png", 32, 32);
    const auto set = vanto::newObject<CDpiAwareImages>(normal, String(), String(), String(), 32, 32,
                                                       false, false);
    const vanto::P<vanto::gui::IImage> picture = set->getImage(false, false, false);
    ASSERT_TRUE(picture);
    // The bits of state stand for hot (1), pressed (2) and open (4), so 1 to 7 cover the
    // combinations besides the normal one; 6, for example, is pressed and open. Pointers are
    // compared, so an equal picture loaded a second time would fail.
    for (int state = 1; state < 8; ++state) {
        EXPECT_EQ(set->getImage(state & 1, state & 2, state & 4).get(), picture.get());
    }
}

TEST_F(StartMenuTest, PicturesScaleForTheScreenDpi) {
    vanto::gui::win32::testing::pinTestDpi(120);
    struct Case {
        std::string file;
        int fileWidth, fileHeight;
        int wanted;
        bool keep;
        int expected;
    };
    // At 120 DPI the factor is 120 / 96 = 1.25, so a wanted 32 becomes 40. The 32 pixel PNG is
    // enlarged to that and the 40 pixel one already fits. With keep set, the 64 pixel PNG comes
    // out at 32 instead, while the SVG still gives 40.
    for (const Case& c :
         {Case{"icon.svg", 0, 0, 32, false, 40}, Case{"a.png", 32, 32, 32, false, 40},
          Case{"b.png", 64, 64, 32, true, 32}, Case{"c.svg", 0, 0, 32, true, 40},
          Case{"d.png", 40, 40, 32, false, 40}}) {
        const String path =
            c.fileWidth == 0 ? writeSvg(c.file) : writePng(c.file, c.fileWidth, c.fileHeight);
        const auto image = newDpiScaledImage(path, c.wanted, c.wanted, c.keep, c.keep);
        image->load();
        ASSERT_TRUE(image->getImage()) << c.file;
        EXPECT_EQ(image->getImage()->getSize().width, c.expected) << c.file;
        EXPECT_EQ(image->getImage()->getSize().height, c.expected) << c.file;
        EXPECT_EQ(image->getScaledWidth(), c.expected) << c.file;
    }
}

TEST_F(StartMenuTest, PictureAtItsScaledSizeStaysUnchanged) {
    vanto::gui::win32::testing::pinTestDpi(96);
    wxImage picture(8, 8);
    // Red climbs by 3 from pixel to pixel up to 63 * 3 = 189, which fits a byte without wrapping.
    // The 64 reds all differ, so a shifted pixel is noticed.
    for (int i = 0; i < 64; ++i) {
        picture.SetRGB(i % 8, i / 8, static_cast<unsigned char>(i * 3), 7, 200);
    }
    const std::string path = (m_folder / "exact.png").string();
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG));
    const auto image = newDpiScaledImage(String::fromUTF8Bytes(path), 8, 8, false, false);
    image->load();
    auto* rgba = dynamic_cast<vanto::gui::IRGBAImage*>(image->getImage().get());
    ASSERT_NE(rgba, nullptr);
    // The shift comes from the picture's own format, so the test doesn't assume where red sits in
    // the 32-bit value.
    const auto red = rgba->getRGBAPixelFormat()->getRedShift();
    for (int i = 0; i < 64; ++i) {
        const std::uint8_t* pixel = rgba->getFirstRow() + (i / 8) * rgba->getStride() + (i % 8) * 4;
        std::uint32_t value = 0;
        std::memcpy(&value, pixel, 4);
        EXPECT_EQ((value >> red) & 0xFF, static_cast<std::uint32_t>(i * 3)) << i;
    }
}

TEST_F(StartMenuTest, MissingPictureFallsBackToTheScaledWantedSize) {
    const auto set = vanto::newObject<CDpiAwareImages>(
        String::fromUTF8Bytes((m_folder / "missing.png").string()), String(), String(), String(),
        24, 16, false, false);
    // A path that can't be loaded gives no picture, yet the set still reports the wanted size. A
    // set without any path reports a width of 0 instead.
    EXPECT_EQ(set->getImage(false, false, false).get(), nullptr);
    EXPECT_EQ(set->getWidth(), 24);
    EXPECT_EQ(set->getHeight(), 16);
    const auto none = vanto::newObject<CDpiAwareImages>(String(), String(), String(), String(), 24,
                                                        16, false, false);
    EXPECT_EQ(none->getWidth(), 0);
}

TEST_F(StartMenuTest, FontDescriptionFallsBack) {
    const vanto::P<vanto::gui::IFont> fallback = createFont(
        String(u"No Such Face 123"), String(vanto::gui::win32::testing::kTestFontFamily), 14, true);
    EXPECT_EQ(fallback->getName().toStdString(), vanto::gui::win32::testing::kTestFontFamily);
    EXPECT_TRUE(fallback->getStyle() & vanto::gui::IFont::kBold);
    const vanto::P<vanto::gui::IFont> defaultFont = getDefaultFont();
    // When neither face exists the default font comes back as it is: the four pairs of boldness
    // and size change neither its size nor its style. Colour and opacity are kept regardless.
    for (const bool bold : {false, true}) {
        for (const int size : {8, 30}) {
            const auto info = newFontInfo(String(u"No Such Face 123"), String(u"Nor This 456"),
                                          size, bold, 0x00336699, 0.5);
            const vanto::P<vanto::gui::IFont> font = info->getFont();
            EXPECT_EQ(font->getName(), defaultFont->getName());
            EXPECT_EQ(font->getSize(), defaultFont->getSize());
            EXPECT_EQ(font->getStyle(), defaultFont->getStyle());
            EXPECT_EQ(info->getFont().get(), font.get()) << "made once";
            EXPECT_EQ(info->getColour(), 0x00336699u);
            EXPECT_DOUBLE_EQ(info->getOpacity(), 0.5);
        }
    }
    EXPECT_EQ(createFont(String(), String(u"x"), 12, false)->getName(), defaultFont->getName());
    // The source font is bold and 14 in size, so a weight carried over by mistake would show here.
    const vanto::P<vanto::gui::IFont> bigger = deriveFont(*fallback, 20, false);
    // The size comes back through the font's own metrics, within a unit of the one asked.
    EXPECT_NEAR(bigger->getSize(), 20, 1);
    EXPECT_GT(bigger->getAscent(), fallback->getAscent());
    EXPECT_FALSE(bigger->getStyle() & vanto::gui::IFont::kBold);
}

TEST_F(StartMenuTest, ImageInBoxStretchesOrNinePatches) {
    const auto source = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{6, 6}, vanto::gui::CRGBAPixelFormat::bgra32());
    // The fill makes all 36 pixels opaque red; the loop then overwrites the colour bytes of the
    // middle four and leaves their alpha. Byte 0 is blue and byte 2 is red.
    source->fill(vanto::CColor(0x000000FF), 1.0);
    // A red frame of 2 pixels around a blue centre.
    std::uint8_t* rows = source->getFirstRow();
    for (int y = 2; y < 4; ++y) {
        for (int x = 2; x < 4; ++x) {
            std::uint8_t* px = rows + y * source->getStride() + x * 4;
            px[0] = 255;
            px[1] = 0;
            px[2] = 0;
        }
    }
    const auto surface = vanto::newObject<vanto::gui::win32::CDIBDraw>(vanto::CSize{30, 30});
    EXPECT_FALSE(drawImageInBox(*surface, {0, 0, 30, 30}, nullptr, {}));
    // With margins of 2 the centre is stretched over columns 2 to 27 of the 30, so column 3 is
    // already blue and column 28 is red again.
    EXPECT_TRUE(drawImageInBox(*surface, {0, 0, 30, 30}, source.get(), {2, 2, 2, 2}));
    // Fetched once and read again after the second drawing, so it has to be the surface's live
    // pixels and not a copy.
    const auto pixels = surface->getRGBAImage();
    const auto at = [&](int x, int y) {
        return pixels->getFirstRow() + y * pixels->getStride() + x * 4;
    };
    // Nine-patch: the frame stays 2 pixels wide, the blue centre fills the middle.
    EXPECT_EQ(at(1, 15)[2], 255);
    EXPECT_EQ(at(3, 15)[0], 255);
    EXPECT_EQ(at(3, 15)[2], 0);
    EXPECT_EQ(at(28, 15)[2], 255);
    // Without margins the 6 pixels are stretched by 30 / 6 = 5. Column 4 comes from source column
    // 0 and turns red, where the nine-patch had left blue; column 15 comes from source column 3
    // and stays blue.
    EXPECT_TRUE(drawImageInBox(*surface, {0, 0, 30, 30}, source.get(), {}));
    // Stretched: the frame grows to 10 pixels, where the nine-patch kept it at 2.
    EXPECT_EQ(at(4, 15)[2], 255);
    EXPECT_EQ(at(4, 15)[0], 0);
    EXPECT_EQ(at(15, 15)[0], 255);
}

}  // namespace
