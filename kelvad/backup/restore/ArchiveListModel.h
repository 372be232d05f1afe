#pragma once
// The content of the archive file list without a display: the rows of one folder of the
// restore tree in the order shown, and their sort by column.

#include <vector>

#include "kelvad/backup/restore/ArchiveViewRows.h"

// Owns the rows of the shown folder; the folder and its items belong to the restore tree,
// which outlives the model (ShowFolder(nullptr) before the tree goes). GUI thread.
class CArchiveListModel {
public:
    // The folder's children in its order, then sorted; none for a null folder.
    void ShowFolder(const CArchiveItem* folder);
    // Reads every row's check state again; the rows whose state changed.
    std::vector<int> RefreshStates();

    // A click on the column's header: the same column again turns the direction, another one
    // sorts ascending. Then the sort.
    void ClickColumn(int column);
    void Sort();
    int GetSortColumn() const { return m_sortColumn; }
    // 1 ascending, -1 descending.
    int GetSortDirection() const { return m_sortDirection; }

    const CArchiveItem* GetFolder() const { return m_folder; }
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // Null for an index outside the rows.
    const SArchiveListRow* GetRow(int index) const;
    SArchiveListRow* GetRow(int index);
    // The row of the item; -1 when it is not shown.
    int FindRow(const CArchiveItem* item) const;

private:
    const CArchiveItem* m_folder = nullptr;
    std::vector<SArchiveListRow> m_rows;
    int m_sortColumn = kArchiveColumnName;
    int m_sortDirection = 1;
};
