/*
 * Tests the way of a skin image from a name without extension to pixels on a surface: finding the
 * file, caching it, decoding TGA data, converting, rotating and scaling pixels, and creating or
 * storing bitmaps. A shared fixture supplies a fake app and a temporary folder, into which the
 * tests write their own image files. Expected pixels are mostly worked out by hand, so a change in
 * rounding or channel order shows up here. Two pixel layouts meet in these tests: image pixels are
 * 0xAARRGGBB, while colour arguments are 0x00BBGGRR.
 */
#include <cstring>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "kelvad/skin/ImageCache.h"
#include "kelvad/skin/SkinBlit.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/skin/SkinPixels.h"
#include "kelvad/skin/tests/SkinTestSupport.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

namespace fs = std::filesystem;
using namespace skin_test;
using vanto::String;

String str(const fs::path& path) {
    return String::fromUTF8Bytes(path.string());
}

// Google Test builds a new fixture for each test, so files and reports of one test are not seen by
// the next.
class SkinImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerImageLoaders();
        // Points the default skin at a folder inside the temporary one, which lets the tests
        // decide what the fallback lookup finds. The path keeps its trailing slash.
        app.defaultSkinImagesFolder = u16((folder.path() / "default/images/").string());
    }
    FakeApp app;
    TemporaryFolder folder;
};

TEST_F(SkinImageTest, ResolvesTheImageFileOfASkinName) {
    const fs::path own = folder.path() / "skin/images/";
    const fs::path fallback = folder.path() / "default/images/";
    writePng(own / "both.png", 2, 2);
    // The content is not an image on purpose: resolving a name goes by the file's existence, and
    // only the later load fails on it.
    writeText(own / "both.jng", "not read");
    writePng(own / "only.png", 2, 2);
    writePng(fallback / "shared.png", 2, 2);
    writeText(own / "vector.svg", "<svg/>");
    struct Case {
        std::string name;
        bool useDefault;
        std::string expected;
    };
    // The table fixes the lookup order. An extension in the name does not bind the result, so
    // "only.bmp" finds only.png, and "both" prefers the .jng over the .png. The default folder is
    // searched only when asked for, and an .svg is not found by this lookup even then.
    for (const Case& c : std::vector<Case>{
             {"only", false, (own / "only.png").string()},
             {"only.bmp", false, (own / "only.png").string()},
             {"both", false, (own / "both.jng").string()},
             {"only.png", false, (own / "only.png").string()},
             {"shared", false, ""},
             {"shared.png", true, (fallback / "shared.png").string()},
             {"nowhere", true, ""},
             {"vector", true, ""},
         }) {
        EXPECT_EQ(resolveSkinImagePath(str(own / c.name), c.useDefault).toStdString(), c.expected)
            << c.name;
    }
    // The third flag admits .svg files, which the plain lookup above passes over.
    EXPECT_EQ(
        resolveSkinImagePathByTypes(str(own / "vector"), false, false, true, false).toStdString(),
        (own / "vector.svg").string());
    // With the first flag alone only .png counts, so the .jng that won above is skipped.
    EXPECT_EQ(
        resolveSkinImagePathByTypes(str(own / "both"), true, false, false, false).toStdString(),
        (own / "both.png").string());
    EXPECT_FALSE(loadSkinImage(str(own / "nowhere"), true));
    EXPECT_FALSE(loadSkinImage(str(own / "both"), false)) << "a broken file gives null";
    // The file exists only in the default folder, so a loaded image proves that loading uses the
    // same fallback as resolving.
    const auto image = loadSkinImage(str(own / "shared"), true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize().width, 2);
}

