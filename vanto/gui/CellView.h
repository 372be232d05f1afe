#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/CellViewColumn.h"
#include "vanto/gui/CellViewColumnHeader.h"
#include "vanto/gui/CellViewContentPanel.h"
#include "vanto/gui/CellViewInterfaces.h"
#include "vanto/gui/DragDropTarget.h"
#include "vanto/gui/ScrollPanel.h"

namespace vanto::gui {

// The framework's drawn table and tree view ("cellview" in GUI descriptions). It owns a
// scroll panel whose content panel holds the row panel and whose top panel the header row;
// the rows, their order and their selection live in a content that program code supplies,
// and columns that program code derives draw the cells. It holds its columns, its content,
// its filler column and (when given so) its drop target and drag listeners. Presses select
// rows with Control and Shift, header clicks sort, header border drags resize, and during a
// drag-and-drop over the rows the view scrolls in steps at most 100 ms apart (sleeping on the
// GUI thread for the rest). Drops and drags on the rows reach program code as if the view
// itself were the target. Column indexes outside their range raise CInvalidArgError and
// change nothing; errors of callbacks, listeners, the drop target and the content reach the
// caller. GUI thread only.
class CCellView : public CCanvasWindow,
                  public virtual ICellView,
                  public virtual IDragDropTarget,
                  public virtual IMouseDragListener {
public:
    CCellView(IValueList* properties, bool noProperties, std::int32_t flags,
              IWindowSystem* windowSystem);
    ~CCellView() override;

    void setColor(std::int32_t mask, CColor colour) override;
    void resetColor(std::int32_t mask) override;
    bool getColor(std::int32_t mask, CColor& colour) override;
    void setVerticalLines(bool on) override { m_verticalLines = on; }
    bool hasVerticalLines() override { return m_verticalLines; }
    void setHorizontalLines(bool on) override { m_horizontalLines = on; }
    bool hasHorizontalLines() override { return m_horizontalLines; }
    void setLineHighlightSize(std::int32_t size) override { m_lineHighlightSize = size; }
    std::int32_t getLineHighlightSize() override { return m_lineHighlightSize; }
    void addColumn(ICellViewColumn* column) override { insertColumn(-1, column); }
    void insertColumn(std::int32_t index, ICellViewColumn* column) override;
    void removeColumn(ICellViewColumn* column) override;
    void removeColumnAt(std::int32_t index) override;
    void removeAllColumns() override;
    void setHorizontalPadding(std::int32_t padding) override { m_horizontalPadding = padding; }
    std::int32_t getHorizontalPadding() override { return m_horizontalPadding; }
    void setVerticalPadding(std::int32_t padding) override { m_verticalPadding = padding; }
    std::int32_t getVerticalPadding() override { return m_verticalPadding; }
    std::int32_t getColumnCount() override { return static_cast<std::int32_t>(m_columns.size()); }
    P<ICellViewColumn> getColumn(std::int32_t index) override;
    std::int32_t indexOfColumn(ICellViewColumn* column) override;
    std::int32_t findColumnById(std::int32_t id) override;
    void setColumnWidth(ICellViewColumn* column, std::int32_t width) override;
    void setContent(ICellViewContent* content) override;
    P<ICellViewContent> getContent() override { return m_content; }
    CRect getVisibleRect() override { return m_scrollPanel->getVisibleRect(); }
    void scrollRectToVisible(const CRect& rect) override;
    P<IScrollPanel> getScrollPanel() override { return m_scrollPanel; }
    void sortByColumn(ICellViewColumn* column, bool ascending) override;
    std::int32_t getSortColumnIndex() override;
    TCallbackList<ICellViewContent*, ICellViewRow*, IMouseButtonEvent&>& getRowMouseCallbacks()
        override {
        return m_rowMouseCallbacks;
    }
    TCallbackList<ICellView*, ICellViewColumn*>& getColumnResizeCallbacks() override {
        return m_columnResizeCallbacks;
    }
    void setLineHighlight(std::int32_t y) override { m_contentPanel->setLineHighlight(y); }
    std::int32_t getLineHighlight() override { return m_contentPanel->getLineHighlight(); }
    void setAutoScroll(bool on) override { m_autoScroll = on; }
    bool isAutoScroll() override { return m_autoScroll; }
    P<ICellViewColumn> getEmptyColumn() override { return m_filler; }
    void invalidateContent(const CRect* rect) override;
    void updateContent() override;
    void redrawContent(const CRect* rect) override;

    // The view keeps its vertical grow layout: a layout set after construction is ignored.
    void setLayout(const P<ILayout>& layout) override;
    // The target receives the drops on the rows, with the view as the events' source.
    void setDragDropTarget(IDragDropTarget* target) override;
    void setDragDropTargetStrong(IDragDropTarget* target) override;
    IDragDropTarget* getDragDropTarget(bool* held) const override;
    // Drags on the rows, re-issued with the view as the events' source.
    void addMouseDragListener(IMouseDragListener* listener) override;
    void addMouseDragListenerStrong(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    P<IFrailEnum> getMouseDragListeners() const override;

    std::int32_t getAcceptedEffects(IMultiFormatData* data) override;
    void dragEnter(IDragDropTargetEvent& event) override;
    void dragOver(IDragDropTargetEvent& event) override;
    void dragLeave(IDragDropTargetEvent& event) override;
    void drop(IDragDropTargetEvent& event) override;

    void handleDragStart(IMouseDragEvent& event) override;
    void handleDrag(IMouseDragEvent& event) override;
    void handleDragEnd(IMouseDragEvent& event, bool cancelled) override;

    // The panel that draws the rows.
    P<CCellViewContentPanel> getContentPanel() const { return m_contentPanel; }

    // The least time between two automatic scroll steps.
    static constexpr std::int64_t kAutoScrollStepMs = 100;
    // Half the side of the square kept in view around the pointer.
    static constexpr std::int32_t kAutoScrollReach = 30;

protected:
    // The clock of the automatic scroll step, in milliseconds, and its wait.
    virtual std::int64_t currentTimeMs();
    virtual void sleepMs(std::uint32_t milliseconds);

private:
    void rebuildHeaderRow();
    void detachColumn(ICellViewColumn& column);
    void setTarget(IDragDropTarget* target, bool held);
    void autoScrollStep(CPoint point);
    void onContentScrolled();
    template <class Call>
    void forwardDrop(IDragDropTargetEvent& event, Call&& call);
    template <class Call>
    void forwardDrag(IMouseDragEvent& event, Call&& call);

    P<CScrollPanel> m_scrollPanel;
    P<CCellViewContentPanel> m_contentPanel;
    P<ICellViewContent> m_content;
    std::vector<P<ICellViewColumn>> m_columns;
    bool m_verticalLines = true;
    bool m_horizontalLines = false;
    std::int32_t m_horizontalPadding = 3;
    std::int32_t m_verticalPadding = 2;
    std::int32_t m_lineHighlightSize = 5;
    bool m_autoScroll = true;
    std::int64_t m_lastAutoScroll = 0;
    std::array<CColor, cellcolor::kSlotCount> m_colors{};
    std::array<bool, cellcolor::kSlotCount> m_colorAtDefault{};
    CPoint m_lastScroll;
    TCallbackList<ICellViewContent*, ICellViewRow*, IMouseButtonEvent&> m_rowMouseCallbacks;
    TCallbackList<ICellView*, ICellViewColumn*> m_columnResizeCallbacks;
    PFrail<IDragDropTarget> m_dropTarget{nullptr, true};
    P<TFrailArray<IMouseDragListener>> m_dragListeners;
    P<ICellViewColumn> m_filler;
    // The headers the view made for columns without one; they name their column only while
    // they are in the header row.
    std::vector<P<CCellViewColumnHeader>> m_defaultHeaders;
    std::int32_t m_scrollCallbackId = 0;
    bool m_constructing = true;
};

}  // namespace vanto::gui
