/*
 * Computes the geometry and composes the pictures of skinned progress bars, sliders and up-down
 * buttons from nine-patch images. The compose functions paint on a transparent bitmap and return
 * it with its alpha, whereas drawUpDown paints straight to the caller's DC. For a slider,
 * trackBarThumbCentre turns the value into a pixel position, which composeTrackBar passes to
 * trackBarLayout; the two must agree on the thumb's size. Sizes are in pixels, and empty ranges or
 * rectangles lead to nothing drawn or to the start position.
 */
#include "common/skin/SkinValueDrawing.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphics/ImagePainter.h"
#include "graphics/RealRect.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

namespace {

// Thickness of a slider's track and thumb at 96 DPI.
constexpr int kTrackThickness = 24;
// Arrow pictures are drawn for small buttons; beyond twice their size they only get blurred.
constexpr double kMostArrowScale = 2.0;

// Empty and negative rectangles are skipped here, so callers may pass a slider's empty left part
// or the button rectangles of a tiny control.
void ninePatch(wxDC& dc, const wxRect& rect, const SMarginBitmap& picture) {
    if (rect.width <= 0 || rect.height <= 0) {
        return;
    }
    graphics::CImagePainterDC painter(dc, 0);
    painter.drawScaledRect(
        graphics::CRealRect::fromIntegers(rect.x, rect.y, rect.width, rect.height), picture.bitmap,
        picture.margins);
}

}  // namespace

// A size below 1 is raised to 1, since wxImage needs a real size. InitAlpha starts out opaque, so
// the alpha is then filled with 0; depth 32 keeps the channel in the bitmap.
wxBitmap makeTransparentBitmap(int width, int height) {
    wxImage image(std::max(width, 1), std::max(height, 1));
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), image.GetWidth() * image.GetHeight(), 0);
    return wxBitmap(image, 32);
}

// A bar 200 wide with range 0 to 100 and position 25 fills 50. The result is not limited: position
// 150 gives 300, and a position below the minimum gives a negative width, so the caller has to cap
// it. The span is 64-bit so that a wide range does not overflow.
int progressFillWidth(int width, int minimum, int maximum, int position) {
    const long long span = static_cast<long long>(maximum) - minimum;
    const double fraction = span <= 0 ? 0.0 : double(position - minimum) / double(span);
    return static_cast<int>(width * fraction);
}

wxBitmap composeProgress(const wxSize& size, int minimum, int maximum, int position,
                         const SProgressLook& look) {
    const int w = size.x;
    const int h = size.y;
    wxBitmap composed = makeTransparentBitmap(w, h);
    const int fill = std::min(w, progressFillWidth(w, minimum, maximum, position));
    wxBitmap doneBar;
    if (fill > 0) {
        // A nine-patch narrower than its side margins would squash its ends. With margins of 6 and
        // 6 and a fill of 4, the bar is drawn 12 wide and cut to 4 further down, which leaves the
        // true left end.
        const int doneWidth =
            std::max(fill, static_cast<int>(look.done.margins.left + look.done.margins.right));
        wxBitmap done = makeTransparentBitmap(doneWidth, h);
        {
            // The block ends the DC before done is converted, because a bitmap should not be read
            // while it is selected into a DC.
            wxMemoryDC dc(done);
            ninePatch(dc, wxRect(0, 0, doneWidth, h), look.done);
        }
        wxImage doneImage = done.ConvertToImage();
        if (look.overlay.IsOk() && look.overlay.GetHeight() > 0) {
            wxImage overlay = look.overlay.ConvertToImage();
            if (overlay.GetHeight() != h) {
                overlay.Rescale(overlay.GetWidth(), h, wxIMAGE_QUALITY_HIGH);
            }
            // GetAlpha below needs an alpha channel; an overlay without one gets an opaque channel
            // and so replaces the bar's colour completely.
            if (!overlay.HasAlpha()) {
                overlay.InitAlpha();
            }
            // The overlay blends over the done bar; the done bar's alpha stays, so the overlay
            // shows only where the bar is.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < doneWidth; ++x) {
                    // Repeats the overlay from the left edge: with an overlay 10 wide, x = 23
                    // reads its column 3.
                    const int ox = x % overlay.GetWidth();
                    const int a = overlay.GetAlpha(ox, y);
                    const auto mix = [a](int under, int over) {
                        // Weighted mean in whole numbers: under 100, over 200 and a = 51 give (200
                        // * 51 + 100 * 204) / 255 = 120.
                        return static_cast<unsigned char>((over * a + under * (255 - a)) / 255);
                    };
                    doneImage.SetRGB(x, y, mix(doneImage.GetRed(x, y), overlay.GetRed(ox, y)),
                                     mix(doneImage.GetGreen(x, y), overlay.GetGreen(ox, y)),
                                     mix(doneImage.GetBlue(x, y), overlay.GetBlue(ox, y)));
                }
            }
        }
        if (fill < doneWidth) {
            doneImage = doneImage.GetSubImage(wxRect(0, 0, fill, h));
        }
        doneBar = wxBitmap(doneImage, 32);
    }
    {
        wxMemoryDC dc(composed);
        // The background goes first, because the done bar is blended over it.
        ninePatch(dc, wxRect(0, 0, w, h), look.background);
        if (doneBar.IsOk()) {
            dc.DrawBitmap(doneBar, 0, 0, true);
        }
    }
    return composed;
}

