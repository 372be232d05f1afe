/*
 * Shows the contents of one folder in a list window and keeps them up to date. The model holds the
 * items and their order, while the window is given a row count and gets texts and pictures for a
 * row through CellText and RowImage. Whenever the model changes, SyncRows has to bring the
 * window's count, selection and sort arrow back in line. A timer asks a folder notification for
 * changes, and user actions go to the parent window as messages through Send. Create must run
 * before a folder can be watched, and Destroy or the loss of the window ends the watching.
 */
#include "kelvad/shellviews/ShellFileList.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>

#include "kelvad/shellviews/ShellFileListWindow.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/shellviews/ShellItemStateProvider.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/WxConversions.h"
#include "vanto/win32/FolderChangeNotification.h"
#include "wxutil/DpiScale.h"

namespace {

// Uses the steady clock because only differences between times matter to the refresh rule; setting
// the system time must not disturb them.
std::uint64_t steadyMilliseconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Describes one column: key and english are used to look up the title, and width is given before
// scaling to the screen's resolution.
struct SColumn {
    const char* key;
    const char* english;
    int width;
    wxListColumnFormat format;
    // Type names and local times are longer in the desktop's font than the widths were made
    // for: such a column is at least as wide as this text.
    const char* widestText;
};

// The position in this table is the column number that a header click reports and CellText
// receives, so the order has to agree with the kShellColumn constants.
constexpr SColumn kColumns[] = {
    {"FileList.Columns.Name", "Name", 200, wxLIST_FORMAT_LEFT, nullptr},
    {"FileList.Columns.Type", "Type", 100, wxLIST_FORMAT_LEFT, "plain text document"},
    {"FileList.Columns.Size", "Size", 100, wxLIST_FORMAT_RIGHT, nullptr},
    {"FileList.Columns.TimeCreated", "Created", 100, wxLIST_FORMAT_RIGHT, "12/31/2026 12:59 PM"},
};

}  // namespace

CShellFileList::CShellFileList() : m_model(nullptr), m_clock(steadyMilliseconds) {}

CShellFileList::~CShellFileList() {
    Destroy();
}

// The provider decides how rows are drawn. Without one, the window uses the shared icon list
// directly; with one, each row gets a picture twice as wide that holds state and icon side by
// side. The message number is the one Send later uses towards the parent.
bool CShellFileList::Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                            CShellItemStateProvider* provider) {
    m_message = message;
    m_provider = provider;
    m_model = CShellFileListModel(provider);
    m_list = new CShellFileListWindow(*this, parent, id, rect);
    m_refreshRule.Reset(m_clock());
    for (const SColumn& column : kColumns) {
        int width = wxutil::dpiScale(column.width);
        if (column.widestText != nullptr) {
            // The larger of the two widths wins, with a margin around the text. If 100 and 16 are
            // the scaled values, a sample text 130 wide gives a column of 146, while one 70 wide
            // needs 86 and the column stays at 100.
            width = std::max(
                width, m_list->GetTextExtent(column.widestText).GetWidth() + wxutil::dpiScale(16));
        }
        m_list->AppendColumn(vanto::gui::win32::toWxString(vanto::lookupText(
                                 vanto::String(column.key), vanto::String(column.english))),
                             column.format, width);
    }
    if (provider != nullptr) {
        const wxSize side = CShellIconCache::Get().GetImageList()->GetSize();
        // The composed pictures are indices into this list: those of a window made before
        // belong to its list, which went with it.
        m_composed.clear();
        m_rowImages = new wxImageList(2 * side.GetWidth(), side.GetHeight(), true, 32);
        // Assigning passes ownership to the window, which deletes the list when it goes, so
        // m_rowImages is valid only as long as the window is.
        m_list->AssignImageList(m_rowImages, wxIMAGE_LIST_SMALL);
    } else {
        // Setting, unlike assigning, leaves the ownership where it is: the icon list belongs to
        // the shared cache and must survive this window.
        m_list->SetImageList(CShellIconCache::Get().GetImageList(), wxIMAGE_LIST_SMALL);
    }
    m_list->ShowSortIndicator(m_model.GetSortColumn(), m_model.GetSortDirection() > 0);
    m_list->Bind(wxEVT_LIST_COL_CLICK,
                 [this](wxListEvent& event) { OnColumnClick(event.GetColumn()); });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
                 [this](wxListEvent& event) { OnRightClick(event.GetIndex()); });
    // The rows are drawn in an inner window, which is where mouse and key events arrive. Each
    // handler skips its event so that the control's own selection and focus handling still takes
    // place.
    wxWindow* const inner = m_list->GetMainWindow();
    inner->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        event.Skip();
        OnDoubleClick(event.GetPosition());
    });
    inner->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        OnLeftDown(event.GetPosition());
    });
    inner->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        event.Skip();
        if (event.GetKeyCode() == 'A' && event.ControlDown()) {
            OnSelectAll();
        }
    });
    // The parent may destroy the window before the wrapper goes.
    m_list->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events travel up from child windows, so the inner window's event can arrive here
        // too. Only the list's own event may clear the pointer.
        if (event.GetEventObject() == m_list) {
            StopWatching();
            m_list = nullptr;
        }
        event.Skip();
    });
    // The timer sends its events to the list window, so it must be stopped before that window is
    // gone; the handler above and Destroy both see to that.
    m_timer = std::make_unique<wxTimer>(m_list, CShellRefreshRule::kTimerId);
    m_list->Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { OnWatchTick(); }, CShellRefreshRule::kTimerId);
    SkinShellView(m_list);
    return true;
}

