#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/gui/CellViewInterfaces.h"

namespace vanto::gui {

// The base of every cell-view column: width and how it is chosen, sort state, the tree
// indentation and the expander box around the cell content, which a derived class measures
// and draws (drawContent, measureContentWidth, measureContentHeight). It holds its header;
// the view and the canvas are kept without references (the view sets and clears them). When
// the column goes, a header that still names it is told it has no column any more. A derived
// column sets the indentation, the expander, the gap and the sortable and resizable flags in
// its constructor. GUI thread only; nothing is thrown here.
class CCellViewColumn : public CObject, public virtual ICellViewColumn {
public:
    CCellViewColumn(std::int32_t id, bool uniformWidth, bool uniformHeight);
    ~CCellViewColumn() override;

    std::int32_t getId() override { return m_id; }
    void setCanvas(ICanvasWindow* canvas) override { m_canvas = canvas; }
    P<ICanvasWindow> getCanvas() override { return P<ICanvasWindow>(m_canvas); }
    void setCellView(ICellView* view) override { m_view = view; }
    P<ICellView> getCellView() override { return P<ICellView>(m_view); }
    void setHeader(ICellViewColumnHeader* header) override;
    P<ICellViewColumnHeader> getHeader() override { return m_header; }
    bool isUniformHeight() override { return m_uniformHeight; }
    bool isUniformWidth() override { return m_uniformWidth; }
    std::int32_t measureWidth(ICellViewRow* row) override;
    std::int32_t measureHeight(ICellViewRow* row) override;
    void setSizeToContent(bool on) override { m_sizeToContent = on; }
    bool isSizeToContent() override { return m_sizeToContent; }
    void setSizeToHeader(bool on) override { m_sizeToHeader = on; }
    bool isSizeToHeader() override { return m_sizeToHeader; }
    void setWidth(std::int32_t width) override { m_width = width; }
    std::int32_t getWidth() override { return m_width; }
    void setFirstReal(double value) override { m_firstReal = value; }
    double getFirstReal() override { return m_firstReal; }
    void setSecondReal(double value) override { m_secondReal = value; }
    double getSecondReal() override { return m_secondReal; }
    bool isSortable() override { return m_sortable; }
    bool isResizable() override { return m_resizable; }
    void drawCell(IDraw& draw, const CRect& rect, ICellViewRow* row) override;
    bool hasExpander() override { return m_hasExpander; }
    void deactivate() override {}
    bool handleClick(ICellViewRow* row, CPoint point, IMouseButtonEvent& event) override;
    void setSortState(std::int32_t state) override { m_sortState = state; }
    std::int32_t getSortState() override { return m_sortState; }

    // The side of the expander box, and the height and width of its hit zone.
    static constexpr std::int32_t kExpanderSize = 9;
    static constexpr std::int32_t kExpanderZone = 13;

protected:
    // The cell's content in rect (already reduced by indentation and expander); the colour is
    // the cell's text colour and the clip is the cell.
    virtual void drawContent(IDraw& draw, const CRect& rect, ICellViewRow* row) = 0;
    virtual std::int32_t measureContentWidth(ICellViewRow* row) = 0;
    virtual std::int32_t measureContentHeight(ICellViewRow* row) = 0;

    void setIndentation(std::int32_t pixels) { m_indentation = pixels; }
    std::int32_t getIndentation() const { return m_indentation; }
    void setHasExpander(bool on) { m_hasExpander = on; }
    void setExpanderGap(std::int32_t pixels) { m_expanderGap = pixels; }
    std::int32_t getExpanderGap() const { return m_expanderGap; }
    void setSortable(bool on) { m_sortable = on; }
    void setResizable(bool on) { m_resizable = on; }
    // The expander box with its top-left corner at point, plus when collapsed, minus when
    // expanded, in the current colour.
    static void drawExpander(IDraw& draw, CPoint point, bool expanded);

private:
    std::int32_t m_id;
    bool m_uniformWidth;
    bool m_uniformHeight;
    std::int32_t m_indentation = 0;
    bool m_hasExpander = false;
    std::int32_t m_expanderGap = 4;
    ICellView* m_view = nullptr;
    ICanvasWindow* m_canvas = nullptr;
    P<ICellViewColumnHeader> m_header;
    bool m_sizeToContent = false;
    bool m_sizeToHeader = false;
    std::int32_t m_width = 0;
    std::int32_t m_sortState = 0;
    double m_firstReal = 0.0;
    double m_secondReal = 0.5;
    bool m_sortable = false;
    bool m_resizable = true;
};

// The filler column of every cell view: it fills the space right of the last column and
// draws and measures nothing.
class CEmptyCellViewColumn : public CCellViewColumn {
public:
    explicit CEmptyCellViewColumn(std::int32_t id) : CCellViewColumn(id, true, true) {}

protected:
    void drawContent(IDraw&, const CRect&, ICellViewRow*) override {}
    std::int32_t measureContentWidth(ICellViewRow*) override { return 0; }
    std::int32_t measureContentHeight(ICellViewRow*) override { return 0; }
};

}  // namespace vanto::gui
