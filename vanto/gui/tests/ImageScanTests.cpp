/*
 * Reads images line by line through scans and checks every byte against values worked out
 * separately, either by hand or by the slow per-pixel helpers here. A scan starts before its first
 * line, so nextLine or skipLines has to succeed before getLine gives anything to compare. Images
 * hand out plain or converting scans, and a scaling scan can be stacked on either; it pulls lines
 * from its source, so the two share the source's position. The remaining tests cover the converter
 * manager with its errors and the blending of scan lines onto raw rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ImageTestSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/data/ImageBlending.h"
#include "vanto/gui/ImageBlend.h"
#include "vanto/gui/ImageConversionError.h"
#include "vanto/gui/ImageScanConverterManager.h"
#include "vanto/gui/RGBAImageScan.h"
#include "vanto/gui/RGBAImageScanConverter.h"
#include "vanto/gui/ScalingImageScan.h"

namespace vanto::gui {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::pixelBytes;

// Copies the bytes out instead of returning the pointer, so that lines collected in a loop stay
// comparable after the scan has moved on. The scan must stand on a line. The length comes from
// getLineSize, so a comparison also fails when a line is too long or too short.
Bytes lineBytes(IImageScan& scan) {
    const std::uint8_t* line = scan.getLine(0);
    return {line, line + scan.getLineSize(0)};
}

// x and y count in the whole image, not in a scanned area, so a test on an area adds the area's
// origin itself. Going through pixelBytes leaves row padding out and follows the stride, even a
// negative one.
Bytes rowBytes(const IRGBAImage& image, std::int32_t x, std::int32_t y, std::int32_t width) {
    Bytes out;
    for (std::int32_t i = 0; i < width; ++i) {
        const Bytes p = pixelBytes(image, x + i, y);
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// A pixel format of another kind: no converter knows it.
class COtherFormat : public CObject, public IPixelFormat {};

TEST(RGBAImageScan, ReadsTheLinesOfAnArea) {
    const auto image = test::randomImage({100, 100}, CRGBAPixelFormat::bgra32());
    const CRect area{10, 5, 20, 3};
    const auto scan = newObject<CRGBAImageScan>(image.get(), &area, true);
    EXPECT_EQ(scan->getLineIndex(), -1);
    for (std::int32_t y = 5; y < 8; ++y) {
        ASSERT_TRUE(scan->nextLine());
        EXPECT_EQ(lineBytes(*scan), rowBytes(*image, 10, y, 20));
    }
    EXPECT_FALSE(scan->nextLine());
    // The failed nextLine leaves the index on the last line, 2, and does not move it to 3.
    EXPECT_EQ(scan->getLineIndex(), 2);
    scan->reset();
    // After a reset the scan stands before its first line again, so a nextLine is needed before
    // the bytes of row 5 can be read.
    ASSERT_TRUE(scan->nextLine());
    EXPECT_EQ(lineBytes(*scan), rowBytes(*image, 10, 5, 20));
    // These pixel formats keep all channels in one plane, so 0 is the one valid index for getLine
    // and getLineSize.
    EXPECT_THROW(scan->getLine(1), CInvalidArgError);
    EXPECT_THROW(scan->getLineSize(-1), CInvalidArgError);
}

TEST(RGBAImageScan, SkipStopsOnTheLastLine) {
    const auto image = test::randomImage({4, 10}, CRGBAPixelFormat::rgba32());
    const auto scan = newObject<CRGBAImageScan>(image.get(), nullptr, false);
    // The result is the number of lines really moved: from index -1 to index 9 is 10 steps,
    // whatever larger number was asked for. The scan then stands on a readable line, not past the
    // end.
    EXPECT_EQ(scan->skipLines(100), 10);
    EXPECT_EQ(scan->getLineIndex(), 9);
    EXPECT_EQ(lineBytes(*scan), rowBytes(*image, 0, 9, 4));
    EXPECT_EQ(scan->skipLines(5), 0);
    EXPECT_FALSE(scan->nextLine());
    // A flipped image scans bottom-up in memory.
    image->flipVertically();
    const auto flipped = newObject<CRGBAImageScan>(image.get(), nullptr, false);
    ASSERT_TRUE(flipped->nextLine());
    EXPECT_EQ(lineBytes(*flipped), rowBytes(*image, 0, 0, 4));
}

TEST(RGBAImageScanConverter, ConvertsChannelsByTable) {
    struct Case {
        CRGBAPixelFormat from;
        CRGBAPixelFormat to;
        Bytes pixel;
        Bytes want;
    };
    // Pixels are listed in memory order, lowest byte first. The format arguments are the bits per
    // pixel, then bits and shift of red, green, blue and alpha. For 5-bit red at 0 and blue at 10,
    // full red and blue give 31 + (31 << 10) = 0x7C1F, stored as 0x1F, 0x7C.
    const Case cases[] = {
        // Blue-lowest to red-lowest swaps red and blue and keeps alpha.
        {CRGBAPixelFormat::bgra32(), CRGBAPixelFormat::rgba32(), {1, 2, 3, 4}, {3, 2, 1, 4}},
        {CRGBAPixelFormat::bgra32(), CRGBAPixelFormat::bgra32(), {1, 2, 3, 4}, {1, 2, 3, 4}},
        // No alpha in the source: opaque.
        {CRGBAPixelFormat::rgb24(), CRGBAPixelFormat::bgra32(), {1, 2, 3}, {3, 2, 1, 255}},
        {CRGBAPixelFormat::rgba32(), CRGBAPixelFormat::rgb24(), {1, 2, 3, 4}, {1, 2, 3}},
        // 8 -> 5 bits: 255 -> 31, 0 -> 0; 5 -> 8 bits: 31 -> 255.
        {CRGBAPixelFormat::rgb24(),
         CRGBAPixelFormat(16, 5, 0, 5, 5, 5, 10, 0, 0),
         {255, 0, 255},
         {0x1F, 0x7C}},
        {CRGBAPixelFormat(16, 5, 0, 5, 5, 5, 10, 0, 0),
         CRGBAPixelFormat::rgb24(),
         {0x1F, 0x7C},
         {255, 0, 255}},
        // One-byte grey-like format: red only.
        {CRGBAPixelFormat(8, 8, 0, 0, 0, 0, 0, 0, 0),
         CRGBAPixelFormat::rgba32(),
         {77},
         {77, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        const std::int32_t bpp = c.from.getBytesPerPixel();
        const auto image = newObject<CRGBAImage>(CSize{3, 1}, c.from);
        // Three equal pixels side by side show whether the converter steps by the right pixel size
        // on both sides; with a single pixel a wrong step would go unnoticed.
        for (std::int32_t x = 0; x < 3; ++x) {
            std::memcpy(image->getFirstRow() + x * bpp, c.pixel.data(), c.pixel.size());
        }
        const P<IImageScan> scan = image->createScan(c.to, nullptr, true, nullptr);
        ASSERT_TRUE(scan->nextLine());
        Bytes want;
        for (std::int32_t x = 0; x < 3; ++x) {
            want.insert(want.end(), c.want.begin(), c.want.end());
        }
        EXPECT_EQ(lineBytes(*scan), want)
            << c.from.toString().toStdString() << " -> " << c.to.toString().toStdString();
        EXPECT_EQ(scan->getRect(), (CRect{0, 0, 3, 1}));
    }
}

// The converter's rule written out per pixel: each channel scaled from its source bits to its
// target bits, an absent source alpha opaque.
std::uint32_t referencePixel(std::uint32_t v, const CRGBAPixelFormat& s,
                             const CRGBAPixelFormat& t) {
    std::uint32_t out = 0;
    for (std::int32_t c = 0; c < 4; ++c) {
        // A channel of zero bits gets the maximum 0, which marks it as absent. The formats used
        // here have at most 8 bits per channel, so the shift is defined and the product below
        // stays within 255 × 255.
        const std::uint32_t sMax = (1u << s.getChannelBits(c)) - 1;
        const std::uint32_t tMax = (1u << t.getChannelBits(c)) - 1;
        std::uint32_t value = 0;
        // If the target has no alpha either, tMax is 0 and nothing is added to the pixel. A colour
        // channel missing in the source stays 0, unlike alpha.
        if (c == 3 && s.getAlphaBits() == 0) {
            value = tMax;
        } else if (sMax != 0 && tMax != 0) {
            // Multiplying before dividing keeps the precision, and the division truncates: 5-bit
            // 16 becomes 16 × 255 / 31 = 131, and 8-bit 128 becomes 128 × 31 / 255 = 15. The test
            // for sMax above keeps the division from being by zero.
            value = ((v >> s.getChannelShift(c)) & sMax) * tMax / sMax;
        }
        out |= value << t.getChannelShift(c);
    }
    return out;
}

TEST(RGBAImageScanConverter, EveryPathMatchesTheChannelRuleBitForBit) {
    // The list mixes both colour orders, three-byte pixels, four-byte pixels without alpha, 5-6-5
    // bits and alpha in the lowest byte, so each format is tried as source and as target against
    // every other one.
    const CRGBAPixelFormat formats[] = {CRGBAPixelFormat::bgra32(),
                                        CRGBAPixelFormat::rgba32(),
                                        CRGBAPixelFormat::rgb24(),
                                        CRGBAPixelFormat(24, 8, 16, 8, 8, 8, 0, 0, 0),
                                        CRGBAPixelFormat(32, 8, 16, 8, 8, 8, 0, 0, 0),
                                        CRGBAPixelFormat(16, 5, 11, 6, 5, 5, 0, 0, 0),
                                        CRGBAPixelFormat(32, 8, 24, 8, 16, 8, 8, 8, 0)};
    for (const CRGBAPixelFormat& from : formats) {
        for (const CRGBAPixelFormat& to : formats) {
            if (from.equals(&to)) {
                continue;  // the image's own scan, bytes as they are
            }
            // Widths 7 and 33 leave pixels over when a converter works in groups of four or eight,
            // while 4 fills one group of four and 1 fills none. The width also serves as the seed,
            // so each width sees other bytes.
            for (const std::int32_t width : {1, 4, 7, 33}) {
                const auto image = test::randomImage({width, 2}, from, width);
                const P<IImageScan> scan = image->createScan(to, nullptr, true, nullptr);
                for (std::int32_t y = 0; y < 2; ++y) {
                    ASSERT_TRUE(scan->nextLine());
                    const std::uint8_t* line = scan->getLine(0);
                    for (std::int32_t x = 0; x < width; ++x) {
                        std::uint32_t v = 0;
                        const Bytes p = pixelBytes(*image, x, y);
                        for (std::size_t k = 0; k < p.size(); ++k) {
                            // The first byte in memory goes to the lowest bits, because the
                            // channel shifts count from there: bytes 1, 2, 3, 4 become 0x04030201.
                            // The result does not depend on the byte order of the machine.
                            v |= std::uint32_t{p[k]} << (8 * k);
                        }
                        const std::uint32_t want = referencePixel(v, from, to);
                        const std::int32_t tb = to.getBytesPerPixel();
                        // Every byte of the target pixel is compared, the unused ones included. In
                        // the 32-bit format without alpha no channel covers the fourth byte, so it
                        // must come out as 0 and not as a leftover of the source.
                        for (std::int32_t k = 0; k < tb; ++k) {
                            ASSERT_EQ(line[x * tb + k], static_cast<std::uint8_t>(want >> (8 * k)))
                                << from.toString().toStdString() << " -> "
                                << to.toString().toStdString() << " width " << width << " x " << x;
                        }
                    }
                }
            }
        }
    }
}

TEST(RGBAImageScanConverter, FollowsItsSourceAndConvertsEachLineAgain) {
    const auto image = test::randomImage({3, 4}, CRGBAPixelFormat::bgra32());
    const P<IImageScan> scan =
        image->createScan(CRGBAPixelFormat::rgba32(), nullptr, true, nullptr);
    EXPECT_EQ(scan->skipLines(2), 2);
    EXPECT_EQ(scan->getLineIndex(), 1);
    const Bytes s = pixelBytes(*image, 2, 1);
    // Pixel 2 starts at byte 2 × 4 = 8. Going from blue-lowest to red-lowest swaps bytes 0 and 2
    // and leaves green and alpha in place.
    EXPECT_EQ(Bytes(scan->getLine(0) + 8, scan->getLine(0) + 12), (Bytes{s[2], s[1], s[0], s[3]}));
    ASSERT_TRUE(scan->nextLine());
    const Bytes t = pixelBytes(*image, 0, 2);
    EXPECT_EQ(Bytes(scan->getLine(0), scan->getLine(0) + 4), (Bytes{t[2], t[1], t[0], t[3]}));
    EXPECT_THROW(scan->getLine(1), CInvalidArgError);
}

TEST(ImageScanConverterManager, ConversionErrorsNameBothFormats) {
    const auto image = test::randomImage({2, 2}, CRGBAPixelFormat::bgra32());
    const auto other = newObject<COtherFormat>();
    // The try variant answers an unknown format with null, while createScan below raises an error
    // for the same request.
    EXPECT_FALSE(image->tryCreateScan(*other, nullptr, true, nullptr));
    const std::string source = CRGBAPixelFormat::bgra32().toString().toStdString();
    try {
        image->createScan(*other, nullptr, true, nullptr);
        // Reached only if nothing was thrown. FAIL ends the whole test, so the factory part below
        // would then not run.
        FAIL();
    } catch (const CImageConversionError& e) {
        const std::string message = e.getMessage().toStdString();
        // rfind with position 0 looks for the text at the very start only, so 0 means the message
        // begins with it. The target's name is not compared, just the quote that opens it and,
        // below, the four characters that close the message.
        EXPECT_EQ(message.rfind("Error converting image data (No suitable converter could be "
                                "created from '" +
                                    source + "' to '",
                                0),
                  0u)
            << message;
        EXPECT_EQ(message.substr(message.size() - 4), "'.).");
    }
    const auto factory = newObject<CRGBAImageScanConverterFactory>();
    const auto scan = newObject<CRGBAImageScan>(image.get(), nullptr, true);
    try {
        // Asked directly, without a manager, the factory raises an error of its own. Its details
        // start with the reason itself, without the general text that opens the message above.
        factory->createConverter(scan.get(), *other);
        FAIL();
    } catch (const CImageConversionError& e) {
        EXPECT_EQ(
            e.getDetails().toStdString().rfind("Cannot convert from '" + source + "' to '", 0), 0u);
    }
}

TEST(ImageScanConverterManager, AsksTheLastFactoryFirst) {
    const auto manager = newObject<CImageScanConverterManager>();
    const auto image = test::randomImage({2, 2}, CRGBAPixelFormat::bgra32());
    const auto scan = newObject<CRGBAImageScan>(image.get(), nullptr, true);
    // A manager created this way holds no factory yet. The same request therefore yields null now,
    // a converter once the factory is added, and an error from createConverter after its removal.
    EXPECT_FALSE(manager->tryCreateConverter(scan.get(), CRGBAPixelFormat::rgba32()));
    const auto factory = newObject<CRGBAImageScanConverterFactory>();
    manager->addConverterFactory(factory.get());
    EXPECT_TRUE(manager->tryCreateConverter(scan.get(), CRGBAPixelFormat::rgba32()));
    manager->removeConverterFactory(factory.get());
    EXPECT_THROW(manager->createConverter(scan.get(), CRGBAPixelFormat::rgba32()),
                 CImageConversionError);
}

TEST(ScalingImageScan, PassesThroughAtTheSourceSize) {
    const auto image = test::randomImage({5, 3}, CRGBAPixelFormat::bgra32());
    const CRect area{1, 1, 3, 2};
    const auto source = newObject<CRGBAImageScan>(image.get(), &area, true);
    const auto scan = newObject<CScalingImageScan>(source.get(), CSize{3, 2});
    // The scaled image has its own origin: its rectangle starts at (0, 0) although the source area
    // starts at (1, 1).
    EXPECT_EQ(scan->getRect(), (CRect{0, 0, 3, 2}));
    ASSERT_TRUE(scan->nextLine());
    // This compares addresses, not bytes: at equal size the line is handed on from the source
    // without a copy. It also means that the source stands on the same line as the scaling scan.
    EXPECT_EQ(scan->getLine(0), source->getLine(0));
    EXPECT_EQ(scan->getLineIndex(), 0);
}

TEST(ScalingImageScan, InterpolatesBetweenRowsAndColumns) {
    // Two columns 0 and 255 and two rows: the middle of a 3 × 3 target is the mean.
    const auto image = newObject<CRGBAImage>(CSize{2, 2}, CRGBAPixelFormat::rgb24());
    const std::uint8_t pixels[2][6] = {{0, 0, 0, 200, 200, 200}, {100, 100, 100, 255, 255, 255}};
    std::memcpy(image->getFirstRow(), pixels[0], 6);
    // The second row is reached through the stride, because a row holds 6 bytes of pixels but may
    // be followed by padding.
    std::memcpy(image->getFirstRow() + image->getStride(), pixels[1], 6);
    const P<IImageScan> source =
        image->createScan(CRGBAPixelFormat::rgb24(), nullptr, true, nullptr);
    // From 2 to 3 samples the step is (2 − 1) / (3 − 1) = 0.5, so the outer target pixels fall
    // exactly on source pixels and only the middle ones are mixed.
    const auto scan = newObject<CScalingImageScan>(source.get(), CSize{3, 3});
    std::vector<Bytes> lines;
    while (scan->nextLine()) {
        lines.push_back(lineBytes(*scan));
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Bytes{0, 0, 0, 100, 100, 100, 200, 200, 200}));
    // The mean of 100 and 255 is 177.5; the result is truncated, not rounded.
    EXPECT_EQ(lines[2], (Bytes{100, 100, 100, 177, 177, 177, 255, 255, 255}));
    // Row 1 lies halfway: (0 + 100) / 2 at the left, (200 + 255) / 2 at the right.
    EXPECT_EQ(lines[1][0], 50);
    // 227.5, truncated again.
    EXPECT_EQ(lines[1][6], 227);
    // To width 1: every line is the first source pixel of its rows, blended vertically.
    source->reset();
    // Both scaling scans draw on the same source, and the first one has moved it to its last row.
    // Hence the reset just before; without it this scan would not start from row 0.
    const auto narrow = newObject<CScalingImageScan>(source.get(), CSize{1, 3});
    ASSERT_TRUE(narrow->nextLine());
    EXPECT_EQ(lineBytes(*narrow), (Bytes{0, 0, 0}));
    narrow->skipLines(2);
    EXPECT_EQ(lineBytes(*narrow), (Bytes{100, 100, 100}));
}

TEST(ScalingImageScan, FourBytePixelsScaleLikeThreeBytePixels) {
    // Four-byte pixels take a path of their own; its colour bytes must be those of the same
    // bytes scaled as three-byte pixels.
    const auto wide = test::randomImage({37, 23}, CRGBAPixelFormat::bgra32());
    const auto narrow = newObject<CRGBAImage>(CSize{37, 23}, CRGBAPixelFormat::rgb24());
    for (std::int32_t y = 0; y < 23; ++y) {
        for (std::int32_t x = 0; x < 37; ++x) {
            // Copies three of the four bytes without swapping any, so both images hold the same
            // bytes although their formats name the channels differently. Scaling treats each byte
            // alike, so the names do not matter here.
            std::memcpy(narrow->getFirstRow() + y * narrow->getStride() + x * 3,
                        wide->getFirstRow() + y * wide->getStride() + x * 4, 3);
        }
    }
    // An exact doubling, an uneven enlargement, a reduction, and a target so narrow that only the
    // outer columns are left.
    for (const CSize size : {CSize{74, 46}, CSize{63, 40}, CSize{20, 11}, CSize{2, 5}}) {
        // The pointer returned by createScan is a temporary that ends with this statement, so the
        // test relies on the scaling scan holding its source itself.
        const auto wideScan = newObject<CScalingImageScan>(
            wide->createScan(wide->getFormat(), nullptr, false, nullptr).get(), size);
        const auto narrowScan = newObject<CScalingImageScan>(
            narrow->createScan(narrow->getFormat(), nullptr, false, nullptr).get(), size);
        while (wideScan->nextLine()) {
            ASSERT_TRUE(narrowScan->nextLine());
            const std::uint8_t* four = wideScan->getLine(0);
            const std::uint8_t* three = narrowScan->getLine(0);
            for (std::int32_t x = 0; x < size.width; ++x) {
                // The fourth byte has no counterpart in the three-byte image and is left out.
                ASSERT_EQ(Bytes(four + x * 4, four + x * 4 + 3),
                          Bytes(three + x * 3, three + x * 3 + 3))
                    << "pixel " << x << " of line " << wideScan->getLineIndex() << " at "
                    << size.width << " x " << size.height;
            }
        }
    }
}

// Target line j of the 4-byte image scaled to target, by the rule itself: the source row y0
// (from j × (h − 1) / (target h − 1)) and the next one unless the fraction is at most 0.001,
// weighed with trunc(fraction × 2048); per target column the source columns of the 12.20
// fixed-point position (the right one held to the last column) weighed with its 11 fraction
// bits below the top; the sum of the four products shifted right by 22.
Bytes bilinearLine(const IRGBAImage& image, CSize target, std::int32_t j) {
    const CSize size = image.getSize();
    const double sy =
        target.height == 1 ? 0.0 : static_cast<double>(j) / (target.height - 1) * (size.height - 1);
    const auto y0 = static_cast<std::int32_t>(sy);
    // On the last line the fraction is 0, so y1 stays on y0 and no row past the end is read.
    const std::int32_t y1 = sy - y0 > 0.001 ? y0 + 1 : y0;
    const auto wy = static_cast<std::uint32_t>((sy - y0) * 2048);
    // The division truncates, so the last column may land just short of the last source column.
    // From 37 to 74 columns the step is 517105, and column 73 lies at 37748665: source column 35
    // with weight 2047 of 2048, not column 36.
    const std::uint64_t step =
        target.width == 1 ? 0
                          : (std::uint64_t(size.width - 1) << 20) / std::uint64_t(target.width - 1);
    Bytes line;
    for (std::int32_t x = 0; x < target.width; ++x) {
        const std::uint64_t position = step * static_cast<std::uint64_t>(x);
        const auto x0 = static_cast<std::int32_t>(position >> 20);
        // Needed when the position falls exactly on the last column, where x0 + 1 would lie
        // outside the row.
        const std::int32_t x1 = std::min(x0 + 1, size.width - 1);
        const auto wx = static_cast<std::uint32_t>((position & 0xFFFFF) >> 9);
        for (std::int32_t c = 0; c < 4; ++c) {
            const auto at = [&](std::int32_t px, std::int32_t py) -> std::uint32_t {
                return pixelBytes(image, px, py)[static_cast<std::size_t>(c)];
            };
            const std::uint32_t left = at(x0, y0) * (2048 - wy) + at(x0, y1) * wy;
            const std::uint32_t right = at(x1, y0) * (2048 - wy) + at(x1, y1) * wy;
            // The four weights add up to 2048 × 2048 = 2^22, so the shift by 22 brings the sum
            // back to a byte. Even with all bytes at 255 the sum is 255 × 2^22, which still fits
            // in 32 unsigned bits.
            line.push_back(static_cast<std::uint8_t>((right * wx + left * (2048 - wx)) >> 22));
        }
    }
    return line;
}

TEST(ScalingImageScan, FourBytePixelsFollowTheBilinearRuleAtEverySize) {
    // Random bytes and bytes of only 0 and 255 (the largest sums), from an area inside a wider
    // image; sizes that enlarge by whole and odd factors, that narrow while growing in height,
    // that shrink, widths that leave partial groups of columns, and single lines and columns.
    const auto random = test::randomImage({45, 27}, CRGBAPixelFormat::bgra32(), 11);
    const auto extremes = test::randomImage({45, 27}, CRGBAPixelFormat::bgra32(), 12);
    for (std::uint32_t i = 0; i < extremes->getDataSize(); ++i) {
        // The lowest bit of each random byte decides, so 0 and 255 mix irregularly and
        // neighbouring pixels often differ by the full range.
        extremes->getData()[i] = extremes->getData()[i] & 1 ? 255 : 0;
    }
    // The area leaves 3 columns to its left, 5 to its right and 2 rows above and below. A scan
    // that reads beyond the area picks up real but wrong bytes, which shows as a mismatch.
    const CRect area{3, 2, 37, 23};
    // bilinearLine stops at the edges of the image it is given, so the expected values need an
    // image that ends where the area ends.
    const auto sourceArea = [&area](const P<CRGBAImage>& image) {
        const auto copy =
            newObject<CRGBAImage>(CSize{area.width, area.height}, CRGBAPixelFormat::bgra32());
        for (std::int32_t y = 0; y < area.height; ++y) {
            std::memcpy(copy->getFirstRow() + y * copy->getStride(),
                        image->getFirstRow() + (y + area.y) * image->getStride() + area.x * 4,
                        static_cast<std::size_t>(area.width) * 4);
        }
        return copy;
    };
    // Some sizes hit special steps: 73 × 45 moves by exactly half a source pixel ((37 − 1) / (73 −
    // 1)), and 19 columns by exactly two. 37 × 50 keeps the width, while 38 × 23 keeps the height.
    const CSize sizes[] = {{74, 46}, {73, 45}, {111, 69}, {38, 23}, {37, 50}, {19, 40},
                           {20, 23}, {18, 40}, {12, 30},  {9, 24},  {8, 24},  {1, 30},
                           {75, 1},  {63, 40}, {20, 11},  {2, 5},   {36, 22}};
    for (const P<CRGBAImage>& image : {random, extremes}) {
        const P<CRGBAImage> expectedSource = sourceArea(image);
        for (const CSize size : sizes) {
            // Each size gets a fresh source scan, since the scaling scan before it has used up its
            // own.
            const P<IImageScan> source = newObject<CRGBAImageScan>(image.get(), &area, false);
            const auto scan = newObject<CScalingImageScan>(source.get(), size);
            while (scan->nextLine()) {
                ASSERT_EQ(lineBytes(*scan),
                          bilinearLine(*expectedSource, size, scan->getLineIndex()))
                    << "line " << scan->getLineIndex() << " at " << size.width << " x "
                    << size.height;
            }
            // Every third line after a reset: some source lines kept from the line before,
            // some read anew.
            scan->reset();
            while (scan->skipLines(3) == 3) {
                ASSERT_EQ(lineBytes(*scan),
                          bilinearLine(*expectedSource, size, scan->getLineIndex()))
                    << "line " << scan->getLineIndex() << " after a reset at " << size.width
                    << " x " << size.height;
            }
        }
    }
}

TEST(ScalingImageScan, SkipStopsOnTheLastLineAndResetStartsOver) {
    const auto image = test::randomImage({4, 4}, CRGBAPixelFormat::rgba32());
    const P<IImageScan> source =
        image->createScan(CRGBAPixelFormat::rgba32(), nullptr, true, nullptr);
    // 4 -> 7 steps by exactly half a pixel, so the last line is the last source row.
    const auto scan = newObject<CScalingImageScan>(source.get(), CSize{7, 7});
    EXPECT_EQ(scan->skipLines(100), 7);
    EXPECT_EQ(scan->getLineIndex(), 6);
    const Bytes last = lineBytes(*scan);
    // Position 6 × 0.5 = 3 has no fraction in either direction, so the last pixel comes through
    // unchanged.
    EXPECT_EQ(Bytes(last.end() - 4, last.end()), pixelBytes(*image, 3, 3));
    EXPECT_FALSE(scan->nextLine());
    scan->reset();
    ASSERT_TRUE(scan->nextLine());
    EXPECT_EQ(Bytes(scan->getLine(0), scan->getLine(0) + 4), pixelBytes(*image, 0, 0));
}

TEST(ScalingImageScan, ConvertsFormatsItCannotReadByteWise) {
    // The 5-bit green lies across both bytes of the pixel, so mixing the bytes one by one would
    // carry bits from one channel into another.
    const auto image =
        newObject<CRGBAImage>(CSize{2, 2}, CRGBAPixelFormat(16, 5, 0, 5, 5, 5, 10, 0, 0));
    image->fill(CColor(0x00FFFFFF), 1.0);
    const P<IImageScan> source =
        image->createScan(*image->getPixelFormat(), nullptr, true, nullptr);
    const auto scan = newObject<CScalingImageScan>(source.get(), CSize{3, 1});
    // The scaling scan chose a three-byte format by itself; callers must ask it for its format
    // instead of assuming that of the source.
    EXPECT_TRUE(CRGBAPixelFormat::rgb24().equals(scan->getPixelFormat().get()));
    ASSERT_TRUE(scan->nextLine());
    // Three pixels of three bytes. White stays white: the 5-bit maximum 31 widens to 255, and
    // mixing equal values does not change them.
    EXPECT_EQ(lineBytes(*scan), Bytes(9, 255));
}

TEST(OpacityFactorTable, HasTheFactorsOfTheBlend) {
    const COpacityFactorTable& t = COpacityFactorTable::get();
    // The three entries fit i × 65536 / 255, truncated, plus 1: for 128 that is 32896 + 1.
    EXPECT_EQ(t[0], 1u);
    EXPECT_EQ(t[128], 32897u);
    EXPECT_EQ(t[255], 65537u);
    // 255 × factor[255] >> 16 is exactly 255.
    EXPECT_EQ((255u * t[255]) >> 16, 255u);
}

TEST(BlendImageScan, BlendsScanLinesOntoRows) {
    const auto image = newObject<CRGBAImage>(CSize{2, 2}, CRGBAPixelFormat::bgra32());
    image->fill(CColor(0x000000FF), 0.5);            // red at half alpha
    std::vector<std::uint8_t> dest(2 * 3 * 4, 255);  // opaque white, 3 rows
    const P<IImageScan> scan =
        image->createScan(CRGBAPixelFormat::bgra32(), nullptr, true, nullptr);
    // Three rows asked, the scan has two: the third stays and the result is false.
    EXPECT_FALSE(blendImageScan(dest.data(), 8, *scan, 0, 2, 3, 1.0, true, false));
    // Half of 255 is 127.5, and the fill stores it truncated.
    const std::uint32_t a = 127;
    const COpacityFactorTable& t = COpacityFactorTable::get();
    // The white below keeps the share 255 − 127 = 128: 255 × 32897 >> 16 = 128. Red is 255 in the
    // source colour and in the destination, so it stays 255.
    const auto blue = static_cast<std::uint8_t>((255 * t[255 - a]) >> 16);
    EXPECT_EQ(Bytes(dest.begin(), dest.begin() + 4), (Bytes{blue, blue, 255, 255}));
    // Byte 16 is the start of row 2, the row for which the scan had no line.
    EXPECT_EQ(Bytes(dest.begin() + 16, dest.begin() + 20), (Bytes{255, 255, 255, 255}));
}

}  // namespace
}  // namespace vanto::gui
