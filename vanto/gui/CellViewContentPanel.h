#pragma once

#include <cstdint>
#include <vector>

#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/CellViewInterfaces.h"

namespace vanto::gui {

// The window of a cell view in which the rows appear: as large as all rows and columns
// together, so that the view's scroll panel scrolls it. Each layout pass measures the rows
// and columns (only the column widths while the view sets a width itself); a paint tells the
// content the visible range, then walks just the rows the content yields for the clip, draws
// their backgrounds, grid lines and cells (through the columns) and the drop-position marker.
// Mouse input runs the view's selection rules and the expanders of the columns. The view is
// kept without a reference (it owns the panel); colours, paddings and lines are read from it
// when used. An error of a column drawing a cell ends the paint with the clip restored. GUI
// thread only.
class CCellViewContentPanel : public CCanvasWindow,
                              public virtual ICanvasWindowPainter,
                              public virtual IMouseButtonListener,
                              public virtual IMouseMoveListener,
                              public virtual IMouseCrossListener,
                              public virtual IMouseDragListener {
public:
    explicit CCellViewContentPanel(ICellView* view);
    ~CCellViewContentPanel() override;

    // Tells the content the visible part of the rows when it changed (always when forced).
    void refreshVisibleRange(bool force);
    void setLineHighlight(std::int32_t y);
    std::int32_t getLineHighlight() const { return m_lineHighlight; }
    // Redraws the marker's strip (after scrolling); nothing without a marker.
    void redrawLineHighlightStrip();
    // While set, a layout pass only adds up the column widths instead of measuring the rows.
    void setKeepWidths(bool on) { m_keepWidths = on; }
    std::int32_t getContentWidth() const { return m_contentWidth; }
    std::int32_t getContentHeight() const { return m_contentHeight; }
    // The column of the expanders the pointer is over; empty when none.
    P<ICellViewColumn> getTrackedColumn() const { return m_trackedColumn; }

    void paint(ICanvasWindow& window, IDraw& draw) override;
    void paintBackground(ICanvasWindow&, IDraw&) override {}
    void handleMouseButton(IMouseButtonEvent& event) override;
    void handleDragStart(IMouseDragEvent&) override {}
    void handleDrag(IMouseDragEvent& event) override;
    void handleDragEnd(IMouseDragEvent&, bool) override {}
    void handleMouseMove(IMouseMoveEvent& event) override;
    void handleMouseCross(IMouseCrossEvent& event) override;

    void prepareLayout() override;
    SLayoutSize getSizeOfType(ESizeType type) override;
    void place(CPoint point) override;

private:
    struct SColumnHit {
        P<ICellViewColumn> column;
        std::int32_t left = 0;
    };

    void measureAll();
    void measureWidths();
    void drawRows(IDraw& draw, const CRect& clip, ICellViewRow& rows);
    void drawLineHighlight(IDraw& draw);
    // The real column under x with its left edge; the filler column never.
    SColumnHit columnAt(std::int32_t x);
    void setTrackedColumn(ICellViewColumn* column);
    // The expander step of a button event; true when a column consumed it.
    bool handleExpander(ICellViewContent& content, IMouseButtonEvent& event, P<ICellViewRow>& row,
                        bool& rowTaken);
    void pressSelect(ICellViewContent& content, std::int32_t mode, std::int32_t y);
    void releaseSelect(ICellViewContent& content);
    void redrawAll() { repaintNow(nullptr, false); }
    std::vector<P<ICellViewColumn>> columns();

    ICellView* m_view;
    std::int32_t m_contentWidth = 0;
    std::int32_t m_contentHeight = 0;
    std::int32_t m_visibleTop = 0;
    std::int32_t m_visibleHeight = 0;
    bool m_keepWidths = false;
    std::int32_t m_lineHighlight = -1;
    bool m_expanderUsed = false;
    bool m_deselectedByPress = false;
    P<ICellViewColumn> m_trackedColumn;
    P<ICellViewRowKey> m_pendingKey;
};

}  // namespace vanto::gui
