#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/gui/CellViewColumn.h"
#include "vanto/gui/CellViewColumnHeader.h"
#include "vanto/gui/Draw.h"

// A small cell-view content for tests and measurements: rows of text cells, flat or as a
// tree, with keys, a selection anchor, sorting by a column's cells, uniform or measured row
// heights, and a log of the calls the view makes that change the selection or the rows.
namespace vanto::gui::test {

class CTestCellContent;

struct STestRow {
    std::vector<std::string> cells;
    std::int32_t parent = -1;
    std::int32_t level = 0;
    std::int32_t children = 0;
    bool expanded = false;
    bool selected = false;
    bool selectable = true;
    bool alive = true;
    std::int32_t top = 0;
    std::int32_t height = 0;
};

// Names one row for as long as the row exists.
class CTestRowKey : public CObject, public virtual ICellViewRowKey {
public:
    CTestRowKey(const std::vector<STestRow>& rows, std::int32_t index)
        : m_rows(rows), m_index(index) {}
    bool isValid() override { return m_rows[static_cast<std::size_t>(m_index)].alive; }
    std::int32_t index() const { return m_index; }

private:
    const std::vector<STestRow>& m_rows;
    std::int32_t m_index;
};

// A cursor over the rows shown (those whose ancestors are all expanded).
class CTestRowCursor : public CObject, public virtual ICellViewRow {
public:
    CTestRowCursor(CTestCellContent& content, std::int32_t first, std::int32_t position)
        : m_content(content), m_first(first), m_position(position) {}

    std::int32_t getRowCount() override;
    bool next() override;
    void reset() override { m_position = m_first - 1; }
    void setSelected(bool selected) override;
    bool isSelected() override { return onRow() && row().selected; }
    bool isSelectable() override { return onRow() && row().selectable; }
    void setExpanded(bool expanded) override;
    bool isExpanded() override { return onRow() && row().expanded; }
    void notifySelectionChanged() override;
    bool hasChildren() override { return onRow() && row().children > 0; }
    void setBounds(std::int32_t top, std::int32_t height) override;
    void getBounds(std::int32_t& top, std::int32_t& height) override;
    bool isEvenRow() override { return m_position % 2 == 0; }
    std::int32_t getLevel() override { return onRow() ? row().level : 0; }
    P<ICellViewRowKey> getKey() override;

    // The text of a cell of the current row; empty before the first row.
    std::string cell(std::int32_t column);
    std::int32_t position() const { return m_position; }
    std::int32_t rowIndex();
    bool onRow();

private:
    STestRow& row();

    CTestCellContent& m_content;
    std::int32_t m_first;
    std::int32_t m_position;
};

class CTestCellContent : public CObject, public virtual ICellViewContent {
public:
    explicit CTestCellContent(std::int32_t mode) : m_mode(mode) {}

    // A row under the parent (-1: top level); its index.
    std::int32_t addRow(std::vector<std::string> cells, std::int32_t parent = -1) {
        STestRow row;
        row.cells = std::move(cells);
        row.parent = parent;
        if (parent >= 0) {
            STestRow& up = rows[static_cast<std::size_t>(parent)];
            row.level = up.level + 1;
            ++up.children;
        }
        rows.push_back(std::move(row));
        order.clear();
        rebuild();
        return static_cast<std::int32_t>(rows.size()) - 1;
    }
    // count flat rows "row N" with a number cell counting down.
    void addFlatRows(std::int32_t count) {
        rows.reserve(rows.size() + static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            STestRow row;
            row.cells = {"row " + std::to_string(i), std::to_string(count - i)};
            rows.push_back(std::move(row));
        }
        order.clear();
        rebuild();
    }