// Scales the alpha by factor and leaves the colours as they are: 0.5 turns an alpha of 255 into
// 127. An invalid bitmap, or one without alpha, comes back unchanged.
wxBitmap fadedBitmap(const wxBitmap& bitmap, double factor) {
    if (!bitmap.IsOk()) {
        return bitmap;
    }
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha()) {
        return bitmap;
    }
    // Keeps the product within 0 to 255, so the cast to unsigned char cannot wrap.
    factor = std::clamp(factor, 0.0, 1.0);
    unsigned char* alpha = image.GetAlpha();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
        alpha[i] = static_cast<unsigned char>(factor * alpha[i]);
    }
    return wxBitmap(image, 32);
}

// At 96 DPI, a 200 x 40 control with the thumb centred at 100 has t = s = 24 and top = 8. The
// track is then (12, 8, 176, 24), the left part (12, 8, 88, 24) and the thumb (88, 8, 24, 24).
STrackBarLayout trackBarLayout(const wxSize& size, int thumbCentre) {
    const int w = size.x;
    const int h = size.y;
    const int t = std::min(h, wxutil::dpiScale(kTrackThickness));
    const int top = (h - t) / 2;
    // In a control narrower than the track is thick, the thumb shrinks to the width and the
    // complete track becomes 0 wide.
    const int s = std::min(t, w);
    STrackBarLayout layout;
    layout.complete = wxRect(s / 2, top, w - s, t);
    if (s / 2 < thumbCentre) {
        layout.left = wxRect(s / 2, top, thumbCentre - s / 2, t);
    }
    layout.thumb = wxRect(thumbCentre - s / 2, top, s, s);
    return layout;
}

// Works out t and s exactly as trackBarLayout does; change both together, or the thumb will run
// past the ends of the track. For 200 x 40 at 96 DPI and range 0 to 100, the value 50 gives 12 +
// 176 * 50 / 100 = 100.
int trackBarThumbCentre(const wxSize& size, int minimum, int maximum, int value) {
    const int t = std::min(size.y, wxutil::dpiScale(kTrackThickness));
    const int s = std::min(t, size.x);
    const long long span = static_cast<long long>(maximum) - minimum;
    const long long travel = std::max(0, size.x - s);
    if (span <= 0) {
        return s / 2;
    }
    // A value outside the range is held at the nearer end. The 64-bit types keep travel * step
    // from overflowing.
    const long long step = std::clamp<long long>(static_cast<long long>(value) - minimum, 0, span);
    return s / 2 + static_cast<int>(travel * step / span);
}

wxBitmap composeTrackBar(const wxSize& size, int thumbCentre, const STrackBarLook& look) {
    wxBitmap composed = makeTransparentBitmap(size.x, size.y);
    const STrackBarLayout layout = trackBarLayout(size, thumbCentre);
    wxMemoryDC dc(composed);
    // Drawn from back to front: the left part covers the start of the complete track, and the
    // thumb covers the place where they meet.
    ninePatch(dc, layout.complete, look.trackComplete);
    ninePatch(dc, layout.left, look.trackLeft);
    ninePatch(dc, layout.thumb, look.thumb);
    dc.SelectObject(wxNullBitmap);
    return composed;
}

