// Input of the owner-drawn report list: clicks and keys on the list area, the header's
// drags and clicks, scrolling, and label editing with the owner's say.
#include <wx/app.h>
#include <wx/headerctrl.h>
#include <wx/listbase.h>

#include "kelvad/listctrl/ListCtrlEx.h"
#include "kelvad/listctrl/ListCtrlExEdit.h"
#include "kelvad/listctrl/ListCtrlExParts.h"

namespace {

// How long a second click on a selected label waits for a double click before the label
// is edited.
constexpr int kEditDelayMs = 500;

}  // namespace

// Handlers run before this returns, so they may change the list. For a negative item the event
// carries no text or value; otherwise the text is that of column 0, which a virtual list fetches
// from its handler.
void CListCtrlEx::SendListEvent(wxEventType type, std::int32_t item, std::int32_t column) {
    wxListEvent event(type, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = item;
    event.m_col = column;
    if (item >= 0) {
        event.m_item.SetId(item);
        event.m_item.SetText(m_data.GetItemText(item, 0));
        event.m_item.SetData(m_data.GetItemData(item));
    }
    GetEventHandler()->ProcessEvent(event);
}

// Returns false only if a handler vetoed the event; with no handler the edit is allowed.
bool CListCtrlEx::SendLabelEvent(wxEventType type, std::int32_t item, std::int32_t column,
                                 const wxString& label, bool cancelled) {
    wxListEvent event(type, GetId());
    event.SetEventObject(this);
    event.m_itemIndex = item;
    event.m_col = column;
    event.m_item.SetId(item);
    event.m_item.SetColumn(column);
    event.m_item.SetText(label);
    event.m_item.SetData(m_data.GetItemData(item));
    event.SetEditCanceled(cancelled);
    GetEventHandler()->ProcessEvent(event);
    return event.IsAllowed();
}

// Callers pass changes that the selection has already made. The refresh only requests a repaint,
// while the events go out at once, one per change and in the order given.
void CListCtrlEx::Notify(const std::vector<SSelectionChange>& changes) {
    m_area->Refresh(false);
    for (const SSelectionChange& change : changes) {
        SendListEvent(change.selected ? wxEVT_LIST_ITEM_SELECTED : wxEVT_LIST_ITEM_DESELECTED,
                      change.item);
    }
}

void CListCtrlEx::OnAreaMouse(wxMouseEvent& event) {
    const wxPoint point = event.GetPosition() + AreaOffset();
    std::uint32_t flags = 0;
    std::int32_t column = -1;
    const std::int32_t item = SubItemHitTest(point, &column, &flags);
    const wxEventType type = event.GetEventType();
    // An open edit is ended before the click is acted on, so its label is settled before any
    // selection event goes out.
    if (m_editor != nullptr) {
        EndEditLabel(false);
    }
    m_area->SetFocus();
    if (type == wxEVT_LEFT_DOWN) {
        // Has to be worked out before Click below changes the selection. It is true only for a
        // plain click on the one row that was already selected and focused.
        const bool wasFocusedSelection =
            item >= 0 && m_data.GetItemState(item, LVIS_ALL) == LVIS_ALL &&
            GetSelectedCount() == 1 && !event.ControlDown() && !event.ShiftDown();
        Notify(m_selection.Click(item, event.ControlDown(), event.ShiftDown()));
        // Each new press drops an edit still waiting from an earlier one. Only a press on the
        // label text in column 0 starts the wait again.
        m_editTimer.Stop();
        m_pendingEdit = -1;
        if (wasFocusedSelection && HasFlag(wxLC_EDIT_LABELS) && column == 0 &&
            (flags & LVHT_ONITEMLABEL) != 0) {
            m_pendingEdit = item;
            m_editTimer.StartOnce(kEditDelayMs);
        }
    } else if (type == wxEVT_LEFT_DCLICK) {
        // The first press of a double click may have started the timer; without this stop the
        // activated row would go into editing as well.
        m_editTimer.Stop();
        m_pendingEdit = -1;
        if (item >= 0) {
            SendListEvent(wxEVT_LIST_ITEM_ACTIVATED, item, column);
        }
    } else if (type == wxEVT_RIGHT_DOWN) {
        // A right click on a selected row leaves a multiple selection as it is; on an unselected
        // row it selects that row first. The event below is sent even for empty space, with item
        // -1.
        if (item >= 0 && m_data.GetItemState(item, LVIS_SELECTED) == 0) {
            Notify(m_selection.Click(item, false, false));
        }
        SendListEvent(wxEVT_LIST_ITEM_RIGHT_CLICK, item, column);
    }
    event.Skip();
}

void CListCtrlEx::OnEditTimer() {
    const std::int32_t item = m_pendingEdit;
    // Cleared before EditLabel, whose events run owner code that might start something new.
    m_pendingEdit = -1;
    // The selection can change while the timer runs, so the row is checked again.
    if (item >= 0 && m_data.GetItemState(item, LVIS_SELECTED) != 0) {
        EditLabel(item, 0);
    }
}

// The owner hears of the key first, with the focused row or -1, and its handler finishes before
// the key takes effect. Every focused row below is therefore looked up afresh.
void CListCtrlEx::OnAreaKey(wxKeyEvent& event) {
    SendListEvent(wxEVT_LIST_KEY_DOWN, m_data.GetNextItem(-1, LVNI_FOCUSED));
    const bool control = event.ControlDown();
    const bool shift = event.ShiftDown();
    const std::int32_t rows = GetCountPerPage();
    // The selection moves the focus, then the row that now has it is scrolled into view. The
    // visible row count serves as the page size.
    auto move = [&](EListKey key) {
        Notify(m_selection.Key(key, control, shift, rows));
        EnsureVisible(m_data.GetNextItem(-1, LVNI_FOCUSED), false);
        m_area->Refresh(false);
    };
    switch (event.GetKeyCode()) {
        case WXK_UP:
            move(EListKey::up);
            break;
        case WXK_DOWN:
            move(EListKey::down);
            break;
        case WXK_PAGEUP:
            move(EListKey::pageUp);
            break;
        case WXK_PAGEDOWN:
            move(EListKey::pageDown);
            break;
        case WXK_HOME:
            move(EListKey::home);
            break;
        case WXK_END:
            move(EListKey::end);
            break;
        case WXK_SPACE:
            move(EListKey::space);
            break;
        case WXK_F2:
            if (HasFlag(wxLC_EDIT_LABELS)) {
                // With no focused row this passes -1, which EditLabel refuses.
                EditLabel(m_data.GetNextItem(-1, LVNI_FOCUSED), 0);
            }
            break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: {
            const std::int32_t focused = m_data.GetNextItem(-1, LVNI_FOCUSED);
            if (focused >= 0) {
                SendListEvent(wxEVT_LIST_ITEM_ACTIVATED, focused);
            }
            break;
        }
        default:
            event.Skip();
    }
}

// The header and an open edit field do not scroll by themselves, so both are put back in line with
// the rows here.
void CListCtrlEx::OnAreaScrolled() {
    SyncHeaderScroll();
    if (m_editor != nullptr) {
        m_editor->Reposition();
    }
    m_area->Refresh(false);
}

// The width goes into the data first, where a negative one becomes 0, and the header then updates
// the column from there.
void CListCtrlEx::OnHeaderResizing(wxHeaderCtrlEvent& event) {
    m_data.SetColumnWidth(event.GetColumn(), event.GetWidth());
    m_header->UpdateColumn(static_cast<unsigned>(event.GetColumn()));
    Changed();
}

void CListCtrlEx::OnHeaderReordered(wxHeaderCtrlEvent& event) {
    event.Skip();
    // The header has moved the column once this event is done.
    CallAfter([this] {
        std::vector<std::int32_t> order;
        for (const int column : m_header->GetColumnsOrder()) {
            order.push_back(column);
        }
        // Anything but a full permutation is refused, so if the columns no longer match by then,
        // the old order stays.
        m_data.SetColumnOrder(order);
        Changed();
    });
}

void CListCtrlEx::OnHeaderClick(wxHeaderCtrlEvent& event) {
    // The owner may sort the rows in answer to the event below, which would leave the field's item
    // index pointing at another row.
    if (m_editor != nullptr) {
        EndEditLabel(false);
    }
    SendListEvent(wxEVT_LIST_COL_CLICK, -1, event.GetColumn());
}

// Returns null when the cell does not exist or the owner vetoes. Sub-item 0 may be edited even
// without columns. An edit already open is ended first and its label offered for keeping, so there
// is at most one field at a time.
CListCtrlExEdit* CListCtrlEx::EditLabel(std::int32_t item, std::int32_t subItem) {
    if (m_editor != nullptr) {
        EndEditLabel(false);
    }
    if (item < 0 || item >= m_data.GetItemCount() || subItem < 0 ||
        (subItem > 0 && subItem >= m_data.GetColumnCount())) {
        return nullptr;
    }
    const wxString text = m_data.GetItemText(item, subItem);
    if (!SendLabelEvent(wxEVT_LIST_BEGIN_LABEL_EDIT, item, subItem, text, false)) {
        return nullptr;
    }
    // Scrolls first, so that the field is placed where the cell finally stands.
    EnsureVisible(item, false);
    // The area is the parent window, but the list ends the field through EndEditLabel.
    m_editor = new CListCtrlExEdit(m_area, *this, item, subItem, text);
    m_editor->Reposition();
    m_editor->SetFocus();
    m_editor->SelectAll();
    return m_editor;
}

void CListCtrlEx::EndEditLabel(bool cancel) {
    CListCtrlExEdit* const editor = m_editor;
    if (editor == nullptr) {
        return;
    }
    // Cleared before anything else, because hiding the field moves the focus and the owner's
    // handler may call back in here. Such a nested call finds no editor and returns at once, so
    // the end event goes out once per edit.
    m_editor = nullptr;
    const std::int32_t item = editor->GetItem();
    const std::int32_t subItem = editor->GetSubItem();
    const wxString label = editor->GetValue();
    editor->Hide();
    // The field may be ending inside one of its own events.
    wxTheApp->ScheduleForDestruction(editor);
    // A cancelled edit reports the stored text, not what was typed. The owner can still refuse a
    // typed label by vetoing.
    const bool keep = SendLabelEvent(wxEVT_LIST_END_LABEL_EDIT, item, subItem,
                                     cancel ? m_data.GetItemText(item, subItem) : label, cancel);
    if (!cancel && keep) {
        // A virtual list refuses to store the text, so there its owner has to take the label from
        // the event.
        m_data.SetItemText(item, subItem, label);
    }
    m_area->SetFocus();
    m_area->Refresh(false);
}
