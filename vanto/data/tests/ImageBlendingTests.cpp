#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "vanto/data/ImageBlending.h"
#include "vanto/data/PixelBuffer.h"

namespace vanto::gui {
namespace {

TEST(OpacityFactorTable, ScalesAlphaToSixteenBitsPlusOne) {
    const COpacityFactorTable& factors = COpacityFactorTable::get();
    const struct {
        std::uint32_t alpha;
        std::uint32_t factor;
    } cases[] = {{0, 1}, {1, 258}, {127, 32640}, {128, 32897}, {254, 65279}, {255, 65537}};
    for (const auto& c : cases) {
        EXPECT_EQ(factors[c.alpha], c.factor) << c.alpha;
    }
}

// One source pixel composited onto one destination pixel.
std::uint32_t blendOne(std::uint32_t source, std::uint32_t dest, double opacity, bool opaque,
                       bool copy = false) {
    CPixelBuffer32 sourceImage(1, 1);
    sourceImage.setPixel(0, 0, source);
    CPixelBuffer32 destImage(1, 1);
    destImage.setPixel(0, 0, dest);
    auto rows = sourceImage.createRowReader();
    EXPECT_TRUE(blendImageRows(destImage.getPixels(), destImage.getStride(), rows, 0, 1, 1, opacity,
                               opaque, copy));
    return destImage.getPixel(0, 0);
}

TEST(BlendImageRows, OntoAnOpaqueDestination) {
    const struct {
        const char* name;
        std::uint32_t source;
        std::uint32_t dest;
        double opacity;
        std::uint32_t expected;
    } cases[] = {
        {"opaque source replaces", bgra(200, 10, 0, 255), bgra(100, 50, 255, 255), 1.0,
         bgra(200, 10, 0, 255)},
        // factor(255) × d >> 16 = d: a transparent source leaves the colours.
        {"transparent source keeps", bgra(200, 10, 0, 0), bgra(100, 50, 255, 17), 1.0,
         bgra(100, 50, 255, 255)},
        {"half alpha", bgra(200, 0, 255, 128), bgra(100, 0, 0, 255), 1.0, bgra(150, 0, 128, 255)},
        // The opacity scales the alpha first: 0.5 × 255 = 127.5, integer part 127.
        {"half opacity", bgra(200, 0, 255, 255), bgra(100, 0, 0, 255), 0.5, bgra(149, 0, 127, 255)},
        {"zero opacity", bgra(200, 0, 255, 255), bgra(100, 7, 0, 255), 0.0, bgra(100, 7, 0, 255)},
        // Out-of-range opacities are held to [0, 1] instead of reading past the table.
        {"opacity above one", bgra(200, 0, 255, 128), bgra(100, 0, 0, 255), 3.0,
         bgra(150, 0, 128, 255)},
        {"negative opacity", bgra(200, 0, 255, 255), bgra(100, 7, 0, 255), -2.0,
         bgra(100, 7, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blendOne(c.source, c.dest, c.opacity, true), c.expected);
    }
}

TEST(BlendImageRows, OntoATranslucentDestination) {
    const struct {
        const char* name;
        std::uint32_t source;
        std::uint32_t dest;
        double opacity;
        std::uint32_t expected;
    } cases[] = {
        // g = (factor(127) / 4 × factor(0)) >> 14 = 0: nothing of the destination's colour.
        {"onto transparent", bgra(200, 0, 0, 128), bgra(100, 0, 0, 0), 1.0, bgra(100, 0, 0, 129)},
        {"opaque onto transparent", bgra(200, 30, 0, 255), bgra(100, 0, 0, 0), 1.0,
         bgra(200, 30, 0, 255)},
        // g = (32897 / 4 × 65537) >> 14 = 32896.
        {"half opacity onto opaque", bgra(200, 0, 0, 255), bgra(100, 0, 0, 255), 0.5,
         bgra(149, 0, 0, 255)},
        // The alpha comes from the source's own alpha, not the one scaled by the opacity.
        {"half opacity onto transparent", bgra(200, 0, 0, 255), bgra(100, 0, 0, 0), 0.5,
         bgra(99, 0, 0, 255)},
        // The destination colour is weighed by its own alpha: g = 25701 for alpha 100.
        {"transparent source onto translucent", bgra(200, 0, 0, 0), bgra(100, 0, 0, 100), 1.0,
         bgra(39, 0, 0, 101)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blendOne(c.source, c.dest, c.opacity, false), c.expected);
    }
}

TEST(BlendImageRows, CopiesBitForBitWhenAllowedAtFullOpacity) {
    const std::uint32_t source = bgra(1, 2, 3, 0);
    const std::uint32_t dest = bgra(9, 9, 9, 9);
    EXPECT_EQ(blendOne(source, dest, 1.0, true, true), source);
    EXPECT_EQ(blendOne(source, dest, 1.0, false, true), source);
    // Not at another opacity, nor when copying is not allowed.
    EXPECT_EQ(blendOne(source, dest, 0.99, true, true), bgra(9, 9, 9, 255));
    EXPECT_EQ(blendOne(source, dest, 1.0, true, false), bgra(9, 9, 9, 255));
}

TEST(BlendImageRows, ReadsRowsFromTheSourceColumnAndStepsByTheStride) {
    CPixelBuffer32 source(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            source.setPixel(x, y, bgra(static_cast<std::uint8_t>(10 * y + x), 0, 0, 255));
        }
    }
    CPixelBuffer32 dest(3, 4);
    auto rows = source.createRowReader(1);
    // Two rows of two pixels from source column 1 and row 1 onto every other destination row.
    EXPECT_TRUE(
        blendImageRows(dest.getPixels(), 2 * dest.getStride(), rows, 1, 2, 2, 1.0, true, false));
    const std::uint32_t empty = 0;
    const std::vector<std::uint32_t> expected = {
        bgra(11, 0, 0, 255), bgra(12, 0, 0, 255), empty, empty, empty, empty,
        bgra(21, 0, 0, 255), bgra(22, 0, 0, 255), empty, empty, empty, empty};
    EXPECT_EQ(std::vector<std::uint32_t>(dest.getPixels(), dest.getPixels() + 12), expected);
}

TEST(BlendImageRows, StopsWithFalseWhenTheRowsRunOut) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copying" : "blending");
        CPixelBuffer32 source(1, 2);
        source.setPixel(0, 0, bgra(1, 1, 1, 255));
        source.setPixel(0, 1, bgra(2, 2, 2, 255));
        CPixelBuffer32 dest(1, 3);
        auto rows = source.createRowReader();
        EXPECT_FALSE(
            blendImageRows(dest.getPixels(), dest.getStride(), rows, 0, 1, 3, 1.0, true, copy));
        EXPECT_EQ(dest.getPixel(0, 0), bgra(1, 1, 1, 255));
        EXPECT_EQ(dest.getPixel(0, 1), bgra(2, 2, 2, 255));
        EXPECT_EQ(dest.getPixel(0, 2), 0u);
    }
}

