/*
 * Tests the smooth resampler and the nearest-neighbour scaler on small images whose results can be
 * worked out by hand. For the smooth one, a slow reference builds lists of weighted source pixels
 * per destination column and row, sums them in linear light and converts the sum back to a byte;
 * expectNearReference compares the two byte by byte. Shrinking in either direction selects area
 * averaging for both, otherwise a windowed-sinc kernel is used. Further tests cover placement,
 * strides of either sign and empty sizes. The nearest-neighbour tests compare whole pixel words,
 * since that scaler copies pixels without mixing them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "vanto/data/ImageResampler.h"
#include "vanto/data/PixelBuffer.h"

namespace vanto::gui {
namespace {

// ---- A reference written straight from the definitions, without the resampler's tables ----

float refLinear(std::uint8_t byte) {
    // The power is taken in double and rounded to float once, so byte 128 gives about 0.2195 and
    // byte 255 exactly 1.
    return static_cast<float>(std::pow(byte / 255.0, 2.2));
}

// Turns a linear value scaled to 0..200000 into a byte, cutting twice: first to a whole index,
// then to a whole byte. Index 100000 gives 255 × 0.5^(1/2.2) = 186.08, so 186, and 199999 still
// gives 254.
std::uint8_t refByteAtIndex(double index) {
    const auto i = static_cast<std::int64_t>(std::max(index, 0.0));
    // Above 200000 the power exceeds 1 and the product would no longer fit a byte.
    if (i > 200000) {
        return 255;
    }
    return static_cast<std::uint8_t>(255.0 * std::pow(i / 200000.0, 0.45454545454545453));
}

// One source pixel's part in a destination column or row. Weights from refArea are covered lengths
// that still need dividing by the norm; those from refKernelTaps already sum to 1.
struct RefTap {
    int index;
    double weight;
};

// Area averaging over [i × s, (i + 1) × s), the exact share of every covered pixel.
std::vector<std::vector<RefTap>> refArea(int source, int dest, double s,
                                         std::vector<double>& norms) {
    std::vector<std::vector<RefTap>> taps(dest);
    norms.assign(dest, 0.0);
    for (int i = 0; i < dest; ++i) {
        const double start = i * s;
        // The last interval ends exactly at the source edge, because s comes from a float division
        // and the product could land slightly beside it.
        const double end = i + 1 == dest ? source : (i + 1) * s;
        // Three pixels into two give s = 1.5: destination 0 takes shares 1 and 0.5 of pixels 0 and
        // 1, destination 1 takes 0.5 and 1 of pixels 1 and 2, and both norms are 1.5.
        norms[i] = end - start;
        for (int k = 0; k < source; ++k) {
            const double share = std::min<double>(end, k + 1) - std::max<double>(start, k);
            // The overlap is negative for pixels outside the interval; the small threshold also
            // drops slivers that come from rounding alone.
            if (share > 1e-9) {
                taps[i].push_back({k, share});
            }
        }
    }
    return taps;
}

// The product sinc(x) × sinc(x / 2), written as one fraction. At x = 0 that fraction would be 0 /
// 0, so its limit 1 is returned directly. There is no cut-off here: callers must keep x between -2
// and 2.
double refKernel(double x) {
    const double pi = 3.141593;
    return x == 0 ? 1.0 : 2 * std::sin(pi * x) * std::sin(pi * x / 2) / (pi * x * pi * x);
}

// The windowed-sinc taps, reaching up to and including the last source pixel.
std::vector<std::vector<RefTap>> refKernelTaps(int source, int dest, double s) {
    std::vector<std::vector<RefTap>> taps(dest);
    for (int i = 0; i < dest; ++i) {
        // Centre of destination pixel i in source coordinates. For 2 pixels into 4, s is 0.5 and
        // pixel 0 has d = 0.25, so first is 0 and end is min(3, 2) = 2.
        const double d = s * (i + 0.5);
        const int first = std::max(static_cast<int>(d - 2), 0);
        const int end = std::min(static_cast<int>(std::ceil(d + 2)), source);
        double sum = 0;
        for (int k = first; k < end; ++k) {
            // Source centres lie at k + 0.5, and dividing by 1.25 widens the kernel. The limits
            // above keep the distance under 2.5 pixels, hence x inside (-2, 2).
            taps[i].push_back({k, refKernel((k + 0.5 - d) / 1.25)});
            sum += taps[i].back().weight;
        }
        // Taps lost at the image edge, and the sampling itself, leave sums other than 1; dividing
        // by the sum keeps a uniform image uniform.
        for (RefTap& t : taps[i]) {
            t.weight /= sum;
        }
    }
    return taps;
}

// Computes each destination byte directly as a double sum over row and column taps, with no
// intermediate image. Width and height must be positive, as they are divisors. Alpha goes through
// the same curve as the colours.
CPixelBuffer32 reference(const CPixelBuffer32& source, int width, int height) {
    const float sx = static_cast<float>(source.getWidth()) / width;
    const float sy = static_cast<float>(source.getHeight()) / height;
    // One shrinking direction is enough to switch both to area averaging: 2 x 3 into 1 x 4 has sx
    // = 2 and sy = 0.75, and its rows are averaged by area as well.
    const bool area = sx > 1 || sy > 1;
    std::vector<double> columnNorms(width, 1.0);
    std::vector<double> rowNorms(height, 1.0);
    const auto columns = area ? refArea(source.getWidth(), width, sx, columnNorms)
                              : refKernelTaps(source.getWidth(), width, sx);
    const auto rows = area ? refArea(source.getHeight(), height, sy, rowNorms)
                           : refKernelTaps(source.getHeight(), height, sy);
    CPixelBuffer32 out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t bytes[4];
            for (int b = 0; b < 4; ++b) {
                double sum = 0;
                for (const RefTap& r : rows[y]) {
                    for (const RefTap& c : columns[x]) {
                        sum += r.weight * c.weight * refLinear(source.getByte(c.index, r.index, b));
                    }
                }
                // The area sum is divided by the covered area: one lit pixel in a width of 1.5
                // gives 0.667, index 133333 and byte 212. Kernel sums need no norm but can leave
                // [0, 1] through negative weights, so they are clamped.
                bytes[b] = area ? refByteAtIndex(sum * 200000 / (rowNorms[y] * columnNorms[x]))
                                : refByteAtIndex(std::clamp(sum, 0.0, 1.0) * 200000);
            }
            out.setPixel(x, y, bgra(bytes[0], bytes[1], bytes[2], bytes[3]));
        }
    }
    return out;
}

// ---- Helpers ----

// An image from rows of grey values: every byte of a pixel, alpha included, is that value.
CPixelBuffer32 grey(const std::vector<std::vector<std::uint8_t>>& rows) {
    // The width is taken from the first row, so there must be at least one row and none may be
    // shorter than the first.
    CPixelBuffer32 image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const std::uint8_t v = rows[y][x];
            image.setPixel(x, y, bgra(v, v, v, v));
        }
    }
    return image;
}

CPixelBuffer32 randomImage(int width, int height, unsigned seed) {
    // A fixed seed makes mt19937 repeat the same sequence, so a failing image can be reproduced;
    // each 32-bit draw fills all four bytes, alpha included.
    std::mt19937 random(seed);
    CPixelBuffer32 image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, static_cast<std::uint32_t>(random()));
        }
    }
    return image;
}

CPixelBuffer32 resampled(const CPixelBuffer32& source, int width, int height) {
    CPixelBuffer32 out(width, height);
    resampleImage32(source.getPixels(), source.getWidth(), source.getHeight(), source.getStride(),
                    out.getPixels(), 0, 0, width, height, out.getStride());
    return out;
}

// The first byte of every pixel, row by row.
std::vector<std::vector<int>> blues(const CPixelBuffer32& image) {
    // Widened to int so that failures print numbers instead of characters. For images made by
    // grey, one byte stands for all four.
    std::vector<std::vector<int>> rows(image.getHeight());
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            rows[y].push_back(image.getByte(x, y, 0));
        }
    }
    return rows;
}

// Every byte within one step of the reference; the two sum the same terms in different
// orders, which may tip a value across a table step.
void expectNearReference(const CPixelBuffer32& source, int width, int height) {
    const CPixelBuffer32 actual = resampled(source, width, height);
    const CPixelBuffer32 expected = reference(source, width, height);
    int exact = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int b = 0; b < 4; ++b) {
                const int a = actual.getByte(x, y, b);
                const int e = expected.getByte(x, y, b);
                ASSERT_LE(std::abs(a - e), 1) << "pixel " << x << "," << y << " byte " << b;
                // Counts exact matches as well, since a tolerance of one step alone would let a
                // constant bias of one pass.
                exact += a == e;
            }
        }
    }
    // At least nine tenths of the bytes must match exactly, rounded down: 7 x 9 pixels have 252
    // bytes, of which 226 must agree.
    EXPECT_GE(exact, width * height * 4 * 9 / 10);
}

// ---- Tests ----

TEST(GammaTables, HoldTheCurvesAndAbsorbSumsAboveOne) {
    const GammaTables& tables = GammaTables::get();
    EXPECT_EQ(tables.linearFromByte[0], 0.0f);
    EXPECT_EQ(tables.linearFromByte[255], 1.0f);
    EXPECT_FLOAT_EQ(tables.linearFromByte[128], static_cast<float>(std::pow(128 / 255.0, 2.2)));
    EXPECT_EQ(tables.byteFromLinear[0], 0);
    EXPECT_EQ(tables.byteFromLinear[100000], 186);
    EXPECT_EQ(tables.byteFromLinear[199999], 254);
    // Full light sits at index 200000, and the entries checked beyond it stay at 255, so a sum
    // that rounding pushes just over 1 still gives white.
    EXPECT_EQ(tables.byteFromLinear[200000], 255);
    EXPECT_EQ(tables.byteFromLinear[200001], 255);
    EXPECT_EQ(tables.byteFromLinear[249999], 255);
    EXPECT_EQ(tables.toByte(1.7), 255);
    EXPECT_EQ(tables.toByte(-0.1), 0);
    // The same address on a second call shows that the tables are shared, not built anew.
    EXPECT_EQ(&GammaTables::get(), &tables);
}

// Expected bytes are the mean light put through the curve and cut. With the middle of three pixels
// lit, each half holds 0.5 / 1.5 = 1/3, and 255 × (1/3)^(1/2.2) = 154.8 gives 154.
TEST(ResampleImage32, ShrinkingAveragesAreasInLinearLight) {
    const struct {
        const char* name;
        std::vector<std::vector<std::uint8_t>> source;
        int width;
        int height;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        // The mean of 0 and 255 in linear light is byteFromLinear[100000], not 127.
        {"two pixels into one", {{0, 255}}, 1, 1, {{186}}},
        // One, two and three lit pixels of four: byteFromLinear[k × 50000].
        {"2 x 2 blocks",
         {{0, 0, 255, 0}, {0, 0, 0, 0}, {255, 0, 255, 0}, {0, 255, 255, 255}},
         2,
         2,
         {{0, 135}, {186, 223}}},
        // Column 0 covers pixel 0 and half of pixel 1; column 1 the other half and pixel 2.
        {"by one and a half", {{255, 0, 0}}, 2, 1, {{212, 0}}},
        {"by one and a half, middle lit", {{0, 255, 0}}, 2, 1, {{154, 154}}},
        {"uniform stays", {{255, 255, 255, 255}}, 2, 1, {{255, 255}}},
        {"nine into one", {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}, 1, 1, {{255}}},
        // The last destination row averages all of its source rows like any other.
        {"last row complete", {{0}, {0}, {255}, {255}}, 1, 2, {{0}, {255}}},
        {"last row of an uneven shrink", {{0}, {0}, {255}}, 1, 2, {{0}, {212}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blues(resampled(grey(c.source), c.width, c.height)), c.expected);
    }
}

TEST(ResampleImage32, AShrinkInOneDirectionAveragesTheOtherByAreaToo) {
    // 2 x 3 into 1 x 4: the rows enlarge by 4/3, so destination row 1 covers the last quarter
    // of source row 0 and the first half of source row 1 (weights 1/4 and 1/2 of 3/4).
    const CPixelBuffer32 source = grey({{0, 0}, {255, 255}, {0, 0}});
    // Destination row 2 mirrors row 1, with half of source row 1 and a quarter of row 2; the outer
    // rows lie wholly inside dark source rows.
    EXPECT_EQ(blues(resampled(source, 1, 4)),
              (std::vector<std::vector<int>>{{0}, {212}, {212}, {0}}));
    EXPECT_EQ(blues(resampled(grey({{0, 255}}), 1, 2)),
              (std::vector<std::vector<int>>{{186}, {186}}));
}

TEST(ResampleImage32, EnlargingASinglePixelRowOrColumnRepeatsIt) {
    // A source one pixel wide or high has one tap in that direction, of weight 1.
    const std::uint32_t colour = bgra(10, 100, 200, 255);
    CPixelBuffer32 dot(1, 1);
    dot.setPixel(0, 0, colour);
    const CPixelBuffer32 big = resampled(dot, 3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            for (int b = 0; b < 4; ++b) {
                const std::uint8_t byte = static_cast<std::uint8_t>(colour >> (8 * b));
                // The expected byte goes through both curves instead of being the source byte,
                // because cutting can lose a step: byte 10 becomes index 160 and comes back as 9.
                EXPECT_EQ(big.getByte(x, y, b), refByteAtIndex(refLinear(byte) * 200000.0))
                    << x << "," << y << " byte " << b;
            }
        }
    }
    EXPECT_EQ(blues(resampled(grey({{255}}), 4, 4))[3][3], 255);

    // A single row keeps its horizontal course in every destination row.
    const CPixelBuffer32 row = resampled(grey({{0, 255, 0}}), 6, 3);
    // Column 2 is centred at 1.25 in the source, a quarter pixel from the lit centre at 1.5.
    // Column 0, at 0.25, is 1.25 away, where the widened kernel is about zero.
    EXPECT_GT(row.getByte(2, 0, 0), 200);
    EXPECT_LT(row.getByte(0, 0, 0), 60);
    for (int y = 1; y < 3; ++y) {
        EXPECT_EQ(blues(row)[y], blues(row)[0]);
    }
    const CPixelBuffer32 column = resampled(grey({{0}, {255}, {0}}), 2, 6);
    EXPECT_GT(column.getByte(1, 2, 0), 200);
    EXPECT_EQ(column.getByte(0, 2, 0), column.getByte(1, 2, 0));
}

TEST(ResampleImage32, EnlargingTakesTheLastSourceRowAndColumnIn) {
    const CPixelBuffer32 out = resampled(grey({{0, 255}, {0, 255}}), 4, 4);
    EXPECT_LT(out.getByte(0, 0, 0), 60);
    // Column 3 is centred at 1.75, nearest to the last source pixel. Without that pixel's tap the
    // weight would all fall on the dark one and the result would be black.
    EXPECT_GT(out.getByte(3, 0, 0), 200);
    EXPECT_GT(out.getByte(3, 3, 0), 200);
    const CPixelBuffer32 rows = resampled(grey({{0, 0}, {255, 255}}), 4, 4);
    EXPECT_LT(rows.getByte(0, 0, 0), 60);
    EXPECT_GT(rows.getByte(0, 3, 0), 200);
    expectNearReference(grey({{0, 255}, {0, 255}}), 4, 4);
}

TEST(ResampleImage32, TheSameSizeBlursSlightly) {
    // Widened by 1.25, the kernel is not zero one pixel away: a lone bright pixel spreads.
    const CPixelBuffer32 out = resampled(grey({{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}), 3, 3);
    // At distance 1 the kernel gives about 0.177, so the centre keeps 1 / 1.354 = 0.74 of the
    // light in each direction, 0.545 over both, a byte near 193.
    EXPECT_LT(out.getByte(1, 1, 0), 255);
    EXPECT_GT(out.getByte(1, 1, 0), 150);
    EXPECT_GT(out.getByte(0, 1, 0), 0);
    expectNearReference(grey({{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}), 3, 3);
}

TEST(ResampleImage32, MatchesTheReferenceOnRandomImages) {
    // The sizes mix enlarging, shrinking, one direction of each, an unchanged size and sources one
    // pixel wide or high, so both kinds of taps are compared.
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {
        {5, 4, 7, 9},   {9, 7, 4, 3},  {6, 5, 4, 8}, {4, 6, 8, 3}, {3, 3, 3, 3},
        {7, 5, 14, 10}, {10, 8, 3, 7}, {1, 5, 3, 9}, {5, 1, 9, 2}, {8, 8, 1, 1},
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " -> "
                                          << c.width << "x" << c.height);
        expectNearReference(randomImage(c.sourceWidth, c.sourceHeight, seed++), c.width, c.height);
    }
}

TEST(ResampleImage32, WritesOnlyTheDestinationAreaAndHonoursNegativeStrides) {
    const std::uint32_t marker = bgra(1, 2, 3, 4);
    // A white source pixel turns every written pixel into 0xFFFFFFFF, which cannot be mistaken for
    // the marker.
    const CPixelBuffer32 source = grey({{255}});

    // Top-down: the area starts at column 2 of row 1.
    CPixelBuffer32 target(5, 4);
    std::fill(target.getPixels(), target.getPixels() + 20, marker);
    resampleImage32(source.getPixels(), 1, 1, source.getStride(), target.getPixels(), 2, 1, 2, 2,
                    target.getStride());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(target.getPixel(x, y), inside ? 0xFFFFFFFFu : marker) << x << "," << y;
        }
    }

    // Bottom-up: the pointer names the last row in memory and rows go upwards, so image row 1
    // is memory row 2.
    CPixelBuffer32 bottomUp(3, 4);
    std::fill(bottomUp.getPixels(), bottomUp.getPixels() + 12, marker);
    // With the base at memory row 3 and a negative stride, image row y is memory row 3 - y, so
    // rows 1 and 2 land in memory rows 2 and 1.
    resampleImage32(source.getPixels(), 1, 1, source.getStride(), bottomUp.getRow(3), 1, 1, 2, 2,
                    -bottomUp.getStride());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) {
            const bool inside = x >= 1 && (y == 1 || y == 2);
            EXPECT_EQ(bottomUp.getPixel(x, y), inside ? 0xFFFFFFFFu : marker) << x << "," << y;
        }
    }

    // A bottom-up source is read in image order.
    const CPixelBuffer32 stacked = grey({{255}, {0}});
    CPixelBuffer32 out(1, 1);
    resampleImage32(stacked.getRow(1), 1, 2, -stacked.getStride(), out.getPixels(), 0, 0, 1, 1,
                    out.getStride());
    EXPECT_EQ(out.getByte(0, 0, 0), 186);
}

TEST(ResampleImage32, EmptySizesWriteNothing) {
    const std::uint32_t marker = bgra(9, 9, 9, 9);
    const CPixelBuffer32 source = grey({{255, 255}});
    CPixelBuffer32 target(2, 2);
    std::fill(target.getPixels(), target.getPixels() + 4, marker);
    // Each case spoils a single size, source or destination, with zero or, in the last one, a
    // negative width.
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {{0, 1, 2, 2}, {2, 0, 2, 2}, {2, 1, 0, 2}, {2, 1, 2, 0}, {-1, 1, 2, 2}};
    for (const auto& c : cases) {
        resampleImage32(source.getPixels(), c.sourceWidth, c.sourceHeight, source.getStride(),
                        target.getPixels(), 0, 0, c.width, c.height, target.getStride());
    }
    // One check after the loop is enough, as a pixel overwritten by an earlier case would not
    // regain the marker.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(target.getPixels()[i], marker);
    }
}

TEST(ImageResampler, KeepsTheScaleFactors) {
    std::uint32_t pixels[6] = {};
    // Strides are in bytes: 12 and 8 are widths 3 and 2 at four bytes a pixel. The factors are
    // source over destination, 3 / 2 and 2 / 4.
    const CImageResampler resampler(pixels, 12, 3, 2, pixels, 8, 2, 4);
    EXPECT_FLOAT_EQ(resampler.scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(resampler.scaleY(), 0.5f);
}

// ---- Nearest neighbour ----

std::vector<std::vector<std::uint32_t>> words(const CPixelBuffer32& image) {
    std::vector<std::vector<std::uint32_t>> rows(image.getHeight());
    for (int y = 0; y < image.getHeight(); ++y) {
        rows[y].assign(image.getRow(y), image.getRow(y) + image.getWidth());
    }
    return rows;
}

CPixelBuffer32 numbered(int width, int height) {
    CPixelBuffer32 image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The value tells where a pixel came from: 21 is row 2, column 1. This stays
            // unambiguous for widths up to 10.
            image.setPixel(x, y, static_cast<std::uint32_t>(10 * y + x));
        }
    }
    return image;
}

CPixelBuffer32 nearest(const CPixelBuffer32& source, int width, int height) {
    CPixelBuffer32 out(width, height);
    scaleImageNearest32(source.getPixels(), source.getWidth(), source.getHeight(),
                        source.getStride(), out.getPixels(), 0, 0, width, height, out.getStride());
    return out;
}

TEST(ScaleImageNearest32, MapsFirstAndLastPixelsOntoEachOther) {
    using Rows = std::vector<std::vector<std::uint32_t>>;
    // The expected positions agree with i × (source - 1) / (destination - 1), rounded down: 3 into
    // 5 gives 0, 0.5, 1, 1.5, 2 and thus 0, 0, 1, 1, 2. A destination size of one has no such step
    // and takes position 0.
    const struct {
        const char* name;
        int sourceWidth, sourceHeight, width, height;
        Rows expected;
    } cases[] = {
        {"3 x 3 to 5 x 5: steps of one half",
         3,
         3,
         5,
         5,
         {{0, 0, 1, 1, 2},
          {0, 0, 1, 1, 2},
          {10, 10, 11, 11, 12},
          {10, 10, 11, 11, 12},
          {20, 20, 21, 21, 22}}},
        {"one pixel wide repeats it", 1, 2, 4, 2, {{0, 0, 0, 0}, {10, 10, 10, 10}}},
        {"to a width of one takes the first column", 4, 2, 1, 2, {{0}, {10}}},
        {"to a height of one takes the first row", 3, 3, 3, 1, {{0, 1, 2}}},
        {"shrinking keeps both ends", 4, 1, 2, 1, {{0, 3}}},
        {"same size copies", 2, 2, 2, 2, {{0, 1}, {10, 11}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(words(nearest(numbered(c.sourceWidth, c.sourceHeight), c.width, c.height)),
                  c.expected);
    }
}

TEST(ScaleImageNearest32, WritesFromTheFirstColumnAndRowWithTheStrides) {
    const CPixelBuffer32 source = numbered(2, 2);
    CPixelBuffer32 target(4, 4);
    std::fill(target.getPixels(), target.getPixels() + 16, 99u);
    // The 3 x 2 area at column 1, row 2 reaches the last column and row of the target, so the
    // markers left over lie above it and to its left.
    scaleImageNearest32(source.getPixels(), 2, 2, source.getStride(), target.getPixels(), 1, 2, 3,
                        2, target.getStride());
    EXPECT_EQ(words(target),
              (std::vector<std::vector<std::uint32_t>>{
                  {99, 99, 99, 99}, {99, 99, 99, 99}, {99, 0, 0, 1}, {99, 10, 10, 11}}));

    // Bottom-up source and destination.
    CPixelBuffer32 flipped(2, 2);
    // Flipping both sides cancels out, so the copy has the same memory layout as the source.
    scaleImageNearest32(source.getRow(1), 2, 2, -source.getStride(), flipped.getRow(1), 0, 0, 2, 2,
                        -flipped.getStride());
    EXPECT_EQ(words(flipped), words(source));
}

TEST(ScaleImageNearest32, LargeShrinksDoNotOverflowTheSteps) {
    // The step between the two destination pixels is 69999 source pixels; with sixteen fraction
    // bits that would be 4587454464, more than 32 bits hold.
    const int wide = 70000;
    CPixelBuffer32 source(wide, 1);
    source.setPixel(0, 0, 7);
    source.setPixel(wide - 1, 0, 8);
    EXPECT_EQ(words(nearest(source, 2, 1)), (std::vector<std::vector<std::uint32_t>>{{7, 8}}));
}

}  // namespace
}  // namespace vanto::gui
