/*
 * Paints a column header and turns mouse input on it into sorting and column resizing. Painting
 * goes from the raised box to the content rectangle, which is split between the derived title and
 * the sort triangle. m_pressedInside links a press to its click; a drag is carried by m_resizeMode
 * and m_lastDrag, which handleDragStart sets, handleDrag uses and handleDragEnd ends. Widths and
 * sort state are read from the column and changed through the view.
 */
#include "vanto/gui/CellViewColumnHeader.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/CellViewColors.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/GUISizes.h"

namespace vanto::gui {

CCellViewColumnHeader::CCellViewColumnHeader() : CCanvasWindow(nullptr, true, 0, nullptr) {
    setDoubleBuffered(true);
    setPainterFrail(this);
    addMouseButtonListener(this);
    addMouseMoveListener(this);
    addMouseDragListener(this);
}

CCellViewColumnHeader::~CCellViewColumnHeader() {
    dispose();
}

P<IWindow> CCellViewColumnHeader::getWindow() {
    return P<IWindow>(strictCast<IWindow>(static_cast<ICellViewColumnHeader*>(this)));
}

CSize CCellViewColumnHeader::getPreferredSize() {
    const CSize content = getHeaderContentSize();
    const CSize indicator = getSortIndicatorSize();
    // With the defaults of this class that is 1 + 8 + 0 + 2 * 5 = 19 wide and max(0, 7) + 2 * 2 =
    // 11 high.
    return CSize{
        getIndicatorGap() + indicator.width + content.width + 2 * getHeaderHorizontalPadding(),
        std::max(content.height, indicator.height) + 2 * getHeaderVerticalPadding()};
}

SLayoutSize CCellViewColumnHeader::getSizeOfType(ESizeType type) {
    SLayoutSize size{m_column ? m_column->getWidth() : 0,
                     type == kMaximumSize ? -1 : getPreferredSize().height, true, true};
    if (const P<IBase> filter = getSizeFilter(type)) {
        strictCast<ISizeFilter>(filter.get())->filterSize(*this, size);
    }
    return size;
}

P<ICellView> CCellViewColumnHeader::cellView() {
    return m_column ? m_column->getCellView() : P<ICellView>();
}

// --- painting

void CCellViewColumnHeader::paint(ICanvasWindow&, IDraw& draw) {
    // Fills and lines use the text colour too, so the background step overwrites it; the incoming
    // colour is put back before the content step.
    const CColor saved = draw.getTextColor();
    if (const P<ICellView> view = cellView()) {
        if (const P<IFont> font = view->getFont()) {
            draw.setFont(font.get());
        }
    }
    paintHeaderBackground(draw);
    draw.setTextColor(saved);
    if (m_column) {
        paintHeaderContent(draw);
    }
}

void CCellViewColumnHeader::paintHeaderBackground(IDraw& draw) {
    const P<ICellView> view = cellView();
    const CSize size = getSize();
    const CRect r = getClientRect();
    draw.setTextColor(cellColor(view.get(), cellcolor::kHeaderBack));
    draw.fillRect(CRect{0, 0, size.width, size.height});
    const std::int32_t right = r.x + r.width - 1;
    const std::int32_t bottom = r.y + r.height - 1;
    draw.setTextColor(cellColor(view.get(), cellcolor::kHeaderBorderLight));
    draw.drawLine(CPoint{r.x, bottom}, CPoint{r.x, r.y});
    draw.drawLine(CPoint{r.x, r.y}, CPoint{right, r.y});
    draw.setTextColor(cellColor(view.get(), cellcolor::kHeaderBorderDark));
    // Starts one pixel below the top, as the bottom line stops one pixel short of the left edge,
    // so the light lines keep those two corners.
    draw.drawLine(CPoint{right, r.y + 1}, CPoint{right, bottom});
    draw.drawLine(CPoint{right, bottom}, CPoint{r.x + 1, bottom});
}

void CCellViewColumnHeader::paintHeaderContent(IDraw& draw) {
    const CRect inner = getContentRect(getClientRect());
    CRect content;
    CRect indicator;
    splitContentRect(inner, content, indicator);
    draw.setTextColor(cellColor(cellView().get(), cellcolor::kHeaderText));
    // Keeps a derived title out of the gap and the triangle. It is popped on an exception too, so
    // that pushes and pops stay balanced.
    draw.pushClipRect(content);
    try {
        drawHeaderContent(draw, content);
    } catch (...) {
        draw.popClipRect();
        throw;
    }
    draw.popClipRect();
    paintSortIndicator(draw, indicator);
}

void CCellViewColumnHeader::paintSortIndicator(IDraw& draw, const CRect& rect) {
    const std::int32_t state = m_column ? m_column->getSortState() : 0;
    if (state != 1 && state != 2) {
        return;
    }
    const P<ICellView> view = cellView();
    drawSortTriangle(draw, rect, state == 2, cellColor(view.get(), cellcolor::kHeaderSortLight),
                     cellColor(view.get(), cellcolor::kHeaderSortDark));
}

void CCellViewColumnHeader::drawSortTriangle(IDraw& draw, const CRect& r, bool descending,
                                             CColor light, CColor dark) {
    const CColor saved = draw.getTextColor();
    // For width 8, half is 3 and the slanted edges end at r.x + 3 and r.x + 4, a tip two pixels
    // wide; width 7 brings both to r.x + 3.
    const std::int32_t half = (r.width - 1) / 2;
    const std::int32_t right = r.x + r.width - 1;
    const std::int32_t bottom = r.y + r.height - 1;
    if (!descending) {
        draw.setTextColor(light);
        draw.drawLine(CPoint{r.x, bottom}, CPoint{right, bottom});
        draw.drawLine(CPoint{right, bottom}, CPoint{right - half, r.y});
        draw.setTextColor(dark);
        draw.drawLine(CPoint{r.x, bottom}, CPoint{r.x + half, r.y});
    } else {
        draw.setTextColor(light);
        draw.drawLine(CPoint{right, r.y}, CPoint{right - half, bottom});
        draw.setTextColor(dark);
        draw.drawLine(CPoint{r.x, r.y}, CPoint{right, r.y});
        draw.drawLine(CPoint{r.x, r.y}, CPoint{r.x + half, bottom});
    }
    draw.setTextColor(saved);
}

CRect CCellViewColumnHeader::getContentRect(const CRect& r) {
    const std::int32_t h = getHeaderHorizontalPadding();
    const std::int32_t v = getHeaderVerticalPadding();
    return CRect{r.x + h, r.y + v, r.width - 2 * h, r.height - 2 * v};
}

void CCellViewColumnHeader::splitContentRect(const CRect& r, CRect& content, CRect& indicator) {
    const CSize size = getSortIndicatorSize();
    // A 100 by 20 header gives r = (5, 2, 90, 16): the triangle lands at (87, 6), and the content
    // gets x 5 to 85, with pixel 86 as the gap.
    indicator = CRect{r.x + r.width - size.width, r.y + (r.height - size.height) / 2, size.width,
                      size.height};
    content = CRect{r.x, r.y, r.width - size.width - getIndicatorGap(), r.height};
}

// --- sorting by click

void CCellViewColumnHeader::handleMouseButton(IMouseButtonEvent& event) {
    if (event.getButton() != kLeftButton || !m_column) {
        return;
    }
    if (event.getAction() == kButtonPressed) {
        const CRect r = getContentRect(getClientRect());
        const CPoint p = event.getPosition();
        m_pressedInside = p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
    } else if (event.getAction() == kButtonClicked) {
        // Reading the flag also clears it, so each click needs a press of its own.
        const bool pressed = std::exchange(m_pressedInside, false);
        const P<ICellView> view = cellView();
        if (pressed && view && m_column->isSortable()) {
            // Holds a reference across the call, since m_column is a bare pointer that may be
            // cleared meanwhile. The second argument is true from state 0 or 2 and false from
            // state 1.
            const P<ICellViewColumn> column(m_column);
            view->sortByColumn(column.get(), column->getSortState() != 1);
        }
    }
}

// --- resizing by drag

P<ICellViewColumn> CCellViewColumnHeader::previousColumn() {
    const P<ICellView> view = cellView();
    if (!view) {
        return nullptr;
    }
    std::int32_t index = view->indexOfColumn(m_column);
    // The filler column has no index of its own and counts as one past the last: with 3 columns it
    // gets 3, so its predecessor is column 2. Index 0 and an unknown column give null.
    if (index == -1 && view->getEmptyColumn().get() == m_column) {
        index = view->getColumnCount();
    }
    return index > 0 ? view->getColumn(index - 1) : nullptr;
}

bool CCellViewColumnHeader::isInResizeZone(CPoint p) {
    const CSize size = getSize();
    if (!m_column || p.y < 0 || p.y >= size.height) {
        return false;
    }
    // In a header 100 wide the zones are x 0 to 4 and 95 to 99. The left one resizes the previous
    // column, so that column's setting decides there.
    const std::int32_t zone = getHeaderHorizontalPadding();
    if (p.x >= 0 && p.x < zone) {
        const P<ICellViewColumn> previous = previousColumn();
        return previous && previous->isResizable();
    }
    if (p.x >= size.width - zone && p.x < size.width) {
        return m_column->isResizable();
    }
    return false;
}

void CCellViewColumnHeader::setResizeCursor(bool on) {
    if (on == m_resizeCursorShown) {
        return;
    }
    P<IMouseCursor> cursor;
    if (on) {
        if (const P<IWindowSystem> system = getEffectiveWindowSystem()) {
            cursor = system->getMouseCursor(4);
        }
    }
    setMouseCursor(cursor.get());
    m_resizeCursorShown = on;
}

void CCellViewColumnHeader::handleMouseMove(IMouseMoveEvent& event) {
    if (!m_column) {
        return;
    }
    // During a drag the cursor stays on even when the pointer runs out of the zone.
    setResizeCursor(isInResizeZone(event.getPosition()) || m_resizeMode != -1);
}

void CCellViewColumnHeader::handleDragStart(IMouseDragEvent& event) {
    if (event.getButton() != kLeftButton || m_resizeMode != -1 || !m_column) {
        return;
    }
    // The start position picks the border, because the pointer may have left the zone by the time
    // the drag is reported.
    const CPoint start = event.getStartPosition();
    const std::int32_t zone = getHeaderHorizontalPadding();
    const P<ICellViewColumn> previous = previousColumn();
    if (start.x < zone && previous && previous->isResizable()) {
        m_resizeMode = 0;
    } else if (start.x >= getSize().width - zone && m_column->isResizable()) {
        m_resizeMode = 1;
    } else {
        return;
    }
    setResizeCursor(true);
    m_lastDrag = start;
    handleDrag(event);
}

void CCellViewColumnHeader::handleDrag(IMouseDragEvent& event) {
    if (event.getButton() != kLeftButton || m_resizeMode == -1 || !m_column) {
        return;
    }
    const P<ICellView> view = cellView();
    const P<ICellViewColumn> resized =
        m_resizeMode == 1 ? P<ICellViewColumn>(m_column) : previousColumn();
    const CPoint p = event.getPosition();
    std::int32_t clamp = 0;
    if (view && resized) {
        const std::int32_t least = 2 * getHeaderHorizontalPadding() + 2;
        // Only the difference from m_lastDrag counts: width 80, last x 76 and x 81 now give 85.
        std::int32_t width = resized->getWidth() + p.x - m_lastDrag.x;
        if (width < least) {
            clamp = least - width;
            width = least;
        }
        view->setColumnWidth(resized.get(), width);
    }
    if (m_resizeMode == 1) {
        m_lastDrag = p;
    } else {
        // The header moves with the border it drags.
        m_lastDrag.x -= clamp;
    }
}

void CCellViewColumnHeader::handleDragEnd(IMouseDragEvent& event, bool) {
    if (event.getButton() != kLeftButton) {
        return;
    }
    // If the pointer ends inside a zone, the cursor stays until a later move. A cancelled drag is
    // treated the same, and widths already set remain.
    if (!isInResizeZone(event.getPosition()) && m_resizeCursorShown) {
        setResizeCursor(false);
    }
    // Reset even without a column, so that a column cleared in mid-drag does not leave the header
    // in resize mode.
    m_resizeMode = -1;
}

}  // namespace vanto::gui
