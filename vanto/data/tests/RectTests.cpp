/*
 * Checks how two rectangles meet: the part they have in common, and whether they share a pixel at
 * all. Both tests run a table of rectangle pairs with an expected result, and PrintTo lets a
 * failed comparison show a rectangle's four numbers.
 */
#include <gtest/gtest.h>

#include "vanto/data/Rect.h"

namespace vanto {

// Found by the test framework through the rectangle's namespace.
static void PrintTo(const CRect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

// A result without area must be all zero, so the touching pair expects {0, 0, 0, 0} and not an
// empty strip at x = 10. In the last row the second rectangle's end, 0x7FFFFFF8 + 0x7FFFFFFF, does
// not fit a 32-bit int; the common width is 0x7FFFFFFF - 0x7FFFFFF8 = 7.
TEST(Rect, IntersectionIsTheCommonPartOrAllZero) {
    const struct {
        const char* name;
        CRect r;
        CRect other;
        CRect expected;
    } cases[] = {
        {"overlapping corner", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {"the other way round", {5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
        {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
        {"apart, left of the other", {20, 20, 5, 5}, {0, 0, 10, 10}, {0, 0, 0, 0}},
        {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"around", {2, 3, 4, 5}, {0, 0, 10, 10}, {2, 3, 4, 5}},
        {"touching edges share nothing", {0, 0, 10, 10}, {10, 0, 5, 5}, {0, 0, 0, 0}},
        {"overlap on x only", {0, 0, 10, 10}, {5, 20, 10, 10}, {0, 0, 0, 0}},
        {"negative coordinates", {-10, -10, 15, 15}, {-5, 0, 20, 3}, {-5, 0, 10, 3}},
        {"an empty rectangle", {0, 0, 10, 10}, {3, 3, 0, 4}, {0, 0, 0, 0}},
        {"a strip across", {0, 0, 10, 10}, {-5, 4, 30, 2}, {0, 4, 10, 2}},
        {"far ends do not overflow",
         {0x7FFFFFF0, 0, 0x0F, 1},
         {0x7FFFFFF8, 0, 0x7FFFFFFF, 1},
         {0x7FFFFFF8, 0, 7, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.intersect(c.other), c.expected);
    }
}

// The last pixel of a side is start + size - 1. A width of 10 from 0 ends at pixel 9, so a
// rectangle at 9 shares that pixel and one at 10 shares none.
TEST(Rect, OverlapCountsEdgePixelsInclusively) {
    const struct {
        const char* name;
        CRect r;
        CRect other;
        bool overlaps;
    } cases[] = {
        {"side by side", {0, 0, 10, 10}, {10, 0, 5, 5}, false},
        {"side by side, reversed", {10, 0, 5, 5}, {0, 0, 10, 10}, false},
        {"sharing the corner pixel", {0, 0, 10, 10}, {9, 9, 5, 5}, true},
        {"sharing the corner pixel, reversed", {9, 9, 5, 5}, {0, 0, 10, 10}, true},
        {"below", {0, 0, 10, 10}, {0, 10, 10, 10}, false},
        {"above", {0, 10, 10, 10}, {0, 0, 10, 10}, false},
        {"inside", {0, 0, 10, 10}, {2, 2, 2, 2}, true},
        {"around", {2, 2, 2, 2}, {0, 0, 10, 10}, true},
        {"apart on x, level on y", {0, 0, 10, 10}, {20, 0, 10, 10}, false},
        {"a cross", {4, 0, 2, 10}, {0, 4, 10, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.overlaps(c.other), c.overlaps);
    }
}

}  // namespace
}  // namespace vanto