// Pixel x of row 0 of source over background with alpha a, by the factor table.
std::uint32_t tableBlendOntoOpaque(const CPixelBuffer32& source, const CPixelBuffer32& background,
                                   std::int32_t x, std::uint32_t a) {
    const COpacityFactorTable& factors = COpacityFactorTable::get();
    std::uint8_t want[3];
    for (int b = 0; b < 3; ++b) {
        want[b] = static_cast<std::uint8_t>(
            std::min<std::uint32_t>((source.getByte(x, 0, b) * factors[a] +
                                     background.getByte(x, 0, b) * factors[255 - a]) >>
                                        16,
                                    255));
    }
    return bgra(want[0], want[1], want[2], 255);
}

TEST(BlendImageRows, WholeRowsOntoAnOpaqueDestinationMatchTheFactorTable) {
    // Rows long enough for the eight-pixel path, with its tail; every alpha, runs of clear and
    // of opaque pixels, and destination alphas that are not yet 255.
    constexpr std::int32_t kWidth = 8 * 40 + 5;
    CPixelBuffer32 source(kWidth, 1);
    CPixelBuffer32 background(kWidth, 1);
    for (std::int32_t x = 0; x < kWidth; ++x) {
        const std::uint8_t alpha = x < 256 ? static_cast<std::uint8_t>(x) : x < 288 ? 0 : 255;
        source.setPixel(x, 0,
                        bgra(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(255 - x),
                             static_cast<std::uint8_t>(x * 13), alpha));
        background.setPixel(x, 0,
                            bgra(static_cast<std::uint8_t>(x * 3), 200,
                                 static_cast<std::uint8_t>(x), x % 5 == 0 ? 17 : 255));
    }
    for (const double opacity : {1.0, 0.5, 0.25, 0.3, 0.75, 0.999, 0.0001, 0.0, 1.5}) {
        CPixelBuffer32 dest = background;
        auto rows = source.createRowReader();
        ASSERT_TRUE(blendImageRows(dest.getPixels(), dest.getStride(), rows, 0, kWidth, 1, opacity,
                                   true, false));
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const double clamped = std::clamp(opacity, 0.0, 1.0);
            const std::uint32_t sourceAlpha = source.getByte(x, 0, 3);
            const std::uint32_t a =
                opacity == 1.0 ? sourceAlpha : static_cast<std::uint32_t>(clamped * sourceAlpha);
            ASSERT_EQ(dest.getPixel(x, 0), tableBlendOntoOpaque(source, background, x, a))
                << "x " << x << " at opacity " << opacity;
        }
    }
}

TEST(BlendImageRows, EveryAlphaSourceAndDestinationByteOntoAnOpaqueDestinationMatchesTheTable) {
    // Row r holds every pair of source and destination bytes once, with the alpha (r + x) mod
    // 256 at column x: over all rows every alpha meets every pair, and neighbouring pixels
    // differ in alpha so that every one goes through the arithmetic, not a run's short cut.
    constexpr std::int32_t kPairs = 256 * 256;
    CPixelBuffer32 source(kPairs, 1);
    CPixelBuffer32 dest(kPairs, 1);
    for (const double opacity : {1.0, 0.5}) {
        for (std::int32_t r = 0; r < 256; ++r) {
            for (std::int32_t x = 0; x < kPairs; ++x) {
                const auto s = static_cast<std::uint8_t>(x);
                const auto d = static_cast<std::uint8_t>(x >> 8);
                source.setPixel(
                    x, 0,
                    bgra(s, static_cast<std::uint8_t>(255 - s), static_cast<std::uint8_t>(s ^ 0x5A),
                         static_cast<std::uint8_t>(r + x)));
                dest.setPixel(x, 0,
                              bgra(d, static_cast<std::uint8_t>(d ^ 0xA5),
                                   static_cast<std::uint8_t>(255 - d), 255));
            }
            const CPixelBuffer32 background = dest;
            auto rows = source.createRowReader();
            ASSERT_TRUE(blendImageRows(dest.getPixels(), dest.getStride(), rows, 0, kPairs, 1,
                                       opacity, true, false));
            for (std::int32_t x = 0; x < kPairs; ++x) {
                const auto a = static_cast<std::uint32_t>(opacity * source.getByte(x, 0, 3));
                ASSERT_EQ(dest.getPixel(x, 0), tableBlendOntoOpaque(source, background, x, a))
                    << "row " << r << ", column " << x << " at opacity " << opacity;
            }
        }
    }
}

}  // namespace
}  // namespace vanto::gui
