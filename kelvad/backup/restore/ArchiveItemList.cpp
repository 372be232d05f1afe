/*
 * Shows one folder of the restore tree as a virtual list: the window stores no rows but asks the
 * wrapper for text and picture by row index, and the wrapper answers from its list model. A new
 * folder or sort order therefore goes through SyncRows, which gives the window the row count and
 * repaints it. Mouse events become messages to the list's parent. Row pictures are composed on
 * first use and shared by rows that look alike. Wrapper and window can go in either order, since
 * each drops its pointer to the other.
 */
#include "kelvad/backup/restore/ArchiveItemList.h"

#include <algorithm>

#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>

#include "kelvad/backup/ArchiveItemTree.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/gui/win32/WxConversions.h"
#include "wxutil/DpiScale.h"

namespace {

// The width is unscaled; Create passes it through dpiScale. A null widestText leaves the column at
// that width.
struct SColumn {
    const char* key;
    const char* english;
    int width;
    wxListColumnFormat format;
    // Type names and local times are longer in the desktop's font than the widths were made
    // for: such a column is at least as wide as this text.
    const char* widestText;
};

// The position here is the column index that header clicks, the sort indicator and CellText use,
// so the order has to match the kArchiveColumn constants.
constexpr SColumn kColumns[] = {
    {"FileList.Columns.Name", "Name", 200, wxLIST_FORMAT_LEFT, nullptr},
    {"FileList.Columns.Type", "Type", 100, wxLIST_FORMAT_LEFT, "plain text document"},
    {"FileList.Columns.Size", "Size", 100, wxLIST_FORMAT_RIGHT, nullptr},
    {"FileList.Columns.TimeCreated", "Created", 100, wxLIST_FORMAT_RIGHT, "12/31/2026 12:59 PM"},
};

// RowImage pastes onto a canvas whose alpha starts at 0, so each picture has to bring an alpha
// channel of its own to show up there.
wxImage pictureOf(wxImageList& list, int index) {
    wxImage image = list.GetBitmap(index).ConvertToImage();
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    return image;
}

}  // namespace

// Reads its rows from the wrapper that made it. A child window: its parent destroys it.
class CArchiveItemList::CWindow : public wxListCtrl {
public:
    CWindow(CArchiveItemList& owner, wxWindow* parent, int id, const wxRect& rect)
        : wxListCtrl(parent, id, rect.GetPosition(), rect.GetSize(),
                     wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_THEME),
          m_owner(&owner) {}

    // The generic list's inner window, which receives the mouse and keyboard.
    wxWindow* GetMainWindow() const {
        for (wxWindow* child : GetChildren()) {
            if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
                return child;
            }
        }
        // Without an inner window the control itself gets the mouse and keyboard.
        return const_cast<CWindow*>(this);
    }
    // Called before the wrapper destroys the window: a request for text or picture that still
    // comes in then finds null instead of a wrapper on its way out.
    void Disown() { m_owner = nullptr; }

private:
    wxString OnGetItemText(long item, long column) const override {
        if (m_owner == nullptr) {
            return {};
        }
        const std::u16string text = m_owner->CellText(item, column);
        return vanto::gui::win32::toWxString(
            vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())));
    }
    // The method is const, but RowImage is not: it fills the icon index and the picture cache
    // through the owner pointer. -1 means no picture.
    int OnGetItemImage(long item) const override {
        return m_owner != nullptr ? m_owner->RowImage(item) : -1;
    }

    CArchiveItemList* m_owner;
};

CArchiveItemList::~CArchiveItemList() {
    Destroy();
}

