/*
 * Keeps a virtual wxWidgets list in step with a portable table and carries selection, focus and
 * activation back to the rows and listeners. While drawing, the list asks the peer for texts and
 * icons, which come from the owner through a position-to-cell map. States travel both ways around
 * one record, m_knownStates: where the list differs from it, the rows are told, while states
 * pushed by the rows are written to the list and the record together. Flags for pushing, removing
 * and reporting keep one direction from setting off the other.
 */
#include "vanto/gui/win32/CoreTableView.h"

#include <wx/imaglist.h>

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/win32/CoreButton.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

constexpr long kShownStates = wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED;

}  // namespace

P<CCoreTableView> CCoreTableView::create(ITableView* owner, IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*owner);
    auto* const list = new CTableListControl(parent, allocateControlIdOf(*owner), wxCLIP_SIBLINGS);
    list->Show(owner->isVisible());
    return newObject<CCoreTableView>(owner, windowSystem, list);
}

// The image list must exist before the rows are read, because imageIndexOf adds to it. The source
// is set last, when the cell map and the row records that cellText and cellImage look up are in
// place.
CCoreTableView::CCoreTableView(ITableView* owner, IWin32WindowSystem* windowSystem,
                               CTableListControl* window)
    : CCoreWindow(owner, windowSystem, window, true), m_owner(owner), m_list(window) {
    m_savedBackground = window->GetBackgroundColour();
    m_imageList = std::make_unique<wxImageList>(smallIconWidth(), smallIconHeight(), true, 0);
    const std::int32_t columns = owner->getColumnCount();
    for (std::int32_t i = 0; i < columns; ++i) {
        insertColumn(i, owner->getColumn(i).get());
    }
    // The rows come in order, so each record is made with its final index and the columns are
    // fitted once at the end.
    const std::int32_t rows = owner->getRowCount();
    window->SetItemCount(rows);
    m_rowCount = rows;
    m_knownStates.assign(static_cast<std::size_t>(rows), 0);
    for (std::int32_t i = 0; i < rows; ++i) {
        const P<ITableRow> row = owner->getRow(i);
        row->setRowData(newObject<CRowData>(i, imageIndexOf(*row)).get());
    }
    // The columns were measured while m_showImages was still false, so this measures the icon
    // column again.
    setShowImages(owner->isShowingImages());
    fitContentColumns();
    if (const P<IFrailEnum> listeners = owner->getRowClickListeners()) {
        while (listeners->hasMore()) {
            const PFrail<IBase> entry = listeners->next();
            if (auto* const listener = interfaceCast<ITableViewRowClickListener>(entry.get())) {
                m_rowClickListeners.add(listener, entry.isStrong());
            }
        }
    }
    window->setSource(this);
}

// The source and the image list both lead into the peer, so a list that still exists must let go
// of them; SetImageList takes no ownership. Once the window is gone, m_list must not be touched.
CCoreTableView::~CCoreTableView() {
    if (m_window) {
        m_list->setSource(nullptr);
        m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    }
}

P<IBase> CCoreTableView::ownerCall(std::int32_t operation, IBase* argument) {
    return m_owner->ownerCall(operation, argument);
}

void CCoreTableView::ensureRowVisible(std::int32_t index) {
    if (m_window && index >= 0 && index < m_list->GetItemCount()) {
        m_list->EnsureVisible(index);
    }
}

// The owner must already hold the column at this index, since its width is computed from there.
// The list gets the column with width 0 first, because setColumnWidth ignores positions the list
// does not have.
void CCoreTableView::insertColumn(std::int32_t index, ITableColumn* column) {
    if (!m_window) {
        return;
    }
    index = std::clamp(index, 0, m_columnCount);
    m_columnCells.insert(m_columnCells.begin() + index, column->getSubItemIndex());
    m_list->InsertColumn(index, toWxString(column->getTitle()), wxLIST_FORMAT_LEFT, 0);
    ++m_columnCount;
    setColumnWidth(index);
}

void CCoreTableView::removeColumn(ITableColumn*, std::int32_t index) {
    if (!m_window || index < 0 || index >= m_columnCount) {
        return;
    }
    m_list->DeleteColumn(index);
    m_columnCells.erase(m_columnCells.begin() + index);
    --m_columnCount;
}

void CCoreTableView::removeAllColumns() {
    while (m_columnCount > 0) {
        removeColumn(nullptr, 0);
    }
}

// The column leaves first, so newIndex counts positions without it: moving column 0 of three to
// index 2 leaves two columns and puts it after them.
void CCoreTableView::moveColumn(std::int32_t newIndex, ITableColumn* column,
                                std::int32_t oldIndex) {
    removeColumn(column, oldIndex);
    insertColumn(newIndex, column);
}

