/*
 * Measures the rows and columns of the view, reports the visible range to the content, and keeps
 * the marker position and the tracked column. A layout needs its steps in order: prepareLayout
 * fills m_contentWidth and m_contentHeight, getSizeOfType hands them out, and place gives the
 * filler column the width left over. The column widths themselves are stored in the columns, where
 * painting and hit testing read them.
 */
#include "vanto/gui/CellViewContentPanel.h"

#include <algorithm>

namespace vanto::gui {

CCellViewContentPanel::CCellViewContentPanel(ICellView* view)
    : CCanvasWindow(nullptr, true, 0, nullptr), m_view(view) {
    if (m_view->getContent()) {
        refreshVisibleRange(false);
    }
    setPainterFrail(this);
    addMouseButtonListener(this);
    addMouseDragListener(this);
}

CCellViewContentPanel::~CCellViewContentPanel() {
    dispose();
    m_pendingKey = nullptr;
    m_trackedColumn = nullptr;
}

std::vector<P<ICellViewColumn>> CCellViewContentPanel::columns() {
    const std::int32_t count = m_view->getColumnCount();
    std::vector<P<ICellViewColumn>> result;
    result.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        result.push_back(m_view->getColumn(i));
    }
    return result;
}

void CCellViewContentPanel::refreshVisibleRange(bool force) {
    const P<ICellViewContent> content = m_view->getContent();
    if (!content) {
        return;
    }
    const CRect visible = m_view->getVisibleRect();
    // The last range is remembered here, not in the content, so a new content under an unchanged
    // range hears of it only when forced. Horizontal scrolling does not count.
    if (force || visible.y != m_visibleTop || visible.height != m_visibleHeight) {
        m_visibleTop = visible.y;
        m_visibleHeight = visible.height;
        content->setVisibleRange(visible.y, visible.height);
    }
}

// --- measuring and layout

void CCellViewContentPanel::prepareLayout() {
    if (m_keepWidths) {
        // Leaves m_contentHeight as measureAll last set it, so this path suits only changes that
        // keep the row heights.
        measureWidths();
    } else {
        measureAll();
    }
    CCanvasWindow::prepareLayout();
}

void CCellViewContentPanel::measureAll() {
    m_contentWidth = 0;
    m_contentHeight = 0;
    const P<ICellViewContent> content = m_view->getContent();
    if (!content) {
        return;
    }
    const P<ICellViewRow> rows = content->getAllRows();
    const std::vector<P<ICellViewColumn>> cols = columns();
    const std::int32_t hp = m_view->getHorizontalPadding();
    const std::int32_t vp = m_view->getVerticalPadding();
    const std::int32_t extraX = 2 * hp + (m_view->hasVerticalLines() ? 1 : 0);
    const std::int32_t extraY = 2 * vp + (m_view->hasHorizontalLines() ? 1 : 0);

    bool uniform = true;
    std::vector<ICellViewColumn*> perRow;
    std::vector<std::int32_t> widths;
    widths.reserve(cols.size());
    for (const P<ICellViewColumn>& column : cols) {
        uniform = uniform && column->isUniformHeight();
        // Widths are held without padding here: a fixed column of 100 with extraX 7 becomes 93 and
        // gets the 7 back below. A column sized to content is asked before the first next(), so
        // its measureWidth must accept a cursor that is on no row yet.
        widths.push_back(column->isSizeToContent() ? column->measureWidth(rows.get())
                                                   : column->getWidth() - extraX);
    }
    std::vector<std::size_t> measured;
    for (std::size_t j = 0; j < cols.size(); ++j) {
        if (!cols[j]->isUniformWidth() && cols[j]->isSizeToContent()) {
            measured.push_back(j);
        }
    }
    const auto widen = [&] {
        for (const std::size_t j : measured) {
            widths[j] = std::max(widths[j], cols[j]->measureWidth(rows.get()));
        }
    };
    const auto tallest = [&] {
        std::int32_t height = 0;
        for (const P<ICellViewColumn>& column : cols) {
            height = std::max(height, column->measureHeight(rows.get()));
        }
        return height;
    };

    if (rows->getRowCount() == 0) {
        m_contentHeight = 0;
    } else if (uniform) {
        rows->next();
        // The first row stands for all of them; the content turns its height into the total.
        m_contentHeight = content->setUniformRowHeight(tallest() + extraY);
        if (!measured.empty()) {
            // The cursor is already on the first row, which the loop would otherwise pass over.
            rows->reset();
            while (rows->next()) {
                widen();
            }
        }
    } else {
        std::int32_t y = 0;
        while (rows->next()) {
            const std::int32_t height = tallest() + extraY;
            widen();
            // Heights 20 and 30 give bounds (0, 20) and (20, 30) and a content height of 50.
            rows->setBounds(y, height);
            y += height;
        }
        m_contentHeight = y;
    }

    for (std::size_t j = 0; j < cols.size(); ++j) {
        ICellViewColumn& column = *cols[j];
        std::int32_t width = widths[j] + extraX;
        if (column.isSizeToContent() || column.isSizeToHeader()) {
            if (const P<ICellViewColumnHeader> header = column.getHeader()) {
                // The header can only raise the width, so a column sized just to its header does
                // not shrink below its current width.
                width = std::max(width, header->getPreferredSize().width);
            }
        }
        column.setWidth(width);
        m_contentWidth += width;
    }
    m_view->getEmptyColumn()->setWidth(0);
}

