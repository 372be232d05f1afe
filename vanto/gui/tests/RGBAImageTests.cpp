/*
 * Covers the in-memory RGBA image together with its pixel formats and colour parsing. Images are
 * built in several formats, changed, and then read back as raw pixel bytes, so channel order,
 * stride and alpha are checked as they lie in memory. A counting tracker listens to buffer
 * allocations and releases; it has to exist before the image it watches and is read after that
 * image is gone. Colours carry red in the lowest byte, which is why their hex values look reversed
 * next to the expected bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ImageTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/Color.h"
#include "vanto/gui/ImageConversionError.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::pixelBytes;

TEST(PixelFormat, EqualityNeedsTheSameBitsAndShifts) {
    const CRGBAPixelFormat bgra = CRGBAPixelFormat::bgra32();
    const P<CRGBAPixelFormat> copy = newObject<CRGBAPixelFormat>(bgra);
    EXPECT_TRUE(bgra.equals(copy.get()));
    // Same bit counts as bgra32 but other shifts, so comparing the sizes alone would wrongly call
    // these equal.
    EXPECT_FALSE(bgra.equals(newObject<CRGBAPixelFormat>(CRGBAPixelFormat::rgba32()).get()));
    EXPECT_TRUE(bgra.notEquals(newObject<CRGBAPixelFormat>(CRGBAPixelFormat::rgb24()).get()));
    // Something that is not an RGBA format is never equal.
    EXPECT_FALSE(bgra.equals(newObject<CError>(String("x")).get()));
    EXPECT_FALSE(bgra.equals(nullptr));
}

TEST(PixelFormat, DescribesItself) {
    EXPECT_EQ(CRGBAPixelFormat::bgra32().toString().toStdString(),
              "RGBA pixel format (bpp: 32, r: 8 bits at 16, g:8 bits at 8, b:8 bits at 0, a:8 "
              "bits at 24)");
}

TEST(Color, ParsesHashAndSixHexDigits) {
    // Text order is red, green, blue while the value keeps red lowest: FF, 80, 00 becomes
    // 0x000080FF.
    EXPECT_EQ(CColor::parse(String("#FF8000")), 0x000080FFu);
    EXPECT_EQ(CColor::parse(String("#0a0B0c")), 0x000C0B0Au);
    // Five digits, no hash, a non-hex letter, seven digits, an empty string, and a sign that a
    // general number parser would accept although the length is right.
    for (const char* bad : {"#FF800", "FF8000", "#GG0000", "#FF80000", "", "#-12345"}) {
        EXPECT_THROW(CColor::parse(String(bad)), CParseError) << bad;
    }
    EXPECT_THROW(CColor::parse(String(null)), CParseError);
}

TEST(RGBAImage, BufferGeometry) {
    struct Case {
        CSize size;
        std::int32_t stride;
        std::int32_t wantStride;
        std::uint32_t wantDataSize;
    };
    // With stride -16 and two rows the buffer is still 32 bytes, but the first row starts at byte
    // 16 and the next one lies before it. An image five wide and no rows high keeps its stride of
    // 20 yet has no data.
    const Case cases[] = {
        {{3, 2}, 0, 12, 24},     // stride 0: width × bytes per pixel
        {{3, 2}, 16, 16, 32},    // a larger stride is kept
        {{3, 2}, -16, -16, 32},  // rows running backwards
        {{0, 5}, 0, 0, 0},       // no pixels, no buffer
        {{5, 0}, 0, 20, 0},
    };
    for (const Case& c : cases) {
        // Created outside the inner block so that it also hears the release when the image dies at
        // the end of that block.
        test::CCountingTrackerListener tracker;
        {
            const auto image = newObject<CRGBAImage>(c.size, CRGBAPixelFormat::bgra32(), c.stride);
            EXPECT_EQ(image->getStride(), c.wantStride);
            EXPECT_EQ(image->getDataSize(), c.wantDataSize);
            EXPECT_EQ(image->getData() == nullptr, c.wantDataSize == 0);
            EXPECT_FALSE(image->isOpaque());
            if (c.stride < 0) {
                EXPECT_EQ(image->getFirstRow(), image->getData() + 16);
            }
        }
        EXPECT_EQ(tracker.allocatedBytes, c.wantDataSize);
        EXPECT_EQ(tracker.freedBytes, c.wantDataSize);
        // Without pixels there must be no allocation at all, not one of zero bytes.
        EXPECT_EQ(tracker.allocations, c.wantDataSize ? 1 : 0);
    }
}

TEST(RGBAImage, RefusesBuffersBeyondFourGiBBeforeAllocating) {
    test::CCountingTrackerListener tracker;
    // 65536 × 16385 × 4 bytes is just over 2^32.
    EXPECT_THROW(newObject<CRGBAImage>(CSize{65536, 16385}, CRGBAPixelFormat::bgra32()), CError);
    // The stride can exceed the limit too: 0x7FFFFFFF times 3 rows is 6442450941 bytes, beyond
    // 2^32, although the image is one pixel wide.
    EXPECT_THROW(newObject<CRGBAImage>(CSize{1, 3}, CRGBAPixelFormat::bgra32(), 0x7FFFFFFF),
                 CError);
    // The size has to be worked out in more than 32 bits and rejected before any buffer is
    // requested.
    EXPECT_EQ(tracker.allocations, 0);
}

TEST(RGBAImage, AFailedCopyReportsItsBufferReleased) {
    // A source that gives no scan in the wanted format: the copy fails after its buffer was
    // allocated, and the tracker hears of both.
    class CNoScanImage : public CRGBAImage {
    public:
        CNoScanImage() : CRGBAImage(CSize{4, 4}, CRGBAPixelFormat::bgra32()) {}
        P<IImageScan> createScan(const IPixelFormat&, const CRect*, bool,
                                 IImageScanConverterFactory*) override {
            throw CImageConversionError(String("no scan"));
        }
    };
    // Made before the tracker, so that the source's own buffer is not counted and the one
    // allocation seen below is the copy's.
    const auto source = newObject<CNoScanImage>();
    test::CCountingTrackerListener tracker;
    EXPECT_THROW(newObject<CRGBAImage>(*source, CRGBAPixelFormat::rgba32()), CImageConversionError);
    EXPECT_EQ(tracker.allocations, 1);
    EXPECT_EQ(tracker.frees, 1);
    EXPECT_EQ(tracker.allocatedBytes, tracker.freedBytes);
}

TEST(RGBAImage, ScansOnlyAreasInsideTheImage) {
    const auto image = test::randomImage({10, 8}, CRGBAPixelFormat::bgra32());
    // Left and top below zero, then a right edge at 11 of 10, a bottom edge at 9 of 8, and a
    // negative width.
    const CRect bad[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {9, 0, 2, 2}, {0, 7, 2, 2}, {0, 0, -1, 2}};
    for (const CRect& area : bad) {
        EXPECT_THROW(image->createScan(CRGBAPixelFormat::bgra32(), &area, true, nullptr),
                     CInvalidArgError);
    }
    const CRect whole{0, 0, 10, 8};
    // An area of no size at the far corner is still inside, as its edges do not pass those of the
    // image.
    const CRect empty{10, 8, 0, 0};
    EXPECT_TRUE(image->createScan(CRGBAPixelFormat::rgba32(), &whole, true, nullptr));
    EXPECT_TRUE(image->createScan(CRGBAPixelFormat::rgba32(), &empty, true, nullptr));
}

TEST(RGBAImage, ViewOfAForeignBufferLeavesItAlone) {
    std::uint8_t pixels[2 * 2 * 4] = {};
    test::CCountingTrackerListener tracker;
    {
        const auto image =
            newObject<CRGBAImage>(pixels, CSize{2, 2}, CRGBAPixelFormat::bgra32(), 0, false);
        image->fill(CColor(0x00030201), 1.0);
    }
    // The sum being 0 means neither happened: the image wrote into the caller's array and did not
    // release it.
    EXPECT_EQ(tracker.allocations + tracker.frees, 0);
    // Byte 12 starts the last pixel: 8 bytes for the first row plus 4 for one pixel. In BGRA order
    // it holds blue, which is 3 in 0x00030201, and byte 15 holds the alpha.
    EXPECT_EQ(pixels[12], 3);
    EXPECT_EQ(pixels[15], 255);
}

TEST(RGBAImage, FillAndSetAlpha) {
    struct Case {
        CRGBAPixelFormat format;
        std::uint32_t colour;
        double opacity;
        Bytes want;
        bool opaque;
    };
    // Opacity 0.5 gives 127.5, cut to 0x7F rather than rounded up. At opacity 0 the colour bytes
    // stay as given, so they are not multiplied by alpha. For 5-6-5, full red fills bits 11 to 15
    // and full blue bits 0 to 4, making 0xF81F, stored low byte first.
    const Case cases[] = {
        {CRGBAPixelFormat::bgra32(), 0x000000FF, 0.5, {0x00, 0x00, 0xFF, 0x7F}, false},
        {CRGBAPixelFormat::bgra32(), 0x000000FF, 1.0, {0x00, 0x00, 0xFF, 0xFF}, true},
        {CRGBAPixelFormat::rgba32(), 0x00332211, 0.0, {0x11, 0x22, 0x33, 0x00}, false},
        {CRGBAPixelFormat::rgb24(), 0x00332211, 1.0, {0x11, 0x22, 0x33}, true},
        // 5-6-5 in 16 bits: the top bits of each channel.
        {CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0), 0x00FF00FF, 1.0, {0x1F, 0xF8}, true},
    };
    for (const Case& c : cases) {
        const auto image = newObject<CRGBAImage>(CSize{3, 2}, c.format);
        image->fill(CColor(c.colour), c.opacity);
        // The first and the last pixel are both read, which shows that the fill reaches across all
        // columns and rows.
        EXPECT_EQ(pixelBytes(*image, 0, 0), c.want);
        EXPECT_EQ(pixelBytes(*image, 2, 1), c.want);
        EXPECT_EQ(image->isOpaque(), c.opaque);
    }
    const auto image = newObject<CRGBAImage>(CSize{2, 1}, CRGBAPixelFormat::bgra32());
    image->fill(CColor(0x00332211), 1.0);
    // Changes the alpha byte alone; the colour survives a trip through full transparency, and the
    // opaque flag follows the new value.
    image->setAlpha(0.0);
    EXPECT_EQ(pixelBytes(*image, 1, 0), (Bytes{0x33, 0x22, 0x11, 0x00}));
    EXPECT_FALSE(image->isOpaque());
    image->setAlpha(1.0);
    EXPECT_EQ(pixelBytes(*image, 0, 0), (Bytes{0x33, 0x22, 0x11, 0xFF}));
    EXPECT_TRUE(image->isOpaque());
}

TEST(RGBAImage, UpdateOpacityReadsThePixels) {
    const auto image = newObject<CRGBAImage>(CSize{3, 3}, CRGBAPixelFormat::rgba32());
    image->fill(CColor(0), 1.0);
    // Sets the flag against what the pixels say, so that a true result below can only come from
    // reading them.
    image->setOpaque(false);
    EXPECT_TRUE(image->updateOpacity());
    // Alpha of the pixel in the last column and row: 24 + 8 + 3 is byte 35 of 36. A value of 254,
    // one short of full, in the very last pixel must be enough to make the image not opaque.
    image->getFirstRow()[image->getStride() * 2 + 2 * 4 + 3] = 254;
    EXPECT_FALSE(image->updateOpacity());
    EXPECT_FALSE(image->isOpaque());
    const auto noAlpha = newObject<CRGBAImage>(CSize{2, 2}, CRGBAPixelFormat::rgb24());
    EXPECT_TRUE(noAlpha->updateOpacity());
    // A 24-bit format with alpha in its top byte is read as 24-bit values.
    const auto packed =
        newObject<CRGBAImage>(CSize{2, 1}, CRGBAPixelFormat(24, 6, 0, 6, 6, 6, 12, 6, 18));
    packed->fill(CColor(0x00FFFFFF), 1.0);
    EXPECT_TRUE(packed->updateOpacity());
}

TEST(RGBAImage, MirrorAndFlip) {
    // Odd widths have a middle pixel that stays in place, width 1 has nothing to swap, and the two
    // formats give pixels of four and three bytes.
    for (const std::int32_t width : {1, 2, 3, 4}) {
        for (const CRGBAPixelFormat& format :
             {CRGBAPixelFormat::bgra32(), CRGBAPixelFormat::rgb24()}) {
            const auto image = test::randomImage({width, 2}, format);
            std::vector<Bytes> before;
            for (std::int32_t x = 0; x < width; ++x) {
                // Row 1 is compared instead of row 0, so mirroring the first row alone would not
                // pass.
                before.push_back(pixelBytes(*image, x, 1));
            }
            image->mirrorHorizontally();
            for (std::int32_t x = 0; x < width; ++x) {
                EXPECT_EQ(pixelBytes(*image, x, 1),
                          before[static_cast<std::size_t>(width - 1 - x)]);
            }
        }
    }
    const auto image = test::randomImage({2, 3}, CRGBAPixelFormat::bgra32());
    const std::uint8_t* firstRow = image->getFirstRow();
    const Bytes last = pixelBytes(*image, 1, 2);
    image->flipVertically();
    // Flipping reverses the sign of the stride, 2 pixels of 4 bytes, and what was the last row is
    // now read as the first. A second flip must bring back both the stride and the first row
    // pointer.
    EXPECT_EQ(image->getStride(), -8);
    EXPECT_EQ(pixelBytes(*image, 1, 0), last);
    image->flipVertically();
    EXPECT_EQ(image->getFirstRow(), firstRow);
    EXPECT_EQ(image->getStride(), 8);
}

TEST(RGBAImage, ConstructsFromImagesAndScansInAnotherFormat) {
    const auto source = test::randomImage({4, 3}, CRGBAPixelFormat::bgra32());
    const auto copy = newObject<CRGBAImage>(*source, CRGBAPixelFormat::rgba32());
    // The null area stands for the whole image, as all 4 by 3 pixels are compared below.
    const P<IImageScan> scan =
        source->createScan(CRGBAPixelFormat::bgra32(), nullptr, true, nullptr);
    const auto fromScan = newObject<CRGBAImage>(*scan, CRGBAPixelFormat::rgb24());
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            const Bytes s = pixelBytes(*source, x, y);
            // Bytes 0 and 2 change places between BGRA and RGBA; the 24-bit result has the same
            // order and drops the alpha.
            EXPECT_EQ(pixelBytes(*copy, x, y), (Bytes{s[2], s[1], s[0], s[3]}));
            EXPECT_EQ(pixelBytes(*fromScan, x, y), (Bytes{s[2], s[1], s[0]}));
        }
    }
}

}  // namespace
}  // namespace vanto::gui
