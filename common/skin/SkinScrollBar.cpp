/*
 * Holds the arithmetic and the drawing of a skinned scroll bar. A layout object splits the bar
 * into two arrows, a track and a thumb, all computed once in its constructor; its other methods
 * answer hit tests and convert between thumb offsets and scroll positions. Scroll requests and
 * thumb drags both end in the same limiting function, so they share one range of valid positions.
 * Drawing works on one part at a time, with that part's corner at the DC's origin.
 */
#include "common/skin/SkinScrollBar.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/image.h>

#include "graphics/ImagePainter.h"
#include "graphics/RealRect.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

// Works on a copy. A page of 0 collapses the range and position to 0, and other values pass
// through unchanged.
SScrollInfo SScrollInfo::shown() const {
    SScrollInfo info = *this;
    if (info.page == 0) {
        info.minimum = 0;
        info.maximum = 0;
        info.position = 0;
    }
    return info;
}

// Computes the new position without storing it. trackPosition matters only for ThumbTrack and line
// only for the two line steps. None still goes through the limits, so a position outside the range
// is pulled back in.
int scrolledPosition(const SScrollInfo& info, EScrollRequest request, int trackPosition, int line) {
    const int old = info.position;
    int position = old;
    switch (request) {
        case EScrollRequest::LineUp:
            position = old - line;
            break;
        case EScrollRequest::LineDown:
            position = old + line;
            break;
        case EScrollRequest::PageUp:
            position = old - info.page;
            break;
        case EScrollRequest::PageDown:
            position = old + info.page;
            break;
        case EScrollRequest::ThumbTrack:
            position = trackPosition;
            break;
        case EScrollRequest::Top:
            position = info.minimum;
            break;
        case EScrollRequest::Bottom:
            position = info.maximum;
            break;
        case EScrollRequest::None:
            break;
    }
    position = std::max(position, info.minimum);
    // The last position is the one that shows the final page: for a range of 0 to 99 and a page of
    // 10 it is 90. Bottom therefore asks for 99 and gets 90.
    position = std::min(position, info.maximum - info.page + 1);
    // A page larger than the range leaves only the minimum.
    return std::max(position, info.minimum);
}

namespace {

// Builds a rectangle from positions along and across the bar.
wxRect alongBar(const wxRect& bar, bool vertical, int start, int length) {
    if (vertical) {
        return {bar.x, bar.y + start, bar.width, length};
    }
    return {bar.x + start, bar.y, length, bar.height};
}

}  // namespace

// Example used below: a vertical bar 17 wide and 234 high has arrows of 17 and a track of 200.
CScrollBarLayout::CScrollBarLayout(const wxRect& bar, bool vertical, const SScrollInfo& info)
    : m_bar(bar), m_vertical(vertical), m_info(info) {
    const int length = vertical ? bar.height : bar.width;
    const int thickness = vertical ? bar.width : bar.height;
    // Arrows are square until the bar is too short for two of them, then they share its length: a
    // bar 30 long and 17 thick gets arrows of 15.
    const int arrow = std::max(0, std::min(thickness, length / 2));
    m_first = alongBar(bar, vertical, 0, arrow);
    m_second = alongBar(bar, vertical, length - arrow, arrow);
    const int trackLength = std::max(0, length - 2 * arrow);
    m_track = alongBar(bar, vertical, arrow, trackLength);
    // Leaves the thumb rectangle empty, which the other methods read as "no thumb".
    if (!info.isScrollable() || trackLength <= 0) {
        return;
    }
    // Counted in 64 bits, since the number of positions between two int limits can exceed an int.
    const long long range = static_cast<long long>(info.maximum) - info.minimum + 1;
    // The minimum is itself capped by the track, so on a very short bar it cannot push the thumb
    // past the track's end.
    const int minimum = std::min(trackLength, wxutil::dpiScale(kMinimumThumbLength));
    // The thumb's share of the track equals the page's share of the range: 200 * 10 / 100 = 20 for
    // a range of 0 to 99 and a page of 10, unless the minimum is larger.
    const int thumbLength = std::max(
        minimum, static_cast<int>(trackLength * static_cast<long long>(info.page) / range));
    const long long reachable = range - info.page;
    const long long free = trackLength - thumbLength;
    const long long step = std::clamp<long long>(info.position - info.minimum, 0, reachable);
    // Scales the position onto the track left free by the thumb: at position 45, 180 * 45 / 90 =
    // 90, so the thumb starts at 17 + 90 = 107.
    const int offset = reachable > 0 ? static_cast<int>(free * step / reachable) : 0;
    m_thumb = alongBar(bar, vertical, arrow + offset, thumbLength);
}

// Measured from the start of the bar, first arrow included, which is the form
// positionForThumbOffset takes back.
int CScrollBarLayout::thumbOffset() const {
    if (m_thumb.IsEmpty()) {
        return 0;
    }
    return m_vertical ? m_thumb.y - m_bar.y : m_thumb.x - m_bar.x;
}

