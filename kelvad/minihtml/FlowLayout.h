#pragma once
// The flow control's content without a window: the element list in document order, the
// line-breaking layout with left and right floats, the scroll-bar decision and the scroll
// positions, and the hit test. Display-free; used on the GUI thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "kelvad/minihtml/FlowElement.h"

namespace tw::minihtml {

// One laid-out line: the indexes of its first and last element, its top and height.
struct SFlowLine {
    std::size_t first = 0;
    std::size_t last = 0;
    std::int32_t top = 0;
    std::int32_t height = 0;
};

// A float still in force: for a left float the x of its right edge from the content's left,
// for a right float the distance of its left edge from the content's right (both cumulative
// over their stack), its bottom and its id (-1 once released).
struct SFloatRecord {
    std::int32_t extent = 0;
    std::int32_t bottom = 0;
    std::int32_t id = -1;
};

// One scroll bar as the window shows it: whether it is needed, the range (the content size),
// the page (the visible size) and the position.
struct SScrollBar {
    bool shown = false;
    std::int32_t range = 0;
    std::int32_t page = 0;
    std::int32_t position = 0;
};

enum EScrollAxis { kScrollHorizontal = 0, kScrollVertical = 1 };

// What a scroll bar asks for.
enum class EScrollRequest { LineUp, LineDown, PageUp, PageDown, Track, Top, Bottom };

class CFlowLayout {
public:
    // The step of a click on a scroll bar's arrow and of one notch of the wheel.
    static constexpr std::int32_t kLineStep = 20;
    static constexpr std::int32_t kWheelStep = 40;

    void SetMargins(std::int32_t x, std::int32_t y) {
        m_marginX = x;
        m_marginY = y;
    }
    std::int32_t GetMarginX() const { return m_marginX; }
    std::int32_t GetMarginY() const { return m_marginY; }

    // The elements, owned, in document order.
    void Append(std::unique_ptr<CFlowElement> element);
    void Clear();
    const std::vector<std::unique_ptr<CFlowElement>>& GetElements() const { return m_elements; }

    // Lays the elements out in lines for the width (margins included).
    void ArrangeLines(std::int32_t width);
    // The full layout of the window's inner area (its size with room for both scroll bars):
    // lines for the width, again narrower when a vertical bar will be needed, then the scroll
    // bars. vBarWidth and hBarHeight are the sizes of the system's scroll bars.
    void Layout(std::int32_t width, std::int32_t innerHeight, std::int32_t vBarWidth,
                std::int32_t hBarHeight);
    // Decides the two scroll bars for the inner size. The scroll positions stay where they are
    // as far as the new ranges allow; the bars show them.
    void UpdateScrollBars(std::int32_t innerWidth, std::int32_t innerHeight, std::int32_t vBarWidth,
                          std::int32_t hBarHeight);

    std::int32_t GetContentWidth() const { return m_contentWidth; }
    std::int32_t GetContentHeight() const { return m_contentHeight; }
    const std::vector<SFlowLine>& GetLines() const { return m_lines; }
    const SScrollBar& GetScrollBar(EScrollAxis axis) const { return m_bars[axis]; }
    // The scroll position of the axis: how far the document is moved up or left.
    std::int32_t GetScrollPosition(EScrollAxis axis) const { return m_bars[axis].position; }

    // Moves the axis as the request asks (track takes trackPosition); false when nothing moved.
    bool Scroll(EScrollAxis axis, EScrollRequest request, std::int32_t trackPosition = 0);
    // The wheel: a signed delta in units of 120 per notch, forward scrolls up.
    bool ScrollWheel(std::int32_t delta);
    // Back to the top left (a new document).
    void ResetScroll();

    // The element under the document point, or null.
    CFlowElement* HitTest(std::int32_t x, std::int32_t y) const;

private:
    struct SLineState;
    void PlaceElement(CFlowElement& element, SLineState& line);
    void FinishLine(std::size_t first, std::size_t last, const SLineState& line);
    void ExpireFloats();
    bool SetPosition(EScrollAxis axis, std::int32_t position);

    std::vector<std::unique_ptr<CFlowElement>> m_elements;
    std::vector<SFlowLine> m_lines;
    std::vector<SFloatRecord> m_leftFloats;
    std::vector<SFloatRecord> m_rightFloats;
    std::int32_t m_marginX = 3;
    std::int32_t m_marginY = 3;
    std::int32_t m_contentWidth = 0;
    std::int32_t m_contentHeight = 0;
    // Layout state while lines are built.
    std::int32_t m_currentY = 0;
    std::int32_t m_leftEdge = 0;
    std::int32_t m_availableWidth = 0;
    SScrollBar m_bars[2];
};

}  // namespace tw::minihtml
