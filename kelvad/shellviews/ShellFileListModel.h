#pragma once
// The content of the shell file list without a display: the records of one folder's items in
// the order shown, their column texts, the sort by column and the refresh that follows the
// folder's changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/shellviews/ShellItems.h"

// Columns of the list.
enum EShellListColumn : int {
    kShellColumnName = 0,
    kShellColumnType = 1,
    kShellColumnSize = 2,
    kShellColumnCreated = 3,
};

// Column Size: "%d KB" of (size + 512) / 1024 in 64 bits, at least 1 for a non-empty item;
// nothing for a folder of size 0 (and for volume roots), "0 KB" for an empty file.
std::u16string ShellSizeText(const SShellListItem& item);
// Column Created: the creation time in local time as the short date, one blank and the time
// without seconds; empty for a zero time.
std::u16string ShellCreatedText(const SShellListItem& item);
// The comparison of two rows by a column, before the direction is applied: Name puts folders
// before files and volume roots before other folders, then the parsing names without case in
// the user's locale; Type compares the type names the same way; Size the sizes; Created the
// creation times. -1, 0 or 1.
int CompareShellListItems(const SShellListItem& a, const SShellListItem& b, int column);

// Owns the records of the shown folder. Not copyable; GUI thread (the provider's).
class CShellFileListModel {
public:
    // provider: not owned, may be null (every state 0 then).
    explicit CShellFileListModel(CShellItemStateProvider* provider);

    // Full reload of the folder's items, sorted. A folder that cannot be bound or enumerated
    // gives no items.
    void ShowFolder(const vanto::win32::CItemIDList& folder);
    // The shown folder again: items still there are rebuilt in place (one that cannot be
    // rebuilt goes), new ones are appended, vanished ones go; then the sort. Nothing without a
    // shown folder.
    void Refresh();
    // No folder and no items; the sort stays.
    void Clear();
    // Asks the provider again for every item; the indexes whose state changed.
    std::vector<int> RefreshStates();

    // A click on the column's header: the same column again turns the direction, another one
    // sorts ascending. Then the sort.
    void ClickColumn(int column);
    void Sort();
    int GetSortColumn() const { return m_sortColumn; }
    // 1 ascending, -1 descending.
    int GetSortDirection() const { return m_sortDirection; }

    const vanto::win32::CItemIDList* GetFolder() const { return m_folder.get(); }
    // The shown folder's path ("/" stays "/"); empty without one.
    std::u16string GetFolderPath() const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // Null for an index outside the rows.
    const SShellListItem* GetItem(int index) const;
    SShellListItem* GetItem(int index);
    // The row of the item whose id list equals the given one; -1 when none.
    int FindItem(const vanto::win32::CItemIDList& idList) const;

private:
    void Fill(bool refresh);

    CShellItemStateProvider* m_provider;
    vanto::P<vanto::win32::CItemIDList> m_folder;
    std::vector<std::unique_ptr<SShellListItem>> m_items;
    int m_sortColumn = kShellColumnName;
    int m_sortDirection = 1;
};
