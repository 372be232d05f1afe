#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "vanto/gui/TableViewInterfaces.h"
#include "vanto/gui/WindowImpl.h"

// Small portable owners of the table peers for the peers' tests: a table keeps its columns
// and rows as the portable table does, makes its peer through the factory of its type and
// announces its changes to it; rows record what the peer asks and tells them.
namespace vanto::gui::win32::testing {

// A size of fixed pixels, whatever the window.
class CFixedGUISize : public CObject, public virtual IGUISize {
public:
    CFixedGUISize(std::int32_t width, std::int32_t height) : m_size{width, height} {}
    CSize computeSize(IWindow&) override { return m_size; }

private:
    CSize m_size;
};

class CTestTableColumn : public CObject, public virtual ITableColumn {
public:
    // Widths of -1 leave the minimum or the maximum unset.
    CTestTableColumn(const String& title, std::int32_t cell, std::int32_t widthMode,
                     std::int32_t minimum = -1, std::int32_t maximum = -1);

    String getTitle() override { return m_title; }
    std::int32_t getWidthMode() override { return m_widthMode; }
    P<IGUISizeLimits> getSizeLimits() override { return m_limits; }
    std::int32_t getSubItemIndex() override { return m_cell; }

    void setTitle(const String& title) { m_title = title; }

private:
    String m_title;
    std::int32_t m_cell;
    std::int32_t m_widthMode;
    P<IGUISizeLimits> m_limits;
};

class CTestTableRow : public CObject, public virtual ITableRow {
public:
    CTestTableRow(std::vector<String> cells, IIcon* icon, std::int32_t state = 0);

    String getCellText(std::int32_t cell) override;
    P<IIcon> getIcon() override { return m_icon; }
    void stateChanged(std::int32_t newState, std::int32_t changed) override;
    std::int32_t getState(std::int32_t mask) override { return m_state & mask; }
    void setRowData(IBase* data) override { m_rowData = data; }
    P<IBase> getRowData() override { return m_rowData; }

    // The program changes the row's state (the peer is told through updateRowState).
    void setState(std::int32_t state) { m_state = state; }

    std::int32_t textRequests = 0;
    // (new state, changed bits) of every stateChanged.
    std::vector<std::pair<std::int32_t, std::int32_t>> reports;

private:
    std::vector<String> m_cells;
    P<IIcon> m_icon;
    std::int32_t m_state;
    P<IBase> m_rowData;
};

class CTestTableView : public CWindow, public virtual ITableView {
public:
    CTestTableView(std::vector<P<CTestTableColumn>> columns, bool showImages);

    P<IBase> ownerCall(std::int32_t operation, IBase* argument) override;
    bool isShowingImages() override { return m_showImages; }
    std::int32_t getColumnCount() override;
    P<ITableColumn> getColumn(std::int32_t index) override;
    std::int32_t indexOfColumn(ITableColumn* column) override;
    std::int32_t getRowCount() override;
    P<ITableRow> getRow(std::int32_t index) override;
    std::int32_t findRowIndex(ITableRow* row) override;
    P<IFrailEnum> getRowClickListeners() override { return m_listeners.createEnum(); }

    // The rows before the peer exists.
    void addRows(std::vector<P<CTestTableRow>> rows);
    // Changes told to the peer as the portable table does.
    void insertRow(std::int32_t index, const P<CTestTableRow>& row);
    void removeRow(std::int32_t index);
    void removeAllRows();
    void addRowClickListener(ITableViewRowClickListener* listener);

    ICoreTableView& peer() const { return *m_peer; }
    CTestTableRow& row(std::int32_t index) { return *m_rows[static_cast<std::size_t>(index)]; }
    const std::vector<P<CTestTableRow>>& rows() const { return m_rows; }

    // The last ownerCall.
    std::int32_t lastOperation = -1;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    P<ICoreTableView> m_peer;

private:
    std::vector<P<CTestTableColumn>> m_columns;
    std::vector<P<CTestTableRow>> m_rows;
    bool m_showImages;
    TFrailArray<ITableViewRowClickListener> m_listeners;
};

class CTestCheckTableView : public CTestTableView, public virtual ICheckTableView {
public:
    using CTestTableView::CTestTableView;

    P<IIcon> getUncheckedIcon() override { return m_unchecked; }
    P<IIcon> getCheckedIcon() override { return m_checked; }
    void setCheckIcons(IIcon* unchecked, IIcon* checked);

protected:
    void createCoreWindow() override;

private:
    P<IIcon> m_unchecked;
    P<IIcon> m_checked;
};

}  // namespace vanto::gui::win32::testing
