#pragma once
// A report-view list whose cells are edited in place: a second click on a cell of the focused
// row opens an editor over exactly that cell, which reports its text to the list's parent
// after every typed character (message 1270) and closes when it loses the focus.

#include <cstdint>
#include <string>

#include <wx/listctrl.h>

#include "kelvad/editlist/CellEditGeometry.h"

class CInPlaceEdit;

// The text report of an editor (message 1270), sent to the list's parent as an
// EVT_WINDOW_MESSAGE: wParam is the list's id, lParam the address of this record, which is
// only valid during that call.
inline constexpr std::uint32_t kMsgCellTextChanged = 1270;
inline constexpr int kInPlaceEditId = 1285;
struct SListCellText {
    wxWindow* from = nullptr;  // the list
    int idFrom = kInPlaceEditId;
    int code = -176;    // LVN_ENDLABELEDITW
    unsigned mask = 1;  // LVIF_TEXT
    long item = -1;
    int column = -1;
    const char16_t* text = nullptr;
    int textLength = 0;
};

// GUI thread only. The list belongs to its wx parent; every editor belongs to the list.
class CEditableListCtrl : public wxListCtrl {
public:
    CEditableListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxLC_REPORT);

    // Opens the editor of the cell (scrolling the column into view first); null when the row
    // cannot be shown, the column lies beyond the header or is 4 pixels wide or less.
    CInPlaceEdit* EditSubLabel(long item, int column);
    // For the owner's click on a cell: a second click on the cell of the focused row edits it,
    // on another row selects and focuses that row.
    void OnCellClick(long item, int column);
    // For an explicit edit command: edits the cell when its row has the focus, else selects it.
    void EditOrSelect(long item, int column);
    // The cell under a point of the list's client area; false when there is none.
    bool HitTestCell(const wxPoint& point, long& item, int& column) const;

    // The focus goes to the rows' window, also from an open editor (which it then closes).
    void SetFocus() override;

    std::int32_t GetLastClickedItem() const { return m_clicks.GetLastItem(); }
    std::int32_t GetLastClickedColumn() const { return m_clicks.GetLastColumn(); }

private:
    void Apply(CCellClickTracker::EAction action, long item, int column);
    SCellRect ClientRect() const;

    CCellClickTracker m_clicks;
};
