/*
 * Computes where everything in the gauge goes, in doubles and without drawing. timeOnCDLayout
 * comes first: it picks the scale for the limited value and fixes the bar, strip and filled
 * rectangles. The other geometry functions take that layout and map values to x through
 * positionOf, except stripFields, which has its own mapping over the strip. Rounding to pixels is
 * left to toPixel at painting time, apart from the filled part's right edge.
 */
#include "kelvad/controls/TimeOnCDRules.h"

#include <algorithm>

namespace {

// Overlaps at or below this are empty.
constexpr double kEmptyOverlap = 0.00001;

}  // namespace

void CRectDouble::Deflate(double dx, double dy) {
    // Each side moves, so the width shrinks by twice dx; nothing stops the edges from crossing
    // when dx is too large.
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
}

void CRectDouble::Inflate(double dx, double dy) {
    Deflate(-dx, -dy);
}

void CRectDouble::Offset(double dx, double dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

bool CRectDouble::Intersect(const CRectDouble& other, CRectDouble& out) const {
    const CRectDouble overlap(std::max(left, other.left), std::max(top, other.top),
                              std::min(right, other.right), std::min(bottom, other.bottom));
    // The differences are negative for rectangles that lie apart, so one test covers separate,
    // touching and hair-thin overlaps. The caller then gets a default rectangle.
    if (overlap.right - overlap.left <= kEmptyOverlap ||
        overlap.bottom - overlap.top <= kEmptyOverlap) {
        out = CRectDouble();
        return false;
    }
    out = overlap;
    return true;
}

std::int32_t toPixel(double value) {
    // The cast cuts the fraction, so non-negative values round to the nearest pixel with halves
    // upwards: 2.4 gives 2, 2.5 gives 3.
    return static_cast<std::int32_t>(value + 0.5);
}

double clampedValue(const STimeOnCDGauge& gauge) {
    // The minimum is applied last and wins if the range is reversed.
    return std::max(gauge.rangeMinimum, std::min(gauge.value, gauge.rangeMaximum));
}

std::optional<std::size_t> currentScale(const STimeOnCDGauge& gauge) {
    if (gauge.scales.empty()) {
        return std::nullopt;
    }
    const double value = clampedValue(gauge);
    for (std::size_t index = 0; index < gauge.scales.size(); ++index) {
        // The first match is the smallest only when scales were added in ascending order. With
        // maxima 100, 200 and 300 a value of 100 picks index 0 and 150 picks index 1.
        if (gauge.scales[index].maximum >= value) {
            return index;
        }
    }
    // A value above every maximum, such as 350 here, stays on the last scale.
    return gauge.scales.size() - 1;
}

std::optional<STimeOnCDLayout> timeOnCDLayout(const STimeOnCDGauge& gauge, std::int32_t width,
                                              std::int32_t height) {
    const std::optional<std::size_t> scale = currentScale(gauge);
    if (!scale) {
        return std::nullopt;
    }
    const STimeOnCDScale& current = gauge.scales[*scale];
    STimeOnCDLayout layout;
    layout.scale = *scale;
    layout.client = CRectDouble(0.0, 0.0, width, height);
    layout.lo = gauge.rangeMinimum;
    layout.hi = current.maximum;
    layout.bar = layout.client;
    layout.bar.Deflate(1.0, 1.0);
    // For a client of 202 x 40 and a label height of 16 the bar is 1 to 201 by 17 to 39 and the
    // strip 1 to 201 by 1 to 17.
    layout.bar.top += current.labelHeight;
    layout.strip = layout.client;
    layout.strip.Deflate(1.0, 1.0);
    layout.strip.bottom = layout.strip.top + current.labelHeight;
    layout.filled = layout.bar;
    // positionOf reads lo, hi and bar, so they must be set before this. With a range from 0, a
    // maximum of 100 and the value 33.3, that bar gives 1 + 66.6 = 67.6, cut to 67. A value above
    // the scale's maximum puts this edge beyond the bar.
    layout.filled.right =
        static_cast<double>(static_cast<std::int64_t>(positionOf(layout, clampedValue(gauge))));
    return layout;
}

double positionOf(const STimeOnCDLayout& layout, double value) {
    const double span = layout.hi - layout.lo;
    // Avoids a division by zero when the scale's maximum equals the range minimum. Values outside
    // lo to hi are not limited and land outside the bar.
    if (span == 0.0) {
        return layout.bar.left;
    }
    return layout.bar.left + layout.bar.Width() * (value - layout.lo) / span;
}

std::vector<SBandSegment> bandSegments(const std::vector<STimeOnCDTick>& ticks,
                                       const STimeOnCDLayout& layout, const CRectDouble& clip) {
    std::vector<SBandSegment> segments;
    if (ticks.size() < 2) {
        return segments;
    }
    for (std::size_t index = 0; index < ticks.size(); ++index) {
        const bool last = index + 1 == ticks.size();
        const double left = positionOf(layout, ticks[index].value);
        // A band runs to the next tick, the last one to the bar's end: ticks at 0 and 50 of 100 on
        // a bar from 1 to 201 give 1 to 101 and 101 to 201.
        const double right = last ? layout.bar.right : positionOf(layout, ticks[index + 1].value);
        const CRectDouble segment(left, layout.bar.top, right, layout.bar.bottom);
        CRectDouble cut;
        // Drops bands outside the clip and also those between two ticks of equal value; band.tick
        // therefore keeps the original index.
        if (!segment.Intersect(clip, cut)) {
            continue;
        }
        SBandSegment band;
        band.tick = index;
        band.rect = cut;
        band.picture = ticks[index].picture;
        band.fromColour = ticks[index].colour;
        // The last band has no following tick to blend towards, so it keeps one colour.
        band.toColour = last ? ticks[index].colour : ticks[index + 1].colour;
        segments.push_back(band);
    }
    return segments;
}

std::vector<STileSlice> tileSlices(const CRectDouble& segment, std::int32_t pictureWidth) {
    std::vector<STileSlice> slices;
    // A step of 0 would keep the loop below from ever ending.
    if (pictureWidth <= 0) {
        return slices;
    }
    const double end = segment.left + segment.Width();
    for (double left = segment.left; left < end; left += pictureWidth) {
        // A segment of 50 with a picture 20 wide gives slices of 20, 20 and 10.
        slices.push_back({left, std::min<double>(pictureWidth, end - left)});
    }
    return slices;
}

STickLine tickLine(const STimeOnCDTick& tick, const STimeOnCDLayout& layout) {
    STickLine line;
    line.x = std::max(layout.bar.left, positionOf(layout, tick.value));
    line.top = layout.bar.top;
    // Even a full-length tick stops 4 pixels above the bar's bottom. With the bar from 17 to 39, a
    // fraction of 0.5 ends at 17 + 18 * 0.5 = 26.
    line.bottom = layout.bar.top + (layout.bar.Height() - 4.0) * tick.lengthFraction;
    return line;
}

CRectDouble captionRect(const STimeOnCDTick& tick, double textWidth,
                        const STimeOnCDLayout& layout) {
    const double x = positionOf(layout, tick.value);
    CRectDouble rect(x - textWidth / 2.0, layout.bar.top, x + textWidth / 2.0, layout.bar.bottom);
    // A centred caption that sticks out is moved, not cut: 30 wide at x = 1 spans -14 to 16 and
    // becomes 1 to 31.
    if (rect.left < layout.bar.left) {
        rect.Offset(layout.bar.left - rect.left, 0.0);
    } else if (rect.right > layout.bar.right) {
        rect.Offset(layout.bar.right - rect.right, 0.0);
    }
    return rect;
}

std::vector<SStripField> stripFields(const STimeOnCDGauge& gauge, const STimeOnCDLayout& layout) {
    std::vector<SStripField> fields;
    const STimeOnCDScale& scale = gauge.scales[layout.scale];
    // At least 1, so that an empty or reversed span cannot divide by zero or flip the fields.
    const double span = std::max(layout.hi - layout.lo, 1.0);
    const double width = layout.strip.right - layout.strip.left + 1.0;
    const double stripRight = layout.strip.right;
    double left = layout.strip.left;
    for (std::size_t index = 0; index < scale.fields.size(); ++index) {
        // On a strip from 1 to 201 with a span of 100, an end value of 50 gives 50 * 201 / 100 + 1
        // = 101.5. Ends beyond the strip are cut at its right edge, and a field after such a cut
        // one is only 1 wide.
        const double right =
            std::min(scale.fields[index].endValue * width / span + layout.strip.left, stripRight);
        if (index > 0) {
            // Starts one pixel inside the previous field so that the frames overlap without a gap.
            left -= 1.0;
        }
        SStripField field;
        field.field = index;
        field.frame = CRectDouble(left, layout.strip.top, right, layout.strip.bottom);
        field.text = field.frame;
        field.text.Deflate(2.0, 2.0);
        field.text.Offset(0.0, -1.0);
        fields.push_back(field);
        left = right;
    }
    return fields;
}

std::int32_t stripFontHeight(std::int32_t labelHeight) {
    // Gives 0 or less for label heights up to 4; PaintTo raises that to 1.
    return labelHeight - 4;
}
