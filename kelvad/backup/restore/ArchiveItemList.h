#pragma once
// The file list of a backup being restored: the content of one folder of the restore tree in
// the columns Name, Type, Size and Created, each row with the picture of its check state.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <wx/gdicmn.h>

#include "kelvad/backup/restore/ArchiveListModel.h"

class wxImageList;
class wxListCtrl;
class wxWindow;

// Wraps a virtual report-style wxListCtrl child of the owner, sorted by Name ascending at
// first; a click on a column header sorts by it (again: the other way). A row's picture is the
// owner's state picture (check state + 1) followed by the item's icon. The owner receives one
// window message whose id it chose (kelvad/shellviews/ShellViewMessages.h): wParam 0 with the
// row's item when a folder row was double-clicked, 1 with the row index for a file row, 2 with
// the row's item when a row was right-clicked, 4 with the hit-test record when the left button
// was released on a row's state picture. Ctrl+A selects every row. The items belong to the
// restore tree, which outlives the rows (ShowFolder(nullptr) or Destroy before it goes); the
// state list is the owner's. The window belongs to its parent. GUI thread.
class CArchiveItemList {
public:
    static constexpr std::int32_t kFolderOpened = 0;
    static constexpr std::int32_t kFileOpened = 1;
    static constexpr std::int32_t kItemMenu = 2;
    static constexpr std::int32_t kStateClicked = 4;

    CArchiveItemList() = default;
    ~CArchiveItemList();
    CArchiveItemList(const CArchiveItemList&) = delete;
    CArchiveItemList& operator=(const CArchiveItemList&) = delete;

    // Creates the list in the parent with its four columns. False when the window cannot be
    // made.
    bool Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                wxImageList* stateImages);
    // Shows the children of the folder (none for null), sorted as before.
    void ShowFolder(const CArchiveItem* folder);
    // Every row's picture again from its item's check state.
    void RefreshCheckImages();
    void SelectAll(bool select);
    void Destroy();

    wxListCtrl* GetWindow() const;
    const CArchiveListModel& GetModel() const { return m_model; }
    // The texts and the picture the window shows for a row.
    std::u16string CellText(long row, long column) const;
    int RowImage(long row);
    // The state picture a row shows: its check state + 1; -1 outside the rows.
    int RowStateImage(long row) const;

private:
    class CWindow;

    void OnColumnClick(int column);
    void OnDoubleClick(const wxPoint& point);
    void OnRightClick(long row);
    void OnLeftUp(const wxPoint& point);
    void SyncRows();
    void Send(std::int32_t wParam, std::int64_t lParam) const;

    CWindow* m_list = nullptr;
    std::uint32_t m_message = 0;
    wxImageList* m_states = nullptr;
    CArchiveListModel m_model;
    // Row pictures: (state picture, icon) -> index in the list's own pictures.
    std::map<std::pair<int, int>, int> m_composed;
    wxImageList* m_rowImages = nullptr;
};
