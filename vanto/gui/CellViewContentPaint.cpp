/*
 * Paints the rows of the panel and the drop-position marker. paint tells the content which range
 * is visible, fills the clip and hands the row cursor to drawRows, which walks it twice: once for
 * backgrounds and horizontal lines, once for the cells. Vertical lines follow, and the marker
 * comes last, on top of the rest. Both walks stop at the first row below the clip, so the rows
 * must come from top to bottom.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "vanto/gui/CellViewColors.h"
#include "vanto/gui/CellViewContentPanel.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Font.h"

namespace vanto::gui {

void CCellViewContentPanel::paint(ICanvasWindow&, IDraw& draw) {
    // Must come before getVisibleRows, so that the content picks its rows for the current scroll
    // position.
    refreshVisibleRange(false);
    const CRect clip = draw.getClipRect();
    if (const P<IFont> font = m_view->getFont()) {
        draw.setFont(font.get());
    }
    // White stays in place if the view does not overwrite it.
    CColor background = CColor::fromRGB(0xff, 0xff, 0xff);
    m_view->getBackgroundColor(background);
    draw.setTextColor(background);
    draw.fillRect(clip);
    if (const P<ICellViewContent> content = m_view->getContent()) {
        const P<ICellViewRow> rows = content->getVisibleRows();
        if (rows) {
            drawRows(draw, clip, *rows);
        }
    }
    drawLineHighlight(draw);
}

void CCellViewContentPanel::drawRows(IDraw& draw, const CRect& clip, ICellViewRow& rows) {
    using namespace cellcolor;
    ICellView* const view = m_view;
    const std::int32_t width = getSize().width;
    const std::int32_t clipBottom = clip.y + clip.height;
    const std::int32_t clipRight = clip.x + clip.width;
    // Indexed by selected * 2 + odd.
    const std::array<std::optional<CColor>, 4> backs = {
        findCellColor(view, kEvenBack), findCellColor(view, kOddBack),
        findCellColor(view, kSelEvenBack), findCellColor(view, kSelOddBack)};
    const std::array<CColor, 4> texts = {cellColor(view, kEvenText), cellColor(view, kOddText),
                                         cellColor(view, kSelEvenText),
                                         cellColor(view, kSelOddText)};
    const bool horizontalLines = view->hasHorizontalLines();
    const bool verticalLines = view->hasVerticalLines();
    const CColor horizontalColour = cellColor(view, kHorizontalLines);

    // Backgrounds and the lines under the rows.
    std::int32_t top = 0;
    std::int32_t height = 0;
    while (rows.next()) {
        rows.getBounds(top, height);
        if (top >= clipBottom) {
            break;
        }
        // A row at 40 with height 20 ends at pixel 59, so it is skipped once the clip starts at
        // 60.
        if (top + height - 1 < clip.y) {
            continue;
        }
        const std::size_t state = (rows.isSelected() ? 2U : 0U) + (rows.isEvenRow() ? 0U : 1U);
        // Without a colour for the state the panel background shows through; a selected odd row
        // looks at index 2 + 1 = 3.
        if (backs[state]) {
            draw.setTextColor(*backs[state]);
            draw.fillRect(CRect{0, top, width, height});
        }
        if (horizontalLines) {
            draw.setTextColor(horizontalColour);
            // The line takes the last pixel row inside the row's own height, for which measureAll
            // adds 1.
            draw.drawLine(CPoint{0, top + height - 1}, CPoint{width - 1, top + height - 1});
        }
    }
    // Without this the cell pass would go on from where the first pass stopped.
    rows.reset();

    // The cells, only of the columns that meet the clip.
    std::vector<P<ICellViewColumn>> cols = columns();
    cols.push_back(view->getEmptyColumn());
    std::vector<std::int32_t> widths;
    widths.reserve(cols.size());
    for (const P<ICellViewColumn>& column : cols) {
        widths.push_back(column->getWidth());
    }
    const std::size_t filler = cols.size() - 1;
    const std::int32_t hp = view->getHorizontalPadding();
    const std::int32_t vp = view->getVerticalPadding();
    const std::int32_t lineWidth = verticalLines ? 1 : 0;
    while (rows.next()) {
        rows.getBounds(top, height);
        if (top >= clipBottom) {
            break;
        }
        if (top + height <= clip.y) {
            continue;
        }
        const std::size_t state = (rows.isSelected() ? 2U : 0U) + (rows.isEvenRow() ? 0U : 1U);
        std::int32_t x = 0;
        for (std::size_t j = 0; j < cols.size(); ++j) {
            // The filler is left out when the real columns already fill the panel; a column
            // starting right of the clip ends the row.
            if ((j == filler && x >= width) || x >= clipRight) {
                break;
            }
            const std::int32_t w = widths[j];
            if (x + w > clip.x) {
                // With width 100, padding 3 and vertical lines the cell is 93 wide, from x + 3 to
                // x + 95, and pixel x + 99 stays free for the line.
                const CRect cell{x + hp, top + vp, w - 2 * hp - lineWidth, height - 2 * vp};
                draw.pushClipRect(cell);
                draw.setTextColor(texts[state]);
                try {
                    cols[j]->drawCell(draw, cell, &rows);
                } catch (...) {
                    draw.popClipRect();
                    throw;
                }
                draw.popClipRect();
            }
            x += w;
        }
    }

    if (verticalLines) {
        draw.setTextColor(cellColor(view, kVerticalLines));
        std::int32_t x = 0;
        for (std::size_t j = 0; j < cols.size(); ++j) {
            if (j == filler && x >= width) {
                break;
            }
            x += widths[j];
            // Sits on the last pixel of the column: widths 100 and 50 give lines at 99 and 149.
            draw.drawLine(CPoint{x - 1, 0}, CPoint{x - 1, m_contentHeight});
        }
    }
}

void CCellViewContentPanel::drawLineHighlight(IDraw& draw) {
    const std::int32_t p = m_lineHighlight;
    if (p == -1) {
        return;
    }
    const CRect visible = m_view->getVisibleRect();
    const std::int32_t size = m_view->getLineHighlightSize();
    draw.setTextColor(cellColor(m_view, cellcolor::kLineHighlight));
    // Draws a triangle pointing inwards from the left edge, mirrored on the right below: for p 50
    // and size 3 its lines run from 48 to 52, 49 to 51 and then just 50.
    for (std::int32_t i = 0; i < size; ++i) {
        draw.drawLine(CPoint{visible.x + i, p - size + 1 + i},
                      CPoint{visible.x + i, p + size - 1 - i});
    }
    const std::int32_t right = visible.x + visible.width - 1;
    for (std::int32_t i = 0; i < size; ++i) {
        draw.drawLine(CPoint{right - i, p - size + 1 + i}, CPoint{right - i, p + size - 1 - i});
    }
}

}  // namespace vanto::gui