TEST_F(SkinImageTest, ImageCacheKeepsPlainAndSizedImagesApart) {
    const fs::path svg = folder.path() / "logo.svg";
    writeText(svg,
              "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
              "<rect width='8' height='8' fill='#246'/></svg>");
    const auto cache = vanto::newObject<CNewImageCache>();
    const auto first = cache->getImage(str(svg));
    // The same address means the second request was answered from the cache and not decoded again.
    EXPECT_EQ(cache->getImage(str(svg)).get(), first.get());
    const auto small = cache->getScaledImage(str(svg), 16, 16);
    const auto large = cache->getScaledImage(str(svg), 32, 32);
    EXPECT_EQ(small->getSize().width, 16);
    EXPECT_EQ(large->getSize().width, 32);
    // One plain entry and two sized ones. The sized keys are the path with "_16x16" or "_32x32"
    // appended, so they cannot replace the plain image.
    EXPECT_EQ(cache->getCount(), 3u);
    EXPECT_TRUE(cache->contains(str(svg) + String(u"_16x16")));
    EXPECT_TRUE(cache->contains(str(svg) + String(u"_32x32")));
    // A copy whose name differs just in case must get its own entry, which needs a file system
    // that tells the two names apart.
    fs::copy_file(svg, folder.path() / "LOGO.svg");
    EXPECT_NE(cache->getImage(str(folder.path() / "LOGO.svg")).get(), first.get());
    // Switching the cache off also drops what it held, and later images are handed out without
    // being stored.
    cache->setCachingEnabled(false);
    EXPECT_EQ(cache->getCount(), 0u);
    // The comparison of addresses is sound because first still holds the old image, so its memory
    // cannot be reused for the new one.
    EXPECT_NE(cache->getImage(str(svg)).get(), first.get());
    EXPECT_EQ(cache->getCount(), 0u);
    // The cache throws for a missing file, whereas loadSkinImage returns null.
    EXPECT_THROW(cache->getImage(str(folder.path() / "missing.png")), vanto::CException);
}

TEST_F(SkinImageTest, PixelFlagsTurnGreyCompositeAndPremultiply) {
    struct Case {
        std::uint32_t pixel;
        int flags;
        std::uint32_t background;
        std::uint32_t expected;
    };
    // Premultiplying 0x80FF8040 scales each channel by 128 / 255: 0xFF becomes 0x80, 0x80 becomes
    // 0x40 and 0x40 becomes 0x20. Together with compositing over black the colour is the same, so
    // it is scaled once and not twice, and the alpha ends as 0. Grey is the mean of the three
    // channels and keeps the alpha: (0x30 + 0x60 + 0x90) / 3 is 0x60.
    for (const Case& c : std::vector<Case>{
             // Fully transparent over RGB(10, 20, 30) (0x001E140A) is that colour, alpha 0.
             {0x00FFFFFF, kSkinBitmapComposite, 0x001E140A, 0x000A141E},
             {0xFF336699, kSkinBitmapComposite, 0x001E140A, 0x00336699},
             // Grey of (0x30, 0x60, 0x91) = 0x60, then composited at alpha 0x80.
             {0x80306091, kSkinBitmapGrey | kSkinBitmapComposite, 0x00000000, 0x00303030},
             {0x80FF8040, kSkinBitmapPremultiply, 0, 0x80804020},
             {0x80FF8040, kSkinBitmapPremultiply | kSkinBitmapComposite, 0, 0x00804020},
             {0x80FF8040, 0, 0, 0x80FF8040},
             {0x40306090, kSkinBitmapGrey, 0, 0x40606060},
         }) {
        EXPECT_EQ(convertSkinPixel(c.pixel, c.flags, c.background), c.expected)
            << std::hex << c.pixel << " flags " << c.flags;
    }
}