// The rule is reset at once because times taken from the old clock can't be compared with those of
// the new one.
void CShellFileList::SetClock(std::function<std::uint64_t()> clock) {
    m_clock = std::move(clock);
    m_refreshRule.Reset(m_clock());
}

wxListCtrl* CShellFileList::GetWindow() const {
    return m_list;
}

// Passes an empty selection to SyncRows, as rows selected in the previous folder mean nothing in
// this one.
void CShellFileList::ShowFolder(const vanto::win32::CItemIDList& folder) {
    // The watch starts before the folder is read, so that no change in between is missed.
    StopWatching();
    Watch(ShellItemPath(folder));
    m_model.ShowFolder(folder);
    m_refreshRule.Reset(m_clock());
    SyncRows({});
}

void CShellFileList::RemoveAll() {
    StopWatching();
    m_model.Clear();
    SyncRows({});
}

// An empty path, a missing window or a notification that can't be set up leaves the folder
// unwatched: the list is still shown but doesn't refresh by itself. Create makes the timer along
// with the window, so the timer exists once the first check is passed.
void CShellFileList::Watch(const std::u16string& path) {
    if (path.empty() || m_list == nullptr) {
        return;
    }
    const vanto::String text(path.c_str(), static_cast<std::int32_t>(path.size()));
    auto notification =
        std::make_unique<vanto::win32::CFolderChangeNotification>(text.toStdString());
    if (!notification->isValid()) {
        return;
    }
    m_notification = std::move(notification);
    m_timer->Start(CShellRefreshRule::kTickMs);
}

// May be called at any time, also before Create or twice in a row, which is why the timer is
// tested first.
void CShellFileList::StopWatching() {
    if (m_timer) {
        m_timer->Stop();
    }
    m_notification.reset();
}

// The rule gets the time and a way to ask the notification, and decides from both whether a
// refresh is due.
void CShellFileList::OnWatchTick() {
    if (!m_notification) {
        return;
    }
    const bool refresh =
        m_refreshRule.Tick(m_clock(), [this] { return m_notification->isSignalled(); });
    if (!refresh) {
        return;
    }
    // Rearmed before the folder is read: a change that happens during the reading then signals
    // again and is picked up by a later tick. In the reverse order it would be lost.
    m_notification->rearm();
    // The selection is remembered by item and not by row, because new or removed files shift the
    // rows.
    const auto selected = SelectedItems();
    m_model.Refresh();
    SyncRows(selected);
    Send(kShellListRefreshed, 0);
}

