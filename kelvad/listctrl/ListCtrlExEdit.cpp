/*
 * A text field that reports its end to the list and computes its own place. Keys and loss of focus
 * lead to the list's EndEditLabel, while every sizing request passes through DoSetSize, which
 * swaps in the rectangle of the current cell. The list must therefore outlive the field, and the
 * cell indices must be kept up to date.
 */
#include "kelvad/listctrl/ListCtrlExEdit.h"

#include "kelvad/listctrl/ListCtrlEx.h"

CListCtrlExEdit::CListCtrlExEdit(wxWindow* area, CListCtrlEx& list, std::int32_t item,
                                 std::int32_t subItem, const wxString& text)
    : wxTextCtrl(area, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                 wxTE_PROCESS_ENTER | wxBORDER_NONE),
      m_list(list),
      m_item(item),
      m_subItem(subItem) {
    SetFont(list.GetFont());
    SetMinSize(wxSize(1, 1));
    // Enter and Escape are consumed here; all other keys are skipped so that the text control can
    // handle them.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        switch (event.GetKeyCode()) {
            case WXK_RETURN:
            case WXK_NUMPAD_ENTER:
                m_list.EndEditLabel(false);
                break;
            case WXK_ESCAPE:
                m_list.EndEditLabel(true);
                break;
            default:
                event.Skip();
        }
    });
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { m_list.EndEditLabel(false); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // The edit ends once the focus has moved; ending it here would destroy the field
        // inside its own focus change.
        CallAfter([this] {
            // By now the list may have ended this field already, for instance after Enter, or
            // opened another one, which must not be closed by this late call.
            if (m_list.GetEditControl() == this) {
                m_list.EndEditLabel(false);
            }
        });
    });
}

// Only stores the indices; the field moves at the next Reposition or other sizing.
void CListCtrlExEdit::SetCell(std::int32_t item, std::int32_t subItem) {
    m_item = item;
    m_subItem = subItem;
}

void CListCtrlExEdit::Reposition() {
    // The zeros are placeholders that DoSetSize replaces. They take effect only when the cell has
    // no width, and then collapse the field.
    SetSize(0, 0, 0, 0, wxSIZE_ALLOW_MINUS_ONE);
}

// While the base constructor runs, sizing does not reach this override, so the field needs a
// Reposition after it is made.
void CListCtrlExEdit::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    // Whatever place the field is given, it goes over the text of its cell.
    const SEdges edit = m_list.GetEditRect(m_item, m_subItem);
    // Cell rectangles are in list coordinates, and the offset turns them into area coordinates. A
    // left edge of 120 and a right edge of 200 with offset 30 give x 90 and width 80.
    const wxPoint offset = m_list.AreaOffset();
    if (edit.right > edit.left) {
        x = edit.left - offset.x;
        y = edit.top - offset.y;
        width = edit.right - edit.left;
        height = edit.bottom - edit.top;
        // A cell partly scrolled out can have a real position of -1, which would otherwise mean a
        // default.
        sizeFlags = wxSIZE_ALLOW_MINUS_ONE;
    }
    wxTextCtrl::DoSetSize(x, y, width, height, sizeFlags);
}