// Starts from a fresh model, so an earlier folder and sort order are forgotten and the list is
// empty until ShowFolder.
bool CArchiveItemList::Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                              wxImageList* stateImages) {
    m_message = message;
    m_states = stateImages;
    m_model = CArchiveListModel();
    m_list = new CWindow(*this, parent, id, rect);
    for (const SColumn& column : kColumns) {
        // At a scale of 150% the Type column is 150 pixels wide, or the width of its widest text
        // plus 24 if that is more.
        int width = wxutil::dpiScale(column.width);
        if (column.widestText != nullptr) {
            width = std::max(
                width, m_list->GetTextExtent(column.widestText).GetWidth() + wxutil::dpiScale(16));
        }
        m_list->AppendColumn(vanto::gui::win32::toWxString(vanto::lookupText(
                                 vanto::String(column.key), vanto::String(column.english))),
                             column.format, width);
    }
    const wxSize side = CShellIconCache::Get().GetImageList()->GetSize();
    // The composed pictures are indices into this list: those of a window made before belong
    // to its list, which went with it.
    m_composed.clear();
    // Each picture is two icons wide. With icons of 16 by 16 the pictures are 32 by 16: state at x
    // 0 to 15, icon at 16 to 31.
    m_rowImages = new wxImageList(2 * side.GetWidth(), side.GetHeight(), true, 32);
    // Assigning hands the picture list to the control, which deletes it; m_rowImages is just a
    // pointer for adding to it.
    m_list->AssignImageList(m_rowImages, wxIMAGE_LIST_SMALL);
    m_list->ShowSortIndicator(m_model.GetSortColumn(), m_model.GetSortDirection() > 0);
    m_list->Bind(wxEVT_LIST_COL_CLICK,
                 [this](wxListEvent& event) { OnColumnClick(event.GetColumn()); });
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
                 [this](wxListEvent& event) { OnRightClick(event.GetIndex()); });
    wxWindow* const inner = m_list->GetMainWindow();
    inner->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        // Skip lets the list do its own handling of the event as well.
        event.Skip();
        OnDoubleClick(event.GetPosition());
    });
    inner->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        OnLeftUp(event.GetPosition());
    });
    inner->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        event.Skip();
        // Key-up events carry the upper-case letter whether or not Shift is held.
        if (event.GetKeyCode() == 'A' && event.ControlDown()) {
            SelectAll(true);
        }
    });
    // The parent may destroy the window before the wrapper goes.
    m_list->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events also travel up from child windows such as the inner one, so only the
        // list's own event may clear the pointer.
        if (event.GetEventObject() == m_list) {
            m_list = nullptr;
        }
        event.Skip();
    });
    SkinShellView(m_list);
    return true;
}

wxListCtrl* CArchiveItemList::GetWindow() const {
    return m_list;
}

void CArchiveItemList::ShowFolder(const CArchiveItem* folder) {
    m_model.ShowFolder(folder);
    SyncRows();
}

void CArchiveItemList::SyncRows() {
    if (m_list == nullptr) {
        return;
    }
    // Selection sticks to row indices, not items. Kept over a new folder or order, a selected row
    // 2 would pass to whatever item is now third.
    SelectAll(false);
    m_list->SetItemCount(m_model.GetCount());
    m_list->ShowSortIndicator(m_model.GetSortColumn(), m_model.GetSortDirection() > 0);
    // The count may be the same as before, so the repaint is asked for explicitly.
    m_list->Refresh();
}

void CArchiveItemList::RefreshCheckImages() {
    // The model is refreshed first, even without a window. Neither count nor order changes, so a
    // repaint is enough and the selection stays.
    if (!m_model.RefreshStates().empty() && m_list != nullptr) {
        m_list->Refresh();
    }
}

void CArchiveItemList::SelectAll(bool select) {
    if (m_list == nullptr) {
        return;
    }
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        // The last argument limits the change to the selected bit, which leaves the focused row
        // alone.
        m_list->SetItemState(row, select ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
}

void CArchiveItemList::Destroy() {
    // The rows point into the restore tree, so they go even when the window is already gone. A
    // second call finds nothing left to do, which the destructor relies on.
    m_model.ShowFolder(nullptr);
    if (m_list != nullptr) {
        m_list->Disown();
        m_list->Destroy();
        m_list = nullptr;
    }
}

void CArchiveItemList::OnColumnClick(int column) {
    // A click on the header beyond the last column comes with a negative index.
    if (column < 0) {
        return;
    }
    m_model.ClickColumn(column);
    SyncRows();
}

void CArchiveItemList::OnDoubleClick(const wxPoint& point) {
    int flags = 0;
    const long row = m_list->HitTest(point, flags);
    // HitTest gives -1 when no row is hit, and GetRow answers null for that.
    const SArchiveListRow* const record = m_model.GetRow(static_cast<int>(row));
    if (record == nullptr || (flags & wxLIST_HITTEST_ONITEM) == 0) {
        return;
    }
    // A folder is sent as its item, a file as its row index. Nothing reads the record after Send,
    // because the owner may answer with ShowFolder, which replaces the rows.
    if (record->folder) {
        Send(kFolderOpened,
             static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(record->item)));
    } else {
        Send(kFileOpened, row);
    }
}

