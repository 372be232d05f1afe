/*
 * Breaks a list of boxes into lines beside floats and keeps the scroll state of the result. Layout
 * runs ArrangeLines once or twice and then fits the bars; ArrangeLines places boxes one by one and
 * closes each line with FinishLine, which settles the vertical positions and drops floats the text
 * has passed. These steps share the current y, the left edge, the available width and the two
 * float stacks, so their order matters. Scrolling and hit testing use the results of the last
 * Layout and must follow it.
 */
#include "kelvad/minihtml/FlowLayout.h"

#include <algorithm>

namespace tw::minihtml {

// What a line gathers while it fills. Heights are kept apart by alignment because the baseline is
// known only when the line is complete.
struct CFlowLayout::SLineState {
    std::int32_t widthUsed = 0;
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t topHeight = 0;
    std::int32_t middleHeight = 0;
    std::int32_t bottomHeight = 0;
};

void CFlowLayout::Append(std::unique_ptr<CFlowElement> element) {
    m_elements.push_back(std::move(element));
}

// Destroys the boxes, so pointers from HitTest or GetElements are no longer valid. The bars keep
// their shown state and range until the next Layout.
void CFlowLayout::Clear() {
    m_elements.clear();
    m_lines.clear();
    m_leftFloats.clear();
    m_rightFloats.clear();
    m_contentWidth = 0;
    m_contentHeight = 0;
    ResetScroll();
}

void CFlowLayout::ArrangeLines(std::int32_t width) {
    m_contentWidth = width - 2 * m_marginX;
    for (const auto& element : m_elements) {
        // No line is narrower than the widest box: at width 300 with side margins of 10, a picture
        // 400 wide raises the content width from 280 to 400, and with margins it ends at 420.
        m_contentWidth = std::max(m_contentWidth, element->GetWidth());
        element->SetHidden(false);
    }
    m_leftFloats.clear();
    m_rightFloats.clear();
    m_lines.clear();
    m_availableWidth = m_contentWidth;
    m_leftEdge = 0;
    m_currentY = m_marginY;

    std::size_t next = 0;
    while (next < m_elements.size()) {
        CFlowElement& start = *m_elements[next];
        if (start.IsSkippedAtLineStart()) {
            // A box hidden here joins no line, so it is neither drawn nor found by HitTest. The
            // flag is cleared at the start of each pass, as another width may put the box in
            // mid-line.
            start.SetHidden(true);
            ++next;
            continue;
        }
        SLineState line;
        const std::size_t first = next;
        // The first box is placed without a width check, so each line takes at least one box and
        // the loop ends even in a very narrow space.
        PlaceElement(start, line);
        ++next;
        while (next < m_elements.size()) {
            const CFlowElement& previous = *m_elements[next - 1];
            CFlowElement& candidate = *m_elements[next];
            // A line ends after a break box, where the horizontal alignment changes, before a
            // float that follows inline content, or when the next box does not fit: with 200
            // available and 150 used, 50 still fits and 60 does not. So floats come first in their
            // line, which HitTest relies on, and one alignment holds for the whole line.
            if (previous.IsLineBreak() || candidate.GetHAlign() != previous.GetHAlign() ||
                (candidate.GetFloat() != kFloatNone && previous.GetFloat() == kFloatNone) ||
                line.widthUsed + candidate.GetWidth() > m_availableWidth) {
                break;
            }
            PlaceElement(candidate, line);
            ++next;
        }
        FinishLine(first, next - 1, line);
    }
    m_currentY += m_marginY;
    m_contentHeight = m_currentY;
    // Added only now because float positions and the available width are computed from the width
    // without margins during the loop.
    m_contentWidth += 2 * m_marginX;
}

void CFlowLayout::PlaceElement(CFlowElement& element, SLineState& line) {
    // The end marker only releases the float by setting its id to -1; ExpireFloats removes it once
    // the text has also passed its bottom.
    if (const std::int32_t ended = element.GetEndFloatId(); ended != -1) {
        for (auto* stack : {&m_leftFloats, &m_rightFloats}) {
            for (SFloatRecord& record : *stack) {
                if (record.id == ended) {
                    record.id = -1;
                }
            }
        }
    }
    const std::int32_t width = element.GetWidth();
    if (const std::int32_t side = element.GetFloat(); side != kFloatNone) {
        SFloatRecord record{0, m_currentY + element.GetHeight(), element.GetFloatId()};
        if (side == kFloatRight) {
            // The extent is measured from the edge and includes the earlier floats: with content
            // width 400, right floats of 100 and 50 get extents 100 and 150 and stand at x 300 and
            // 250.
            record.extent = width + (m_rightFloats.empty() ? 0 : m_rightFloats.back().extent);
            element.SetPosition(m_contentWidth - record.extent, m_currentY);
            m_rightFloats.push_back(record);
        } else {
            record.extent = width + m_leftEdge;
            element.SetPosition(m_leftEdge, m_currentY);
            m_leftFloats.push_back(record);
            m_leftEdge = record.extent;
        }
        // A float narrows the line at once but adds nothing to its used width or height. A line of
        // floats alone therefore has height 0, and the next one starts beside them at the same y.
        m_availableWidth -= width;
        return;
    }
    // The y is provisional, as FinishLine sets the final one. The left edge no longer moves within
    // the line, since its floats are already placed.
    element.SetPosition(m_leftEdge + line.widthUsed, m_currentY);
    line.widthUsed += width;
    switch (element.GetVAlign()) {
        case kVAlignBaseline:
            line.ascent = std::max(line.ascent, element.GetAscent());
            line.descent = std::max(line.descent, element.GetDescent());
            line.height = std::max(line.height, line.ascent + line.descent);
            break;
        case kVAlignTop:
            line.topHeight = std::max(line.topHeight, element.GetHeight());
            break;
        case kVAlignMiddle:
            line.middleHeight = std::max(line.middleHeight, element.GetHeight());
            break;
        default:
            line.bottomHeight = std::max(line.bottomHeight, element.GetHeight());
            break;
    }
}

// Merges the gathered heights into one baseline and line height, then fixes the positions from
// first to last, both included.
void CFlowLayout::FinishLine(std::size_t first, std::size_t last, const SLineState& line) {
    std::int32_t baseline = line.ascent;
    std::int32_t height = std::max(line.ascent + line.descent, line.topHeight);
    const std::int32_t halfText = (line.ascent + line.descent) / 2;
    // Text is centred on a taller middle box: ascent 12 and descent 4 with a box of 30 move the
    // baseline from 12 to 19, and the line becomes 30 high. The text then starts 7 below the top.
    if (line.middleHeight / 2 > halfText) {
        baseline += line.middleHeight / 2 - halfText;
        height += line.middleHeight / 2 - halfText;
    }
    height = std::max(height, line.middleHeight);
    // A tall bottom box pushes the text down to the lower edge: with ascent 12, descent 4 and a
    // box of 40, the baseline moves from 12 to 36 and the descent ends at 40.
    if (line.bottomHeight > baseline + line.descent) {
        const std::int32_t grow = line.bottomHeight - (baseline + line.descent);
        baseline += grow;
        height += grow;
    }
    height = std::max(height, line.bottomHeight);

    std::int32_t offset = 0;
    if (m_elements[first]->GetHAlign() == kHAlignCenter) {
        // With 300 available and 100 used, centring shifts the inline boxes by 100 and right
        // alignment by 200. Floats are left out of this shift.
        offset = (m_availableWidth - line.widthUsed) / 2;
    } else if (m_elements[first]->GetHAlign() == kHAlignRight) {
        offset = m_availableWidth - line.widthUsed;
    }
    for (std::size_t i = first; i <= last; ++i) {
        CFlowElement& element = *m_elements[i];
        if (element.GetFloat() == kFloatNone) {
            std::int32_t y = m_currentY;
            switch (element.GetVAlign()) {
                case kVAlignBaseline:
                    y = m_currentY + baseline - element.GetAscent();
                    break;
                case kVAlignBottom:
                    y = m_currentY + height - element.GetHeight();
                    break;
                case kVAlignMiddle:
                    y = m_currentY + (height - element.GetHeight()) / 2;
                    break;
                default:
                    break;
            }
            element.SetPosition(element.GetX() + offset, y);
        }
        // Applies to floats as well, because positions up to here leave out the side margin.
        element.MoveRight(m_marginX);
    }
    m_lines.push_back(SFlowLine{first, last, m_currentY, height});
    m_currentY += height;
    ExpireFloats();
}

// Only the last float of a side may go, since its extent includes those before it. A float whose
// id is still set stays past its bottom and also holds back the ones beneath it.
void CFlowLayout::ExpireFloats() {
    for (auto* stack : {&m_leftFloats, &m_rightFloats}) {
        while (!stack->empty() && stack->back().id == -1 && m_currentY >= stack->back().bottom) {
            stack->pop_back();
        }
    }
    m_leftEdge = m_leftFloats.empty() ? 0 : m_leftFloats.back().extent;
    // With content width 400, a left extent of 100 and a right one of 50, the next line has 250.
    m_availableWidth =
        m_contentWidth - m_leftEdge - (m_rightFloats.empty() ? 0 : m_rightFloats.back().extent);
}

void CFlowLayout::Layout(std::int32_t width, std::int32_t innerHeight, std::int32_t vBarWidth,
                         std::int32_t hBarHeight) {
    ArrangeLines(width);
    // Content that is too tall will need a vertical bar, so the lines are broken again in the
    // width that the bar leaves.
    if (innerHeight < m_contentHeight) {
        ArrangeLines(width - vBarWidth);
    }
    UpdateScrollBars(width, innerHeight, vBarWidth, hBarHeight);
}

void CFlowLayout::UpdateScrollBars(std::int32_t innerWidth, std::int32_t innerHeight,
                                   std::int32_t vBarWidth, std::int32_t hBarHeight) {
    std::int32_t width = innerWidth;
    std::int32_t height = innerHeight;
    bool vertical = false;
    bool horizontal = false;
    // Two passes, because either bar can make the other necessary. With an inner area of 300 by
    // 200, content of 310 by 190 and bars of 16, the first pass adds the horizontal bar and cuts
    // the height to 184; only then does the second find that 190 no longer fits.
    for (int pass = 0; pass < 2; ++pass) {
        if (!vertical && height < m_contentHeight) {
            vertical = true;
            width -= vBarWidth;
        }
        if (!horizontal && width < m_contentWidth) {
            horizontal = true;
            height -= hBarHeight;
        }
    }
    const auto set = [](SScrollBar& bar, bool shown, std::int32_t range, std::int32_t page) {
        bar.shown = shown;
        bar.range = shown ? range : 0;
        bar.page = shown ? std::max(page, 0) : 0;
        // Range and page are set first because the limit comes from them. Content that shrinks to
        // range 500 with page 200 pulls a position of 400 back to 300, and a hidden bar goes to 0.
        bar.position = shown ? std::clamp(bar.position, 0, std::max(bar.range - bar.page, 0)) : 0;
    };
    set(m_bars[kScrollHorizontal], horizontal, m_contentWidth, width);
    set(m_bars[kScrollVertical], vertical, m_contentHeight, height);
}

// Returns true only if the position really moved, which tells the control to update and repaint. A
// hidden bar has range 0, so a request on it ends at 0.
bool CFlowLayout::SetPosition(EScrollAxis axis, std::int32_t position) {
    SScrollBar& bar = m_bars[axis];
    const std::int32_t limited = std::min(std::max(position, 0), std::max(bar.range - bar.page, 0));
    if (limited == bar.position) {
        return false;
    }
    bar.position = limited;
    return true;
}

// Targets may lie outside the range, as SetPosition limits them. The track position is read for
// Track alone.
bool CFlowLayout::Scroll(EScrollAxis axis, EScrollRequest request, std::int32_t trackPosition) {
    const SScrollBar& bar = m_bars[axis];
    switch (request) {
        case EScrollRequest::LineUp:
            return SetPosition(axis, bar.position - kLineStep);
        case EScrollRequest::LineDown:
            return SetPosition(axis, bar.position + kLineStep);
        case EScrollRequest::PageUp:
            return SetPosition(axis, bar.position - bar.page);
        case EScrollRequest::PageDown:
            return SetPosition(axis, bar.position + bar.page);
        case EScrollRequest::Track:
            return SetPosition(axis, trackPosition);
        case EScrollRequest::Top:
            return SetPosition(axis, 0);
        case EScrollRequest::Bottom:
            return SetPosition(axis, bar.range - bar.page);
    }
    return false;
}

bool CFlowLayout::ScrollWheel(std::int32_t delta) {
    // A positive delta scrolls up. Multiplying before dividing keeps partial turns: a delta of 60
    // moves half a wheel step, where dividing first would give 0.
    return SetPosition(kScrollVertical,
                       m_bars[kScrollVertical].position + delta * -kWheelStep / 120);
}

// Changes the layout's state only; the native bars follow when the control next updates them.
void CFlowLayout::ResetScroll() {
    m_bars[kScrollHorizontal].position = 0;
    m_bars[kScrollVertical].position = 0;
}

// Walks the lines from the bottom up and stops at the first one that ends at or above y, so a
// point below the last line finds nothing. The box returned still belongs to the layout.
CFlowElement* CFlowLayout::HitTest(std::int32_t x, std::int32_t y) const {
    const auto inside = [](const CFlowElement& element, std::int32_t px, std::int32_t py) {
        // Right and bottom edges are excluded, so a box at x 10 with width 20 covers 10 to 29 and
        // neighbours never both match.
        return element.GetX() <= px && px < element.GetX() + element.GetWidth() &&
               element.GetY() <= py && py < element.GetY() + element.GetHeight();
    };
    for (auto line = m_lines.rbegin(); line != m_lines.rend() && y < line->top + line->height;
         ++line) {
        std::size_t i = line->first;
        for (; i <= line->last && m_elements[i]->GetFloat() != kFloatNone; ++i) {
            if (inside(*m_elements[i], x, y)) {
                return m_elements[i].get();
            }
        }
        if (y < line->top) {
            continue;
        }
        for (; i <= line->last; ++i) {
            CFlowElement& element = *m_elements[i];
            // The first inline box whose columns contain x decides: a point above a short text box
            // beside a tall picture gives null, not a box from another line.
            if (element.GetX() <= x && x < element.GetX() + element.GetWidth()) {
                return element.GetY() <= y && y < element.GetY() + element.GetHeight() ? &element
                                                                                       : nullptr;
            }
        }
    }
    return nullptr;
}

}  // namespace tw::minihtml
