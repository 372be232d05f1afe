#pragma once
// The display-free side of the time-on-disc gauge (CTimeOnCDCtrl): its scales with their
// band ticks and captioned strip fields, the range and the value, and the geometry the control
// paints from: which scale is current, where the bar and the strip lie, where a value falls,
// which band segments, picture slices, tick lines, captions and strip fields are drawn.
// Geometry is in doubles; a coordinate becomes a pixel by adding 0.5 and truncating. Plain
// values and functions; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class wxBitmap;

// A rectangle of four floating-point edges. Width and height count both edges (right - left
// + 1); an empty rectangle is all zero.
class CRectDouble {
public:
    CRectDouble() = default;
    CRectDouble(double left, double top, double right, double bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    double Width() const { return right - left + 1.0; }
    double Height() const { return bottom - top + 1.0; }
    // Shrinks (Deflate) or grows (Inflate) every side by dx horizontally and dy vertically.
    void Deflate(double dx, double dy);
    void Inflate(double dx, double dy);
    void Offset(double dx, double dy);
    // The overlap with other; false and an all-zero rectangle when the overlap is not above
    // 0.00001 in either direction.
    bool Intersect(const CRectDouble& other, CRectDouble& out) const;
    bool operator==(const CRectDouble&) const = default;

    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

// The pixel of a coordinate: value + 0.5 truncated.
std::int32_t toPixel(double value);

// One tick of a band sequence: the band from it to the next tick is drawn with its picture
// (tiled) or as a gradient from its colour to the next tick's; its line and caption are drawn
// on the empty bar. The picture belongs to the caller and must outlive the gauge's use of it.
struct STimeOnCDTick {
    double value = 0.0;
    // Length of the tick line as a share (0.0 to 1.0) of the bar height.
    double lengthFraction = 0.0;
    const wxBitmap* picture = nullptr;
    // 0x00BBGGRR.
    std::uint32_t colour = 0;
    std::u16string caption;
    std::uint32_t captionColour = 0;
    bool operator==(const STimeOnCDTick&) const = default;
};

// A captioned coloured field of the strip above the bar, ending at endValue.
struct STimeOnCDField {
    double endValue = 0.0;
    std::u16string caption;
    std::uint32_t colour = 0;
    bool operator==(const STimeOnCDField&) const = default;
};

// One zoom level of the gauge.
struct STimeOnCDScale {
    // Colours or pictures of the whole bar, with the ticks and captions drawn on it.
    std::vector<STimeOnCDTick> emptyBands;
    // Colours or pictures of the part up to the value.
    std::vector<STimeOnCDTick> filledBands;
    std::vector<STimeOnCDField> fields;
    std::uint32_t textColour = 0;
    // Height in pixels of the strip above the bar; 0: no strip.
    std::int32_t labelHeight = 0;
    double maximum = 0.0;
};

// Everything the gauge shows.
struct STimeOnCDGauge {
    std::vector<STimeOnCDScale> scales;
    double rangeMinimum = 0.0;
    double rangeMaximum = 1.0;
    double value = 0.0;
};

// The value limited to the range.
double clampedValue(const STimeOnCDGauge& gauge);
// The first scale whose maximum holds the clamped value, else the last; none without scales.
std::optional<std::size_t> currentScale(const STimeOnCDGauge& gauge);

// Where the current scale is painted in a client area of width x height pixels.
struct STimeOnCDLayout {
    std::size_t scale = 0;
    CRectDouble client;
    CRectDouble bar;
    CRectDouble strip;
    // The bar up to the clamped value (its right edge the value's position, truncated).
    CRectDouble filled;
    // The visible span, from the range minimum to the current scale's maximum.
    double lo = 0.0;
    double hi = 1.0;
};
// None without a current scale.
std::optional<STimeOnCDLayout> timeOnCDLayout(const STimeOnCDGauge& gauge, std::int32_t width,
                                              std::int32_t height);
// The horizontal position of a value on the bar.
double positionOf(const STimeOnCDLayout& layout, double value);

// One band segment to fill: tick's picture tiled over rect, or a horizontal gradient from
// fromColour (left) to toColour (right).
struct SBandSegment {
    std::size_t tick = 0;
    CRectDouble rect;
    const wxBitmap* picture = nullptr;
    std::uint32_t fromColour = 0;
    std::uint32_t toColour = 0;
};
// The segments of a band sequence inside clip: none for fewer than two ticks; a segment runs
// from its tick to the next (the last one to the bar's right edge) over the bar's height, cut
// to clip; empty cuts are left out.
std::vector<SBandSegment> bandSegments(const std::vector<STimeOnCDTick>& ticks,
                                       const STimeOnCDLayout& layout, const CRectDouble& clip);

// One slice of a picture tiled over a segment: the slice [left, left + width) copies the
// picture's first width columns from its top-left corner, stretched to the segment's height.
struct STileSlice {
    double left = 0.0;
    double width = 0.0;
    bool operator==(const STileSlice&) const = default;
};
// The slices from the segment's left edge, each as wide as the picture, the last one cut to
// the remaining width; none for a picture without width.
std::vector<STileSlice> tileSlices(const CRectDouble& segment, std::int32_t pictureWidth);

// The line of a tick: at x (never left of the bar) from top down to bottom.
struct STickLine {
    double x = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};
STickLine tickLine(const STimeOnCDTick& tick, const STimeOnCDLayout& layout);
// The rectangle of a tick caption textWidth wide: centred on the tick's position over the
// bar's height, shifted to stay inside the bar at either end.
CRectDouble captionRect(const STimeOnCDTick& tick, double textWidth, const STimeOnCDLayout& layout);

// One field of the strip: its frame and the rectangle its caption is drawn into.
struct SStripField {
    std::size_t field = 0;
    CRectDouble frame;
    CRectDouble text;
};
// The fields of the current scale's strip, left to right: each ends at end value x strip
// width / span + strip left (span = hi - lo, at least 1), at most at the strip's right edge;
// from the second field on the left edge moves 1 pixel left so that borders overlap.
std::vector<SStripField> stripFields(const STimeOnCDGauge& gauge, const STimeOnCDLayout& layout);
// The pixel height of the strip's caption font.
std::int32_t stripFontHeight(std::int32_t labelHeight);