TEST_F(SkinImageTest, PillowTgaFilesDecodePixelEqualInEveryForm) {
    // The script writes the TGA variants and the raw reference pixels into the temporary folder,
    // so the expected data comes from an independent encoder.
    const auto written = runPythonWith(TW_SYSTEM_PYTHON, readText(TW_SKIN_TEST_DIR "/write_tga.py"),
                                       {folder.path().string()});
    ASSERT_EQ(written.exitCode, 0) << written.output;
    const std::string raw = readText(folder.path() / "pixels.rgba");
    const int width = 7;
    const int height = 5;
    // 7 × 5 pixels of 4 bytes make 140 bytes. The loops below index into raw without further
    // checks.
    ASSERT_EQ(raw.size(), std::size_t{width * height * 4});
    // The four files hold the same picture, stored from the bottom or from the top and plain or
    // run-length encoded, so all must decode to one block.
    for (const char* name : {"plain-bottom", "plain-top", "rle-bottom", "rle-top"}) {
        const std::string file = readText(folder.path() / (std::string(name) + ".tga"));
        STgaHeader header;
        std::vector<std::uint8_t> pixels;
        ASSERT_TRUE(decodeTga(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(),
                              header, pixels))
            << name;
        // In the TGA format type 2 is plain true colour and type 10 its run-length form.
        EXPECT_EQ(header.imageType, std::string(name).starts_with("rle") ? 10 : 2) << name;
        ASSERT_EQ(pixels.size(), raw.size()) << name;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The block is bottom row first, bytes blue, green, red, alpha.
                const std::uint8_t* got = &pixels[((height - 1 - y) * width + x) * 4];
                // The reference is top row first with bytes red, green, blue, alpha, so the rows
                // are mirrored and bytes 0 and 2 swapped in the comparison. For x = 2, y = 0 the
                // decoded pixel starts at (4 * 7 + 2) * 4 = 120 and the reference at 8.
                const auto* want = reinterpret_cast<const std::uint8_t*>(&raw[(y * width + x) * 4]);
                ASSERT_EQ(got[0], want[2]) << name << " " << x << "," << y;
                ASSERT_EQ(got[1], want[1]) << name;
                ASSERT_EQ(got[2], want[0]) << name;
                ASSERT_EQ(got[3], want[3]) << name;
            }
        }
        SSkinPixels bitmap;
        ASSERT_TRUE(
            createSkinPixels(str(folder.path() / (std::string(name) + ".tga")), 0, 0, bitmap));
        // Flags of 0 leave the pixels unconverted, so the bitmap must equal the decoder's bytes.
        // On a little-endian machine the bytes blue, green, red, alpha are the 32-bit value
        // 0xAARRGGBB.
        EXPECT_EQ(std::memcmp(bitmap.pixels.data(), pixels.data(), pixels.size()), 0) << name;
    }
    SSkinPixels rgb;
    EXPECT_FALSE(createSkinPixels(str(folder.path() / "rgb24.tga"), 0, 0, rgb))
        << "24-bit TGA files give nothing";
}

// Builds the 18-byte TGA header with the given fields and zeros elsewhere; callers append the
// pixel data.
std::vector<std::uint8_t> tgaHeader(std::uint8_t type, std::int16_t width, std::int16_t height,
                                    std::uint8_t depth, std::uint8_t idLength = 0) {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[0] = idLength;
    bytes[2] = type;
    bytes[12] = static_cast<std::uint8_t>(width);
    // Sizes are stored low byte first. A negative one keeps its two's complement bits, so a height
    // of -2 becomes the bytes 0xFE and 0xFF.
    bytes[13] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(width) >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(height) >> 8);
    bytes[16] = depth;
    return bytes;
}

TEST_F(SkinImageTest, HostileTgaHeadersGiveNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Apart from the short one, these are bare headers without pixel data. At 32767 × 32767 the
    // pixels would take 4,294,705,156 bytes, more than a signed 32-bit size can hold. The last
    // entry announces a 200-byte id field in a file that ends after 18 bytes.
    std::vector<Case> cases = {
        {"short header", std::vector<std::uint8_t>(10, 0)},
        {"colour-mapped type", tgaHeader(1, 2, 2, 32)},
        {"depth above 32", tgaHeader(2, 2, 2, 40)},
        {"zero width", tgaHeader(2, 0, 2, 32)},
        {"negative height", tgaHeader(2, 2, -2, 32)},
        {"huge sizes, no pixels", tgaHeader(2, 32767, 32767, 32)},
        {"huge run-length image", tgaHeader(10, 32767, 32767, 32)},
        {"id field past the end", tgaHeader(2, 1, 1, 32, 200)},
    };
    // One raw packet announcing 128 pixels for a 2 × 2 image with only 3 pixels given.
    std::vector<std::uint8_t> overrun = tgaHeader(10, 2, 2, 32);
    // A clear top bit marks a raw packet and the low seven bits hold the count less one: 0x7F
    // stands for 128 pixels. The 12 bytes that follow are 3 pixels.
    overrun.push_back(0x7F);
    overrun.insert(overrun.end(), 12, 0xAB);
    cases.push_back({"run-length packet cut short", overrun});
    // A repeat packet running past the image is cut to the image: the block holds 4 pixels.
    std::vector<std::uint8_t> longRun = tgaHeader(10, 2, 2, 32);
    // With the top bit set the packet repeats one pixel, here 127 + 1 = 128 times.
    longRun.push_back(0xFF);
    longRun.insert(longRun.end(), {1, 2, 3, 4});
    for (const Case& c : cases) {
        STgaHeader header;
        std::vector<std::uint8_t> pixels;
        EXPECT_FALSE(decodeTga(c.bytes.data(), c.bytes.size(), header, pixels)) << c.what;
        // A refused file must also leave the output empty, so a caller never sees a half-decoded
        // block.
        EXPECT_TRUE(pixels.empty()) << c.what;
    }
    STgaHeader header;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(decodeTga(longRun.data(), longRun.size(), header, pixels));
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

// Makes an opaque picture whose pixels count up from 1 in row order. Each value is unique and the
// list is already sorted, which the rotation test relies on.
SSkinPixels numbered(int width, int height) {
    SSkinPixels p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) {
        p.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i + 1));
    }
    return p;
}