// Neither the number of rows nor their order is touched, so a repaint is enough, and it is left
// out when the model reports nothing changed.
void CShellFileList::RefreshStates() {
    if (!m_model.RefreshStates().empty() && m_list != nullptr) {
        m_list->Refresh();
    }
}

bool CShellFileList::HasSelection() const {
    return m_list != nullptr && m_list->GetSelectedItemCount() > 0;
}

const SShellListItem* CShellFileList::GetItem(int index) const {
    return m_model.GetItem(index);
}

// Leaves the object ready for another Create. The timer goes before the window it reports to, and
// Disown comes before the window's destruction. Replacing the model ends the life of its items, so
// pointers obtained from GetItem must not be used afterwards.
void CShellFileList::Destroy() {
    StopWatching();
    m_timer.reset();
    m_model = CShellFileListModel(m_provider);
    if (m_list != nullptr) {
        m_list->Disown();
        m_list->Destroy();
        m_list = nullptr;
    }
}

std::vector<vanto::P<vanto::win32::CItemIDList>> CShellFileList::SelectedItems() const {
    std::vector<vanto::P<vanto::win32::CItemIDList>> selected;
    if (m_list == nullptr) {
        return selected;
    }
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        if (const SShellListItem* item = m_model.GetItem(static_cast<int>(row))) {
            selected.push_back(item->idList);
        }
    }
    return selected;
}

// Brings the window in line with the model after its rows have changed. The control remembers
// selection by row number, so old marks are removed first; otherwise they would stick to whatever
// item now has that row. If the item selected in row 3 moves to row 0, row 3 is cleared and row 0
// selected. Items no longer in the model are dropped from the selection.
void CShellFileList::SyncRows(const std::vector<vanto::P<vanto::win32::CItemIDList>>& selected) {
    if (m_list == nullptr) {
        return;
    }
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
    m_list->SetItemCount(m_model.GetCount());
    for (const auto& idList : selected) {
        const int row = m_model.FindItem(*idList);
        if (row >= 0) {
            m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    m_list->ShowSortIndicator(m_model.GetSortColumn(), m_model.GetSortDirection() > 0);
    m_list->Refresh();
}

// A click beside the last column reports -1, which must not reach the model. The selection follows
// its items to their new rows.
void CShellFileList::OnColumnClick(int column) {
    if (column < 0) {
        return;
    }
    const auto selected = SelectedItems();
    m_model.ClickColumn(column);
    SyncRows(selected);
}

void CShellFileList::OnDoubleClick(const wxPoint& point) {
    int flags = 0;
    const long row = m_list->HitTest(point, flags);
    const SShellListItem* item = m_model.GetItem(static_cast<int>(row));
    // The hit flag is a mask covering icon, label and state icon, so a double click on any of
    // these counts, while one on empty space does not.
    if (item == nullptr || (flags & wxLIST_HITTEST_ONITEM) == 0) {
        return;
    }
    if (item->folder) {
        // The name is copied because the parent may show the opened folder while handling the
        // message, which replaces the items. The receiver gets a pointer to this local copy and
        // must not keep it after the message returns.
        const std::u16string name = item->displayName;
        Send(kShellListFolderOpened,
             static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&name)));
    } else {
        Send(kShellListItemOpened, row);
    }
}

// The message carries a pointer into the model, valid only until the items are next reloaded.
void CShellFileList::OnRightClick(long row) {
    if (const SShellListItem* item = m_model.GetItem(static_cast<int>(row))) {
        Send(kShellListItemMenu, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(item)));
    }
}

