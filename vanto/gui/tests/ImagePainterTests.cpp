/*
 * Checks which draw calls the nine-patch painter makes and which image it hands to them. A
 * recording surface turns each call into a line of text, so a test compares the pieces and their
 * order at once; a second surface also keeps the images for a look at their pixels. The DPI
 * variant is run at 96 DPI, where the caller's image is drawn as it is, and at 144, where image
 * and margins are enlarged first. The DPI comes from a replaceable source, which the fixture sets
 * before each test and resets afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "RecordingDraw.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/ImagePainter.h"
#include "vanto/gui/ImageScaling.h"

namespace vanto::gui {
namespace {

using Lines = std::vector<std::string>;
using test::CRecordingDraw;

// A surface that keeps the images it is given, to look at their pixels.
class CKeepingDraw : public CRecordingDraw {
public:
    void drawImage(CPoint p, IImage& image, const CRect* source, bool options) override {
        images.emplace_back(&image);
        CRecordingDraw::drawImage(p, image, source, options);
    }
    void drawImageScaled(const CRect& d, IImage& image, const CRect* source,
                         bool options) override {
        images.emplace_back(&image);
        CRecordingDraw::drawImageScaled(d, image, source, options);
    }
    // Holds a reference to each image, so a scaled copy made inside the painter can still be
    // examined after the paint call has returned.
    std::vector<P<IImage>> images;
};

// An image that is not an RGBA image.
class COtherImage : public CObject, public IImage {
public:
    CSize getSize() const override { return {20, 10}; }
    bool isOpaque() const override { return true; }
    P<IPixelFormat> getPixelFormat() const override { return nullptr; }
    P<IImageScan> tryCreateScan(const IPixelFormat&, const CRect*, bool,
                                IImageScanConverterFactory*) override {
        return nullptr;
    }
    P<IImageScan> createScan(const IPixelFormat&, const CRect*, bool,
                             IImageScanConverterFactory*) override {
        // Asking for pixels through this call ends in an error, so a paint that succeeds with this
        // image did not depend on it.
        throw CError(String("no scan"));
    }
    void setUserData(IBase*) override {}
    P<IBase> getUserData() const override { return nullptr; }
    void setUserObject(CObject*) override {}
    P<CObject> getUserObject() const override { return nullptr; }
};

class ImagePainter : public ::testing::Test {
protected:
    void SetUp() override {
        // The source is shared beyond the single test, so each test starts from 96 and sets 144
        // itself if it needs it.
        setDpiSource([] { return std::int64_t{96}; });
    }
    void TearDown() override { setDpiSource(nullptr); }

    static Lines paint(CSize imageSize, const CRect& target, const CRect& margins) {
        const auto image = newObject<CRGBAImage>(imageSize, CRGBAPixelFormat::rgba32());
        CRecordingDraw draw;
        CImagePainter().drawNinePatch(draw, target, *image, margins);
        return draw.calls;
    }
};

TEST_F(ImagePainter, CutsTheImageIntoNinePieces) {
    struct Case {
        const char* name;
        CSize image;
        CRect target;
        // Left, top, right and bottom widths, unlike the target, which is a position and a size.
        CRect margins;
        Lines want;
    };
    // Corners come first, clockwise from the top left and unscaled, then the left, right, top and
    // bottom edges, then the centre. For "all pieces" the middle of the image is 20 - 4 - 5 = 11
    // by 10 - 3 - 2 = 5, and that of the target 31 by 25. In the narrow target the right corners
    // start at 6 - 4 = 2, and the middle width of 6 - 8 is negative, so nothing is drawn there.
    const Case cases[] = {
        {"same size: one unscaled draw",
         {20, 10},
         {5, 6, 20, 10},
         {4, 4, 4, 4},
         {"image 5,6 whole 20x10 opt"}},
        {"all pieces",
         {20, 10},
         {0, 0, 40, 30},
         {4, 3, 5, 2},
         {"image 0,0 0,0,4,3", "image 35,0 15,0,5,3", "image 35,28 15,8,5,2", "image 0,28 0,8,4,2",
          "scaled 0,3,4,5 -> 0,3,4,25", "scaled 15,3,5,5 -> 35,3,5,25",
          "scaled 4,0,11,3 -> 4,0,31,3", "scaled 4,8,11,2 -> 4,28,31,2",
          "scaled 4,3,11,5 -> 4,3,31,25"}},
        {"no margins: only the centre",
         {20, 10},
         {1, 2, 40, 30},
         {0, 0, 0, 0},
         {"scaled 0,0,20,10 -> 1,2,40,30"}},
        {"target narrower than both side margins: corners overlap, middle column skipped",
         {20, 10},
         {0, 0, 6, 30},
         {4, 3, 4, 3},
         {"image 0,0 0,0,4,3", "image 2,0 16,0,4,3", "image 2,27 16,7,4,3", "image 0,27 0,7,4,3",
          "scaled 0,3,4,4 -> 0,3,4,24", "scaled 16,3,4,4 -> 2,3,4,24"}},
        {"side margins as wide as the image: no middle column",
         {20, 10},
         {0, 0, 40, 30},
         {10, 3, 10, 3},
         {"image 0,0 0,0,10,3", "image 30,0 10,0,10,3", "image 30,27 10,7,10,3",
          "image 0,27 0,7,10,3", "scaled 0,3,10,4 -> 0,3,10,24", "scaled 10,3,10,4 -> 30,3,10,24"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paint(c.image, c.target, c.margins), c.want) << c.name;
    }
}

TEST_F(ImagePainter, At96DpiTheDpiVariantPaintsTheImageAsItIs) {
    const auto image = newObject<CRGBAImage>(CSize{20, 10}, CRGBAPixelFormat::rgba32());
    CKeepingDraw draw;
    CImagePainter().drawNinePatchForDpi(draw, {0, 0, 40, 30}, *image, {4, 4, 4, 4});
    ASSERT_FALSE(draw.images.empty());
    // Compares addresses: the surface must get the caller's own image and not a copy that looks
    // the same.
    EXPECT_EQ(draw.images.front().get(), static_cast<IImage*>(image.get()));
    // Not an RGBA image: fine at 96 DPI.
    const auto other = newObject<COtherImage>();
    CImagePainter().drawNinePatchForDpi(draw, {0, 0, 40, 30}, *other, {4, 4, 4, 4});
}

TEST_F(ImagePainter, At144DpiImageAndMarginsGrowByHalf) {
    setDpiSource([] { return std::int64_t{144}; });
    const auto image = test::randomImage({20, 10}, CRGBAPixelFormat::rgba32());
    CKeepingDraw draw;
    CImagePainter().drawNinePatchForDpi(draw, {0, 0, 60, 45}, *image, {4, 4, 4, 4});
    // 144 / 96 is 1.5, so margins of 4 become 6, and the source rectangle is counted in pixels of
    // the enlarged image.
    EXPECT_EQ(draw.calls.front(), "image 0,0 0,0,6,6");
    ASSERT_FALSE(draw.images.empty());
    const IImage& scaled = *draw.images.front();
    EXPECT_EQ(scaled.getSize(), (CSize{30, 15}));
    // The pixels are the bilinear enlargement of the image's own bytes.
    const auto want = newObject<CRGBAImage>(CSize{30, 15}, CRGBAPixelFormat::rgba32());
    // The expected pixels come from the scaling function itself, so this checks the bytes and
    // sizes the painter passes on and not the arithmetic of the scaling.
    scaleBilinear32(image->getFirstRow(), 20, 10, image->getStride(), want->getFirstRow(), 0, 0, 30,
                    15, want->getStride());
    const auto& rgba = dynamic_cast<const IRGBAImage&>(scaled);
    for (std::int32_t y = 0; y < 15; ++y) {
        for (std::int32_t x = 0; x < 30; ++x) {
            ASSERT_EQ(test::pixelBytes(rgba, x, y), test::pixelBytes(*want, x, y));
        }
    }
    // A target of the scaled size is one unscaled draw.
    draw.calls.clear();
    CImagePainter().drawNinePatchForDpi(draw, {0, 0, 30, 15}, *image, {4, 4, 4, 4});
    EXPECT_EQ(draw.calls, (Lines{"image 0,0 whole 30x15 opt"}));
    // Enlarging needs the pixels of an RGBA image, so the kind of image that passes at 96 DPI is
    // refused here.
    EXPECT_THROW(CImagePainter().drawNinePatchForDpi(draw, {0, 0, 60, 45},
                                                     *newObject<COtherImage>(), {4, 4, 4, 4}),
                 CCastError);
}

TEST_F(ImagePainter, TheDpiVariantKeepsColoursOfEveryByteOrder) {
    setDpiSource([] { return std::int64_t{144}; });
    struct Case {
        CRGBAPixelFormat format;
        std::vector<std::uint8_t> want;  // the red pixel in the scaled image's own order
    };
    const Case cases[] = {
        {CRGBAPixelFormat::bgra32(), {0, 0, 255, 255}},
        {CRGBAPixelFormat::rgba32(), {255, 0, 0, 255}},
        // 24-bit rows are not read as 32-bit ones: they come as a red-lowest copy.
        {CRGBAPixelFormat::rgb24(), {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        const auto image = newObject<CRGBAImage>(CSize{5, 3}, c.format);
        // Pure red, because a mix-up of red and blue then changes the result.
        image->fill(CColor(0x000000FF), 1.0);
        CKeepingDraw draw;
        // Without margins only the centre is drawn, which gives exactly one image to look at.
        CImagePainter().drawNinePatchForDpi(draw, {0, 0, 30, 30}, *image, {0, 0, 0, 0});
        ASSERT_EQ(draw.images.size(), 1u);
        const auto& scaled = dynamic_cast<const IRGBAImage&>(*draw.images.front());
        // 5 × 1.5 = 7.5 and 3 × 1.5 = 4.5 lose their fractions.
        EXPECT_EQ(scaled.getSize(), (CSize{7, 4}));
        EXPECT_EQ(test::pixelBytes(scaled, 6, 3), c.want) << c.format.toString().toStdString();
    }
}

}  // namespace
}  // namespace vanto::gui
