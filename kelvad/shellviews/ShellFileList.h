#pragma once
// The shell file list: a report list of one folder's contents with the columns Name, Type,
// Size and Created, each item marked with the state icon of the owner's provider, following
// the folder's changes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include <wx/gdicmn.h>

#include "kelvad/shellviews/ShellFileListModel.h"
#include "kelvad/shellviews/ShellRefreshRule.h"

class wxImageList;
class wxListCtrl;
class wxTimer;
class wxWindow;
class CShellItemStateProvider;
class CShellFileListWindow;

namespace vanto::win32 {
class CFolderChangeNotification;
}

// Wraps a report-style wxListCtrl (virtual: the rows are read from the records) child of the
// owner. The owner creates it with Create, forwards nothing (the list handles its own events)
// and receives its messages (ShellViewMessages.h). The wrapper owns the records, the folder's
// change notification and the watch timer (id 19, 500 ms); the window belongs to its parent.
// The provider is not owned. Shell errors of single items leave those items out; a folder
// that cannot be read shows no items; no message box is shown. GUI thread.
class CShellFileList {
public:
    CShellFileList();
    ~CShellFileList();
    CShellFileList(const CShellFileList&) = delete;
    CShellFileList& operator=(const CShellFileList&) = delete;

    // Creates the list in the parent with the four columns, sorted by Name ascending. The
    // message id is the owner's; provider may be null. False when the window cannot be made.
    bool Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                CShellItemStateProvider* provider);
    // Full reload of the folder; its change notification is watched while it is shown (a
    // folder without path is not watched).
    void ShowFolder(const vanto::win32::CItemIDList& folder);
    // No folder shown any more: every row goes and the watch stops.
    void RemoveAll();
    // Asks the provider for every item's state again.
    void RefreshStates();
    bool HasSelection() const;
    // The record of a row; null outside the rows.
    const SShellListItem* GetItem(int index) const;
    // Drops the records, the watch and the timer and destroys the window.
    void Destroy();

    wxListCtrl* GetWindow() const;
    const CShellFileListModel& GetModel() const { return m_model; }
    // The clock of the refresh rule in milliseconds (the steady clock unless set).
    void SetClock(std::function<std::uint64_t()> clock);
    // The texts and pictures the window shows for a row.
    std::u16string CellText(long row, long column) const;
    int RowImage(long row);
    // The state image a row shows: state + 1 for a state above 0, else -1 (none).
    int RowStateImage(long row) const;

private:
    friend class CShellFileListWindow;

    void OnColumnClick(int column);
    void OnDoubleClick(const wxPoint& point);
    void OnRightClick(long row);
    void OnLeftDown(const wxPoint& point);
    void OnSelectAll();
    void OnWatchTick();
    void Watch(const std::u16string& folderPath);
    void StopWatching();
    // Shows the model's rows again, keeping the selected items selected.
    void SyncRows(const std::vector<vanto::P<vanto::win32::CItemIDList>>& selected);
    std::vector<vanto::P<vanto::win32::CItemIDList>> SelectedItems() const;
    void Send(std::int32_t wParam, std::int64_t lParam) const;

    CShellFileListWindow* m_list = nullptr;
    std::uint32_t m_message = 0;
    CShellItemStateProvider* m_provider = nullptr;
    CShellFileListModel m_model;
    std::unique_ptr<vanto::win32::CFolderChangeNotification> m_notification;
    std::unique_ptr<wxTimer> m_timer;
    CShellRefreshRule m_refreshRule;
    std::function<std::uint64_t()> m_clock;
    // Row pictures with a provider: (state image, icon) -> index in the list's own images.
    std::map<std::pair<int, int>, int> m_composed;
    wxImageList* m_rowImages = nullptr;
};
