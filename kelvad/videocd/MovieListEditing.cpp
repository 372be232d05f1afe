// Editing the movie list: rows written from the engine list, the buttons and totals of the
// selection, adding through the open dialog and by dropping, removing, moving by buttons and
// by dragging rows, and opening a movie with the desktop's player. Every change goes to the
// engine list first; the rows follow it.
#include <algorithm>

#include <wx/statbox.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/filedialog/FileDialogPaths.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/filedialog/FileTypes.h"
#include "kelvad/listctrl/ListCtrlExTypes.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/status/EngineFormatList.h"
#include "kelvad/taskpages/ConfirmDialogs.h"
#include "kelvad/videocd/MovieListDlg.h"
#include "kelvad/videocd/MovieListRules.h"
#include "kelvad/videocd/MovieListTexts.h"
#include "kelvad/videocd/MovieListView.h"
#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "wxutil/WxText.h"

namespace ids = movielistids;
using movielistview::fromWx;
using movielistview::localized;
using movielistview::toWx;

namespace {

// The user folder that picks from other locations are copied into: the videos.
constexpr int kUserFolderVideos = 25;

}  // namespace

// Hands each selection of the open dialog to the page while the dialog stays open.
class CMovieListDlg::CAddListener : public vanto::CObject, public kelvat::IFileDialogExListener {
public:
    explicit CAddListener(CMovieListDlg& page) : m_page(page) {}

    // A null array counts as an empty selection, and entries that are not URIs are passed over.
    // AddMovies ignores an empty list, so such a call leaves the project untouched.
    void OnItemsAdded(const vanto::P<vanto::IArray>& uris, bool* close, bool*) override {
        std::vector<std::u16string> paths;
        const std::int32_t count = uris ? uris->getCount() : 0;
        for (std::int32_t i = 0; i < count; ++i) {
            const vanto::P<vanto::IURI> uri = vanto::interfaceCast<vanto::IURI>(uris->get(i));
            if (uri) {
                paths.push_back(kelvat::localPathOf(*uri));
            }
        }
        m_page.AddMovies(paths);
        // The dialog stays for the next selection until the user closes it.
        if (close) {
            *close = false;
        }
    }

private:
    CMovieListDlg& m_page;
};

// Overwrites an existing row or appends one, keeping m_rowItems in step either way. With three
// rows, index 1 is rewritten in place, while index 3 is inserted at the end and its item pushed
// back. New rows therefore have to be written in ascending order without gaps.
void CMovieListDlg::SetTrackRow(int row) {
    if (!m_videoTrackList || !m_list) {
        return;
    }
    const auto item = vorx::Ref<vorx::ISimpleVideoItem>::adopt(m_videoTrackList->GetItem(row));
    if (!item) {
        return;
    }
    const auto url = vorx::Ref<vorx::IString>::adopt(item->GetUrlText());
    const movielist::SMovieRowTexts texts =
        movielist::movieRowTexts(row, engineUrlText(engineTextOf(url.get())), item->GetDuration(),
                                 item->GetSize(), movielistview::numberFormat(App()));
    if (row < m_list->GetItemCount()) {
        m_rowItems[static_cast<std::size_t>(row)] = item;
        m_list->SetItemText(row, 0, toWx(texts.track));
    } else {
        row = m_list->InsertItem(m_list->GetItemCount(), toWx(texts.track));
        m_rowItems.push_back(item);
    }
    // Clears selection and focus along with the other states, so callers that want a row to stay
    // selected must set it again after this method, as MoveSelection and OnRemove do.
    m_list->SetItemState(row, 0, LVIS_ALL);
    m_list->SetItemText(row, 1, toWx(texts.title));
    m_list->SetItemText(row, 2, toWx(texts.playingTime));
    m_list->SetItemText(row, 3, toWx(texts.size));
    m_list->SetItemText(row, 4, toWx(texts.path));
}

