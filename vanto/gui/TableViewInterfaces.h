#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/GUISizes.h"
#include "vanto/gui/Window.h"

namespace vanto {
class IValueList;
}

namespace vanto::gui {

class ITableView;

// Row state bits that a table's peer and its rows exchange.
inline constexpr std::int32_t kTableRowSelected = 1;
inline constexpr std::int32_t kTableRowFocused = 2;
// Only in tables whose rows carry a check box.
inline constexpr std::int32_t kTableRowChecked = 4;
inline constexpr std::int32_t kTableRowAllStates = -1;

// A column of a table: its title, how its width is found and which cell of a row it shows.
class ITableColumn : public virtual IBase {
public:
    // A column of this width mode is as wide as its widest cell (within its size limits).
    static constexpr std::int32_t kWidthFitsContent = 1;

    virtual String getTitle() = 0;
    virtual std::int32_t getWidthMode() = 0;
    // The column's minimum and maximum width (the widths of the lower and upper sizes); null
    // when it has none.
    virtual P<IGUISizeLimits> getSizeLimits() = 0;
    // The cell of a row that the column shows; the column of cell 0 also shows the row icons.
    virtual std::int32_t getSubItemIndex() = 0;
};

// A row of a table. The row answers for its cells, its icon and its state; the peer attaches
// a record of its own to it (setRowData) and asks for it again.
class ITableRow : public virtual IBase {
public:
    virtual String getCellText(std::int32_t cell) = 0;
    // Null for a row without icon.
    virtual P<IIcon> getIcon() = 0;
    // The user changed the row's state: newState holds the state bits, changed the bits that
    // changed (all bits set: the bits of newState are to be taken as they are).
    virtual void stateChanged(std::int32_t newState, std::int32_t changed) = 0;
    // The row's state bits within the mask.
    virtual std::int32_t getState(std::int32_t mask) = 0;
    virtual void setRowData(IBase* data) = 0;
    virtual P<IBase> getRowData() = 0;
};

// Told when the user double-clicks (activates) a row.
class ITableViewRowClickListener : public virtual IBase {
public:
    virtual void rowClicked(ITableView& table, ITableRow& row) = 0;
};

// The peer of a table: a list of the owner's rows in columns that asks the rows for their
// texts and icons only while they are drawn. The owner announces each change of its columns
// and rows before (the "-ing" calls) and after it; it already lists an inserted row and
// still lists a removed one when it calls insertRow or removeRow.
class ICoreTableView : public virtual ICoreWindow {
public:
    virtual void optionHookA(std::int32_t value) = 0;
    // Passed on unchanged to the owner's ownerCall.
    virtual P<IBase> ownerCall(std::int32_t operation, IBase* argument) = 0;
    virtual void setShowImages(bool show) = 0;
    virtual void ensureRowVisible(std::int32_t index) = 0;
    virtual void insertingColumn(std::int32_t index, ITableColumn* column) = 0;
    virtual void insertColumn(std::int32_t index, ITableColumn* column) = 0;
    virtual void removingColumn(ITableColumn* column, std::int32_t index) = 0;
    virtual void removeColumn(ITableColumn* column, std::int32_t index) = 0;
    virtual void removingAllColumns() = 0;
    virtual void removeAllColumns() = 0;
    virtual void movingColumn(std::int32_t newIndex, ITableColumn* column,
                              std::int32_t oldIndex) = 0;
    virtual void moveColumn(std::int32_t newIndex, ITableColumn* column, std::int32_t oldIndex) = 0;
    virtual std::int32_t indexOfColumn(ITableColumn* column) = 0;
    virtual void insertingRow(std::int32_t index, ITableRow* row) = 0;
    virtual void insertRow(std::int32_t index, ITableRow* row) = 0;
    virtual void removingRow(ITableRow* row, std::int32_t index) = 0;
    virtual void removeRow(ITableRow* row, std::int32_t index) = 0;
    virtual void removingAllRows() = 0;
    virtual void removeAllRows() = 0;
    virtual void moveSelectedRowsUp() = 0;
    virtual void moveSelectedRowsDown() = 0;
    virtual void movingRow(std::int32_t newIndex, ITableRow* row, std::int32_t oldIndex) = 0;
    virtual void moveRow(std::int32_t newIndex, ITableRow* row, std::int32_t oldIndex) = 0;
    // -1 when the table does not show the row.
    virtual std::int32_t indexOfRow(ITableRow* row) = 0;
    virtual void updateCell(ITableRow* row, ITableColumn* column) = 0;
    virtual void updateRow(ITableRow* row) = 0;
    // Shows the row's own state (getState) without reporting it back.
    virtual void updateRowState(ITableRow* row) = 0;
    virtual void redrawRow(ITableRow* row) = 0;
    virtual void updateColumn(ITableColumn* column) = 0;
    virtual void updateColumnHeader(ITableColumn* column) = 0;
    virtual void updateColumnWidth(ITableColumn* column) = 0;
    virtual void optionHookB(std::int32_t value) = 0;
    virtual void optionHookC(std::int32_t value) = 0;
    virtual void optionHookD(std::int32_t value) = 0;
    virtual void addRowClickListener(ITableViewRowClickListener* listener) = 0;
    virtual void addRowClickListenerUnowned(ITableViewRowClickListener* listener) = 0;
    virtual bool removeRowClickListener(ITableViewRowClickListener* listener) = 0;
};

// What a table's peer reads of the portable table that owns it. GUI thread only.
class ITableView : public virtual IWindow {
public:
    // An operation the owner defines; the peer passes it on unchanged.
    virtual P<IBase> ownerCall(std::int32_t operation, IBase* argument) = 0;
    virtual bool isShowingImages() = 0;
    virtual std::int32_t getColumnCount() = 0;
    virtual P<ITableColumn> getColumn(std::int32_t index) = 0;
    virtual std::int32_t indexOfColumn(ITableColumn* column) = 0;
    virtual std::int32_t getRowCount() = 0;
    virtual P<ITableRow> getRow(std::int32_t index) = 0;
    virtual std::int32_t findRowIndex(ITableRow* row) = 0;
    // ITableViewRowClickListener entries, each with its held flag.
    virtual P<IFrailEnum> getRowClickListeners() = 0;
};

// The peer of a table whose rows carry a check box (row state bit kTableRowChecked).
class ICoreCheckTableView : public virtual ICoreTableView {
public:
    // The pictures of an unchecked and a checked box; both are required.
    virtual void setCheckImages(IIcon* unchecked, IIcon* checked) = 0;
};

// A table whose rows carry a check box. Without both icons the control's own boxes show.
class ICheckTableView : public virtual ITableView {
public:
    virtual P<IIcon> getUncheckedIcon() = 0;
    virtual P<IIcon> getCheckedIcon() = 0;
};

// Registered as "vanto.gui.CoreTableViewFactory".
class ICoreTableViewFactory : public virtual IBase {
public:
    virtual P<ICoreTableView> createCoreTableView(ITableView* owner, IValueList* properties,
                                                  bool noProperties) = 0;
};

// Registered as "vanto.gui.CoreCheckTableViewFactory".
class ICoreCheckTableViewFactory : public virtual IBase {
public:
    virtual P<ICoreCheckTableView> createCoreCheckTableView(ICheckTableView* owner,
                                                            IValueList* properties,
                                                            bool noProperties) = 0;
};

}  // namespace vanto::gui