void CCellViewContentPanel::measureWidths() {
    m_contentWidth = 0;
    for (const P<ICellViewColumn>& column : columns()) {
        m_contentWidth += column->getWidth();
    }
    m_view->getEmptyColumn()->setWidth(0);
}

SLayoutSize CCellViewContentPanel::getSizeOfType(ESizeType) {
    return SLayoutSize{m_contentWidth, m_contentHeight, true, true};
}

void CCellViewContentPanel::place(CPoint point) {
    CCanvasWindow::place(point);
    // A panel 500 wide with 420 of columns gives the filler 80; columns wider than the panel give
    // 0 instead of a negative width.
    m_view->getEmptyColumn()->setWidth(std::max(0, getSize().width - m_contentWidth));
}

// --- the drop-position marker

void CCellViewContentPanel::setLineHighlight(std::int32_t y) {
    // Stored first, so that the repaint of the old strip erases the marker and that of the new
    // strip draws it.
    const std::int32_t old = std::exchange(m_lineHighlight, y);
    if (old == y) {
        return;
    }
    const CRect visible = m_view->getVisibleRect();
    const std::int32_t size = m_view->getLineHighlightSize();
    const CRect before{visible.x, old - size, visible.width, 2 * size};
    const CRect after{visible.x, y - size, visible.width, 2 * size};
    repaintNow(&before, false);
    repaintNow(&after, false);
}

void CCellViewContentPanel::redrawLineHighlightStrip() {
    if (m_lineHighlight == -1) {
        return;
    }
    const CRect visible = m_view->getVisibleRect();
    const std::int32_t size = m_view->getLineHighlightSize();
    const CRect strip{visible.x, m_lineHighlight - size, visible.width, 2 * size};
    repaintNow(&strip, false);
}

// --- the column under the pointer and the tracked column

CCellViewContentPanel::SColumnHit CCellViewContentPanel::columnAt(std::int32_t x) {
    if (x < 0) {
        return {};
    }
    std::int32_t left = 0;
    for (const P<ICellViewColumn>& column : columns()) {
        const std::int32_t width = column->getWidth();
        // With widths 100 and 50, x 99 hits the first column, x 100 the second with left edge 100,
        // and x 150 none.
        if (x < left + width) {
            return SColumnHit{column, left};
        }
        left += width;
    }
    return {};
}

void CCellViewContentPanel::setTrackedColumn(ICellViewColumn* column) {
    if (column == m_trackedColumn.get()) {
        return;
    }
    // Keeps the old column alive through deactivate and the comparisons below.
    const P<ICellViewColumn> previous = m_trackedColumn;
    if (previous) {
        previous->deactivate();
    }
    // Listeners change only between no column and some column; a switch from one column to another
    // keeps them, so they are not added twice.
    if (!previous && column) {
        addMouseMoveListener(this);
        addMouseCrossListener(this);
    } else if (previous && !column) {
        removeMouseMoveListener(this);
        removeMouseCrossListener(this);
    }
    m_trackedColumn = column;
}

void CCellViewContentPanel::handleMouseMove(IMouseMoveEvent& event) {
    // Past the last column the hit is empty, which differs as well and ends the tracking.
    if (m_trackedColumn && columnAt(event.getPosition().x).column != m_trackedColumn) {
        setTrackedColumn(nullptr);
    }
}

void CCellViewContentPanel::handleMouseCross(IMouseCrossEvent& event) {
    // A pointer outside the panel may bring no further move to compare, so the crossing ends the
    // tracking.
    if (event.getCrossing() == kPointerLeft) {
        setTrackedColumn(nullptr);
    }
}

}  // namespace vanto::gui