std::int32_t CCoreTableView::indexOfColumn(ITableColumn* column) {
    return m_owner->indexOfColumn(column);
}

// Opens a slot in the list and in the state record; insertRow then attaches the row's data. With
// known states {none, selected, none} and a new row at 1, the record becomes {none, none,
// selected, none}. The list still has index 1 selected, so the loop clears 1 and selects 2.
void CCoreTableView::insertItem(std::int32_t index, ITableRow&) {
    if (!m_window) {
        return;
    }
    const auto count = static_cast<std::int32_t>(m_knownStates.size());
    index = std::clamp(index, 0, count);
    m_knownStates.insert(m_knownStates.begin() + index, 0);
    // Without this, events from the corrections below would make onReflectedCommand report rows
    // that have only moved.
    m_settingState = true;
    m_list->SetItemCount(count + 1);
    // A virtual list keeps its selection by index: the rows from the new one on take their
    // states along.
    for (std::int32_t i = index; i <= count; ++i) {
        const long known = m_knownStates[static_cast<std::size_t>(i)];
        if (listStateOf(i) != known) {
            m_list->SetItemState(i, known, kShownStates);
        }
    }
    m_settingState = false;
    m_list->RefreshItems(index, count);
}

void CCoreTableView::insertRow(std::int32_t index, ITableRow* row) {
    insertItem(index, *row);
    ++m_rowCount;
    attachRowData(index, *row);
}

void CCoreTableView::removeRow(ITableRow*, std::int32_t index) {
    if (!m_window || index < 0 || index >= m_list->GetItemCount()) {
        return;
    }
    // While this is set, selection events start no comparison: until the erase below, the record
    // still has the removed row's entry, and later rows would be matched with their neighbours'
    // states.
    m_removingRow = index;
    m_list->DeleteItem(index);
    m_knownStates.erase(m_knownStates.begin() + index);
    // The following rows get their recorded states back at their new indexes. m_removingRow is
    // still set, which keeps these writes unreported.
    for (std::int32_t i = index; i < static_cast<std::int32_t>(m_knownStates.size()); ++i) {
        const long known = m_knownStates[static_cast<std::size_t>(i)];
        if (listStateOf(i) != known) {
            m_list->SetItemState(i, known, kShownStates);
        }
    }
    --m_rowCount;
    m_removingRow = -1;
    // The owner's rows are numbered as if the removed one were still among them: removing row 2 of
    // five gives rows 3 and 4 the indexes 2 and 3.
    renumberFrom(index + 1, -1);
    fitContentColumns();
}

void CCoreTableView::removeAllRows() {
    if (!m_window) {
        return;
    }
    m_removingRow = 0;
    m_list->DeleteAllItems();
    m_removingRow = -1;
    m_knownStates.clear();
    m_rowCount = 0;
    fitContentColumns();
}

// Shifts selection and focus, not the rows themselves. Going up through the indexes, each selected
// state moves one place into a slot already passed: {none, selected, selected} becomes {selected,
// none, selected}, then {selected, selected, none}. A block selected from row 0 on stays selected
// where it is.
void CCoreTableView::moveSelectedRowsUp() {
    if (!m_window) {
        return;
    }
    const std::int32_t count = m_list->GetItemCount();
    for (std::int32_t i = 1; i < count; ++i) {
        if (listStateOf(i) & wxLIST_STATE_SELECTED) {
            swapItems(i, i - 1);
        }
    }
    reportStateChanges();
}

void CCoreTableView::moveSelectedRowsDown() {
    if (!m_window) {
        return;
    }
    const std::int32_t count = m_list->GetItemCount();
    // Runs from the last row back so that a state just moved down is not met again. For the last
    // row, n + 1 is out of range and swapItems does nothing.
    for (std::int32_t n = count - 1; n >= 0; --n) {
        if (listStateOf(n) & wxLIST_STATE_SELECTED) {
            swapItems(n, n + 1);
        }
    }
    reportStateChanges();
}

void CCoreTableView::swapItems(std::int32_t first, std::int32_t second) {
    // A virtual list holds nothing of an item but its state: that is what moves.
    const std::int32_t count = m_list->GetItemCount();
    if (first < 0 || second < 0 || first >= count || second >= count) {
        return;
    }
    const long firstState = listStateOf(first);
    const long secondState = listStateOf(second);
    m_list->SetItemState(first, secondState, kShownStates);
    m_list->SetItemState(second, firstState, kShownStates);
    m_list->RefreshItem(first);
    m_list->RefreshItem(second);
}

void CCoreTableView::moveRow(std::int32_t newIndex, ITableRow* row, std::int32_t oldIndex) {
    removeRow(row, oldIndex);
    insertRow(newIndex, row);
}

