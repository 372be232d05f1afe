#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/WindowShapeMask.h"

namespace vanto::gui {
namespace {

// An RGBA image whose alpha values are given as rows of characters: '#' 255, '+' 128, '-' 127,
// '.' 0. The colour is black throughout.
P<CRGBAImage> alphaImage(const std::vector<std::string>& rows) {
    const auto width = static_cast<std::int32_t>(rows.front().size());
    const auto height = static_cast<std::int32_t>(rows.size());
    auto image = newObject<CRGBAImage>(CSize{width, height}, CRGBAPixelFormat::rgba32());
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* const row = image->getFirstRow() + y * image->getStride();
        for (std::int32_t x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
            row[x * 4 + 3] = c == '#' ? 255 : c == '+' ? 128 : c == '-' ? 127 : 0;
        }
    }
    image->updateOpacity();
    return image;
}

// The mask as rows of '1' and '0'.
std::vector<std::string> maskRows(const IWindowShapeMask& mask) {
    const CSize size = mask.getMaskSize();
    std::vector<std::string> rows;
    for (std::int32_t y = 0; y < size.height; ++y) {
        std::string row;
        for (std::int32_t x = 0; x < size.width; ++x) {
            row += mask.getMask()[y * size.width + x] ? '1' : '0';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(WindowShapeMaskTest, AlphaAtOrAboveTheThresholdIsInside) {
    const P<CRGBAImage> image = alphaImage({"#+-.", ".-+#"});
    struct Case {
        double threshold;
        std::int32_t byte;
        std::vector<std::string> mask;
    };
    const Case cases[] = {
        {0.5, 127, {"1110", "0111"}},    // 127.5 truncated
        {0.502, 128, {"1100", "0011"}},  // 128.01 truncated
        {1.0, 255, {"1000", "0001"}},   {0.0, 0, {"1111", "1111"}},
        {-3.0, 0, {"1111", "1111"}},   // taken as 0
        {7.0, 255, {"1000", "0001"}},  // taken as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        const auto mask = newObject<CWindowShapeMask>(image.get(), c.threshold, false, CRect{});
        EXPECT_EQ(mask->getThreshold(), c.byte);
        EXPECT_EQ(mask->getMaskSize(), (CSize{4, 2}));
        EXPECT_EQ(maskRows(*mask), c.mask);
    }
}

TEST(WindowShapeMaskTest, WindowSizeRebuildsOnlyAnAdaptingMaskOnChange) {
    const P<CRGBAImage> image = alphaImage({"##", "##"});
    const auto fixed = newObject<CWindowShapeMask>(image.get(), 0.5, false, CRect{});
    EXPECT_FALSE(fixed->setWindowSize({5, 3}));
    EXPECT_EQ(fixed->getMaskSize(), (CSize{2, 2}));

    const auto adapting = newObject<CWindowShapeMask>(image.get(), 0.5, true, CRect{});
    EXPECT_EQ(adapting->getMaskSize(), (CSize{2, 2}));
    EXPECT_FALSE(adapting->setWindowSize({2, 2}));
    EXPECT_TRUE(adapting->setWindowSize({5, 3}));
    EXPECT_EQ(adapting->getMaskSize(), (CSize{5, 3}));
    EXPECT_EQ(maskRows(*adapting), (std::vector<std::string>{"11111", "11111", "11111"}));
    EXPECT_FALSE(adapting->setWindowSize({5, 3}));
    // Below 1 × 1: one placeholder byte, and a later real size builds again.
    EXPECT_TRUE(adapting->setWindowSize({0, 7}));
    EXPECT_EQ(adapting->getMaskSize(), (CSize{0, 7}));
    ASSERT_NE(adapting->getMask(), nullptr);
    EXPECT_EQ(adapting->getMask()[0], 0);
    EXPECT_TRUE(adapting->setWindowSize({1, 1}));
    EXPECT_EQ(maskRows(*adapting), (std::vector<std::string>{"1"}));
}

TEST(WindowShapeMaskTest, ScalingKeepsTheMarginsUnscaled) {
    // Cut corners two pixels deep; the middle has a one-pixel hole.
    const P<CRGBAImage> image = alphaImage({
        "..##..",
        ".####.",
        "##..##",
        ".####.",
        "..##..",
    });
    struct Case {
        CRect margins;  // left, top, right, bottom
        CSize size;
        std::vector<std::string> mask;
    };
    const Case cases[] = {
        // Margins of two: the corners stay as they are, the middle column pair and row stretch.
        {CRect{2, 2, 2, 2},
         {10, 7},
         {"..######..", ".########.", "##......##", "##......##", "##......##", ".########.",
          "..######.."}},
        // No margins: every pixel stretches alike (nearest pixel).
        {CRect{0, 0, 0, 0},
         {12, 5},
         {"....####....", "..########..", "####....####", "..########..", "....####...."}},
        // A window no larger than its margins: the middle pieces come out empty, the corners
        // meet.
        {CRect{2, 2, 2, 2}, {4, 4}, {"....", ".##.", ".##.", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        const auto mask = newObject<CWindowShapeMask>(image.get(), 0.5, true, c.margins);
        ASSERT_TRUE(mask->setWindowSize(c.size));
        std::vector<std::string> expected = c.mask;
        for (std::string& row : expected) {
            for (char& ch : row) {
                ch = ch == '#' || ch == '1' ? '1' : '0';
            }
        }
        EXPECT_EQ(maskRows(*mask), expected);
    }
}

TEST(WindowShapeMaskTest, ANullImageIsRefused) {
    EXPECT_THROW(newObject<CWindowShapeMask>(nullptr, 0.5, false, CRect{}), CInvalidArgError);
}

}  // namespace
}  // namespace vanto::gui