wxRect CScrollBarLayout::getPart(EScrollPart part) const {
    switch (part) {
        case EScrollPart::FirstArrow:
            return m_first;
        case EScrollPart::SecondArrow:
            return m_second;
        case EScrollPart::Thumb:
            return m_thumb;
        case EScrollPart::PageBefore:
            // Without a thumb the whole track counts as PageBefore and PageAfter is empty, so each
            // point of the track still belongs to one part.
            if (m_thumb.IsEmpty()) {
                return m_track;
            }
            return m_vertical ? wxRect(m_track.x, m_track.y, m_track.width, m_thumb.y - m_track.y)
                              : wxRect(m_track.x, m_track.y, m_thumb.x - m_track.x, m_track.height);
        case EScrollPart::PageAfter:
            if (m_thumb.IsEmpty()) {
                return {};
            }
            // GetBottom and GetRight name the last pixel inside a rectangle, hence the + 1 for the
            // start. A track ending at 216 and a thumb ending at 126 leave 90 pixels from 127 on.
            return m_vertical ? wxRect(m_track.x, m_thumb.GetBottom() + 1, m_track.width,
                                       m_track.GetBottom() - m_thumb.GetBottom())
                              : wxRect(m_thumb.GetRight() + 1, m_track.y,
                                       m_track.GetRight() - m_thumb.GetRight(), m_track.height);
        case EScrollPart::None:
            break;
    }
    return {};
}

EScrollPart CScrollBarLayout::partAt(const wxPoint& point) const {
    for (const EScrollPart part :
         {EScrollPart::FirstArrow, EScrollPart::SecondArrow, EScrollPart::Thumb,
          EScrollPart::PageBefore, EScrollPart::PageAfter}) {
        const wxRect rect = getPart(part);
        if (!rect.IsEmpty() && rect.Contains(point)) {
            return part;
        }
    }
    return EScrollPart::None;
}

// The reverse of the constructor's offset calculation, for dragging. In the example above, offset
// 108 lies 91 pixels into the track; 91 * 90 / 180 is 45.5, which rounds to 46.
int CScrollBarLayout::positionForThumbOffset(int offset) const {
    if (m_thumb.IsEmpty()) {
        return m_info.minimum;
    }
    const int trackStart = m_vertical ? m_track.y - m_bar.y : m_track.x - m_bar.x;
    const int trackLength = m_vertical ? m_track.height : m_track.width;
    const int thumbLength = m_vertical ? m_thumb.height : m_thumb.width;
    const long long free = trackLength - thumbLength;
    const long long reachable =
        static_cast<long long>(m_info.maximum) - m_info.minimum + 1 - m_info.page;
    // A thumb that fills the track cannot move, and the division below needs a free length above
    // 0.
    if (free <= 0 || reachable <= 0) {
        return m_info.minimum;
    }
    // Dragging beyond either end of the track holds the thumb at that end.
    const long long along = std::clamp<long long>(offset - trackStart, 0, free);
    // Rounded to the nearest position, so the thumb lands where it was let go.
    const int position = m_info.minimum + static_cast<int>((along * reachable + free / 2) / free);
    return scrolledPosition(m_info, EScrollRequest::ThumbTrack, position);
}

// Clockwise quarter turns for a picture that fits the first arrow of a vertical bar: pointing up
// as given, it points left after three, down after two and right after one.
int scrollArrowTurns(EScrollPart part, bool vertical) {
    if (part == EScrollPart::FirstArrow) {
        return vertical ? 0 : 3;
    }
    return vertical ? 2 : 1;
}

wxBitmap turnClockwise(const wxBitmap& bitmap, int quarterTurns) {
    // Brings any count into 0 to 3, negative ones included: -1 becomes 3, because % keeps the sign
    // in C++.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    // Returns early when there is nothing to turn, and because an invalid bitmap cannot be
    // converted to an image.
    if (quarterTurns == 0 || !bitmap.IsOk()) {
        return bitmap;
    }
    wxImage image = bitmap.ConvertToImage();
    for (int turn = 0; turn < quarterTurns; ++turn) {
        image = image.Rotate90(true);
    }
    return wxBitmap(image);
}

void drawScrollBarPart(wxDC& dc, const wxSize& size, EScrollPart part, bool vertical,
                       const SScrollPartState& state, const SScrollBarLook& look) {
    const bool arrow = part == EScrollPart::FirstArrow || part == EScrollPart::SecondArrow;
    const wxColour& fill = arrow ? look.buttonBackground : look.background;
    dc.SetPen(wxPen(fill));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (arrow) {
        // Pressed wins over disabled. The hot state has no picture of its own for arrows.
        const wxBitmap& chosen = state.pressed    ? look.arrowPressed
                                 : state.disabled ? look.arrowDisabled
                                                  : look.arrowNormal;
        const wxBitmap turned = turnClockwise(chosen, scrollArrowTurns(part, vertical));
        if (turned.IsOk()) {
            // Centred by the size after turning, since an odd number of quarter turns swaps width
            // and height.
            dc.DrawBitmap(turned, (size.x - turned.GetWidth()) / 2,
                          (size.y - turned.GetHeight()) / 2, true);
        }
        return;
    }
    // The page areas need nothing beyond the background already filled. For the thumb, hot wins
    // over disabled.
    if (part == EScrollPart::Thumb) {
        const SMarginBitmap& thumb = state.hot        ? look.thumbHot
                                     : state.disabled ? look.thumbDisabled
                                                      : look.thumb;
        graphics::CImagePainterDC painter(dc, 0);
        painter.drawScaledRect(graphics::CRealRect::fromIntegers(0, 0, size.x, size.y),
                               thumb.bitmap, thumb.margins);
    }
}

}  // namespace common::skin