    std::int32_t getSelectionMode() override { return m_mode; }
    void setCellView(ICellView* view) override {
        this->view = view;
        log.push_back(view ? "setCellView view" : "setCellView none");
    }
    P<ICellViewRow> getAllRows() override { return newObject<CTestRowCursor>(*this, 0, -1); }
    P<ICellViewRow> getVisibleRows() override {
        const std::int32_t first = firstShownBelow(visibleTop);
        return newObject<CTestRowCursor>(*this, first, first - 1);
    }
    P<ICellViewRow> getRowForKey(ICellViewRowKey* key) override {
        const auto* own = dynamic_cast<CTestRowKey*>(key);
        const auto found = std::find(shown.begin(), shown.end(), own->index());
        if (found == shown.end()) {
            return nullptr;
        }
        const auto position = static_cast<std::int32_t>(found - shown.begin());
        return newObject<CTestRowCursor>(*this, 0, position);
    }
    P<ICellViewRow> getRowAt(std::int32_t y) override {
        const std::int32_t position = firstShownBelow(y);
        if (position >= static_cast<std::int32_t>(shown.size()) || y < 0 || topOf(position) > y) {
            return nullptr;
        }
        return newObject<CTestRowCursor>(*this, 0, position);
    }
    P<ICellViewRow> getRowBelow(std::int32_t y) override {
        const std::int32_t position = firstShownBelow(y);
        if (position >= static_cast<std::int32_t>(shown.size())) {
            return nullptr;
        }
        return newObject<CTestRowCursor>(*this, 0, position);
    }
    void setVisibleRange(std::int32_t top, std::int32_t height) override {
        visibleTop = top;
        visibleHeight = height;
        ++visibleRangeCalls;
    }
    std::int32_t setUniformRowHeight(std::int32_t height) override {
        uniformHeight = height;
        log.push_back("setUniformRowHeight " + std::to_string(height));
        return height * static_cast<std::int32_t>(shown.size());
    }
    void sortRows(ICellViewColumn* column, bool ascending) override {
        sortColumn = column->getId();
        sortAscending = ascending;
        log.push_back(std::string("sortRows ") + std::to_string(sortColumn) +
                      (ascending ? " up" : " down"));
        order.clear();
        rebuild();
    }
    void clearSelection(std::int32_t) override {
        for (STestRow& row : rows) {
            row.selected = false;
        }
        log.push_back("clearSelection");
    }
    std::int32_t selectRangeTo(ICellViewRow* row, bool select) override {
        auto* cursor = dynamic_cast<CTestRowCursor*>(row);
        const std::int32_t to = cursor->position();
        const auto found = std::find(shown.begin(), shown.end(), anchor);
        const std::int32_t from =
            found == shown.end() ? to : static_cast<std::int32_t>(found - shown.begin());
        for (std::int32_t i = std::min(from, to); i <= std::max(from, to); ++i) {
            rows[static_cast<std::size_t>(shown[static_cast<std::size_t>(i)])].selected = select;
        }
        const std::int32_t count = std::abs(to - from) + 1;
        log.push_back("selectRangeTo " + cell(to, 0) + (select ? " on " : " off ") +
                      std::to_string(count));
        return count;
    }

    // The first cell of every selected row, in the order shown.
    std::vector<std::string> selectedRows() const {
        std::vector<std::string> names;
        for (const std::int32_t index : shown) {
            if (rows[static_cast<std::size_t>(index)].selected) {
                names.push_back(rows[static_cast<std::size_t>(index)].cells[0]);
            }
        }
        return names;
    }
    // The first cells of the rows shown, in order.
    std::vector<std::string> shownRows() const {
        std::vector<std::string> names;
        for (const std::int32_t index : shown) {
            names.push_back(rows[static_cast<std::size_t>(index)].cells[0]);
        }
        return names;
    }
    std::string cell(std::int32_t position, std::int32_t column) const {
        const STestRow& row =
            rows[static_cast<std::size_t>(shown[static_cast<std::size_t>(position)])];
        return column < static_cast<std::int32_t>(row.cells.size())
                   ? row.cells[static_cast<std::size_t>(column)]
                   : std::string();
    }
    std::int32_t topOf(std::int32_t position) const {
        return uniformHeight > 0
                   ? position * uniformHeight
                   : rows[static_cast<std::size_t>(shown[static_cast<std::size_t>(position)])].top;
    }
    std::int32_t heightOf(std::int32_t position) const {
        return uniformHeight > 0
                   ? uniformHeight
                   : rows[static_cast<std::size_t>(shown[static_cast<std::size_t>(position)])]
                         .height;
    }
    // Puts the rows shown in order again after a change of the tree or the sort.
    void rebuild() {
        if (order.empty()) {
            order.resize(rows.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                order[i] = static_cast<std::int32_t>(i);
            }
            if (sortColumn >= 0) {
                std::stable_sort(order.begin(), order.end(),
                                 [this](std::int32_t a, std::int32_t b) {
                                     return sortAscending ? less(a, b) : less(b, a);
                                 });
            }
        }
        shown.clear();
        appendChildren(-1);
    }

