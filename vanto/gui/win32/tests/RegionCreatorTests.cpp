/*
 * Checks that the regions made from shape masks cover the set pixels and no others. A test fills a
 * mask by hand, turns it into a region through createWindowRegion or CRegionCreator and compares
 * the two point by point. The later tests also look at the step between, where runs of rectangles
 * are cut out for one batch and given a common bound.
 */
#include <gtest/gtest.h>

#include <optional>

#include "vanto/gui/win32/RegionCreator.h"
#include "vanto/gui/win32/tests/TestShapeMask.h"

namespace vanto::gui::win32 {
namespace {

// Whether the region holds exactly the mask's set pixels.
void expectRegionIsMask(const wxRegion& region, const CTestShapeMask& mask) {
    const CSize size = mask.getMaskSize();
    // Counts the mismatches and reports once, so that a wrong region does not give a failure for
    // each pixel.
    std::int32_t wrong = 0;
    for (std::int32_t y = 0; y < size.height; ++y) {
        for (std::int32_t x = 0; x < size.width; ++x) {
            const bool inside = region.Contains(x, y) == wxInRegion;
            wrong += inside != mask.at(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(RegionCreatorTest, WindowRegionOfMasks) {
    struct Case {
        const char* name;
        P<CTestShapeMask> mask;
        bool result;
        bool hasRegion;
    };
    const auto opaque = newObject<CTestShapeMask>(40, 30, true);
    const auto empty = newObject<CTestShapeMask>(40, 30, false);
    const auto inset = newObject<CTestShapeMask>(40, 30, false);
    // Sets columns 5 to 39 and rows 5 to 29, a single block of 35 by 25 that reaches the right and
    // bottom edges.
    for (std::int32_t y = 5; y < 30; ++y) {
        for (std::int32_t x = 5; x < 40; ++x) {
            inset->set(x, y, true);
        }
    }
    const auto holed = newObject<CTestShapeMask>(40, 30, true);
    holed->clear(CRect{10, 10, 20, 10});
    // A full and an empty mask both end without a region; the result tells them apart, true for
    // the first and false for the second.
    const Case cases[] = {
        {"fully opaque: no shape needed", opaque, true, false},
        {"nothing set: no region", empty, false, false},
        {"one rectangle not at the origin", inset, true, true},
        {"a hole", holed, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out with a region, so the cases that expect none also prove that the old one is
        // cleared.
        std::optional<wxRegion> region = wxRegion(0, 0, 1, 1);
        EXPECT_EQ(createWindowRegion(region, *c.mask), c.result);
        ASSERT_EQ(region.has_value(), c.hasRegion);
        if (region) {
            expectRegionIsMask(*region, *c.mask);
        }
    }
}

TEST(RegionCreatorTest, ManyRectanglesAreJoinedInBatches) {
    // Every column differs from its neighbours, so each column's cells are rectangles of
    // their own: 200 columns of 50 cells.
    const auto mask = newObject<CTestShapeMask>(200, 100, false);
    for (std::int32_t y = 0; y < 100; ++y) {
        for (std::int32_t x = 0; x < 200; ++x) {
            mask->set(x, y, (x + y) % 2 == 0);
        }
    }
    CRegionCreator creator;
    creator.setMask(*mask);
    ASSERT_EQ(creator.getRects().size(), 10000U);
    // -1 takes the run to the end of the list. The two full batches before it hold 10000 - 1812 =
    // 8188 rectangles, 4094 each.
    const SRegionData last = creator.buildRegionData(2 * CRegionCreator::kRectsPerBatch, -1);
    EXPECT_EQ(last.rects.size(), 1812U);
    const std::optional<wxRegion> region = creator.createRegion();
    ASSERT_TRUE(region.has_value());
    expectRegionIsMask(*region, *mask);
    // Joining the rectangles without batches has to give the same area.
    const std::optional<wxRegion> byRects = creator.createRegionByRects();
    ASSERT_TRUE(byRects.has_value());
    expectRegionIsMask(*byRects, *mask);
}

TEST(RegionCreatorTest, RegionDataBoundsItsRun) {
    const auto mask = newObject<CTestShapeMask>(30, 20, false);
    mask->set(3, 2, true);
    mask->set(20, 15, true);
    CRegionCreator creator;
    creator.setMask(*mask);
    const SRegionData all = creator.buildRegionData(0, -1);
    ASSERT_EQ(all.rects.size(), 2U);
    EXPECT_EQ(all.bound.left, 3);
    EXPECT_EQ(all.bound.top, 2);
    // Right and bottom lie one past the last pixel: the point (20, 15) gives 21 and 16.
    EXPECT_EQ(all.bound.right, 21);
    EXPECT_EQ(all.bound.bottom, 16);
    // A start equal to the count is allowed and gives an empty run.
    EXPECT_TRUE(creator.buildRegionData(2, -1).rects.empty());
}

}  // namespace
}  // namespace vanto::gui::win32
