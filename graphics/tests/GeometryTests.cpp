/*
 * Checks the real-valued geometry types and the background fill through literal expected figures.
 * Rectangles go through one helper that compares member by member, while points are compared with
 * their own equals, whose tolerance the first test pins down. The tables list inputs beside their
 * results and print the input or result when a row fails. No test leaves state for another, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/BackgroundFill.h"
#include "graphics/RealAnchorFrame.h"
#include "graphics/RealRect.h"

namespace {

using namespace graphics;

// Compares the four members almost exactly instead of through CRealRect::equals, so a negative
// size or a drift within its tolerance still shows. A failure is reported here, not at the calling
// line.
void expectRect(const CRealRect& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.x, x);
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_DOUBLE_EQ(r.width, w);
    EXPECT_DOUBLE_EQ(r.height, h);
}

TEST(RealPoint, ArithmeticAndTolerances) {
    const CRealPoint p(3, 4);
    EXPECT_DOUBLE_EQ(p.length(), 5.0);
    EXPECT_TRUE(p.normalized().equals({0.6, 0.8}));
    // So short a vector must come out as zero, not stretched to the unit vector (1, 0).
    EXPECT_TRUE(CRealPoint(0.00005, 0).normalized().equals({}));
    // The tolerance lies between the two rows: 0.0009 off still counts as equal, 0.002 does not.
    EXPECT_TRUE(p.equals({3.0009, 3.9991}));
    EXPECT_FALSE(p.equals({3.002, 4}));
    EXPECT_TRUE(CRealPoint::fromDifference(5, 5, 2, 7).equals({3, -2}));
    EXPECT_TRUE(p.multiply({2, 3}).divide({4, 6}).equals({1.5, 2}));
    // Floors towards minus infinity: truncation would give -1 for -1.5.
    EXPECT_TRUE(CRealPoint(-1.5, 2.5).floor().equals({-2, 2}));
    EXPECT_TRUE(CRealPoint::componentMax({1, 5}, {3, 2}).equals({3, 5}));
    EXPECT_TRUE(CRealPoint::componentMin({1, 5}, {3, 2}).equals({1, 2}));
    EXPECT_TRUE(CRealPoint::fromWxSize(wxSize(7, 9)).equals({7, 9}));
}

TEST(RealPoint, FitsIntoBoxesAndConvertsWithDefinedResults) {
    struct FitCase {
        CRealPoint size, box, fitted;
    };
    // The smaller of the two ratios scales both sides: 10 x 10 into 40 x 20 gives min(4, 2) = 2,
    // so it also enlarges. A zero side leaves the choice to the other.
    const FitCase fits[] = {
        {{200, 100}, {100, 100}, {100, 50}}, {{100, 200}, {100, 100}, {50, 100}},
        {{10, 10}, {40, 20}, {20, 20}},      {{0, 10}, {100, 50}, {0, 50}},
        {{10, 0}, {100, 50}, {100, 0}},      {{0, 0}, {100, 50}, {0, 0}},
    };
    for (const FitCase& c : fits) {
        const CRealPoint fitted = c.size.fitInto(c.box);
        EXPECT_TRUE(fitted.equals(c.fitted)) << fitted.x << "," << fitted.y;
    }
    const double inf = std::numeric_limits<double>::infinity();
    struct IntCase {
        double value;
        int expected;
    };
    // Fractions are cut towards zero and values outside the range of int are clamped, because a
    // plain cast of those is undefined.
    const IntCase ints[] = {
        {1.9, 1},
        {-1.9, -1},
        {-0.5, 0},
        {std::nan(""), 0},
        {inf, std::numeric_limits<int>::max()},
        {-inf, std::numeric_limits<int>::min()},
        {1e12, std::numeric_limits<int>::max()},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(toWxInt(c.value), c.expected) << c.value;
    }
    // 10 / 0 is infinite and 0 / 0 is not a number, so the conversions above give the largest int
    // and 0.
    const wxSize divided = CRealPoint(10, 0).divideScalar(0).toWxSize();
    EXPECT_EQ(divided.GetWidth(), std::numeric_limits<int>::max());
    EXPECT_EQ(divided.GetHeight(), 0);
}

TEST(RealRect, HalfOpenTestsOverlapAndUnion) {
    const CRealRect r(0, 0, 10, 10);
    EXPECT_FALSE(r.contains(10, 5));
    EXPECT_TRUE(r.contains(0, 0));
    // The far corner (10, 10) lies on the excluded edges, so a rectangle does not contain itself.
    EXPECT_FALSE(r.containsRect(r));
    EXPECT_TRUE(r.containsRect({5, 5, 0, 0}));
    struct OverlapCase {
        CRealRect other;
        bool intersects;
    };
    const OverlapCase overlaps[] = {
        {{5, 5, 10, 10}, true}, {{10, 0, 5, 5}, false}, {{0, 10, 5, 5}, false},
        {{2, 2, 0, 5}, false},  {{2, 2, 5, 0}, false},  {{-5, -5, 30, 30}, true},
    };
    for (const OverlapCase& c : overlaps) {
        EXPECT_EQ(r.intersects(c.other), c.intersects) << c.other.x << "," << c.other.y;
    }
    CRealRect u(5, 5, 10, 10);
    // An empty rectangle is not neutral here: its origin (0, 0) joins the union.
    u.unionWith({});
    expectRect(u, 0, 0, 15, 15);
    u.unionWith({20, -3, 1, 1});
    expectRect(u, 0, -3, 21, 18);
    expectRect(CRealRect::fromCorners(10, 10, 0, 0), 10, 10, -10, -10);
    expectRect(CRealRect::fromCentre(5, 5, 4, 2), 3, 4, 4, 2);
    // Only the fixed margins count, 10 - 1 - 3 = 6 and 10 - 2 - 4 = 4; the proportional parts are
    // ignored.
    expectRect(r.deflate(CRealMargins(1, 2, 3, 4, 0.5, 0.5, 0.5, 0.5)), 1, 2, 6, 4);
    EXPECT_TRUE(r.getAnchorPoint(1).equals({10, 10}));
    EXPECT_TRUE(r.getAnchorPoint(7).equals({5, 5}));
    EXPECT_TRUE(r.equals({0.0009, 0, 10, 10}));
    EXPECT_FALSE(r.nearlyEquals({0.5, 0, 10, 10}, 0.5));
}

TEST(RealRect, ConvertsToIntegers) {
    const wxRect wx = CRealRect(-0.5, 1.9, 10.99, 0.5).toWxRect();
    EXPECT_EQ(wx, wxRect(0, 1, 10, 0));
    expectRect(CRealRect(1.2, 3.7, 10.5, 0).toPixelBounds(), 1, 3, 11, 1);
}

TEST(RealMargins, ResolveProportionsAndZeroTest) {
    // The fixed margins leave 100 - 2 - 6 = 92, and each half of it is added to its side: 46 + 2 =
    // 48 and 46 + 6 = 52.
    const CRealMargins m(2, 4, 6, 8, 0.5, 0, 0.5, 0);
    const CRealMargins resolved = m.resolve(100, 50);
    EXPECT_DOUBLE_EQ(resolved.left, 48);
    EXPECT_DOUBLE_EQ(resolved.top, 4);
    EXPECT_DOUBLE_EQ(resolved.right, 52);
    EXPECT_DOUBLE_EQ(resolved.bottom, 8);
    EXPECT_DOUBLE_EQ(resolved.leftPart + resolved.rightPart, 0);
    EXPECT_TRUE(CRealMargins(0, 0, 0, 0, 0.5, 0, 0, 0).isZero());
    EXPECT_FALSE(CRealMargins::fromIntegers(0, 1, 0, 0).isZero());
}

TEST(RealAnchorFrame, PointsBoxPolygonAndTranslation) {
    CRealAnchorFrame frame(0, 0, 4, 2, 9);
    EXPECT_TRUE(frame.getPoint(7).equals({4, 1}));
    EXPECT_TRUE(frame.getPoint(8).equals({2, 2}));
    expectRect(frame.getBoundingBox(), 0, 0, 4, 2);
    const CRealPolygon polygon = frame.toPolygon();
    ASSERT_EQ(polygon.getCount(), 5);
    EXPECT_TRUE(polygon.points[4].equals({0, 0}));
    EXPECT_EQ(polygon.pixelPoints[2], wxPoint(4, 2));

    CRealAnchorFrame partial(1);
    partial.copyWithCount(frame, 5);
    // Only the five counted points move: the centre goes from (2, 1) to (12, 2), and index 5 still
    // answers the unmoved left middle.
    partial.translate(10, 1);
    EXPECT_TRUE(partial.getPoint(4).equals({12, 2}));
    EXPECT_TRUE(partial.getPoint(5).equals({0, 1}));
    expectRect(CRealAnchorFrame::fromCentre(2, 1, 4, 2, 9).getBoundingBox(), 0, 0, 4, 2);

    CRealPolygon full;
    for (int i = 0; i < 25; ++i) {
        full.append({double(i), 0.5});
    }
    EXPECT_EQ(full.getCount(), CRealPolygon::kCapacity);
}

TEST(BackgroundFill, Constructors) {
    const CBackgroundFill none;
    EXPECT_FALSE(none.isSet);
    EXPECT_FALSE(none.colour1.IsOk());
    const CBackgroundFill bands(*wxRED, *wxBLUE, CBackgroundFill::Bands);
    EXPECT_TRUE(bands.isSet);
    // The bare number pins the value behind Bands, so renumbering the kinds fails here.
    EXPECT_EQ(bands.kind, 2);
    EXPECT_EQ(bands.colour2, *wxBLUE);
    EXPECT_FALSE(bands.bitmap.IsOk());
}

}  // namespace