void CArchiveItemList::OnRightClick(long row) {
    if (const SArchiveListRow* const record = m_model.GetRow(static_cast<int>(row))) {
        Send(kItemMenu, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(record->item)));
    }
}

void CArchiveItemList::OnLeftUp(const wxPoint& point) {
    int flags = 0;
    const long row = m_list->HitTest(point, flags);
    if (row < 0 || (flags & wxLIST_HITTEST_ONITEMICON) == 0) {
        return;
    }
    // The row picture is the state picture followed by the icon: the left half is the state.
    wxRect cell;
    m_list->GetSubItemRect(row, 0, cell, wxLIST_RECT_ICON);
    // With the cell at x 4 and icons 16 wide, x 4 to 19 is the state picture and 20 onwards the
    // icon.
    const int side = CShellIconCache::Get().GetImageList()->GetSize().GetWidth();
    if (point.x < cell.x || point.x >= cell.x + side) {
        return;
    }
    SShellListHitTest hit;
    hit.point = point;
    // The list knows a single picture per row and reports an icon hit; the added flag tells the
    // owner that the state half was meant.
    hit.flags = flags | wxLIST_HITTEST_ONITEMSTATEICON;
    hit.item = row;
    // The record lives on this stack frame, so the receiver may use the pointer only while it
    // handles the message.
    Send(kStateClicked, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&hit)));
}

void CArchiveItemList::Send(std::int32_t wParam, std::int64_t lParam) const {
    if (m_list != nullptr) {
        SendShellViewMessage(m_list->GetParent(), m_message, wParam, lParam);
    }
}

std::u16string CArchiveItemList::CellText(long row, long column) const {
    const SArchiveListRow* const record = m_model.GetRow(static_cast<int>(row));
    if (record == nullptr) {
        return {};
    }
    switch (column) {
        case kArchiveColumnName:
            return record->displayName;
        case kArchiveColumnType:
            return record->typeName;
        case kArchiveColumnSize:
            return ArchiveSizeText(*record);
        case kArchiveColumnCreated:
            return ArchiveCreatedText(*record);
        default:
            return {};
    }
}

int CArchiveItemList::RowStateImage(long row) const {
    const SArchiveListRow* const record = m_model.GetRow(static_cast<int>(row));
    // Check state 0 gives picture 1, the same shift as in the folder tree.
    return record != nullptr ? record->checkState + 1 : -1;
}

int CArchiveItemList::RowImage(long row) {
    SArchiveListRow* const record = m_model.GetRow(static_cast<int>(row));
    if (record == nullptr || m_rowImages == nullptr) {
        return -1;
    }
    CShellIconCache& cache = CShellIconCache::Get();
    // A negative icon means not looked up yet; the index is kept in the row, so later paints skip
    // the lookup.
    if (record->icon < 0) {
        record->icon = cache.IndexOf(record->iconName, record->folder);
    }
    const int stateImage = RowStateImage(row);
    // Rows with the same state and icon share a picture: ten checked files of one type add a
    // single entry.
    const auto key = std::make_pair(stateImage, record->icon);
    if (const auto found = m_composed.find(key); found != m_composed.end()) {
        return found->second;
    }
    const wxSize side = cache.GetImageList()->GetSize();
    wxImage picture(2 * side.GetWidth(), side.GetHeight());
    picture.InitAlpha();
    // The canvas starts fully transparent, so a half without a picture stays blank.
    std::fill_n(picture.GetAlpha(), picture.GetWidth() * picture.GetHeight(), 0);
    if (m_states != nullptr && stateImage >= 0 && stateImage < m_states->GetImageCount()) {
        picture.Paste(pictureOf(*m_states, stateImage), 0, 0);
    }
    if (record->icon >= 0) {
        picture.Paste(pictureOf(*cache.GetImageList(), record->icon), side.GetWidth(), 0);
    }
    const int index = m_rowImages->Add(wxBitmap(picture));
    m_composed[key] = index;
    return index;
}