std::vector<int> CMovieListDlg::GetSelectedRows() const {
    std::vector<int> rows;
    if (!m_list) {
        return rows;
    }
    // The search starts after the given row, so -1 includes row 0 and the result comes out
    // ascending without duplicates.
    for (int row = m_list->GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

// The full state mask also clears rows that are not named, so an empty vector deselects
// everything. Numbers outside the list match no row. The focus goes to the first element given,
// not the lowest: {2, 0} selects both rows and focuses row 2.
void CMovieListDlg::SelectRows(const std::vector<int>& rows) {
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        const bool selected = std::find(rows.begin(), rows.end(), row) != rows.end();
        const bool focused = !rows.empty() && rows.front() == row;
        m_list->SetItemState(row, (selected ? LVIS_SELECTED : 0u) | (focused ? LVIS_FOCUSED : 0u),
                             LVIS_ALL);
    }
    UpdateControls();
}

void CMovieListDlg::UpdateControls() {
    if (!m_list) {
        return;
    }
    const movielist::SButtonStates states =
        movielist::buttonStates(GetSelectedRows(), m_list->GetItemCount());
    // Add is not in this table because its state does not depend on the selection.
    const std::pair<int, bool> enables[] = {{ids::kRemove, states.remove},
                                            {ids::kMoveUp, states.moveUp},
                                            {ids::kMoveDown, states.moveDown},
                                            {ids::kPlay, states.play}};
    for (const auto& [id, enable] : enables) {
        if (wxWindow* const button = GetButton(id)) {
            button->Enable(enable);
        }
    }
    const double seconds = m_videoProject ? m_videoProject->GetDuration() : 0.0;
    const std::int64_t megabytes =
        movielist::projectMegabytes(m_videoProject ? m_videoProject->GetSizeInBytes() : 0);
    if (m_sizeBar) {
        m_sizeBar->SetValue(static_cast<double>(megabytes));
        const wxString caption = toWx(movielist::totalsCaption(megabytes, seconds));
        // This runs on every selection change, while the totals change only with the movies, so an
        // equal caption is not set again.
        if (m_group->GetLabel() != caption) {
            m_group->SetLabel(caption);
        }
    }
}

void CMovieListDlg::OnAdd() {
    if (!m_videoTrackList) {
        return;
    }
    CEngineFormatList formats(App().EnumVideoCdFormats());
    kelvat::SFileRequest request;
    request.title = fromWx(localized(u"Filedialog.WindowText", u"Add Tracks"));
    request.locations = kelvat::kLocationLocal;
    request.defaultExtension = u"|";
    request.filterText =
        kelvat::buildFormatFilter(
            formats, true,
            wxutil::fromWxString(localized(u"Global.Ext.AllVideoFiles", u"All Video Files")))
            .toStdU16String();
    request.initialPath = u"";
    request.moduleKey = u"OnAddMovies";
    const auto listener = vanto::newObject<CAddListener>(*this);
    // The listener calls AddMovies while ShowModal is still running, so movies appear in the list
    // behind the open dialog. The member holds the dialog for just that time, which lets
    // GetAddDialog reach it, and is cleared afterwards.
    m_addDialog = kelvat::createFileOpenDialog(nullptr, HostWindow(), request, false, true,
                                               vanto::P<kelvat::IFileDialogExListener>(listener),
                                               kUserFolderVideos);
    if (m_addDialog) {
        m_addDialog->ShowModal();
    }
    m_addDialog = vanto::P<kelvat::IFileOpenDialogEx>();
    UpdateControls();
}

// The caller must have checked m_videoTrackList. No result is returned: callers compare the
// engine's item count before and after to learn whether the movie was taken. They write only the
// rows from the old count on, so the new item has to land at the end, which is what position -1 is
// used for.
void CMovieListDlg::AppendMovie(const std::u16string& path) {
    const auto url = vorx::Ref<vorx::IString>::adopt(makeEngineUrl(engineUrlDisplayText(path)));
    if (!url || !m_sources.checkVideo || !m_sources.checkVideo(url.get())) {
        return;
    }
    // The engine refuses a file it cannot read as a movie; the analysis has said why.
    const auto added =
        vorx::Ref<vorx::ISimpleVideoItem>::adopt(m_videoTrackList->InsertItem(-1, url.get()));
    (void)added;
}

void CMovieListDlg::AddMovies(const std::vector<std::u16string>& chosen) {
    if (!m_videoTrackList || chosen.empty()) {
        return;
    }
    App().SetModified(true);
    std::vector<std::u16string> paths = chosen;
    // The order is by UTF-16 code unit, so upper-case Latin letters come before lower-case ones:
    // "B.mpg" precedes "a.mpg".
    std::sort(paths.begin(), paths.end());
    const int first = m_videoTrackList->GetItemCount();
    for (const std::u16string& path : paths) {
        AppendMovie(path);
    }
    // Only the new tail is written. With three movies before and two of three files accepted,
    // first is 3 and rows 3 and 4 are added.
    for (int row = first; row < m_videoTrackList->GetItemCount(); ++row) {
        SetTrackRow(row);
    }
    UpdateControls();
}

// Unlike AddMovies, this keeps the order in which the files were given and finishes each one, row
// and totals included, before the next is checked. A refused file leaves the count unchanged and
// does not mark the project modified.
void CMovieListDlg::OnDropFiles(const std::vector<std::u16string>& paths) {
    if (!m_videoTrackList) {
        return;
    }
    for (const std::u16string& path : paths) {
        const int before = m_videoTrackList->GetItemCount();
        AppendMovie(path);
        if (m_videoTrackList->GetItemCount() == before) {
            continue;
        }
        App().SetModified(true);
        for (int row = before; row < m_videoTrackList->GetItemCount(); ++row) {
            SetTrackRow(row);
        }
        UpdateControls();
    }
}

void CMovieListDlg::OnRemove() {
    if (!m_videoTrackList) {
        return;
    }
    int selected = m_list->GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0) {
        return;
    }
    if (!ConfirmDeleteEntries(App(), ids::kTemplatePlain, HostWindow())) {
        return;
    }
    // After a deletion the following rows slide up, so the search resumes at the same index by
    // starting from row - 1. With rows 1 and 3 selected, deleting 1 turns old row 3 into row 2,
    // and the search from 0 finds it.
    for (int row = selected; row >= 0; row = m_list->GetNextItem(row - 1, LVNI_SELECTED)) {
        // The copied reference keeps the item alive after its entry in m_rowItems is erased, until
        // the engine list has removed it.
        const vorx::Ref<vorx::ISimpleVideoItem> item = m_rowItems[static_cast<std::size_t>(row)];
        m_list->DeleteItem(row);
        m_rowItems.erase(m_rowItems.begin() + row);
        m_videoTrackList->RemoveItem(item.get());
        App().SetModified(true);
    }
    // The track text is made from the row index, so the remaining rows are rewritten to close gaps
    // in the numbering.
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        SetTrackRow(row);
    }
    // The selection goes to the row that took the first removed one's place, or to the last row.
    // Removing rows 3 and 4 of five leaves three, so 3 becomes 2; with an empty list it becomes -1
    // and nothing is selected.
    if (selected >= m_list->GetItemCount()) {
        selected = m_list->GetItemCount() - 1;
    }
    if (selected >= 0) {
        m_list->SetItemState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_ALL);
    }
    UpdateControls();
}