TEST_F(SkinImageTest, RotatedBlitTurnsAtRightAnglesAndLeavesOutsideTransparent) {
    const SSkinPixels source = numbered(3, 2);
    // Half a turn keeps the size and reverses the pixel list, as the first pixel ends up last.
    const SSkinPixels half = rotateSkinPixels(source, 180);
    EXPECT_EQ(half.width, 3);
    EXPECT_EQ(half.pixels,
              (std::vector<std::uint32_t>(source.pixels.rbegin(), source.pixels.rend())));
    const SSkinPixels quarter = rotateSkinPixels(source, 90);
    EXPECT_EQ(quarter.width, 2);
    EXPECT_EQ(quarter.height, 3);
    // After sorting, equality with the source shows that a quarter turn neither loses nor doubles
    // a pixel, without fixing the direction of the turn.
    std::vector<std::uint32_t> sorted = quarter.pixels;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, source.pixels) << "every pixel lands once";
    // 90 + 90 + 180 degrees make a full turn, so the source must come back unchanged.
    const SSkinPixels back = rotateSkinPixels(rotateSkinPixels(quarter, 90), 180);
    EXPECT_EQ(back.pixels, source.pixels);
    // At 45 degrees the corners of the turned square lie outside the source.
    const SSkinPixels diagonal = rotateSkinPixels(numbered(8, 8), 45);
    EXPECT_EQ(diagonal.pixels.front(), 0u);
    EXPECT_EQ(diagonal.pixels.back(), 0u);
    // Index 36 is a pixel next to the centre, which stays covered at any angle.
    EXPECT_NE(diagonal.pixels[4 * 8 + 4], 0u);
    // Scaled at the same size it is the turned picture itself.
    EXPECT_EQ(scaleRotateSkinPixels(source, 3, 2, 180).pixels, half.pixels);
}

TEST_F(SkinImageTest, ScaledBlitInterpolatesAndOneWideOutputTakesTheFirstColumn) {
    SSkinPixels source;
    source.width = 2;
    source.height = 2;
    source.pixels = {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF};
    // An output one pixel wide has no span to interpolate over, so it reads column 0; the one-row
    // output below reads row 0 in the same way.
    const SSkinPixels column = scaleRotateSkinPixels(source, 1, 2, 0);
    EXPECT_EQ(column.pixels, (std::vector<std::uint32_t>{0xFF000000, 0xFF00FF00}));
    const SSkinPixels row = scaleRotateSkinPixels(source, 2, 1, 0);
    EXPECT_EQ(row.pixels, (std::vector<std::uint32_t>{0xFF000000, 0xFF0000FF}));
    // Three output pixels over two source columns fall on positions 0, 0.5 and 1. The middle one
    // is 255 / 2, cut to 127 or 0x7F.
    const SSkinPixels wide = scaleRotateSkinPixels(source, 3, 1, 0);
    ASSERT_EQ(wide.pixels.size(), 3u);
    EXPECT_EQ(wide.pixels[1] & 0xFF, 0x7Fu) << "half way between 0 and 255";
    EXPECT_EQ(wide.pixels[2], 0xFF0000FFu) << "the last pixel takes the last column";
    // A zero width gives an empty picture instead of a division by zero or a failure.
    EXPECT_TRUE(scaleRotateSkinPixels(source, 0, 4, 0).pixels.empty());
}