    std::vector<STestRow> rows;
    // Every row in sort order; the tree is walked through it.
    std::vector<std::int32_t> order;
    std::vector<std::int32_t> shown;
    std::vector<std::string> log;
    ICellView* view = nullptr;
    std::int32_t anchor = -1;
    std::int32_t uniformHeight = 0;
    std::int32_t visibleTop = 0;
    std::int32_t visibleHeight = 0;
    std::int32_t visibleRangeCalls = 0;
    std::int32_t sortColumn = -1;
    bool sortAscending = true;

private:
    bool less(std::int32_t a, std::int32_t b) const {
        const auto key = [this](std::int32_t i) -> const std::string& {
            static const std::string none;
            const auto& cells = rows[static_cast<std::size_t>(i)].cells;
            return sortColumn < static_cast<std::int32_t>(cells.size())
                       ? cells[static_cast<std::size_t>(sortColumn)]
                       : none;
        };
        const std::string& x = key(a);
        const std::string& y = key(b);
        const auto numeric = [](const std::string& s) {
            return !s.empty() &&
                   std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (numeric(x) && numeric(y)) {
            return std::stoll(x) < std::stoll(y);
        }
        return x < y;
    }
    void appendChildren(std::int32_t parent) {
        for (const std::int32_t index : order) {
            const STestRow& row = rows[static_cast<std::size_t>(index)];
            if (row.parent != parent || !row.alive) {
                continue;
            }
            shown.push_back(index);
            if (row.children > 0 && row.expanded) {
                appendChildren(index);
            }
        }
    }
    // The position of the first row shown whose bottom lies below y.
    std::int32_t firstShownBelow(std::int32_t y) const {
        const auto count = static_cast<std::int32_t>(shown.size());
        if (uniformHeight > 0) {
            return std::clamp(y / uniformHeight, 0, count);
        }
        std::int32_t low = 0;
        std::int32_t high = count;
        while (low < high) {
            const std::int32_t mid = (low + high) / 2;
            if (topOf(mid) + heightOf(mid) <= y) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return low;
    }

    std::int32_t m_mode;
};

inline std::int32_t CTestRowCursor::getRowCount() {
    return static_cast<std::int32_t>(m_content.shown.size());
}
inline bool CTestRowCursor::next() {
    if (m_position + 1 >= getRowCount()) {
        m_position = getRowCount();
        return false;
    }
    ++m_position;
    return true;
}
inline bool CTestRowCursor::onRow() {
    return m_position >= 0 && m_position < getRowCount();
}
inline std::int32_t CTestRowCursor::rowIndex() {
    return m_content.shown[static_cast<std::size_t>(m_position)];
}
inline STestRow& CTestRowCursor::row() {
    return m_content.rows[static_cast<std::size_t>(rowIndex())];
}
inline void CTestRowCursor::setSelected(bool selected) {
    if (!onRow()) {
        return;
    }
    if (selected && m_content.getSelectionMode() == 1) {
        for (STestRow& other : m_content.rows) {
            other.selected = false;
        }
    }
    row().selected = selected;
    m_content.anchor = rowIndex();
    m_content.log.push_back("setSelected " + cell(0) + (selected ? " on" : " off"));
}
inline void CTestRowCursor::setExpanded(bool expanded) {
    if (!onRow()) {
        return;
    }
    row().expanded = expanded;
    m_content.log.push_back("setExpanded " + cell(0) + (expanded ? " on" : " off"));
    m_content.rebuild();
    if (m_content.view) {
        m_content.view->relayout();
        m_content.view->redrawContent(nullptr);
    }
}
inline void CTestRowCursor::notifySelectionChanged() {
    m_content.log.push_back("notify " + (onRow() ? cell(0) : std::string("none")));
}
inline void CTestRowCursor::setBounds(std::int32_t top, std::int32_t height) {
    if (onRow()) {
        row().top = top;
        row().height = height;
    }
}
inline void CTestRowCursor::getBounds(std::int32_t& top, std::int32_t& height) {
    top = onRow() ? m_content.topOf(m_position) : 0;
    height = onRow() ? m_content.heightOf(m_position) : 0;
}
inline P<ICellViewRowKey> CTestRowCursor::getKey() {
    return newObject<CTestRowKey>(m_content.rows, rowIndex());
}
inline std::string CTestRowCursor::cell(std::int32_t column) {
    return onRow() ? m_content.cell(m_position, column) : std::string();
}

// How a test column measures and behaves.
struct STestColumnOptions {
    bool uniformWidth = false;
    bool uniformHeight = true;
    std::int32_t indentation = 0;
    bool expander = false;
    bool sortable = false;
    bool resizable = true;
    // The content height of every cell; a row whose first cell starts with "tall" needs twice.
    std::int32_t contentHeight = 14;
};

// Draws a row's cell text at the cell's top-left corner; text is measured at a fixed width
// per character.
class CTestTextColumn : public CCellViewColumn {
public:
    static constexpr std::int32_t kCharWidth = 7;

    CTestTextColumn(std::int32_t id, const STestColumnOptions& options = {})
        : CCellViewColumn(id, options.uniformWidth, options.uniformHeight),
          m_contentHeight(options.contentHeight) {
        setIndentation(options.indentation);
        setHasExpander(options.expander);
        setSortable(options.sortable);
        setResizable(options.resizable);
    }

    std::int32_t widthMeasures = 0;
    std::int32_t heightMeasures = 0;
    std::int32_t deactivations = 0;
    std::vector<std::string> drawn;
    bool failDrawing = false;
    bool recordDrawing = false;

    void deactivate() override { ++deactivations; }
    using CCellViewColumn::getIndentation;

protected:
    void drawContent(IDraw& draw, const CRect& rect, ICellViewRow* row) override {
        const std::string text = cursor(row).cell(getId());
        if (failDrawing) {
            throw CError(String("cell failed"));
        }
        if (recordDrawing) {
            drawn.push_back(text + " " + std::to_string(rect.x) + "," + std::to_string(rect.y) +
                            "," + std::to_string(rect.width) + "," + std::to_string(rect.height));
        }
        draw.drawText(CPoint{rect.x, rect.y}, String::fromUTF8(text.c_str()));
    }
    std::int32_t measureContentWidth(ICellViewRow* row) override {
        ++widthMeasures;
        return kCharWidth * static_cast<std::int32_t>(cursor(row).cell(getId()).size());
    }
    std::int32_t measureContentHeight(ICellViewRow* row) override {
        ++heightMeasures;
        return cursor(row).cell(0).rfind("tall", 0) == 0 ? 2 * m_contentHeight : m_contentHeight;
    }

private:
    static CTestRowCursor& cursor(ICellViewRow* row) { return dynamic_cast<CTestRowCursor&>(*row); }
    std::int32_t m_contentHeight;
};

// A header that shows a title left in its content area.
class CTestTitleHeader : public CCellViewColumnHeader {
public:
    explicit CTestTitleHeader(std::string title) : m_title(std::move(title)) {}

protected:
    void drawHeaderContent(IDraw& draw, const CRect& rect) override {
        draw.drawTextAligned(rect, String::fromUTF8(m_title.c_str()), 0.0, 0.5, true);
    }
    CSize getHeaderContentSize() override {
        return CSize{CTestTextColumn::kCharWidth * static_cast<std::int32_t>(m_title.size()), 15};
    }

private:
    std::string m_title;
};

}  // namespace vanto::gui::test
