#pragma once

#include <cstdint>

#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/CellViewInterfaces.h"

namespace vanto::gui {

// The header window of a cell-view column: a raised box with the sort triangle, drawn
// through its own painter in the view's header colours. A click in its content area sorts
// the view by the column (ascending first, then alternating); a drag on its right border
// resizes the column, on its left border the previous column (never below 12 pixels). It is
// as wide as its column. The column is kept without a reference: the column clears it when it
// goes, and the view clears it on the headers it made itself when it rebuilds its header row,
// so a header without a column draws only its plain box and ignores the mouse. Derived
// headers draw a title or an image (drawHeaderContent, getHeaderContentSize). GUI thread only.
class CCellViewColumnHeader : public CCanvasWindow,
                              public virtual ICellViewColumnHeader,
                              public virtual ICanvasWindowPainter,
                              public virtual IMouseButtonListener,
                              public virtual IMouseDragListener,
                              public virtual IMouseMoveListener {
public:
    CCellViewColumnHeader();
    ~CCellViewColumnHeader() override;

    void setColumn(ICellViewColumn* column) override { m_column = column; }
    P<ICellViewColumn> getColumn() override { return P<ICellViewColumn>(m_column); }
    P<IWindow> getWindow() override;
    CSize getPreferredSize() override;

    void paint(ICanvasWindow& window, IDraw& draw) override;
    void paintBackground(ICanvasWindow&, IDraw&) override {}
    void handleMouseButton(IMouseButtonEvent& event) override;
    void handleDragStart(IMouseDragEvent& event) override;
    void handleDrag(IMouseDragEvent& event) override;
    void handleDragEnd(IMouseDragEvent& event, bool cancelled) override;
    void handleMouseMove(IMouseMoveEvent& event) override;

    // As wide as the column; the preferred height, unbounded as maximum.
    SLayoutSize getSizeOfType(ESizeType type) override;

    // -1 none, 0 resizing the previous column, 1 resizing this one.
    std::int32_t getResizeMode() const { return m_resizeMode; }
    bool isResizeCursorShown() const { return m_resizeCursorShown; }

protected:
    virtual void paintHeaderBackground(IDraw& draw);
    virtual void paintHeaderContent(IDraw& draw);
    virtual void paintSortIndicator(IDraw& draw, const CRect& rect);
    virtual void drawSortTriangle(IDraw& draw, const CRect& rect, bool descending, CColor light,
                                  CColor dark);
    virtual CRect getContentRect(const CRect& rect);
    virtual std::int32_t getHeaderHorizontalPadding() { return 5; }
    virtual std::int32_t getHeaderVerticalPadding() { return 2; }
    virtual std::int32_t getIndicatorGap() { return 1; }
    virtual void splitContentRect(const CRect& rect, CRect& content, CRect& indicator);
    virtual CSize getSortIndicatorSize() { return CSize{8, 7}; }
    virtual void drawHeaderContent(IDraw&, const CRect&) {}
    virtual CSize getHeaderContentSize() { return CSize{0, 0}; }

    // The view of the column; empty without a column or view.
    P<ICellView> cellView();

private:
    // The column left of this one in the view (the last real column for the filler column).
    P<ICellViewColumn> previousColumn();
    bool isInResizeZone(CPoint point);
    void setResizeCursor(bool on);

    ICellViewColumn* m_column = nullptr;
    std::int32_t m_resizeMode = -1;
    CPoint m_lastDrag;
    bool m_pressedInside = false;
    bool m_resizeCursorShown = false;
};

}  // namespace vanto::gui
