/*
 * Joins the columns, the content and the panels into one table. Inserting or removing a column
 * updates the list and then rebuilds the header row from scratch, while a width or sort change
 * lays the view out again and repaints it at once. Row drawing, invalidation and the line
 * highlight are passed to the content panel. The constructor sets the layout first, then builds
 * the panels, then registers the scroll callback, which the destructor removes before it releases
 * the parts.
 */
#include "vanto/gui/CellView.h"

#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/core/Thread.h"
#include "vanto/core/TimeManager.h"
#include "vanto/gui/ControlPattern.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"

namespace vanto::gui {

namespace {

P<ILayoutParams> growParams(double horizontal, double vertical) {
    return newObject<CGrowLayoutParams>(horizontal, vertical, 0.0, 0.0);
}

[[noreturn]] void badIndex(const char* method) {
    throw CInvalidArgError(String("index"), String(method));
}

}  // namespace

CCellView::CCellView(IValueList* properties, bool noProperties, std::int32_t flags,
                     IWindowSystem* windowSystem)
    : CCanvasWindow(properties, noProperties, flags, windowSystem),
      m_dragListeners(newObject<TFrailArray<IMouseDragListener>>()) {
    // Every slot starts at its default, so getColor returns false for a slot until setColor gives
    // it a colour.
    m_colorAtDefault.fill(true);
    // During construction this virtual call reaches CCellView's own clock, even when a derived
    // class overrides it.
    m_lastAutoScroll = currentTimeMs();
    m_filler = newObject<CEmptyCellViewColumn>(-1);
    m_filler->setCellView(this);
    m_filler->setHeader(newObject<CCellViewColumnHeader>().get());
    CCanvasWindow::setLayout(newGrowLayout(0));
    // From here on setLayout ignores its argument, so the grow layout set just above stays for the
    // life of the view.
    m_constructing = false;

    m_scrollPanel =
        newObject<CScrollPanel>(nullptr, true, 0, nullptr, this, nullptr, growParams(1, 1));
    m_scrollPanel->setScrollPolicy(kScrollBoth);
    const P<IWindow> rowsPanel = m_scrollPanel->getContentPanel();
    rowsPanel->setLayout(newGrowLayout(0));
    m_contentPanel = newObject<CCellViewContentPanel>(this);
    m_contentPanel->setLayoutParams(growParams(1, 1));
    rowsPanel->addChild(m_contentPanel.get(), nullptr);
    // Recorded before the callback is added, so the first scroll is compared with a real position.
    m_lastScroll = m_scrollPanel->getScrollPosition();
    // The callback captures a plain pointer to the view; the id is kept so that the destructor can
    // remove it.
    m_scrollCallbackId =
        m_scrollPanel->getScrollCallbacks().add([this](IScrollPanel&) { onContentScrolled(); });
    m_contentPanel->setDoubleBuffered(true);
}

CCellView::~CCellView() {
    dispose();
    // Whoever still holds the scroll panel must not call into a view that is gone.
    m_scrollPanel->getScrollCallbacks().remove(m_scrollCallbackId);
    // Other code may still hold these headers, so each one is told that it has no column before
    // the view lets go.
    for (const P<CCellViewColumnHeader>& header : m_defaultHeaders) {
        header->setColumn(nullptr);
    }
    m_defaultHeaders.clear();
    m_filler->setCellView(nullptr);
    m_filler = nullptr;
    m_dragListeners = nullptr;
    m_dropTarget = PFrail<IDragDropTarget>();
    m_columnResizeCallbacks.clear();
    m_rowMouseCallbacks.clear();
    m_columns.clear();
    m_content = nullptr;
    m_contentPanel = nullptr;
    m_scrollPanel = nullptr;
}

void CCellView::setLayout(const P<ILayout>& layout) {
    if (m_constructing) {
        CCanvasWindow::setLayout(layout);
    }
}

// --- colours

void CCellView::setColor(std::int32_t mask, CColor colour) {
    // Bit i of the mask addresses slot i, and one call may set several slots: mask 5 (binary 101)
    // sets slots 0 and 2 and leaves slot 1 alone.
    for (std::int32_t i = 0; i < cellcolor::kSlotCount; ++i) {
        if (mask & (1 << i)) {
            m_colors[static_cast<std::size_t>(i)] = colour;
            m_colorAtDefault[static_cast<std::size_t>(i)] = false;
        }
    }
}

// Only the flag changes. The old colour stays in m_colors but is not reported until setColor
// overwrites it.
void CCellView::resetColor(std::int32_t mask) {
    for (std::int32_t i = 0; i < cellcolor::kSlotCount; ++i) {
        if (mask & (1 << i)) {
            m_colorAtDefault[static_cast<std::size_t>(i)] = true;
        }
    }
}

// The lowest known bit in the mask decides alone: mask 6 (binary 110) reports slot 1 and never
// looks at slot 2. On false, colour is left as the caller passed it.
bool CCellView::getColor(std::int32_t mask, CColor& colour) {
    for (std::int32_t i = 0; i < cellcolor::kSlotCount; ++i) {
        if (mask & (1 << i)) {
            const auto slot = static_cast<std::size_t>(i);
            if (m_colorAtDefault[slot]) {
                return false;
            }
            colour = m_colors[slot];
            return true;
        }
    }
    return false;
}

// --- columns

void CCellView::insertColumn(std::int32_t index, ICellViewColumn* column) {
    const std::int32_t count = getColumnCount();
    // -1 appends. With three columns the accepted values are -1 and 0 to 3, where 3 also appends.
    // Both arguments are checked before the list is touched, so a throw leaves the view unchanged.
    if (index == -1) {
        index = count;
    }
    if (index < 0 || index > count) {
        badIndex("CCellView::insertColumn");
    }
    if (!column) {
        throw CInvalidArgError(String("column"), String("CCellView::insertColumn"));
    }
    m_columns.insert(m_columns.begin() + index, P<ICellViewColumn>(column));
    column->setCanvas(this);
    column->setCellView(this);
    rebuildHeaderRow();
}

// Undoes the two pointers that insertColumn sets. CCellViewColumn stores them without references,
// so a removed column that lives on must not keep them.
void CCellView::detachColumn(ICellViewColumn& column) {
    column.setCanvas(nullptr);
    column.setCellView(nullptr);
}

void CCellView::removeColumn(ICellViewColumn* column) {
    // A column that is not in this view is ignored, unlike a bad index given to removeColumnAt.
    const std::int32_t index = indexOfColumn(column);
    if (index != -1) {
        removeColumnAt(index);
    }
}

void CCellView::removeColumnAt(std::int32_t index) {
    if (index < 0 || index >= getColumnCount()) {
        badIndex("CCellView::removeColumnAt");
    }
    const auto at = m_columns.begin() + index;
    // This reference keeps the column alive past the erase, until rebuildHeaderRow has cut the old
    // default header's pointer to it.
    const P<ICellViewColumn> column = *at;
    detachColumn(*column);
    m_columns.erase(at);
    rebuildHeaderRow();
}

void CCellView::removeAllColumns() {
    for (const P<ICellViewColumn>& column : m_columns) {
        detachColumn(*column);
    }
    m_columns.clear();
    rebuildHeaderRow();
}

P<ICellViewColumn> CCellView::getColumn(std::int32_t index) {
    if (index < 0 || index >= getColumnCount()) {
        badIndex("CCellView::getColumn");
    }
    return m_columns[static_cast<std::size_t>(index)];
}

std::int32_t CCellView::indexOfColumn(ICellViewColumn* column) {
    const auto found = std::find_if(m_columns.begin(), m_columns.end(),
                                    [column](const auto& c) { return c.get() == column; });
    return found == m_columns.end() ? -1 : static_cast<std::int32_t>(found - m_columns.begin());
}

// With duplicate ids the leftmost column wins; -1 means that none matches.
std::int32_t CCellView::findColumnById(std::int32_t id) {
    const auto found = std::find_if(m_columns.begin(), m_columns.end(),
                                    [id](const auto& c) { return c->getId() == id; });
    return found == m_columns.end() ? -1 : static_cast<std::int32_t>(found - m_columns.begin());
}

// Runs after each insertion or removal. It empties the top panel, drops the default headers of the
// last round and makes new ones where a column has none, so no header is patched in place.
void CCellView::rebuildHeaderRow() {
    const P<IWindow> top = m_scrollPanel->getTopPanel();
    top->removeAllChildren();
    // The headers made for the previous row must not outlive their columns with a pointer.
    for (const P<CCellViewColumnHeader>& header : m_defaultHeaders) {
        header->setColumn(nullptr);
    }
    m_defaultHeaders.clear();
    // If no column has a header of its own, the top panel stays empty. This also covers a view
    // without columns, since none_of is true for an empty range. One column with a header is
    // enough to give all the others a default one.
    if (std::none_of(m_columns.begin(), m_columns.end(),
                     [](const auto& c) { return static_cast<bool>(c->getHeader()); })) {
        return;
    }
    top->setLayout(newGrowLayout(1));
    const std::size_t count = m_columns.size();
    // The loop runs one step past the last column, and that step takes the filler: three columns
    // give four headers.
    for (std::size_t j = 0; j <= count; ++j) {
        ICellViewColumn& column = j < count ? *m_columns[j] : *m_filler;
        P<ICellViewColumnHeader> header = column.getHeader();
        if (!header) {
            const P<CCellViewColumnHeader> made = newObject<CCellViewColumnHeader>();
            made->setColumn(&column);
            m_defaultHeaders.push_back(made);
            header = made;
        }
        const P<IWindow> window = header->getWindow();
        // Only the filler's header gets a horizontal value of 1, so the spare width goes to it and
        // not to the columns.
        window->setLayoutParams(j < count ? growParams(0, 1) : growParams(1, 1));
        top->addChild(window.get(), nullptr);
    }
}

// Fixes the width by switching off both automatic modes, then lays out with the content panel told
// to keep the widths. That setting must cover this one relayout only, so it is cleared on the
// normal path and also when relayout throws.
void CCellView::setColumnWidth(ICellViewColumn* column, std::int32_t width) {
    column->setWidth(width);
    column->setSizeToContent(false);
    column->setSizeToHeader(false);
    m_contentPanel->setKeepWidths(true);
    try {
        relayout();
    } catch (...) {
        m_contentPanel->setKeepWidths(false);
        throw;
    }
    m_contentPanel->setKeepWidths(false);
    repaintNow(nullptr, false);
    // Fired last, so listeners see the finished layout; a relayout that throws means no callback.
    fireCallbacks(m_columnResizeCallbacks, static_cast<ICellView*>(this), column);
}

// --- content and sorting

void CCellView::setContent(ICellViewContent* content) {
    // The old content is detached before the new one is attached. Setting the same content again
    // therefore ends with it attached, and null leaves the view without content.
    if (m_content) {
        m_content->setCellView(nullptr);
    }
    m_content = content;
    if (m_content) {
        m_content->setCellView(this);
    }
    m_contentPanel->refreshVisibleRange(true);
}

// State 1 is ascending, 2 descending and 0 unsorted. The other columns are reset first, so at most
// one of the view's columns is marked, which getSortColumnIndex relies on when it takes the first
// non-zero state. The marks are set even when there is no content to sort.
void CCellView::sortByColumn(ICellViewColumn* column, bool ascending) {
    for (const P<ICellViewColumn>& other : m_columns) {
        if (other.get() != column) {
            other->setSortState(0);
        }
    }
    column->setSortState(ascending ? 1 : 2);
    if (m_content) {
        m_content->sortRows(column, ascending);
    }
    relayout();
    repaintNow(nullptr, false);
}

std::int32_t CCellView::getSortColumnIndex() {
    const auto found = std::find_if(m_columns.begin(), m_columns.end(),
                                    [](const auto& c) { return c->getSortState() != 0; });
    return found == m_columns.end() ? -1 : static_cast<std::int32_t>(found - m_columns.begin());
}

// --- the row area

void CCellView::scrollRectToVisible(const CRect& rect) {
    m_scrollPanel->scrollRectToVisible(rect);
}

void CCellView::invalidateContent(const CRect* rect) {
    m_contentPanel->repaint(rect, false);
}

void CCellView::updateContent() {
    m_contentPanel->updateNow();
}

void CCellView::redrawContent(const CRect* rect) {
    m_contentPanel->repaintNow(rect, false);
}

void CCellView::onContentScrolled() {
    const CPoint position = m_scrollPanel->getScrollPosition();
    // A callback that brings no change of position redraws nothing. After a real move the
    // highlight strip is redrawn before the new position is stored.
    if (position != m_lastScroll) {
        m_contentPanel->redrawLineHighlightStrip();
        m_lastScroll = position;
    }
}

std::int64_t CCellView::currentTimeMs() {
    return getTimeManager()->getCurrentTimeMs();
}

void CCellView::sleepMs(std::uint32_t milliseconds) {
    getThreadManager()->sleep(milliseconds);
}

}  // namespace vanto::gui