TEST_F(SkinImageTest, SkinBitmapsOfPngFilesCarryAlpha) {
    const fs::path file = folder.path() / "skin/button.png";
    writePng(file, 4, 3, 200, 100, 50, 128);
    // The caller owns the returned bitmap and has to delete it. The name has no extension here, so
    // the lookup runs as well.
    wxBitmap* plain = createSkinBitmap(str(folder.path() / "skin/button"), 0, 0);
    ASSERT_NE(plain, nullptr);
    const wxImage image = plain->ConvertToImage();
    EXPECT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(1, 1), 128);
    EXPECT_EQ(image.GetRed(1, 1), 200);
    delete plain;
    wxBitmap* composited = createSkinBitmap(str(file), kSkinBitmapComposite, 0x00FFFFFF);
    ASSERT_NE(composited, nullptr);
    const wxImage opaque = composited->ConvertToImage();
    // Compositing bakes the white background in, so the bitmap no longer carries alpha.
    EXPECT_FALSE(opaque.HasAlpha());
    // Each part is cut to an integer before adding: 200 * 128 / 255 is 100 and 255 * 127 / 255 is
    // 127, giving 227.
    EXPECT_EQ(opaque.GetRed(0, 0), 200 * 128 / 255 + 255 * 127 / 255);
    delete composited;
    EXPECT_EQ(createSkinBitmap(str(folder.path() / "none"), 0, 0), nullptr);
}

TEST_F(SkinImageTest, StoredImagesArePngFilesAndFailuresAreReported) {
    const auto image = vanto::newObject<vanto::gui::CRGBAImage>(
        vanto::CSize{5, 4}, vanto::gui::CRGBAPixelFormat::bgra32());
    image->fill(vanto::CColor(0x00336699), 0.5);
    const fs::path target = folder.path() / "stored.png";
    ASSERT_TRUE(StoreVantoImage(*image, str(target)));
    const auto checked = vanto::testing::runProgram({"pngcheck", target.string()});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    // The target's folder does not exist, so writing must fail with false, and the reason must
    // reach the app's report.
    EXPECT_FALSE(StoreVantoImage(*image, str(folder.path() / "no/such/folder/x.png")));
    // Just the fixed start of the message is compared, because the rest depends on the error.
    EXPECT_NE(app.report.ToString().find("StoreVantoImage::error: type: "), std::string::npos);
}

TEST_F(SkinImageTest, OutlinedTextDrawsTheOutlineAroundTheText) {
    const auto surface = vanto::newObject<vanto::gui::win32::CDIBDraw>(vanto::CSize{60, 30});
    // White is neither of the two colours counted below, so the drawing has to use the colours
    // passed to it rather than the surface's text colour.
    surface->setTextColor(vanto::CColor(0x00FFFFFF));
    surface->fillRect({0, 0, 60, 30});
    drawOutlinedText(*surface, String(u"Ag"), {10, 5, 50, 25}, 0x00000000, 0x000000FF, 2);
    const auto pixels = surface->getRGBAImage();
    int red = 0;
    int black = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        const std::uint8_t* p = pixels->getFirstRow() + i * 4;
        // Bytes run blue, green, red, and 0x000000FF is red in the 0x00BBGGRR order. Each
        // comparison adds 0 or 1, and the loose limits also count pixels softened at the edges.
        red += p[2] > 200 && p[1] < 60 && p[0] < 60;
        black += p[0] < 40 && p[1] < 40 && p[2] < 40;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(black, 5);
    EXPECT_TRUE(isTransparentKeyColor(0x00FF00FF));
    // The key colour must match in all 32 bits: one step less in the lowest byte fails, and so
    // does a set top byte.
    EXPECT_FALSE(isTransparentKeyColor(0x00FF00FE));
    EXPECT_FALSE(isTransparentKeyColor(0xFFFF00FF));
}

TEST_F(SkinImageTest, AlphaBlendIsAlwaysBound) {
    // The function pointer is filled by this call, so it has to come before the first use of
    // alphaBlendEntry.
    loadAlphaBlend();
    ASSERT_NE(alphaBlendEntry, nullptr);
    std::uint32_t target[2] = {0xFF0000FF, 0xFF0000FF};
    // Source pixels are premultiplied: 0x80800000 is red at alpha 0x80. The target keeps 127 / 255
    // of itself, so blue falls from 0xFF to 0x7F, red becomes 0x80 and alpha adds up to 0x80 +
    // 0x7F = 0xFF. An all-zero source pixel leaves its target unchanged.
    const std::uint32_t source[2] = {0x80800000, 0x00000000};
    alphaBlendEntry(target, source, 2, 255);
    EXPECT_EQ(target[0], 0xFF80007F);
    EXPECT_EQ(target[1], 0xFF0000FF);
}

}  // namespace