// The record spares a search; a row without one is looked up in the owner. Callers take -1 as not
// found.
std::int32_t CCoreTableView::indexOfRow(ITableRow* row) {
    const P<IBase> data = row->getRowData();
    if (auto* const record = interfaceCast<IRowData>(data.get())) {
        return record->getRowIndex();
    }
    return m_owner->findRowIndex(row);
}

void CCoreTableView::updateCell(ITableRow* row, ITableColumn*) {
    updateRow(row);
}

void CCoreTableView::updateRow(ITableRow* row) {
    const std::int32_t index = indexOfRow(row);
    if (index == -1 || !m_window) {
        return;
    }
    m_list->RefreshItem(index);
    fitContentColumns();
}

// An unknown row must leave first, because -1 is also the idle value of m_reportingRow. Clearing
// that mark swallows one confirmation only: if the row changes its state again during the same
// report, the change is pushed to the list.
void CCoreTableView::updateRowState(ITableRow* row) {
    const std::int32_t index = indexOfRow(row);
    if (index == -1) {
        return;
    }
    if (index == m_reportingRow) {
        // The row confirms the state it is being told of.
        m_reportingRow = -1;
        return;
    }
    pushRowState(index, *row);
}

void CCoreTableView::redrawRow(ITableRow* row) {
    const std::int32_t index = indexOfRow(row);
    if (index != -1 && m_window) {
        m_list->RefreshItem(index);
    }
}

void CCoreTableView::updateColumn(ITableColumn* column) {
    const std::int32_t index = indexOfColumn(column);
    if (index == -1 || !m_window || index >= m_columnCount) {
        return;
    }
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
    item.SetText(toWxString(column->getTitle()));
    item.SetAlign(wxLIST_FORMAT_LEFT);
    m_list->SetColumn(index, item);
    m_columnCells[static_cast<std::size_t>(index)] = column->getSubItemIndex();
    setColumnWidth(index);
    m_list->Refresh();
}

void CCoreTableView::updateColumnHeader(ITableColumn* column) {
    updateColumn(column);
}

void CCoreTableView::updateColumnWidth(ITableColumn* column) {
    const std::int32_t index = indexOfColumn(column);
    if (index != -1) {
        setColumnWidth(index);
    }
}

void CCoreTableView::addRowClickListener(ITableViewRowClickListener* listener) {
    m_rowClickListeners.add(listener, true);
}

void CCoreTableView::addRowClickListenerUnowned(ITableViewRowClickListener* listener) {
    m_rowClickListeners.add(listener, false);
}

bool CCoreTableView::removeRowClickListener(ITableViewRowClickListener* listener) {
    return m_rowClickListeners.remove(listener);
}

// Later rows are numbered by their place in the owner, so the owner must already contain the new
// row. If it then has four rows and the new one is at 1, the records of the last two are set to 2
// and 3.
void CCoreTableView::attachRowData(std::int32_t index, ITableRow& row) {
    row.setRowData(newObject<CRowData>(index, imageIndexOf(row)).get());
    const std::int32_t rows = m_owner->getRowCount();
    for (std::int32_t i = index + 1; i < rows; ++i) {
        const P<IBase> data = m_owner->getRow(i)->getRowData();
        if (auto* const record = interfaceCast<IRowData>(data.get())) {
            record->setRowIndex(i);
        }
    }
    fitContentColumns();
}

void CCoreTableView::renumberFrom(std::int32_t index, std::int32_t shift) {
    const std::int32_t rows = m_owner->getRowCount();
    for (std::int32_t d = index; d < rows; ++d) {
        const P<IBase> data = m_owner->getRow(d)->getRowData();
        strictCast<IRowData>(data.get())->setRowIndex(d + shift);
    }
}

long CCoreTableView::listStateOf(std::int32_t index) const {
    return m_list->GetItemState(index, kShownStates) & kShownStates;
}

void CCoreTableView::takeStatesOver() {
    if (!m_window) {
        return;
    }
    const std::int32_t count = m_list->GetItemCount();
    m_knownStates.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        m_knownStates[static_cast<std::size_t>(i)] = listStateOf(i);
    }
}

void CCoreTableView::reportStateChanges() {
    if (!m_window) {
        return;
    }
    const std::int32_t count = m_list->GetItemCount();
    m_knownStates.resize(static_cast<std::size_t>(count));
    // The size is read again on each pass because a row's stateChanged may call back and remove
    // rows.
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(m_knownStates.size());
         ++i) {
        const long state = listStateOf(i);
        long& known = m_knownStates[static_cast<std::size_t>(i)];
        if (state != known) {
            // Only differing bits remain: a row known as selected that is now selected and focused
            // reports the focus alone.
            const long changed = state ^ known;
            // Recorded before the row is told, so that a comparison started from the callback does
            // not report the change again. The reference is not used after the call, as a callback
            // may resize the vector.
            known = state;
            onItemStatesChanged(i, i, state, changed);
        }
    }
}

