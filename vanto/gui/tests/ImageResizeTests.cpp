/*
 * Checks image resizing against slow reference versions that work out one pixel at a time. For
 * nearest and bilinear scaling the result has to match the reference in every byte, over a table
 * of sizes that includes single pixels and single columns. Gamma resampling has no reference here
 * and is checked with images of one colour. Further tests cover refused modes, buffer allocation,
 * 24-bit rows and writing at an offset in a larger target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ImageTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/ImageScaling.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::pixelBytes;

// ---- References written straight from the scaling rules, one pixel at a time ----

// Bilinear, 12.20 fixed point with 7-bit weights, accumulated steps.
Bytes refBilinear(const IRGBAImage& source, std::int32_t width, std::int32_t height) {
    const CSize s = source.getSize();
    const std::int32_t bpp = 4;
    Bytes out(static_cast<std::size_t>(width) * height * bpp);
    const std::int64_t stepX = width > 1 ? (std::int64_t{s.width - 1} << 20) / (width - 1) : 0;
    const std::int64_t stepY = height > 1 ? (std::int64_t{s.height - 1} << 20) / (height - 1) : 0;
    std::int64_t sy = 0;
    for (std::int32_t j = 0; j < height; ++j, sy += stepY) {
        const std::int32_t y0 = static_cast<std::int32_t>(sy >> 20);
        const std::int32_t y1 = std::min(y0 + 1, s.height - 1);
        const std::int64_t fy = (sy >> 13) & 127;
        std::int64_t sx = 0;
        for (std::int32_t i = 0; i < width; ++i, sx += stepX) {
            std::int32_t x0 = static_cast<std::int32_t>(sx >> 20);
            std::int64_t fx = (sx >> 13) & 127;
            // The step is rounded down, so the sum can end just short of the last column: from 37
            // to 55 columns it stops 36 units below column 36 and would blend in column 35. The
            // last column is therefore set exactly. Rows have no such correction, and the
            // reference must keep that difference.
            if (width > 1 && i == width - 1) {
                x0 = s.width - 1;
                fx = 0;
            }
            const std::int32_t x1 = std::min(x0 + 1, s.width - 1);
            const Bytes a = pixelBytes(source, x0, y0), b = pixelBytes(source, x1, y0);
            const Bytes c = pixelBytes(source, x0, y1), d = pixelBytes(source, x1, y1);
            for (std::int32_t k = 0; k < bpp; ++k) {
                const std::int64_t sum = (128 - fx) * (128 - fy) * a[k] + fx * (128 - fy) * b[k] +
                                         (128 - fx) * fy * c[k] + fx * fy * d[k];
                out[(static_cast<std::size_t>(j) * width + i) * bpp + k] =
                    static_cast<std::uint8_t>(sum >> 14);
            }
        }
    }
    return out;
}

// Nearest pixel, 16.16 fixed point, accumulated steps.
Bytes refNearest(const IRGBAImage& source, std::int32_t width, std::int32_t height,
                 std::int32_t bpp) {
    const CSize s = source.getSize();
    Bytes out;
    const std::int64_t stepX =
        width >= 2 ? ((std::int64_t{s.width} << 16) - 65536) / (width - 1) : 0;
    const std::int64_t stepY =
        height >= 2 ? ((std::int64_t{s.height} << 16) - 65536) / (height - 1) : 0;
    std::int64_t ay = 0;
    for (std::int32_t j = 0; j < height; ++j, ay += stepY) {
        std::int64_t ax = 0;
        for (std::int32_t i = 0; i < width; ++i, ax += stepX) {
            const Bytes p = pixelBytes(source, static_cast<std::int32_t>(ax >> 16),
                                       static_cast<std::int32_t>(ay >> 16));
            out.insert(out.end(), p.begin(), p.begin() + bpp);
        }
    }
    return out;
}

// Collects the pixels without any row padding, so images with different strides can be compared.
Bytes imageBytes(const IRGBAImage& image) {
    Bytes out;
    const CSize size = image.getSize();
    for (std::int32_t y = 0; y < size.height; ++y) {
        for (std::int32_t x = 0; x < size.width; ++x) {
            const Bytes p = pixelBytes(image, x, y);
            out.insert(out.end(), p.begin(), p.end());
        }
    }
    return out;
}

// Shrinks a comparison of thousands of bytes to two numbers, which keeps a failure message short.
// The multiplication is meant to wrap at 64 bits.
std::uint64_t checksum(const Bytes& bytes) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const std::uint8_t b : bytes) {
        hash = (hash ^ b) * 1099511628211ull;
    }
    return hash;
}

struct SizeCase {
    CSize from;
    CSize to;
};

// Every pair changes at least one dimension, because resize does nothing when the size stays the
// same.
const SizeCase kSizes[] = {
    {{37, 23}, {25, 15}},  // shrink
    {{37, 23}, {55, 35}},  // grow
    {{1, 1}, {4, 3}},      // from one pixel
    {{5, 4}, {1, 1}},      // to one pixel
    {{9, 7}, {1, 7}},      // to one column
    {{9, 7}, {9, 3}},      // only the height changes
    {{64, 36}, {43, 24}},  // the benchmark's 1920 × 1080 -> 1280 × 720 ratio
    {{64, 36}, {96, 54}},  // and its 2880 × 1620 ratio
};

TEST(RGBAImageResize, ModesZeroAndOneMatchTheirRulesBitForBit) {
    for (const SizeCase& c : kSizes) {
        for (const std::int32_t mode : {IRGBAImage::kScaleNearest, IRGBAImage::kScaleBilinear}) {
            const auto image = test::randomImage(c.from, CRGBAPixelFormat::rgba32(), 11);
            // Worked out before the resize, which replaces the pixels of the same image.
            const Bytes want = mode == 0 ? refNearest(*image, c.to.width, c.to.height, 4)
                                         : refBilinear(*image, c.to.width, c.to.height);
            image->resize(c.to.width, c.to.height, mode);
            EXPECT_EQ(image->getSize(), c.to);
            EXPECT_EQ(checksum(imageBytes(*image)), checksum(want))
                << "mode " << mode << " " << c.from.width << "x" << c.from.height << " -> "
                << c.to.width << "x" << c.to.height;
        }
    }
}

TEST(RGBAImageResize, KeepsColumnsWhenOnlyTheHeightChangesAndFirstPixelsAtWidthOne) {
    const auto image = test::randomImage({6, 4}, CRGBAPixelFormat::bgra32(), 3);
    // A separate copy, since resize changes the image in place.
    const auto original = newObject<CRGBAImage>(*image, CRGBAPixelFormat::bgra32());
    image->resize(1, 4, IRGBAImage::kScaleNearest);
    // The height stays 4, so the row step is exactly one and row y comes from row y; at width 1
    // the column is the first.
    for (std::int32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(pixelBytes(*image, 0, y), pixelBytes(*original, 0, y));
    }
    for (const std::int32_t mode : {0, 1}) {
        const auto tall = newObject<CRGBAImage>(*original, CRGBAPixelFormat::bgra32());
        // Every row alike, so that only the column can change a pixel.
        for (std::int32_t y = 1; y < 4; ++y) {
            // 24 bytes are one row of six 4-byte pixels.
            std::copy_n(tall->getFirstRow(), 24, tall->getFirstRow() + y * tall->getStride());
        }
        tall->resize(6, 9, mode);
        for (std::int32_t x = 0; x < 6; ++x) {
            EXPECT_EQ(pixelBytes(*tall, x, 8), pixelBytes(*original, x, 0)) << mode;
        }
    }
}

TEST(RGBAImageResize, SameSizeKeepsTheBufferAndUnknownModesChangeNothing) {
    // Created before the image, so that the image's first buffer is the one allocation counted
    // below.
    test::CCountingTrackerListener tracker;
    const auto image = test::randomImage({5, 5}, CRGBAPixelFormat::bgra32());
    image->setOpaque(true);
    const std::uint8_t* data = image->getData();
    const Bytes before = imageBytes(*image);
    image->resize(5, 5, 3);  // the same size: nothing to do, whatever the mode
    EXPECT_EQ(image->getData(), data);
    // The mode is checked before anything is changed: size, buffer, pixels and the opaque flag all
    // survive the error.
    EXPECT_THROW(image->resize(7, 3, 3), CError);
    EXPECT_THROW(image->resize(7, 3, -1), CError);
    EXPECT_EQ(image->getSize(), (CSize{5, 5}));
    EXPECT_EQ(image->getData(), data);
    EXPECT_EQ(imageBytes(*image), before);
    EXPECT_TRUE(image->isOpaque());
    // Nothing was allocated for the refused calls.
    EXPECT_EQ(tracker.allocations, 1);
    image->resize(7, 3, 1);
    // A resize that goes through clears the opaque flag and frees the old buffer.
    EXPECT_FALSE(image->isOpaque());
    EXPECT_EQ(tracker.frees, 1);
    try {
        image->resize(2, 2, 9);
        FAIL();
    } catch (const CError& e) {
        EXPECT_EQ(e.getMessage().toStdString(), "unknown scaling mode");
    }
}

TEST(RGBAImageResize, TwentyFourBitImagesStayInsideTheirRowsAndKeepTheirColours) {
    // A tight 24-bit buffer: reading four bytes per pixel would run past its end.
    for (const std::int32_t mode : {0, 1, 2}) {
        const auto image = newObject<CRGBAImage>(CSize{5, 3}, CRGBAPixelFormat::rgb24());
        image->fill(CColor(0x00302010), 1.0);
        image->resize(9, 4, mode);
        // The result stays a 24-bit image with tight rows: 9 × 4 pixels of 3 bytes are 108.
        EXPECT_EQ(image->getDataSize(), 9u * 4 * 3);
        for (std::int32_t y = 0; y < 4; ++y) {
            for (std::int32_t x = 0; x < 9; ++x) {
                const Bytes p = pixelBytes(*image, x, y);
                // Gamma resampling rounds through linear light: within one step.
                EXPECT_NEAR(p[0], 0x10, mode == 2 ? 1 : 0) << mode;
                EXPECT_NEAR(p[1], 0x20, mode == 2 ? 1 : 0) << mode;
                EXPECT_NEAR(p[2], 0x30, mode == 2 ? 1 : 0) << mode;
            }
        }
    }
}

TEST(RGBAImageResize, BlueLowestImagesKeepTheirColours) {
    for (const std::int32_t mode : {0, 1, 2}) {
        const auto image = newObject<CRGBAImage>(CSize{4, 4}, CRGBAPixelFormat::bgra32());
        image->fill(CColor(0x000000FF), 1.0);  // red
        image->resize(6, 2, mode);
        // Blue is the lowest byte, so red must come out third. Full and zero channels have to be
        // exact in all three modes, gamma resampling included.
        EXPECT_EQ(pixelBytes(*image, 3, 1), (Bytes{0, 0, 255, 255})) << mode;
    }
}

TEST(ImageScaling, WritesAtTheTargetOffsetOnly) {
    std::vector<std::uint8_t> source(2 * 2 * 4, 200);
    std::vector<std::uint8_t> target(4 * 4 * 4, 0);
    // A 3 × 2 block placed at column 1, row 2 of a 4 × 4 target with 16-byte rows. Blending equal
    // values of 200 gives 200 again, so any other value, or a change outside the block, points to
    // a wrong position.
    scaleBilinear32(source.data(), 2, 2, 8, target.data(), 1, 2, 3, 2, 16);
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && y >= 2;
            EXPECT_EQ(target[static_cast<std::size_t>(y * 16 + x * 4)], inside ? 200 : 0);
        }
    }
}

}  // namespace
}  // namespace vanto::gui
