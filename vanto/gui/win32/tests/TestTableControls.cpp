/*
 * The table answers its peer's questions from two plain vectors of columns and rows. insertRow,
 * removeRow and removeAllRows announce their change to the peer if there is one, while addRows
 * tells nobody. m_peer is null before createCoreWindow and after releaseCoreWindow, and changes
 * then stay in the vectors. The check table asks another factory but stores its peer in the same
 * m_peer, so the inherited row methods and the release work for it unchanged.
 */
#include "vanto/gui/win32/tests/TestTableControls.h"

#include <algorithm>

#include "vanto/gui/win32/tests/TestControls.h"

namespace vanto::gui::win32::testing {

namespace {

P<IGUISize> widthOrNone(std::int32_t width) {
    return width < 0 ? P<IGUISize>() : P<IGUISize>(newObject<CFixedGUISize>(width, -1));
}

}  // namespace

CTestTableColumn::CTestTableColumn(const String& title, std::int32_t cell, std::int32_t widthMode,
                                   std::int32_t minimum, std::int32_t maximum)
    : m_title(title), m_cell(cell), m_widthMode(widthMode) {
    // Zero counts as a limit; only a negative value leaves one out. With 40 and -1 the limits hold
    // a minimum width of 40 and a null maximum, and with -1 twice m_limits stays null.
    if (minimum >= 0 || maximum >= 0) {
        m_limits =
            newObject<CGUISizeLimits>(nullptr, nullptr, widthOrNone(minimum), widthOrNone(maximum));
    }
}

CTestTableRow::CTestTableRow(std::vector<String> cells, IIcon* icon, std::int32_t state)
    : m_cells(std::move(cells)), m_icon(icon), m_state(state) {}

String CTestTableRow::getCellText(std::int32_t cell) {
    // Counted before the range check, so a request for a cell the row lacks counts too, though it
    // gets an empty text.
    ++textRequests;
    return cell >= 0 && cell < static_cast<std::int32_t>(m_cells.size())
               ? m_cells[static_cast<std::size_t>(cell)]
               : String(u"");
}

void CTestTableRow::stateChanged(std::int32_t newState, std::int32_t changed) {
    reports.emplace_back(newState, changed);
    // Only the bits in changed are taken over. With m_state 5, newState 2 and changed 3, 5 & ~3
    // keeps 4 and 2 & 3 adds 2, so the state becomes 6.
    m_state = (m_state & ~changed) | (newState & changed);
}

CTestTableView::CTestTableView(std::vector<P<CTestTableColumn>> columns, bool showImages)
    : CWindow(nullptr, true, 0, nullptr), m_columns(std::move(columns)), m_showImages(showImages) {}

P<IBase> CTestTableView::ownerCall(std::int32_t operation, IBase* argument) {
    lastOperation = operation;
    return P<IBase>(argument);
}

std::int32_t CTestTableView::getColumnCount() {
    return static_cast<std::int32_t>(m_columns.size());
}

P<ITableColumn> CTestTableView::getColumn(std::int32_t index) {
    // at() throws for an index out of range; a negative one becomes a huge std::size_t and throws
    // as well.
    return m_columns.at(static_cast<std::size_t>(index));
}

std::int32_t CTestTableView::indexOfColumn(ITableColumn* column) {
    const auto found = std::find_if(m_columns.begin(), m_columns.end(),
                                    [column](const auto& c) { return c.get() == column; });
    return found == m_columns.end() ? -1 : static_cast<std::int32_t>(found - m_columns.begin());
}

std::int32_t CTestTableView::getRowCount() {
    return static_cast<std::int32_t>(m_rows.size());
}

P<ITableRow> CTestTableView::getRow(std::int32_t index) {
    return m_rows.at(static_cast<std::size_t>(index));
}

std::int32_t CTestTableView::findRowIndex(ITableRow* row) {
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [row](const auto& r) { return r.get() == row; });
    return found == m_rows.end() ? -1 : static_cast<std::int32_t>(found - m_rows.begin());
}

void CTestTableView::addRows(std::vector<P<CTestTableRow>> rows) {
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
}

void CTestTableView::insertRow(std::int32_t index, const P<CTestTableRow>& row) {
    // The first call finds the rows as they were, the second finds the new row in place. The index
    // may run from 0 to the row count, which appends.
    if (m_peer) {
        m_peer->insertingRow(index, row.get());
    }
    m_rows.insert(m_rows.begin() + index, row);
    if (m_peer) {
        m_peer->insertRow(index, row.get());
    }
}

void CTestTableView::removeRow(std::int32_t index) {
    // This hold keeps the row alive for the whole method. Both peer calls come while the row is
    // still in m_rows, so findRowIndex still finds it during them.
    const P<CTestTableRow> row = m_rows.at(static_cast<std::size_t>(index));
    if (m_peer) {
        m_peer->removingRow(row.get(), index);
        m_peer->removeRow(row.get(), index);
    }
    m_rows.erase(m_rows.begin() + index);
}

void CTestTableView::removeAllRows() {
    if (m_peer) {
        m_peer->removingAllRows();
    }
    m_rows.clear();
    if (m_peer) {
        m_peer->removeAllRows();
    }
}

void CTestTableView::addRowClickListener(ITableViewRowClickListener* listener) {
    if (m_peer) {
        m_peer->addRowClickListener(listener);
    }
    m_listeners.add(listener, true);
}

void CTestTableView::createCoreWindow() {
    m_peer = factoryOf<ICoreTableViewFactory>(*this, u"vanto.gui.CoreTableViewFactory")
                 ->createCoreTableView(this, nullptr, true);
    setCoreWindow(m_peer);
}

void CTestTableView::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

void CTestCheckTableView::setCheckIcons(IIcon* unchecked, IIcon* checked) {
    m_unchecked = unchecked;
    m_checked = checked;
}

void CTestCheckTableView::createCoreWindow() {
    const P<ICoreCheckTableView> peer =
        factoryOf<ICoreCheckTableViewFactory>(*this, u"vanto.gui.CoreCheckTableViewFactory")
            ->createCoreCheckTableView(this, nullptr, true);
    m_peer = peer;
    setCoreWindow(m_peer);
}

}  // namespace vanto::gui::win32::testing
