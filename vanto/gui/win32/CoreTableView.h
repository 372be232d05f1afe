#pragma once

#include <wx/colour.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/gui/TableViewInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "vanto/gui/win32/TableListControl.h"

class wxBitmap;
class wxImageList;

namespace vanto::gui::win32 {

// The peer of a portable table: a list control in report and virtual mode that stores no cell
// texts. It asks the owner's rows for their texts and icons when it draws them, keeps the
// rows' icons in an image list (one entry per distinct icon), sizes the columns from their
// titles, their cells and their size limits, reports the user's selection changes to the
// rows (stateChanged) and double clicks (activations) to the row-click listeners.
//
// The owner is not held: it owns the peer. Each row gets a CRowData that records its list
// index and its image index. The rows' own states are shown through updateRowState; the
// peer's own changes are never reported back. GUI thread only. Raises CCastError when the
// owner's parent has no core window of this back end, an icon is not one of the system layer
// or a row carries a row record of another kind.
class CCoreTableView : public CCoreWindow,
                       public virtual ICoreTableView,
                       protected ITableListSource {
public:
    // The record the peer attaches to each row.
    class IRowData : public virtual IBase {
    public:
        virtual void setRowIndex(std::int32_t index) = 0;
        virtual std::int32_t getRowIndex() = 0;
        virtual void setImageIndex(std::int32_t index) = 0;
        virtual std::int32_t getImageIndex() = 0;
    };

    class CRowData : public CObject, public virtual IRowData {
    public:
        CRowData(std::int32_t rowIndex, std::int32_t imageIndex)
            : m_rowIndex(rowIndex), m_imageIndex(imageIndex) {}
        void setRowIndex(std::int32_t index) override { m_rowIndex = index; }
        std::int32_t getRowIndex() override { return m_rowIndex; }
        void setImageIndex(std::int32_t index) override { m_imageIndex = index; }
        std::int32_t getImageIndex() override { return m_imageIndex; }

    private:
        std::int32_t m_rowIndex;
        std::int32_t m_imageIndex;
    };

    static P<CCoreTableView> create(ITableView* owner, IWin32WindowSystem* windowSystem);

    CCoreTableView(ITableView* owner, IWin32WindowSystem* windowSystem, CTableListControl* window);
    ~CCoreTableView() override;

    // ICoreTableView
    void optionHookA(std::int32_t) override {}
    P<IBase> ownerCall(std::int32_t operation, IBase* argument) override;
    void setShowImages(bool show) override;
    void ensureRowVisible(std::int32_t index) override;
    void insertingColumn(std::int32_t, ITableColumn*) override {}
    void insertColumn(std::int32_t index, ITableColumn* column) override;
    void removingColumn(ITableColumn*, std::int32_t) override {}
    void removeColumn(ITableColumn* column, std::int32_t index) override;
    void removingAllColumns() override {}
    void removeAllColumns() override;
    void movingColumn(std::int32_t, ITableColumn*, std::int32_t) override {}
    void moveColumn(std::int32_t newIndex, ITableColumn* column, std::int32_t oldIndex) override;
    std::int32_t indexOfColumn(ITableColumn* column) override;
    void insertingRow(std::int32_t, ITableRow*) override {}
    void insertRow(std::int32_t index, ITableRow* row) override;
    void removingRow(ITableRow*, std::int32_t) override {}
    void removeRow(ITableRow* row, std::int32_t index) override;
    void removingAllRows() override {}
    void removeAllRows() override;
    void moveSelectedRowsUp() override;
    void moveSelectedRowsDown() override;
    void movingRow(std::int32_t, ITableRow*, std::int32_t) override {}
    void moveRow(std::int32_t newIndex, ITableRow* row, std::int32_t oldIndex) override;
    std::int32_t indexOfRow(ITableRow* row) override;
    void updateCell(ITableRow* row, ITableColumn* column) override;
    void updateRow(ITableRow* row) override;
    void updateRowState(ITableRow* row) override;
    void redrawRow(ITableRow* row) override;
    void updateColumn(ITableColumn* column) override;
    void updateColumnHeader(ITableColumn* column) override;
    void updateColumnWidth(ITableColumn* column) override;
    void optionHookB(std::int32_t) override {}
    void optionHookC(std::int32_t) override {}
    void optionHookD(std::int32_t) override {}
    void addRowClickListener(ITableViewRowClickListener* listener) override;
    void addRowClickListenerUnowned(ITableViewRowClickListener* listener) override;
    bool removeRowClickListener(ITableViewRowClickListener* listener) override;

    // ICoreWindow
    void place(CPoint point) override;
    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;
    void setBackgroundColor(CColor colour) override;
    void resetBackgroundColor() override;

    // The width a column gets at its position: the widest of its minimum, its cells (for a
    // column sized to its content, up to its maximum) and its title.
    virtual std::int32_t computeColumnWidth(std::int32_t index);

protected:
    // The width of a cell's text with the cell's margins, and the icon's room when it has one.
    virtual std::int32_t measureCellText(const String& text, bool withIcon);
    virtual std::int32_t measureHeaderText(const String& text);
    // Tells the rows first to last of their new states (list state bits) and the bits that
    // changed.
    virtual void onItemStatesChanged(std::int32_t first, std::int32_t last, long newBits,
                                     long changedBits);
    // Shows the row's own selection and focus in the list without reporting them back.
    virtual void pushRowState(std::int32_t index, ITableRow& row);
    // List state bits as row state bits (kTableRowSelected, kTableRowFocused).
    virtual void toRowState(std::int32_t& newState, std::int32_t& changedState, long newBits,
                            long changedBits);
    virtual void insertItem(std::int32_t index, ITableRow& row);

    // ITableListSource: the texts and icons of the rows being drawn.
    wxString cellText(long item, long column) override;
    int cellImage(long item, long column) override;
    bool rowChecked(long) override { return false; }

    bool onReflectedCommand(wxCommandEvent& event) override;

    // The list state (selection and focus) of every row as last seen or set by the peer.
    void takeStatesOver();
    std::int32_t smallIconWidth() const;
    std::int32_t smallIconHeight() const;

    ITableView* m_owner;
    CTableListControl* m_list;

private:
    long listStateOf(std::int32_t index) const;
    // Compares the list's states with the last ones seen and reports the differences.
    void reportStateChanges();
    void notifyRowClicked(std::int32_t index);
    std::int32_t imageIndexOf(ITableRow& row);
    void attachRowData(std::int32_t index, ITableRow& row);
    void renumberFrom(std::int32_t index, std::int32_t shift);
    void fitContentColumns();
    void swapItems(std::int32_t first, std::int32_t second);
    void setColumnWidth(std::int32_t index);

    bool m_settingState = false;
    std::int32_t m_reportingRow = -1;
    std::int32_t m_columnCount = 0;
    std::int32_t m_rowCount = 0;
    bool m_showImages = false;
    std::unique_ptr<wxImageList> m_imageList;
    // Every icon in the image list, in its order; keeps the icons alive.
    std::vector<P<IIcon>> m_icons;
    std::int32_t m_removingRow = -1;
    wxColour m_savedBackground;
    TFrailArray<ITableViewRowClickListener> m_rowClickListeners;
    // The cell each column shows, by position.
    std::vector<std::int32_t> m_columnCells;
    std::vector<long> m_knownStates;
};

// An icon of the system layer as a bitmap of the given size (scaled when it has another).
wxBitmap smallBitmapOf(IIcon& icon, std::int32_t width, std::int32_t height);

}  // namespace vanto::gui::win32
