#include "kelvad/editlist/InPlaceEdit.h"

#include "kelvad/editlist/CellEditGeometry.h"
#include "kelvad/editlist/EditableListCtrl.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "wxutil/WxText.h"

namespace {

bool isCloseKey(int key) {
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE;
}

}  // namespace

CInPlaceEdit::CInPlaceEdit(long item, int column, const wxString& initialText)
    : m_item(item), m_column(column), m_initialText(initialText) {}

bool CInPlaceEdit::Create(wxWindow* list, const wxRect& rect, long align) {
    if (!wxTextCtrl::Create(list, kInPlaceEditId, wxString(), rect.GetPosition(), rect.GetSize(),
                            wxBORDER_SIMPLE | wxTE_PROCESS_ENTER | align)) {
        return false;
    }
    SetFont(list->GetFont());
    ChangeValue(m_initialText);
    Bind(wxEVT_CHAR_HOOK, &CInPlaceEdit::OnCharHook, this);
    Bind(wxEVT_CHAR, &CInPlaceEdit::OnChar, this);
    Bind(wxEVT_KILL_FOCUS, &CInPlaceEdit::OnKillFocus, this);
    // GTK places the caret when the focus arrives, which comes later: the whole text is
    // selected again then.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        if (!m_focused) {
            m_focused = true;
            CallAfter([this] { SelectAll(); });
        }
    });
    SetFocus();
    // Selecting all leaves the caret at the end of the text, in view.
    SelectAll();
    return true;
}

void CInPlaceEdit::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (isCloseKey(key) || key == WXK_DELETE || event.ControlDown()) {
        // The editor's own keys: they go on to the editor, and the dialog's keyboard
        // handling (above the editor) never sees them.
        event.StopPropagation();
    }
    event.Skip();
}

void CInPlaceEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (isCloseKey(key)) {
        GetParent()->SetFocus();
        // The focus change ends the edit; it ends here too where the desktop holds the focus
        // back.
        EndEdit();
        return;
    }
    event.Skip();
    // Only characters are reported; keys without one (Delete, arrows) change the text
    // silently until the next character.
    if (event.GetUnicodeKey() != WXK_NONE && key != WXK_DELETE) {
        CallAfter(&CInPlaceEdit::AfterCharacter);
    }
}

void CInPlaceEdit::AfterCharacter() {
    wxWindow* const list = GetParent();
    const wxString text = GetValue();
    const wxRect rect = GetRect();
    const int textWidth = list->GetTextExtent(text).GetWidth();
    const int right = growCellEditor(rect.GetLeft(), rect.GetRight() + 1, textWidth,
                                     list->GetClientSize().GetWidth());
    if (right != rect.GetRight() + 1) {
        SetSize(rect.GetLeft(), rect.GetTop(), right - rect.GetLeft(), rect.GetHeight());
    }
    const std::u16string units = wxutil::fromWxString(text).toStdU16String();
    SListCellText record;
    record.from = list;
    record.item = m_item;
    record.column = m_column;
    record.text = units.c_str();
    record.textLength = static_cast<int>(units.size());
    wxWindow* const owner = list->GetParent();
    if (owner == nullptr) {
        return;
    }
    CWindowMessageEvent report(kMsgCellTextChanged, list->GetId(),
                               static_cast<int64_t>(reinterpret_cast<std::intptr_t>(&record)));
    report.SetEventObject(list);
    owner->GetEventHandler()->ProcessEvent(report);
}

void CInPlaceEdit::OnKillFocus(wxFocusEvent& event) {
    event.Skip();
    EndEdit();
}

void CInPlaceEdit::EndEdit() {
    if (!m_closing) {
        m_closing = true;
        // Not inside GTK's focus change: the window goes once it is over.
        CallAfter([this] { Destroy(); });
    }
}
