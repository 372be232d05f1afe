/*
 * Places the tree indentation and the expander box in front of the content that a derived class
 * measures and draws. Measuring, drawing and hit testing each work out the same offsets from the
 * row's level, so a change to one must be made in all three.
 */
#include "vanto/gui/CellViewColumn.h"

#include <algorithm>

#include "vanto/gui/Draw.h"

namespace vanto::gui {

CCellViewColumn::CCellViewColumn(std::int32_t id, bool uniformWidth, bool uniformHeight)
    : m_id(id), m_uniformWidth(uniformWidth), m_uniformHeight(uniformHeight) {}

CCellViewColumn::~CCellViewColumn() {
    // The header keeps a plain pointer to its column: it must not reach this one any more.
    if (m_header && m_header->getColumn().get() == this) {
        m_header->setColumn(nullptr);
    }
}

void CCellViewColumn::setHeader(ICellViewColumnHeader* header) {
    // Holds the old header while m_header is replaced, so it can still be told that it lost its
    // column. Setting the same header again skips that step and just names this column once more.
    const P<ICellViewColumnHeader> previous = m_header;
    m_header = header;
    if (previous && previous.get() != header) {
        previous->setColumn(nullptr);
    }
    if (header) {
        header->setColumn(this);
    }
}

// With content 50 wide, level 2, an indentation of 16 and the default gap of 4, the result is 50 +
// 32 + 9 + 4 = 95. The expander's share is added for rows without children too, as drawCell
// reserves it there.
std::int32_t CCellViewColumn::measureWidth(ICellViewRow* row) {
    std::int32_t width = measureContentWidth(row) + row->getLevel() * m_indentation;
    if (m_hasExpander) {
        width += kExpanderSize + m_expanderGap;
    }
    return width;
}

std::int32_t CCellViewColumn::measureHeight(ICellViewRow* row) {
    const std::int32_t height = measureContentHeight(row);
    return m_hasExpander ? std::max(height, kExpanderSize) : height;
}

void CCellViewColumn::drawCell(IDraw& draw, const CRect& rect, ICellViewRow* row) {
    const std::int32_t indent = row->getLevel() * m_indentation;
    CRect content{rect.x + indent, rect.y, rect.width - indent, rect.height};
    if (m_hasExpander) {
        if (row->hasChildren()) {
            // Centres the box vertically: in a cell 20 high it starts (20 - 9) / 2 = 5 below the
            // top.
            drawExpander(draw, CPoint{content.x, rect.y + (rect.height - kExpanderSize) / 2},
                         row->isExpanded());
        }
        // Rows with and without children start their content at the same x.
        content.x += kExpanderSize + m_expanderGap;
        content.width -= kExpanderSize + m_expanderGap;
    }
    drawContent(draw, content, row);
}

void CCellViewColumn::drawExpander(IDraw& draw, CPoint point, bool expanded) {
    const std::int32_t x = point.x;
    const std::int32_t y = point.y;
    draw.drawRect(CRect{x, y, kExpanderSize, kExpanderSize});
    // The upright stroke turns the minus into a plus. Both strokes cross at offset 4, the middle
    // of the 9-pixel box.
    if (!expanded) {
        draw.drawLine(CPoint{x + 4, y + 2}, CPoint{x + 4, y + 6});
    }
    draw.drawLine(CPoint{x + 2, y + 4}, CPoint{x + 6, y + 4});
}

// Returns true when the expander leaves the event alone and false when it takes it. The point is
// measured from the cell's top-left corner, since the row's top is read but not used.
bool CCellViewColumn::handleClick(ICellViewRow* row, CPoint point, IMouseButtonEvent& event) {
    if (!m_hasExpander) {
        return true;
    }
    std::int32_t top = 0;
    std::int32_t height = 0;
    row->getBounds(top, height);
    // The zone reaches 2 pixels beyond the box on each side but never exceeds the row's height.
    // For a row 20 high at level 1 with an indentation of 16, it spans x 14 to 26 and y 3 to 15,
    // around a box at x 16 to 24 and y 5 to 13.
    const std::int32_t zoneHeight = std::min(kExpanderZone, height);
    const std::int32_t zoneY = (height - zoneHeight) / 2;
    const std::int32_t zoneX = row->getLevel() * m_indentation - 2;
    if (point.x < zoneX || point.y < zoneY || point.x > zoneX + kExpanderZone - 1 ||
        point.y > zoneY + zoneHeight - 1) {
        return true;
    }
    // Press and release inside the zone are swallowed; the click toggles, so a double click
    // toggles once.
    if (event.getButton() == kLeftButton && event.getAction() == kButtonClicked) {
        row->setExpanded(!row->isExpanded());
    }
    return false;
}

}  // namespace vanto::gui
