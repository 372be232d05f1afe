#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/CanvasWindowInterfaces.h"
#include "vanto/gui/InputEvents.h"
#include "vanto/gui/ScrollPanelInterfaces.h"
#include "vanto/gui/Window.h"

// The drawn table and tree view: the content and row cursors that program code supplies, the
// columns that draw the cells, their header windows and the view itself.
namespace vanto::gui {

class ICellView;
class ICellViewColumn;
class ICellViewColumnHeader;
class IDraw;

// A lasting name of a row: it survives sorting and the row objects handed out meanwhile.
class ICellViewRowKey : public virtual IBase {
public:
    // False once the row it names is gone.
    virtual bool isValid() = 0;
};

// A cursor over rows, positioned before its first row when handed out; next moves it onto a
// row. The view neither keeps nor releases it beyond the call that got it.
class ICellViewRow : public virtual IBase {
public:
    // The number of rows the cursor walks; 0 for an empty content.
    virtual std::int32_t getRowCount() = 0;
    // Moves to the next row; false when there is none.
    virtual bool next() = 0;
    // Back before the first row.
    virtual void reset() = 0;
    virtual void setSelected(bool selected) = 0;
    virtual bool isSelected() = 0;
    // False: a press on the row changes no selection.
    virtual bool isSelectable() = 0;
    virtual void setExpanded(bool expanded) = 0;
    virtual bool isExpanded() = 0;
    // Told after the user changed the selection through this row.
    virtual void notifySelectionChanged() = 0;
    virtual bool hasChildren() = 0;
    // The row's place in the row area (content coordinates), set by the view's measuring.
    virtual void setBounds(std::int32_t top, std::int32_t height) = 0;
    virtual void getBounds(std::int32_t& top, std::int32_t& height) = 0;
    virtual bool isEvenRow() = 0;
    // Tree depth; 0 for a top-level row.
    virtual std::int32_t getLevel() = 0;
    virtual P<ICellViewRowKey> getKey() = 0;
};

// The rows of a cell view, their order and their selection. No class of the framework
// implements it: program code supplies one and the view only asks it.
class ICellViewContent : public virtual IBase {
public:
    // 0 no selection by mouse, 1 single, 2 multiple.
    virtual std::int32_t getSelectionMode() = 0;
    // The view that shows the content; empty when it is taken out.
    virtual void setCellView(ICellView* view) = 0;
    // A cursor over every row (measuring).
    virtual P<ICellViewRow> getAllRows() = 0;
    // A cursor starting at the first row of the visible range (painting).
    virtual P<ICellViewRow> getVisibleRows() = 0;
    virtual P<ICellViewRow> getRowForKey(ICellViewRowKey* key) = 0;
    // The row whose bounds contain the content y, positioned on it; empty when none.
    virtual P<ICellViewRow> getRowAt(std::int32_t y) = 0;
    // A row near y for a press that hit no row; empty when none.
    virtual P<ICellViewRow> getRowBelow(std::int32_t y) = 0;
    // The part of the row area shown now: the content may prepare just these rows.
    virtual void setVisibleRange(std::int32_t top, std::int32_t height) = 0;
    // Every row gets this height; the result is the height of all rows.
    virtual std::int32_t setUniformRowHeight(std::int32_t height) = 0;
    virtual void sortRows(ICellViewColumn* column, bool ascending) = 0;
    // No row stays selected (the argument is always 0).
    virtual void clearSelection(std::int32_t flags) = 0;
    // Selects or deselects every row from the selection anchor to the row; the number of
    // rows in that range.
    virtual std::int32_t selectRangeTo(ICellViewRow* row, bool select) = 0;
};

// A column of a cell view: its width and how it is chosen, sorting and resizing, and how one
// cell is measured and drawn. A column belongs to at most one view at a time.
class ICellViewColumn : public virtual IBase {
public:
    virtual std::int32_t getId() = 0;
    // Kept without a reference.
    virtual void setCanvas(ICanvasWindow* canvas) = 0;
    virtual P<ICanvasWindow> getCanvas() = 0;
    // Kept without a reference.
    virtual void setCellView(ICellView* view) = 0;
    virtual P<ICellView> getCellView() = 0;
    // Holds the header; the previous header is told it has no column any more.
    virtual void setHeader(ICellViewColumnHeader* header) = 0;
    virtual P<ICellViewColumnHeader> getHeader() = 0;
    virtual bool isUniformHeight() = 0;
    virtual bool isUniformWidth() = 0;
    virtual std::int32_t measureWidth(ICellViewRow* row) = 0;
    virtual std::int32_t measureHeight(ICellViewRow* row) = 0;
    virtual void setSizeToContent(bool on) = 0;
    virtual bool isSizeToContent() = 0;
    virtual void setSizeToHeader(bool on) = 0;
    virtual bool isSizeToHeader() = 0;
    // The width with the paddings and the vertical line.
    virtual void setWidth(std::int32_t width) = 0;
    virtual std::int32_t getWidth() = 0;
    virtual void setFirstReal(double value) = 0;
    virtual double getFirstReal() = 0;
    virtual void setSecondReal(double value) = 0;
    virtual double getSecondReal() = 0;
    virtual bool isSortable() = 0;
    virtual bool isResizable() = 0;
    virtual void drawCell(IDraw& draw, const CRect& rect, ICellViewRow* row) = 0;
    virtual bool hasExpander() = 0;
    // The content panel stopped tracking the column.
    virtual void deactivate() = 0;
    // point is relative to the cell's inner rectangle; false: the event was consumed.
    virtual bool handleClick(ICellViewRow* row, CPoint point, IMouseButtonEvent& event) = 0;
    // 0 none, 1 ascending, 2 descending.
    virtual void setSortState(std::int32_t state) = 0;
    virtual std::int32_t getSortState() = 0;
};

// The header window of a column.
class ICellViewColumnHeader : public virtual IBase {
public:
    // Kept without a reference; empty when the header has no column (any more).
    virtual void setColumn(ICellViewColumn* column) = 0;
    virtual P<ICellViewColumn> getColumn() = 0;
    // The header as a window; CCastError when it is none.
    virtual P<IWindow> getWindow() = 0;
    virtual CSize getPreferredSize() = 0;
};

// The drawn table and tree view. None of the setters redraws or lays out: a caller that
// changes colours, lines or paddings of a visible view calls relayout and a redraw itself.
class ICellView : public virtual IWindow {
public:
    // Colour slots by bit mask (bit i: slot i, i below 17).
    virtual void setColor(std::int32_t mask, CColor colour) = 0;
    virtual void resetColor(std::int32_t mask) = 0;
    // The colour of the lowest slot of the mask; false when it is at default.
    virtual bool getColor(std::int32_t mask, CColor& colour) = 0;
    virtual void setVerticalLines(bool on) = 0;
    virtual bool hasVerticalLines() = 0;
    virtual void setHorizontalLines(bool on) = 0;
    virtual bool hasHorizontalLines() = 0;
    virtual void setLineHighlightSize(std::int32_t size) = 0;
    virtual std::int32_t getLineHighlightSize() = 0;
    virtual void addColumn(ICellViewColumn* column) = 0;
    // index in 0 .. count, or -1 to append; CInvalidArgError otherwise.
    virtual void insertColumn(std::int32_t index, ICellViewColumn* column) = 0;
    virtual void removeColumn(ICellViewColumn* column) = 0;
    // index in 0 .. count - 1; CInvalidArgError otherwise.
    virtual void removeColumnAt(std::int32_t index) = 0;
    virtual void removeAllColumns() = 0;
    virtual void setHorizontalPadding(std::int32_t padding) = 0;
    virtual std::int32_t getHorizontalPadding() = 0;
    virtual void setVerticalPadding(std::int32_t padding) = 0;
    virtual std::int32_t getVerticalPadding() = 0;
    // The real columns; the filler column is not counted.
    virtual std::int32_t getColumnCount() = 0;
    // index in 0 .. count - 1; CInvalidArgError otherwise.
    virtual P<ICellViewColumn> getColumn(std::int32_t index) = 0;
    virtual std::int32_t indexOfColumn(ICellViewColumn* column) = 0;
    virtual std::int32_t findColumnById(std::int32_t id) = 0;
    virtual void setColumnWidth(ICellViewColumn* column, std::int32_t width) = 0;
    virtual void setContent(ICellViewContent* content) = 0;
    virtual P<ICellViewContent> getContent() = 0;
    // The part of the row area shown now, in content coordinates.
    virtual CRect getVisibleRect() = 0;
    virtual void scrollRectToVisible(const CRect& rect) = 0;
    virtual P<IScrollPanel> getScrollPanel() = 0;
    virtual void sortByColumn(ICellViewColumn* column, bool ascending) = 0;
    virtual std::int32_t getSortColumnIndex() = 0;
    // (content, row or none, event) for every mouse-button event over the rows.
    virtual TCallbackList<ICellViewContent*, ICellViewRow*, IMouseButtonEvent&>&
    getRowMouseCallbacks() = 0;
    // (view, column) after a width set through setColumnWidth was laid out and drawn.
    virtual TCallbackList<ICellView*, ICellViewColumn*>& getColumnResizeCallbacks() = 0;
    // The drop-position marker at content y; -1 for none.
    virtual void setLineHighlight(std::int32_t y) = 0;
    virtual std::int32_t getLineHighlight() = 0;
    virtual void setAutoScroll(bool on) = 0;
    virtual bool isAutoScroll() = 0;
    // The filler column right of the last column.
    virtual P<ICellViewColumn> getEmptyColumn() = 0;
    // Invalidates, updates or redraws the row area; no rectangle: all of it.
    virtual void invalidateContent(const CRect* rect) = 0;
    virtual void updateContent() = 0;
    virtual void redrawContent(const CRect* rect) = 0;
};

// The colour slots of a cell view, as bit masks.
namespace cellcolor {
inline constexpr std::int32_t kEvenBack = 0x1;
inline constexpr std::int32_t kOddBack = 0x2;
inline constexpr std::int32_t kEvenText = 0x4;
inline constexpr std::int32_t kOddText = 0x8;
inline constexpr std::int32_t kSelEvenBack = 0x10;
inline constexpr std::int32_t kSelOddBack = 0x20;
inline constexpr std::int32_t kSelEvenText = 0x40;
inline constexpr std::int32_t kSelOddText = 0x80;
inline constexpr std::int32_t kVerticalLines = 0x100;
inline constexpr std::int32_t kHorizontalLines = 0x200;
inline constexpr std::int32_t kLineHighlight = 0x400;
inline constexpr std::int32_t kHeaderBack = 0x800;
inline constexpr std::int32_t kHeaderText = 0x1000;
inline constexpr std::int32_t kHeaderBorderLight = 0x2000;
inline constexpr std::int32_t kHeaderBorderDark = 0x4000;
inline constexpr std::int32_t kHeaderSortLight = 0x8000;
inline constexpr std::int32_t kHeaderSortDark = 0x10000;
inline constexpr std::int32_t kSlotCount = 17;
}  // namespace cellcolor

}  // namespace vanto::gui