void CMovieListDlg::MoveSelection(int distance) {
    if (!m_videoTrackList) {
        return;
    }
    const movielist::SMovePlan plan =
        movielist::planMove(GetSelectedRows(), m_list->GetItemCount(), distance);
    if (plan.distance == 0) {
        return;
    }
    App().SetModified(true);
    // The plan fixes both the distance and the order of the moves. Each move is applied at once,
    // so the order matters when several rows travel together.
    for (const int row : plan.order) {
        const int target = row + plan.distance;
        m_videoTrackList->MoveItem(row, target);
        // Moving one item shifts all items between its old and new place. Taking row 4 by -2 puts
        // it at row 2, so rows 2, 3 and 4 are rewritten.
        for (int changed = std::min(row, target); changed <= std::max(row, target); ++changed) {
            SetTrackRow(changed);
        }
        m_list->SetItemState(row, 0, LVIS_SELECTED);
        // SetTrackRow has cleared the target's state, so the selection is set again; it thus
        // travels with the movie, and a repeated move or drag step finds it.
        m_list->SetItemState(target, LVIS_SELECTED, LVIS_SELECTED);
    }
    UpdateControls();
}

void CMovieListDlg::OnPlay() {
    if (!App().CheckAudioDevice(false)) {
        return;
    }
    const std::vector<int> rows = GetSelectedRows();
    if (rows.empty() || !m_sources.openPath) {
        return;
    }
    // With several rows selected, only the topmost is opened.
    const auto url = vorx::Ref<vorx::IString>::adopt(
        m_rowItems[static_cast<std::size_t>(rows.front())]->GetUrlText());
    m_sources.openPath(engineUrlText(engineTextOf(url.get())));
}

void CMovieListDlg::OnListKeyDown(int key) {
    if (key == WXK_DELETE && !GetSelectedRows().empty()) {
        OnRemove();
    }
}

// -- Dragging rows --

void CMovieListDlg::BeginRowDrag() {
    // Without a focused row no drag begins, and DragOverRow ignores the calls that follow.
    m_dragRow = m_list->GetNextItem(-1, LVNI_FOCUSED);
    m_dragging = m_dragRow >= 0;
}

void CMovieListDlg::DragOverRow(int row) {
    if (!m_dragging || row < 0 || row >= m_list->GetItemCount()) {
        return;
    }
    m_list->EnsureVisible(row, false);
    if (row != m_dragRow) {
        // The step is measured from the last row reached, not from where the drag began. Dragging
        // from row 2 to 5 moves the selection by 3; going on to row 6 then moves it by 1.
        MoveSelection(row - m_dragRow);
        m_dragRow = row;
    }
}

void CMovieListDlg::EndRowDrag() {
    m_dragging = false;
    m_dragRow = -1;
}

void CMovieListDlg::OnListMouse(wxMouseEvent& event) {
    event.Skip();
    // Motion without the left button also ends the drag, which covers a release that this window
    // did not receive.
    if (event.GetEventType() == wxEVT_LEFT_UP || !event.LeftIsDown()) {
        EndRowDrag();
        return;
    }
    // The first motion with the button held only records the focused row; rows move from the next
    // motion on.
    if (!m_dragging) {
        BeginRowDrag();
        return;
    }
    // The list's hit test takes points of its client, header included.
    const wxPoint point =
        m_list->ScreenToClient(m_list->GetListArea()->ClientToScreen(event.GetPosition()));
    std::uint32_t flags = 0;
    int row = m_list->HitTest(point, &flags);
    // Beyond the rows, the drag advances one row per mouse event from the last one reached,
    // stopping at either end, and DragOverRow scrolls that row into view. A miss elsewhere leaves
    // row negative, which DragOverRow ignores.
    if (row < 0 && (flags & LVHT_ABOVE) != 0) {
        row = std::max(m_dragRow - 1, 0);
    } else if (row < 0 && (flags & LVHT_BELOW) != 0) {
        row = std::min(m_dragRow + 1, m_list->GetItemCount() - 1);
    }
    DragOverRow(row);
}
