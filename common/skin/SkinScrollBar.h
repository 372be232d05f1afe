#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "graphics/RealMargins.h"

class wxDC;

namespace common::skin {

// Range, page and position of one scroll bar, as the scrolled view reports them. The last
// position a user can reach is maximum - page + 1.
struct SScrollInfo {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;

    bool operator==(const SScrollInfo&) const = default;
    // A bar whose page is 0 or covers the whole range has nothing to scroll and is not shown.
    bool isScrollable() const { return page > 0 && maximum - minimum + 1 > page; }
    // The info a skinned bar shows: a page of 0 empties the range so that the bar disappears.
    SScrollInfo shown() const;
};

// What a click, key or wheel turn asks of a bar.
enum class EScrollRequest { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom, None };

// The position a request leads to, kept within minimum .. maximum - page + 1; a line is line
// scroll units, a page the page. trackPosition is used by ThumbTrack only.
int scrolledPosition(const SScrollInfo& info, EScrollRequest request, int trackPosition = 0,
                     int line = 1);

// The parts of a skinned scroll bar, numbered as the part ids of its draw callbacks.
enum class EScrollPart : int {
    FirstArrow = 0,   // up or left
    SecondArrow = 1,  // down or right
    PageBefore = 2,
    PageAfter = 3,
    Thumb = 5,
    None = -1,
};

// Where the parts of a bar lie inside the bar's rectangle: two arrow buttons as long as the bar
// is thick (half the length each when the bar is shorter than two of them), the thumb in
// proportion to the page, the page areas between. A bar with nothing to scroll has no thumb and
// its track is one page area.
class CScrollBarLayout {
public:
    // Shortest thumb, for 96 DPI; a long range must still leave a thumb that can be grabbed.
    static constexpr int kMinimumThumbLength = 12;

    CScrollBarLayout(const wxRect& bar, bool vertical, const SScrollInfo& info);

    bool isVertical() const { return m_vertical; }
    wxRect getPart(EScrollPart part) const;
    EScrollPart partAt(const wxPoint& point) const;
    // The position that puts the thumb's leading edge at the given offset along the track
    // (dragging), clamped to the reachable positions.
    int positionForThumbOffset(int offset) const;
    // The thumb's leading edge along the bar, from the bar's start.
    int thumbOffset() const;

private:
    wxRect m_bar;
    bool m_vertical = true;
    SScrollInfo m_info;
    wxRect m_first;
    wxRect m_second;
    wxRect m_track;
    wxRect m_thumb;
};

// A skin image with its scale margins (left, top, right, bottom fixed parts).
struct SMarginBitmap {
    wxBitmap bitmap;
    graphics::CRealMargins margins;
};

// State of one part as the bar draws it.
struct SScrollPartState {
    bool hot = false;
    bool pressed = false;
    bool disabled = false;
};

// The skin's pictures and colours of a scroll bar. The arrow images point up; they are drawn
// turned for the other directions.
struct SScrollBarLook {
    wxColour background;        // page areas and behind the thumb
    wxColour buttonBackground;  // behind the arrows
    wxBitmap arrowNormal;       // at the arrow size (the part less the button margin)
    wxBitmap arrowPressed;
    wxBitmap arrowDisabled;
    SMarginBitmap thumb;
    SMarginBitmap thumbHot;
    SMarginBitmap thumbDisabled;
};

// Quarter turns clockwise of the up-pointing arrow image for a part: the first arrow of a
// vertical bar 0, of a horizontal 3; the second 2 and 1.
int scrollArrowTurns(EScrollPart part, bool vertical);

// The up-pointing picture turned clockwise by quarter turns (0 .. 3); the same bitmap at 0.
wxBitmap turnClockwise(const wxBitmap& bitmap, int quarterTurns);

// Draws one part at (0, 0) of the dc, in a rectangle of the part's size.
void drawScrollBarPart(wxDC& dc, const wxSize& size, EScrollPart part, bool vertical,
                       const SScrollPartState& state, const SScrollBarLook& look);

}  // namespace common::skin
