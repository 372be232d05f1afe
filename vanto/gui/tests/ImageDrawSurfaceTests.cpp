/*
 * Checks drawing onto an image in memory: the clip stack, the origin and the opacity, the calls
 * that must leave the pixels alone, and the composition of images. For the composition a table of
 * cases is written to a text file beside raw pixel files, a single Python run computes the
 * expected picture of each case with Pillow, and the same cases are then drawn here and compared
 * byte by byte. Raw files hold rows without padding, four bytes a pixel in the order blue, green,
 * red, alpha. That test is skipped where Pillow cannot be imported.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/tests/PythonRunner.h"
#include "vanto/gui/ImageDrawSurface.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/tests/ImageTestSupport.h"

namespace vanto::gui {
namespace {

using vanto::testing::readFile;
using vanto::testing::runPythonWith;
using vanto::testing::systemPython;
using vanto::testing::TemporaryFolder;
using vanto::testing::writeFile;

// Joins the rows without the padding a stride may add, so that images with different strides can
// be compared and the script can read the result as plain width * height * 4 bytes. A 10 x 8 image
// gives 320 bytes.
std::string bytesOf(const IRGBAImage& image) {
    const CSize size = image.getSize();
    std::string bytes;
    for (std::int32_t y = 0; y < size.height; ++y) {
        const auto* row =
            reinterpret_cast<const char*>(image.getFirstRow() + y * image.getStride());
        bytes.append(row, static_cast<std::size_t>(size.width) * 4);
    }
    return bytes;
}

// The reverse of bytesOf: packed rows go to wherever the image's stride puts them. The string must
// hold width * height * 4 bytes for this image, since the length is not checked here.
void copyBytes(IRGBAImage& image, const std::string& bytes) {
    const CSize size = image.getSize();
    for (std::int32_t y = 0; y < size.height; ++y) {
        std::memcpy(image.getFirstRow() + y * image.getStride(),
                    bytes.data() + static_cast<std::size_t>(y) * size.width * 4,
                    static_cast<std::size_t>(size.width) * 4);
    }
}

// Source images of the composition table: random colours, opaque or with alphas that include
// fully clear and fully opaque pixels.
P<CRGBAImage> sourceImage(bool opaque, std::uint32_t seed) {
    P<CRGBAImage> image = test::randomImage(CSize{10, 8}, CRGBAPixelFormat::bgra32(), seed);
    std::uint8_t* data = image->getData();
    for (std::uint32_t i = 0; i < image->getDataSize(); i += 4) {
        // The offset i moves in steps of 4 bytes, so 36 picks every ninth pixel as opaque and 28
        // every seventh as clear. Where both match, as at offset 0, the pixel is opaque because
        // that test comes first.
        if (opaque || i % 36 == 0) {
            data[i + 3] = 255;
        } else if (i % 28 == 0) {
            data[i + 3] = 0;
        }
    }
    // The alphas were written straight into the buffer, so the image has to work out again whether
    // it is opaque.
    image->updateOpacity();
    return image;
}

TEST(ImageDrawTest, NewSurfaceIsOpaqueBlackWithTheWholeImageAsClip) {
    const P<CImageDraw> surface = CImageDraw::create(CSize{4, 3});
    const P<IImage> image = surface->getImage();
    EXPECT_EQ(image->getSize(), (CSize{4, 3}));
    EXPECT_TRUE(image->isOpaque());
    std::string opaqueBlack;
    for (int i = 0; i < 4 * 3; ++i) {
        // The length is given because the bytes begin with zeros, at which a plain C string would
        // end.
        opaqueBlack.append("\0\0\0\xff", 4);
    }
    EXPECT_EQ(bytesOf(*surface->getRGBAImage()), opaqueBlack);
    EXPECT_EQ(surface->getClipRect(), (CRect{0, 0, 4, 3}));
    // Asking twice gives the same image object, not a new copy.
    EXPECT_EQ(surface->getImage().get(), image.get());
}

TEST(ImageDrawTest, ClipStackKeepsItsBaseAndFollowsTheOrigin) {
    const P<CImageDraw> surface = CImageDraw::create(CSize{20, 16});
    // Nothing has been pushed yet, so this pop must leave the whole image as the clip. The second
    // of the two pops below tests the same after a push.
    surface->popClipRect();
    EXPECT_EQ(surface->getClipRect(), (CRect{0, 0, 20, 16}));
    surface->pushClipRect({1, 1, 2, 2});
    EXPECT_EQ(surface->getClipRect(), (CRect{1, 1, 2, 2}));
    surface->popClipRect();
    surface->popClipRect();
    EXPECT_EQ(surface->getClipRect(), (CRect{0, 0, 20, 16}));

    surface->translateOrigin({10, 10});
    surface->pushClipRect({0, 0, 5, 5});
    // Clip rectangles are relative to the origin: 0, 0 pushed with the origin at 10, 10 lies at
    // 10, 10 in the image, and getClipRect gives it back as 0, 0.
    EXPECT_EQ(surface->getDeviceClipRect(), (CRect{10, 10, 5, 5}));
    EXPECT_EQ(surface->getClipRect(), (CRect{0, 0, 5, 5}));
    // Partly outside the image: cut at its edge.
    surface->setClipRect({5, 3, 20, 2});
    // 5, 3 moves to 15, 13, and of the 20 columns only 5 fit into an image 20 wide.
    EXPECT_EQ(surface->getDeviceClipRect(), (CRect{15, 13, 5, 2}));
    // setClipRect narrows the entry below, not the replaced one.
    surface->setClipRect({-10, -10, 40, 40});
    // With the origin added this is 0, 0, 40, 40, cut to the image. It could not grow back to the
    // full size if the entry replaced above still limited it.
    EXPECT_EQ(surface->getDeviceClipRect(), (CRect{0, 0, 20, 16}));
    surface->pushClipRect({30, 30, 2, 2});
    // A clip that misses the image becomes the empty rectangle at 0, 0 and does not keep its
    // position of 40, 40.
    EXPECT_EQ(surface->getDeviceClipRect(), (CRect{}));
    surface->popClipRect();
    surface->popClipRect();
    EXPECT_EQ(surface->getDeviceClipRect(), (CRect{0, 0, 20, 16}));
}

TEST(ImageDrawTest, OpacityIsClampedAndMultiplied) {
    const P<CImageDraw> surface = CImageDraw::create(CSize{2, 2});
    surface->setOpacity(1.5);
    EXPECT_EQ(surface->getOpacity(), 1.0);
    // The factor is kept apart from the base opacity: the effective value falls to 0.5 while
    // getOpacity still returns 1.
    surface->multiplyOpacity(0.5);
    EXPECT_EQ(surface->getEffectiveOpacity(), 0.5);
    // 0.5 * 255 = 127.5 is truncated, not rounded up to 128.
    EXPECT_EQ(surface->getAlpha(), 127);
    EXPECT_EQ(surface->getOpacity(), 1.0);
    surface->multiplyOpacity(4.0);  // the factor stays within 0..1
    // The earlier factor of 0.5 no longer shows: the effective opacity is 1 again.
    EXPECT_EQ(surface->getEffectiveOpacity(), 1.0);
    surface->setOpacity(-1.0);
    EXPECT_EQ(surface->getAlpha(), 0);
}

TEST(ImageDrawTest, ShapesTextAndZeroOpacityLeaveThePixels) {
    const P<CImageDraw> surface = CImageDraw::create(CSize{6, 5});
    const std::string before = bytesOf(*surface->getRGBAImage());
    const P<CRGBAImage> source = sourceImage(true, 3);
    surface->setTextColor(CColor(0xFFFFFF));
    // Filling, lines and text run without an error but draw nothing on this surface, and measuring
    // text gives fixed answers.
    surface->fillRect({0, 0, 6, 5});
    surface->drawLine({0, 0}, {5, 4});
    surface->drawText({0, 0}, String("text"));
    EXPECT_EQ(surface->getTextExtent(String("text")), (CSize{-1, -1}));
    EXPECT_EQ(surface->getTextWidth(String("text")), -1);
    // Starts at 9 so that the 0 expected below proves the call wrote to it.
    std::int32_t lines = 9;
    EXPECT_EQ(surface->measureTextBlock(String("a b"), 10, &lines, nullptr, 1.0), (CSize{0, 0}));
    EXPECT_EQ(lines, 0);
    // The text comes back whole even for a width of 1, as there is no text measure to shorten it
    // by.
    EXPECT_EQ(surface->ellipsizeText(String("long text"), 1), String("long text"));
    surface->setOpacity(0.0);
    surface->drawImage({0, 0}, *source, nullptr, false);
    surface->drawImageScaled({0, 0, 6, 5}, *source, nullptr, false);
    // Full opacity returns before the clip is moved off the image, so that the clip alone has to
    // stop the next two drawings.
    surface->setOpacity(1.0);
    surface->pushClipRect({100, 100, 1, 1});
    surface->drawImage({0, 0}, *source, nullptr, false);
    surface->drawImageScaled({0, 0, 3, 3}, *source, nullptr, false);
    // One comparison covers the drawing calls above, so a failure does not tell which of them
    // touched the pixels.
    EXPECT_EQ(bytesOf(*surface->getRGBAImage()), before);
}

TEST(ImageDrawTest, ScaledToTheSourceSizeIsTheUnscaledDrawing) {
    const P<CRGBAImage> source = sourceImage(false, 5);
    const P<CImageDraw> plain = CImageDraw::create(CSize{12, 12});
    const P<CImageDraw> scaled = CImageDraw::create(CSize{12, 12});
    // The part is 6 x 5 and so is the scaled target below, which makes the scale exactly 1 in both
    // directions. The source has mixed alphas, so blending is compared as well.
    const CRect part{2, 1, 6, 5};
    plain->drawImage({3, 4}, *source, &part, false);
    scaled->drawImageScaled({3, 4, 6, 5}, *source, &part, false);
    EXPECT_EQ(bytesOf(*plain->getRGBAImage()), bytesOf(*scaled->getRGBAImage()));
}

TEST(ImageDrawTest, SourceOutsideTheImageIsRefused) {
    const P<CRGBAImage> source = sourceImage(true, 3);
    const P<CImageDraw> surface = CImageDraw::create(CSize{12, 12});
    // Reaches to 15 in both directions, past the 10 x 8 source. A target may stick out of the
    // surface and is cut, but a source part outside its image is an error.
    const CRect outside{5, 5, 10, 10};
    EXPECT_THROW(surface->drawImage({0, 0}, *source, &outside, false), CInvalidArgError);
}

// One composition: the state of the surface and one image drawn onto it.
struct Composition {
    const char* name;
    bool opaqueSource;
    CPoint origin;
    // Pushed one after another, each relative to the origin and narrowing the one before.
    std::vector<CRect> clips;
    // The script gets only the product of these two, while the surface gets them through separate
    // calls.
    double opacity;
    double multiplier;
    bool scaled;
    CRect target;  // point in x, y when not scaled
    CRect source;  // width 0: the whole image
};

// Pillow's reference: the source (cropped, stretched with bilinear weights that map corner to
// corner on each band) placed on a clear layer, then, inside the clip, composed over the
// surface with Image.alpha_composite (alpha scaled by the opacity, truncated), or mixed with
// Image.blend for an opaque source below full opacity.
constexpr const char* kReference = R"PY(
import sys
from PIL import Image
folder = sys.argv[1]
W, H = 24, 18
def load(name, w, h):
    return Image.frombytes('RGBA', (w, h), open(folder + '/' + name, 'rb').read(), 'raw', 'BGRA')
base = load('surface.raw', W, H)
sources = {'opaque': load('opaque.raw', 10, 8), 'alpha': load('alpha.raw', 10, 8)}
def meet(a, b):
    x0, y0 = max(a[0], b[0]), max(a[1], b[1])
    x1, y1 = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return (x0, y0, x1 - x0, y1 - y0) if x1 > x0 and y1 > y0 else (0, 0, 0, 0)
def stretch(im, w, h):
    sw, sh = im.size
    kx = (sw - 1) / (w - 1) if w > 1 else 0.0
    ky = (sh - 1) / (h - 1) if h > 1 else 0.0
    data = (kx, 0, 0.5 - 0.5 * kx, 0, ky, 0.5 - 0.5 * ky)
    bands = [b.transform((w, h), Image.AFFINE, data, Image.BILINEAR) for b in im.split()]
    return Image.merge('RGBA', bands)
for n, line in enumerate(open(folder + '/cases.txt')):
    f = line.split()
    kind, ox, oy, nclips = f[0], int(f[1]), int(f[2]), int(f[3])
    v = [int(x) for x in f[4:4 + 4 * nclips]]
    rest = f[4 + 4 * nclips:]
    opacity, scaled = float(rest[0]), rest[1] == '1'
    tx, ty, tw, th, sx, sy, sw, sh = [int(x) for x in rest[2:]]
    src = sources[kind]
    if sw == 0:
        sx, sy, sw, sh = 0, 0, src.size[0], src.size[1]
    clip = (0, 0, W, H)
    for i in range(nclips):
        clip = meet(clip, (v[4 * i] + ox, v[4 * i + 1] + oy, v[4 * i + 2], v[4 * i + 3]))
    part = src.crop((sx, sy, sx + sw, sy + sh))
    if not scaled:
        tw, th = sw, sh
    elif (tw, th) != (sw, sh):
        part = stretch(part, tw, th)
    place = (tx + ox, ty + oy, tw, th)
    box = meet(clip, place)
    out = base.copy()
    if box[2] > 0 and opacity > 0:
        layer = Image.new('RGBA', (W, H), (0, 0, 0, 0))
        layer.paste(part, (place[0], place[1]))
        crop = (box[0], box[1], box[0] + box[2], box[1] + box[3])
        if kind == 'opaque' and opacity < 1:
            mixed = Image.blend(base.crop(crop), layer.crop(crop), opacity)
        else:
            top = layer.crop(crop)
            if opacity < 1:
                r, g, b, a = top.split()
                top = Image.merge('RGBA', (r, g, b, a.point(lambda x: int(x * opacity))))
            mixed = Image.alpha_composite(base.crop(crop), top)
        out.paste(mixed, (box[0], box[1]))
    open('%s/expected%d.raw' % (folder, n), 'wb').write(out.tobytes('raw', 'BGRA'))
)PY";

TEST(ImageDrawTest, CompositionsEqualPillow) {
    // A trial import decides whether the test can run, so a machine without the library reports a
    // skip and not a failure.
    if (runPythonWith(systemPython(), "import PIL.Image", {}).exitCode != 0) {
        GTEST_SKIP() << "python3-pil is missing";
    }
    // In the nested clips case the origin -2, 3 moves the clips to 0, 3, 12, 9 and 4, 2, 20, 5,
    // which meet in 4, 3, 8, 4. The 9 x 8 source part lands at 2, 1, so 7 x 4 pixels from 4, 3 on
    // may change.
    const std::vector<Composition> cases = {
        {"opaque copy", true, {}, {}, 1.0, 1.0, false, {3, 2}, {}},
        {"alpha over", false, {}, {}, 1.0, 1.0, false, {3, 2}, {}},
        {"opaque at half opacity", true, {}, {}, 0.5, 1.0, false, {5, 5}, {}},
        {"alpha at a third", false, {}, {}, 1.0, 0.33, false, {5, 5}, {}},
        {"base times multiplier", false, {}, {}, 0.8, 0.6, false, {1, 1}, {}},
        {"source part", false, {}, {}, 1.0, 1.0, false, {7, 3}, {2, 1, 5, 6}},
        {"past the right and bottom", false, {}, {}, 1.0, 1.0, false, {19, 14}, {}},
        {"past the left and top", true, {}, {}, 0.7, 1.0, false, {-4, -3}, {}},
        {"origin", false, {6, 4}, {}, 1.0, 1.0, false, {2, 3}, {}},
        {"clip", false, {}, {{4, 3, 6, 4}}, 1.0, 1.0, false, {3, 2}, {}},
        {"nested clips with origin",
         true,
         {-2, 3},
         {{2, 0, 12, 9}, {6, -1, 20, 5}},
         0.9,
         1.0,
         false,
         {4, -2},
         {1, 0, 9, 8}},
        {"scaled up opaque", true, {}, {}, 1.0, 1.0, true, {2, 1, 19, 15}, {}},
        {"scaled up alpha", false, {}, {}, 1.0, 1.0, true, {1, 2, 17, 13}, {}},
        {"scaled down", false, {}, {}, 1.0, 1.0, true, {4, 4, 6, 5}, {}},
        {"scaled part with opacity", true, {}, {}, 0.6, 1.0, true, {0, 0, 13, 11}, {1, 2, 7, 5}},
        {"scaled, clipped on all sides",
         false,
         {3, 2},
         {{0, 0, 9, 8}},
         1.0,
         1.0,
         true,
         {-2, -1, 20, 16},
         {}},
        {"scaled past the edges", false, {}, {}, 0.75, 1.0, true, {12, 9, 16, 14}, {}},
    };

    TemporaryFolder folder;
    // The 10 x 8 sources and the 24 x 18 backdrop have to match the sizes written into the script.
    // Fixed seeds give the same pixels on each run.
    const P<CRGBAImage> opaque = sourceImage(true, 11);
    const P<CRGBAImage> alpha = sourceImage(false, 12);
    // The script blends differently for an opaque source, so the two images must really be of the
    // kinds their names say.
    ASSERT_TRUE(opaque->isOpaque());
    ASSERT_FALSE(alpha->isOpaque());
    P<CRGBAImage> backdrop = test::randomImage(CSize{24, 18}, CRGBAPixelFormat::bgra32(), 13);
    // Offset 3 is the alpha of the first pixel. The surface under test is opaque, so the random
    // backdrop must be too.
    for (std::uint32_t i = 3; i < backdrop->getDataSize(); i += 4) {
        backdrop->getData()[i] = 255;
    }
    writeFile(folder.path() / "surface.raw", bytesOf(*backdrop));
    writeFile(folder.path() / "opaque.raw", bytesOf(*opaque));
    writeFile(folder.path() / "alpha.raw", bytesOf(*alpha));
    std::ostringstream lines;
    // Writes one line a case: source kind, origin, number of clips, the clips, opacity, scaled
    // flag, target, source part. The clip case reads "alpha 0 0 1 4 3 6 4 1 0 3 2 0 0 0 0 0 0".
    // The number of clips tells the script where the fixed fields after them start, so the order
    // here and there must change together.
    for (const Composition& c : cases) {
        lines << (c.opaqueSource ? "opaque" : "alpha") << ' ' << c.origin.x << ' ' << c.origin.y
              << ' ' << c.clips.size();
        for (const CRect& r : c.clips) {
            lines << ' ' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height;
        }
        lines << ' ' << c.opacity * c.multiplier << ' ' << (c.scaled ? 1 : 0) << ' ' << c.target.x
              << ' ' << c.target.y << ' ' << c.target.width << ' ' << c.target.height << ' '
              << c.source.x << ' ' << c.source.y << ' ' << c.source.width << ' ' << c.source.height
              << '\n';
    }
    writeFile(folder.path() / "cases.txt", lines.str());
    const auto run = runPythonWith(systemPython(), kReference, {folder.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Composition& c = cases[n];
        SCOPED_TRACE(c.name);
        const P<CImageDraw> surface = CImageDraw::create(CSize{24, 18});
        // Overwrites the black pixels of the new surface directly, untouched by clip, origin or
        // opacity, so that drawing starts from the script's backdrop.
        copyBytes(*surface->getRGBAImage(), bytesOf(*backdrop));
        // The origin comes before the clips because a pushed clip is placed by the origin in force
        // at that moment. The script likewise adds the origin to each clip.
        surface->translateOrigin(c.origin);
        for (const CRect& clip : c.clips) {
            surface->pushClipRect(clip);
        }
        surface->setOpacity(c.opacity);
        surface->multiplyOpacity(c.multiplier);
        IImage& source = c.opaqueSource ? static_cast<IImage&>(*opaque) : *alpha;
        // A null part means the whole image, which the script recognizes by a source width of 0.
        const CRect* part = c.source.width > 0 ? &c.source : nullptr;
        if (c.scaled) {
            surface->drawImageScaled(c.target, source, part, false);
        } else {
            surface->drawImage({c.target.x, c.target.y}, source, part, false);
        }
        // The files are numbered by the line in cases.txt, which is the position in the table.
        const std::string expected =
            readFile(folder.path() / ("expected" + std::to_string(n) + ".raw"));
        const std::string actual = bytesOf(*surface->getRGBAImage());
        // The loop below runs over the length of one string and indexes both, so unequal lengths
        // have to end the test here.
        ASSERT_EQ(actual.size(), expected.size());
        std::int32_t worst = 0;
        std::size_t worstAt = 0;
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // Compared as unsigned bytes: where char is signed, 255 and 1 would look only 2 apart
            // instead of 254.
            const std::int32_t difference = std::abs(static_cast<std::uint8_t>(actual[i]) -
                                                     static_cast<std::uint8_t>(expected[i]));
            // Only a larger difference replaces the stored one, so the message names the first of
            // the worst bytes.
            if (difference > worst) {
                worst = difference;
                worstAt = i;
            }
        }
        // One step per channel is allowed for different rounding. The message turns the byte
        // offset into a place: offset 1000 is pixel 250, which is column 10 in row 10 of a surface
        // 24 wide, channel 0, blue.
        EXPECT_LE(worst, 1) << "pixel " << worstAt / 4 % 24 << ", " << worstAt / 4 / 24
                            << " channel " << worstAt % 4;
        // Drawing a partly clear source onto an opaque surface must not make the surface itself
        // clear.
        EXPECT_TRUE(surface->getImage()->isOpaque());
    }
}

}  // namespace
}  // namespace vanto::gui