// Reports clicks on the state picture, which exist only with a provider. The control knows just
// one wide icon, so the position inside it has to tell the halves apart. With the picture at x = 4
// and icons 16 wide, 4 to 19 is the state and 20 to 35 the icon.
void CShellFileList::OnLeftDown(const wxPoint& point) {
    if (m_provider == nullptr) {
        return;
    }
    int flags = 0;
    const long row = m_list->HitTest(point, flags);
    if (row < 0 || (flags & wxLIST_HITTEST_ONITEMICON) == 0) {
        return;
    }
    // The row picture is the state image followed by the icon: the left half is the state.
    wxRect cell;
    m_list->GetSubItemRect(row, 0, cell, wxLIST_RECT_ICON);
    const int side = CShellIconCache::Get().GetImageList()->GetSize().GetWidth();
    if (point.x < cell.x || point.x >= cell.x + side) {
        return;
    }
    SShellListHitTest hit;
    hit.point = point;
    // The control can't report a state icon here, as it knows nothing of the composed picture, so
    // the flag is added for the receiver.
    hit.flags = flags | wxLIST_HITTEST_ONITEMSTATEICON;
    hit.item = row;
    Send(kShellListStateClicked, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&hit)));
}

void CShellFileList::OnSelectAll() {
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
}

// Without a window there is no parent to ask for, so the message is dropped.
void CShellFileList::Send(std::int32_t wParam, std::int64_t lParam) const {
    if (m_list != nullptr) {
        SendShellViewMessage(m_list->GetParent(), m_message, wParam, lParam);
    }
}

// A row without an item or an unknown column gives an empty cell, so a request for a row the model
// no longer has does no harm.
std::u16string CShellFileList::CellText(long row, long column) const {
    const SShellListItem* item = m_model.GetItem(static_cast<int>(row));
    if (item == nullptr) {
        return {};
    }
    switch (column) {
        case kShellColumnName:
            return item->displayName;
        case kShellColumnType:
            return item->typeName;
        case kShellColumnSize:
            return ShellSizeText(*item);
        case kShellColumnCreated:
            return ShellCreatedText(*item);
        default:
            return {};
    }
}

// The result is an index into the provider's images, one above the state: state 1 uses image 2.
// Zero and negative states have no picture and give -1.
int CShellFileList::RowStateImage(long row) const {
    const SShellListItem* item = m_model.GetItem(static_cast<int>(row));
    return item != nullptr && item->state > 0 ? item->state + 1 : -1;
}

// Returns an index into whichever list Create gave the window. Pictures are composed the first
// time a pair of state and icon is needed and then reused, so three states and 40 icons lead to at
// most 120 pictures, however many rows there are.
int CShellFileList::RowImage(long row) {
    SShellListItem* item = m_model.GetItem(static_cast<int>(row));
    if (item == nullptr) {
        return -1;
    }
    CShellIconCache& cache = CShellIconCache::Get();
    // The icon is looked up when the row is first drawn and then kept in the item, which spares
    // the lookup for rows that are never scrolled into view.
    if (item->icon < 0) {
        item->icon = cache.IndexOf(item->iconName, item->folder);
    }
    if (m_provider == nullptr) {
        return item->icon;
    }
    const int stateImage = RowStateImage(row);
    const auto key = std::make_pair(stateImage, item->icon);
    if (const auto found = m_composed.find(key); found != m_composed.end()) {
        return found->second;
    }
    const wxSize side = cache.GetImageList()->GetSize();
    wxImage picture(2 * side.GetWidth(), side.GetHeight());
    picture.InitAlpha();
    // The canvas starts fully transparent, so a row without a state keeps an empty left half and
    // its icon still lines up with the others.
    std::fill_n(picture.GetAlpha(), picture.GetWidth() * picture.GetHeight(), 0);
    wxImageList* const states = m_provider->GetImageList();
    if (stateImage >= 0 && states != nullptr && stateImage < states->GetImageCount()) {
        wxImage state = states->GetBitmap(stateImage).ConvertToImage();
        if (!state.HasAlpha()) {
            // A picture without transparency data would bring no opacity along when pasted and
            // stay invisible on the transparent canvas. The same applies to the icon below.
            state.InitAlpha();
        }
        picture.Paste(state, 0, 0);
    }
    if (item->icon >= 0) {
        wxImage icon = cache.GetImageList()->GetBitmap(item->icon).ConvertToImage();
        if (!icon.HasAlpha()) {
            icon.InitAlpha();
        }
        picture.Paste(icon, side.GetWidth(), 0);
    }
    const int index = m_rowImages->Add(wxBitmap(picture));
    m_composed[key] = index;
    return index;
}
