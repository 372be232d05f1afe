/*
 * Checks the PNG, MNG and JNG loader pixel by pixel against independent decoders, Pillow and
 * ImageMagick. Each test has outside programs write its fixtures into a temporary folder, loads
 * each file with a new loader and lets a peer decode the same file to raw RGBA. The two buffers
 * are then compared with a tolerance per case, which is 0 unless 16-bit samples or JPEG data leave
 * room for rounding. A test skips itself when the programs it asks for are missing.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "vanto/gui/format/MNGLoader.h"
#include "vanto/gui/format/tests/PeerTools.h"
#include "vanto/gui/format/tests/TestStreams.h"

namespace vanto::formattest {
namespace {

// Pillow writes the 8-bit kinds of PNG; ImageMagick the 16-bit and interlaced ones.
const char* const kWritePngs = R"(
import sys
from PIL import Image
d = sys.argv[1]
w, h = 29, 21
def colour(x, y):
    return ((x * 9) % 256, (y * 12) % 256, ((x + y) * 5) % 256)
rgb = Image.new('RGB', (w, h))
rgb.putdata([colour(x, y) for y in range(h) for x in range(w)])
rgb.save(d + '/rgb.png')
rgba = rgb.copy()
rgba.putalpha(Image.linear_gradient('L').resize((w, h)))
rgba.save(d + '/rgba.png')
rgb.convert('L').save(d + '/grey.png')
grey_alpha = rgba.convert('LA')
grey_alpha.save(d + '/grey-alpha.png')
palette = rgb.quantize(16)
palette.save(d + '/palette-trns.png', transparency=bytes([0, 64, 128, 255] * 4))
rgba.save(d + '/rgba.tiff')
)";

// The reference pixels as RGBA: 16-bit grey is read as Pillow keeps it (I;16) and cut to its
// high byte, everything else converted by Pillow.
const char* const kDecodePngs = R"(
import sys
from PIL import Image
for path in sys.argv[1:]:
    im = Image.open(path)
    im.load()
    if im.mode in ('I;16', 'I;16B', 'I'):
        grey = bytes(min(255, v >> 8) for v in im.getdata())
        data = b''.join(bytes([g, g, g, 255]) for g in grey)
    else:
        data = im.convert('RGBA').tobytes()
    open(path + '.rgba', 'wb').write(data)
    print(path, im.size[0], im.size[1], im.mode)
)";

// Decodes from bytes in memory, so the loader gets the contents of the file but not its path. A
// new loader per call keeps one file from affecting the next.
Picture loadImage(const std::string& path) {
    gui::format::mng::CMNGLoader loader;
    return pictureOf(loader.loadFromStream(*memoryStream(readBytes(path)), nullptr, true));
}

// ImageMagick's decode of the file's first frame as RGBA.
Bytes magickFirstFrame(const std::string& path) {
    // The [0] picks the first frame; without it an animation would give the pixels of all its
    // frames. The output has no header, just four bytes per pixel, so a 24 × 18 frame gives 1728
    // bytes.
    const std::string raw = mustRun({"convert", path + "[0]", "-depth", "8", "rgba:-"}).output;
    return Bytes(raw.begin(), raw.end());
}

TEST(MNGPeer, PngImagesEqualPillowsDecode) {
    if (!havePillow() || !haveTool("convert")) {
        GTEST_SKIP() << "python3-pil or imagemagick is missing";
    }
    TempDir dir;
    // Goes first because the ImageMagick commands below start from the rgba.tiff it writes.
    runPython(kWritePngs, {dir.path().string()});
    // 16-bit samples whose low bytes are not copies of their high bytes. ImageMagick's gamma
    // chunks stay out: libmng applies a file's gamma to translucent pixels, Pillow ignores it.
    const std::string noGamma = "png:exclude-chunks=gAMA,cHRM";
    // The factor breaks up the equal byte pairs that widening makes: red 9 in column 1 becomes 9 *
    // 257 = 2313, and 0.93 of that is 2151, or 0x0867.
    mustRun({"convert", dir.file("rgba.tiff"), "-depth", "16", "-evaluate", "multiply", "0.93",
             "-define", noGamma, "PNG64:" + dir.file("rgba16.png")});
    mustRun({"convert", dir.file("rgba.tiff"), "-alpha", "off", "-colorspace", "Gray", "-depth",
             "16", "-evaluate", "multiply", "0.93", "-define", "png:bit-depth=16", "-define",
             "png:color-type=0", dir.file("grey16.png")});
    mustRun({"convert", dir.file("rgba.tiff"), "-interlace", "PNG", "-define", noGamma,
             dir.file("interlaced.png")});
    // Tolerance 1 is for 16-bit samples, which may be cut or rounded to 8 bits: 0x08C0 gives 8
    // when cut and 9 when rounded. The palette file has bit depth 4 because 16 colours fit in four
    // bits.
    const struct {
        const char* file;
        std::uint8_t colourType;  // of the IHDR chunk
        std::uint8_t bitDepth;
        bool interlaced;
        int tolerance;
    } cases[] = {
        {"rgb.png", 2, 8, false, 0},          {"rgba.png", 6, 8, false, 0},
        {"grey.png", 0, 8, false, 0},         {"grey-alpha.png", 4, 8, false, 0},
        {"palette-trns.png", 3, 4, false, 0}, {"rgba16.png", 6, 16, false, 1},
        {"grey16.png", 0, 16, false, 1},      {"interlaced.png", 6, 8, true, 0},
    };
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        paths.push_back(dir.file(c.file));
    }
    // One Python run decodes all the files and prints a line for each in argument order, so the
    // loop below must take the cases in the order in which paths was filled.
    std::istringstream lines(runPython(kDecodePngs, paths));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path, mode;
        std::int32_t width = 0, height = 0;
        // Fields are split at white space, so the temporary path must not contain any.
        lines >> path >> width >> height >> mode;
        // IHDR data starts at byte 16, after the 8-byte signature and the chunk's length and type.
        // Width and height take 8 bytes, which puts the bit depth at 24, the colour type at 25 and
        // the interlace method at 28.
        const Bytes file = readBytes(path);
        // The fixture is the kind the case names: IHDR bit depth, colour type, interlace.
        ASSERT_EQ(file.at(24), c.bitDepth);
        ASSERT_EQ(file.at(25), c.colourType);
        ASSERT_EQ(file.at(28) != 0, c.interlaced);
        const Picture ours = loadImage(path);
        ASSERT_EQ(ours.width, width);
        ASSERT_EQ(ours.height, height);
        const Bytes expected = readBytes(path + ".rgba");
        const int difference = largestDifferenceByAlpha(ours.pixels, expected);
        // A result of -1 means the buffers differ in length, and the upper limit alone would let
        // it pass.
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.tolerance);
    }
}

TEST(MNGPeer, MngAndJngFirstFramesEqualImageMagicksDecode) {
    if (!haveTool("convert")) {
        GTEST_SKIP() << "imagemagick is missing";
    }
    TempDir dir;
    const std::string a = dir.file("a.png"), b = dir.file("b.png"), c = dir.file("c.png");
    // The first frame is a gradient and the later ones are plain colours, so a wrong frame shows
    // up in the comparison.
    mustRun({"convert", "-size", "24x18", "gradient:#ff8000-#0040c0", a});
    mustRun({"convert", "-size", "24x18", "xc:blue", b});
    mustRun({"convert", "-size", "24x18", "xc:rgba(0,255,0,0.5)", c});
    mustRun({"convert", "-delay", "20", a, b, c, "-depth", "8", dir.file("anim.mng")});
    mustRun({"convert", "-size", "33x27", "plasma:fractal", "-seed", "3", dir.file("plasma.png")});
    mustRun({"convert", dir.file("plasma.png"), dir.file("opaque.jng")});
    // CopyOpacity turns the brightness of the second picture into alpha, from opaque at the top to
    // transparent at the bottom. That picture's own alpha is off so that its grey values are what
    // counts.
    mustRun({"convert", dir.file("plasma.png"), "(", "-size", "33x27", "gradient:white-black", ")",
             "-alpha", "off", "-compose", "CopyOpacity", "-composite", dir.file("alpha.jng")});
    const struct {
        const char* file;
        int tolerance;
    } cases[] = {
        {"anim.mng", 0},
        // Two JPEG decoders may round their inverse transforms differently.
        {"opaque.jng", 2},
        {"alpha.jng", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Picture ours = loadImage(dir.file(c.file));
        const Bytes expected = magickFirstFrame(dir.file(c.file));
        // Raw RGBA carries no width or height, so the byte count is what can be compared. It must
        // be asserted first, since the -1 for unequal lengths would satisfy the limit below.
        ASSERT_EQ(expected.size(), ours.pixels.size());
        EXPECT_LE(largestDifferenceByAlpha(ours.pixels, expected), c.tolerance);
        // The index is the alpha of the first pixel in row 26, the last of 27, where the gradient
        // is near black. An image left opaque would have 255 there.
        if (std::string(c.file) == "alpha.jng") {
            EXPECT_LT(ours.pixels[4 * (26 * 33) + 3], 20) << "the alpha stream was not applied";
        }
    }
}

}  // namespace
}  // namespace vanto::formattest
