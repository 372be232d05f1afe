/*
 * Tests the gauge's geometry as plain functions, without any window. A gauge value made of scales,
 * a value and a range is turned into a layout, and the layout then places the bands, tick lines,
 * captions and strip fields; picture tiling and rectangle overlap are checked separately.
 * Positions start at x = 1, and rectangles name their last pixel as the right edge, so widths come
 * out one larger than right minus left. The examples are sized so that one unit is one pixel
 * wherever positions are compared with values.
 */
#include <gtest/gtest.h>

#include "kelvad/controls/TimeOnCDRules.h"

namespace {

// Gives every scale the same label height and keeps the order of the maxima. The range's lower end
// is left at its default.
STimeOnCDGauge gaugeOf(std::initializer_list<double> maxima, double value, double rangeMax,
                       std::int32_t labelHeight = 0) {
    STimeOnCDGauge gauge;
    for (const double maximum : maxima) {
        STimeOnCDScale scale;
        scale.maximum = maximum;
        scale.labelHeight = labelHeight;
        gauge.scales.push_back(scale);
    }
    gauge.value = value;
    gauge.rangeMaximum = rangeMax;
    return gauge;
}

STimeOnCDTick tickAt(double value, std::uint32_t colour = 0, double fraction = 0.0) {
    STimeOnCDTick tick;
    tick.value = value;
    tick.colour = colour;
    tick.lengthFraction = fraction;
    return tick;
}

}  // namespace

TEST(TimeOnCDRules, TheSmallestScaleThatHoldsTheClampedValueIsCurrent) {
    struct Case {
        double value;
        double rangeMax;
        std::optional<std::size_t> scale;
    };
    // A scale's maximum still belongs to it: 773.0 stays on the first scale and 773.5 moves to the
    // second. 9000 is clamped to 6000, which is above every maximum, so the last scale is used.
    // -50 is clamped up and lands on the first.
    const Case cases[] = {
        {0.0, 1000.0, 0},    {773.0, 1000.0, 0},  {773.5, 1000.0, 1}, {999.0, 1000.0, 1},
        {5200.0, 6000.0, 2}, {9000.0, 6000.0, 2}, {-50.0, 1000.0, 0},
    };
    for (const Case& c : cases) {
        const STimeOnCDGauge gauge = gaugeOf({773.0, 5170.0, 5500.0}, c.value, c.rangeMax);
        EXPECT_EQ(currentScale(gauge), c.scale) << "value " << c.value;
    }
    // Without scales there is no current one and hence no layout, so callers have to test the
    // result before using it.
    EXPECT_EQ(currentScale(STimeOnCDGauge{}), std::nullopt);
    EXPECT_FALSE(timeOnCDLayout(STimeOnCDGauge{}, 200, 40).has_value());
}

TEST(TimeOnCDRules, TheBarLiesBelowTheStripAndTheFilledPartEndsAtTheTruncatedValue) {
    // 101 pixels wide: the bar runs from 1 to 100, 100 pixels for 100 units.
    const STimeOnCDGauge gauge = gaugeOf({100.0}, 59.9, 100.0, 13);
    const auto layout = timeOnCDLayout(gauge, 101, 40);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->strip, CRectDouble(1.0, 1.0, 100.0, 14.0));
    EXPECT_EQ(layout->bar, CRectDouble(1.0, 14.0, 100.0, 39.0));
    EXPECT_DOUBLE_EQ(layout->bar.top - layout->strip.top, 13.0);
    EXPECT_DOUBLE_EQ(positionOf(*layout, 59.0), 60.0);
    // 59.9 is cut to 59 before it is placed, and 1 + 59 = 60. Rounding would have given 61.
    EXPECT_DOUBLE_EQ(layout->filled.right, 60.0);
    EXPECT_EQ(stripFontHeight(13), 9);

    // Clamped to the range first: a value beyond it fills the last scale to the range's end.
    const auto over = timeOnCDLayout(gaugeOf({40.0, 80.0}, 500.0, 80.0), 101, 40);
    ASSERT_TRUE(over.has_value());
    EXPECT_EQ(over->scale, 1u);
    // 500 is clamped to 80, the end of the last scale: 1 + 80 x 100 / 80 = 101. That is one past
    // the bar's last pixel at 100, so the whole bar counts as filled.
    EXPECT_DOUBLE_EQ(over->filled.right, 101.0);
}