void CCoreTableView::onItemStatesChanged(std::int32_t first, std::int32_t last, long newBits,
                                         long changedBits) {
    std::int32_t newState = 0;
    std::int32_t changedState = 0;
    toRowState(newState, changedState, newBits, changedBits);
    // Holds the owner, and with it the peer, while the rows run code of their own.
    const P<ITableView> owner(m_owner);
    for (std::int32_t index = first; index <= last; ++index) {
        m_reportingRow = index;
        owner->getRow(index)->stateChanged(newState, changedState);
    }
    m_reportingRow = -1;
}

void CCoreTableView::pushRowState(std::int32_t index, ITableRow& row) {
    if (!m_window || index < 0 || index >= m_list->GetItemCount()) {
        return;
    }
    const std::int32_t state = row.getState(kTableRowAllStates);
    long bits = 0;
    if (state & kTableRowSelected) {
        bits |= wxLIST_STATE_SELECTED;
    }
    if (state & kTableRowFocused) {
        bits |= wxLIST_STATE_FOCUSED;
    }
    // Moving the focus takes it from another row: that one is seen as it is now, too.
    const long focusedBefore = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    m_settingState = true;
    m_list->SetItemState(index, bits, kShownStates);
    m_settingState = false;
    m_knownStates.resize(static_cast<std::size_t>(m_list->GetItemCount()));
    // The state is read back from the list, so the next comparison finds no difference. If the
    // focus goes from row 2 to row 5, entry 5 gains the bit and entry 2 loses it, and neither is
    // reported.
    m_knownStates[static_cast<std::size_t>(index)] = listStateOf(index);
    if (focusedBefore >= 0 && focusedBefore < static_cast<long>(m_knownStates.size())) {
        m_knownStates[static_cast<std::size_t>(focusedBefore)] =
            listStateOf(static_cast<std::int32_t>(focusedBefore));
    }
}

void CCoreTableView::toRowState(std::int32_t& newState, std::int32_t& changedState, long newBits,
                                long changedBits) {
    const auto convert = [](long bits) {
        return ((bits & wxLIST_STATE_SELECTED) ? kTableRowSelected : 0) |
               ((bits & wxLIST_STATE_FOCUSED) ? kTableRowFocused : 0);
    };
    newState = convert(newBits);
    changedState = convert(changedBits);
}

// A column's position is not its cell: with m_columnCells {2, 0}, the first column draws cell 2
// and the second cell 0.
wxString CCoreTableView::cellText(long item, long column) {
    if (column < 0 || column >= static_cast<long>(m_columnCells.size())) {
        return wxString();
    }
    const P<ITableRow> row = m_owner->getRow(static_cast<std::int32_t>(item));
    return toWxString(row->getCellText(m_columnCells[static_cast<std::size_t>(column)]));
}

// Icons belong to cell 0, wherever its column stands; -1 means no image, also for a row without a
// record.
int CCoreTableView::cellImage(long item, long column) {
    if (!m_showImages || column < 0 || column >= static_cast<long>(m_columnCells.size()) ||
        m_columnCells[static_cast<std::size_t>(column)] != 0) {
        return -1;
    }
    const P<IBase> data = m_owner->getRow(static_cast<std::int32_t>(item))->getRowData();
    return data ? strictCast<IRowData>(data.get())->getImageIndex() : -1;
}

bool CCoreTableView::onReflectedCommand(wxCommandEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LIST_ITEM_SELECTED || type == wxEVT_LIST_ITEM_DESELECTED ||
        type == wxEVT_LIST_ITEM_FOCUSED) {
        // The list tells of some of the rows its selection changed; the peer compares them
        // all, which also covers the ranges the list changes without telling.
        if (!m_settingState && m_removingRow == -1) {
            reportStateChanges();
        }
    } else if (type == wxEVT_LIST_ITEM_ACTIVATED) {
        notifyRowClicked(static_cast<std::int32_t>(static_cast<wxListEvent&>(event).GetIndex()));
    }
    return CCoreWindow::onReflectedCommand(event);
}

void CCoreTableView::notifyRowClicked(std::int32_t index) {
    if (index < 0 || index >= m_rowCount) {
        return;
    }
    // The owner and the row are held so that a listener may remove the row while others are still
    // to be told.
    const P<ITableView> owner(m_owner);
    const P<ITableRow> row = owner->getRow(index);
    m_rowClickListeners.notify(
        [&](ITableViewRowClickListener& listener) { listener.rowClicked(*owner, *row); });
}

}  // namespace vanto::gui::win32