// Both buttons have the same size, and 2 pixels stay free at the far edges. A vertical 20 x 40
// control gives (0, 0, 18, 19) and (0, 19, 18, 19).
std::array<wxRect, 2> upDownButtonRects(const wxSize& size, bool horizontal) {
    const int w = size.x;
    const int h = size.y;
    const wxRect first =
        horizontal ? wxRect(0, 0, w / 2 - 1, h - 2) : wxRect(0, 0, w - 2, h / 2 - 1);
    wxRect second = first;
    if (horizontal) {
        second.x += first.width;
    } else {
        second.y += first.height;
    }
    return {first, second};
}

// Splits at half the extent and never answers None, so a position in the free pixels past the
// second button still counts as Second.
EUpDownPart upDownPartAt(int position, int extent) {
    return position < extent / 2 ? EUpDownPart::First : EUpDownPart::Second;
}

// The size is for the arrow as it points up, before drawUpDown turns it, so a horizontal control
// swaps its axes. With margin 3, a vertical 20 x 40 control gives 14 x 14 and a horizontal 60 x 20
// one gives 14 x 24.
wxSize upDownArrowSize(const wxSize& size, bool horizontal, int margin) {
    const int w = horizontal ? size.y : size.x;
    const int h = horizontal ? size.x : size.y;
    return {std::max(w - 2 * margin, 1), std::max(h / 2 - 2 * margin, 1)};
}

// An 8 x 4 arrow in a 14 x 14 box is scaled by 1.75 to 14 x 7; in a 40 x 40 box the cap of 2
// applies and it becomes 16 x 8. An arrow without a natural size takes the whole box.
wxSize fitArrow(const wxSize& natural, const wxSize& box) {
    if (natural.x <= 0 || natural.y <= 0) {
        return box;
    }
    const double scale =
        std::min({double(box.x) / natural.x, double(box.y) / natural.y, kMostArrowScale});
    return {std::max(1, static_cast<int>(natural.x * scale)),
            std::max(1, static_cast<int>(natural.y * scale))};
}

void drawUpDown(wxDC& dc, const wxSize& size, const SUpDownState& state, int margin,
                const SUpDownLook& look) {
    const std::array<wxRect, 2> rects = upDownButtonRects(size, state.horizontal);
    wxBitmap composed = makeTransparentBitmap(size.x, size.y);
    {
        wxMemoryDC arrows(composed);
        for (int k = 0; k < 2; ++k) {
            const EUpDownPart part = k == 0 ? EUpDownPart::First : EUpDownPart::Second;
            // Disabled wins over pressed, and pressed over hover; the number is the index into the
            // look's arrays.
            const int lookIndex = !state.enabled          ? 3
                                  : state.pressed == part ? 2
                                  : state.hot == part     ? 1
                                                          : 0;
            ninePatch(dc, rects[k], look.backgrounds[lookIndex]);
            // The pictures point up, so clockwise quarter turns give the direction: 0 and 2 for up
            // and down, 3 and 1 for left and right.
            const int turns = k == 0 ? (state.horizontal ? 3 : 0) : (state.horizontal ? 1 : 2);
            const wxBitmap arrow = turnClockwise(look.arrows[lookIndex], turns);
            if (arrow.IsOk()) {
                // Centred in the button: a full-size arrow then sits at the margin.
                const wxRect& r = rects[k];
                arrows.DrawBitmap(arrow, r.x + std::max(0, (r.width - arrow.GetWidth()) / 2),
                                  r.y + std::max(0, (r.height - arrow.GetHeight()) / 2), true);
            }
        }
    }
    // The arrows were collected on a transparent bitmap, so this one call lays them over both
    // backgrounds. The memory DC is already gone, which leaves the bitmap free to be drawn.
    dc.DrawBitmap(composed, 0, 0, true);
}

}  // namespace common::skin