TEST(TimeOnCDRules, BandsRunFromTickToTickAndTheLastToTheBarEnd) {
    const auto layout = *timeOnCDLayout(gaugeOf({100.0}, 0.0, 100.0), 101, 20);
    const std::vector<STimeOnCDTick> ticks = {tickAt(0.0, 0x11), tickAt(50.0, 0x22),
                                              tickAt(75.0, 0x33)};
    // Three ticks give three bands, as the last tick has one of its own up to the bar's end.
    // Having no successor to blend towards, it uses its own colour at both ends.
    const auto segments = bandSegments(ticks, layout, layout.bar);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_DOUBLE_EQ(segments[0].rect.left, 1.0);
    EXPECT_DOUBLE_EQ(segments[0].rect.right, 51.0);
    EXPECT_EQ(segments[0].fromColour, 0x11u);
    EXPECT_EQ(segments[0].toColour, 0x22u);
    EXPECT_DOUBLE_EQ(segments[2].rect.right, layout.bar.right);
    EXPECT_EQ(segments[2].fromColour, 0x33u);
    EXPECT_EQ(segments[2].toColour, 0x33u);

    // Cut to the filled part: segments right of it are left out, the one it crosses is cut.
    CRectDouble filled = layout.bar;
    filled.right = 60.0;
    const auto cut = bandSegments(ticks, layout, filled);
    // The second band, from 51 to 76, is shortened to 60. The third would start at 76 and
    // disappears.
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_DOUBLE_EQ(cut[1].rect.right, 60.0);

    // A single tick draws no band.
    EXPECT_TRUE(bandSegments({tickAt(10.0)}, layout, layout.bar).empty());
}

TEST(TimeOnCDRules, PicturesAreTiledFromTheSegmentsLeftEdge) {
    struct Case {
        CRectDouble segment;
        std::int32_t pictureWidth;
        std::vector<STileSlice> slices;
    };
    // Both edges are inclusive: 10 to 34 is 25 pixels, which makes two full tiles and one of 5. 0
    // to 19 is exactly two tiles with no empty third. A width of 0 gives no tiles, since tiling
    // could not advance.
    const Case cases[] = {
        {{10.0, 0.0, 34.0, 9.0}, 10, {{10.0, 10.0}, {20.0, 10.0}, {30.0, 5.0}}},
        {{0.0, 0.0, 3.0, 9.0}, 10, {{0.0, 4.0}}},
        {{0.0, 0.0, 19.0, 9.0}, 10, {{0.0, 10.0}, {10.0, 10.0}}},
        {{0.0, 0.0, 19.0, 9.0}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tileSlices(c.segment, c.pictureWidth), c.slices)
            << c.segment.left << "-" << c.segment.right << " by " << c.pictureWidth;
    }
}

TEST(TimeOnCDRules, TickLinesAndCaptionsStayOnTheBar) {
    const auto layout = *timeOnCDLayout(gaugeOf({100.0}, 0.0, 100.0), 101, 24);
    // The bar is 23 pixels high (1 to 23): a full tick reaches 19 pixels down.
    const STickLine full = tickLine(tickAt(50.0, 0, 1.0), layout);
    EXPECT_DOUBLE_EQ(full.x, 51.0);
    EXPECT_DOUBLE_EQ(full.bottom - full.top, 19.0);
    // A tick below the scale's start is held at the bar's left edge; unclamped, -10 would be
    // placed at x = -9.
    EXPECT_DOUBLE_EQ(tickLine(tickAt(-10.0, 0, 0.5), layout).x, layout.bar.left);

    struct Case {
        double value;
        double width;
        double left;
        double right;
    };
    // Width 20 around x = 51 gives 41 to 61. Around x = 1 it would begin at -9, and around x = 101
    // it would end at 111, so those two are moved as a whole and keep their width.
    const Case cases[] = {
        {50.0, 20.0, 41.0, 61.0},    // centred on the tick
        {0.0, 20.0, 1.0, 21.0},      // shifted right to start at the bar's left edge
        {100.0, 20.0, 80.0, 100.0},  // shifted left to end at its right edge
    };
    for (const Case& c : cases) {
        const CRectDouble rect = captionRect(tickAt(c.value), c.width, layout);
        EXPECT_DOUBLE_EQ(rect.left, c.left) << c.value;
        EXPECT_DOUBLE_EQ(rect.right, c.right) << c.value;
        EXPECT_DOUBLE_EQ(rect.top, layout.bar.top);
        EXPECT_DOUBLE_EQ(rect.bottom, layout.bar.bottom);
    }
}

TEST(TimeOnCDRules, StripFieldsEndAtTheirValueAndOverlapTheirNeighbours) {
    STimeOnCDGauge gauge = gaugeOf({200.0}, 0.0, 200.0, 13);
    // The last field's value lies beyond the scale's 200 on purpose: it would end at x = 401 and
    // has to be cut to the strip.
    gauge.scales[0].fields = {{50.0, u"CD", 1}, {120.0, u"DVD", 2}, {400.0, u"BD", 3}};
    const auto layout = *timeOnCDLayout(gauge, 201, 40);
    // The strip spans 200 pixels from x = 1 for 200 units.
    const auto fields = stripFields(gauge, layout);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_DOUBLE_EQ(fields[0].frame.left, 1.0);
    EXPECT_DOUBLE_EQ(fields[0].frame.right, 51.0);
    // A field starts one pixel before its left neighbour ends, 51 - 1 = 50, so the two frames
    // share their border line.
    EXPECT_DOUBLE_EQ(fields[1].frame.left, 50.0);
    EXPECT_DOUBLE_EQ(fields[1].frame.right, 121.0);
    EXPECT_DOUBLE_EQ(fields[2].frame.left, 120.0);
    EXPECT_DOUBLE_EQ(fields[2].frame.right, layout.strip.right);
    // The text is inset from the frame (1, 1, 51, 14) by 2 pixels at the sides, 1 at the top and 3
    // at the bottom.
    EXPECT_EQ(fields[0].text, CRectDouble(3.0, 2.0, 49.0, 11.0));
}

TEST(TimeOnCDRules, RectanglesIntersectOnlyWhenTheyOverlap) {
    const CRectDouble a(0.0, 0.0, 10.0, 10.0);
    CRectDouble out(1.0, 1.0, 1.0, 1.0);
    EXPECT_TRUE(a.Intersect({5.0, 2.0, 20.0, 8.0}, out));
    EXPECT_EQ(out, CRectDouble(5.0, 2.0, 10.0, 8.0));
    // Rectangles that merely touch do not overlap. The output is reset to the empty rectangle on
    // failure, replacing the overlap left there by the call before.
    EXPECT_FALSE(a.Intersect({10.0, 0.0, 20.0, 10.0}, out));
    EXPECT_EQ(out, CRectDouble());
    EXPECT_FALSE(a.Intersect({10.000005, 0.0, 20.0, 10.0}, out));
    EXPECT_TRUE(a.Intersect({9.9, 0.0, 20.0, 10.0}, out));
    // Halves round up, so 2.5 becomes 3 and 2.49 becomes 2.
    EXPECT_EQ(toPixel(2.5), 3);
    EXPECT_EQ(toPixel(2.49), 2);
}
