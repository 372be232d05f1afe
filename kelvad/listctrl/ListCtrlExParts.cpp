/*
 * Connects the list's two child windows to the list and its data. The header builds a column
 * description from the data whenever wx asks for one, so it holds no column list that could fall
 * out of step. The area hands painting, clicks and keys to the list. Scroll events go on to wx
 * first, and the list hears of them afterwards through CallAfter, once the new position is in
 * place.
 */
#include "kelvad/listctrl/ListCtrlExParts.h"

#include <wx/dcbuffer.h>

#include "kelvad/listctrl/ListCtrlEx.h"

CListCtrlExHeader::CListCtrlExHeader(wxWindow* parent, const CListCtrlExData& data)
    : wxHeaderCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxHD_ALLOW_REORDER | wxBORDER_NONE),
      m_data(data) {}

// Every call overwrites m_column and returns a reference to it, so a result must be used before
// the next call. An index without a column gives a blank one.
const wxHeaderColumn& CListCtrlExHeader::GetColumn(unsigned int index) const {
    const SListColumn* const column = m_data.GetColumn(static_cast<std::int32_t>(index));
    if (column == nullptr) {
        m_column = wxHeaderColumnSimple("");
        return m_column;
    }
    const std::int32_t alignment = column->format & LVCFMT_JUSTIFYMASK;
    m_column = wxHeaderColumnSimple(column->heading, column->width,
                                    alignment == LVCFMT_RIGHT    ? wxALIGN_RIGHT
                                    : alignment == LVCFMT_CENTER ? wxALIGN_CENTRE
                                                                 : wxALIGN_LEFT,
                                    wxCOL_RESIZABLE | wxCOL_REORDERABLE);
    // A minimum of 0 lets the user drag a column fully shut.
    m_column.SetMinWidth(0);
    return m_column;
}

void CListCtrlExHeader::UpdateColumnsOrder(const wxArrayInt& /*order*/) {
    // The list takes the new order from the header after the reorder event.
}

CListCtrlExArea::CListCtrlExArea(CListCtrlEx& list)
    : wxScrolled<wxWindow>(&list, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxWANTS_CHARS | wxHSCROLL | wxVSCROLL | wxBORDER_NONE),
      m_list(list) {
    // Turns off the separate background erase, which would flicker. PaintArea must therefore cover
    // the whole update rectangle.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Scrolling repaints the whole area instead of moving pixels.
    EnableScrolling(false, false);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxBufferedPaintDC dc(this);
        m_list.PaintArea(dc, GetUpdateClientRect());
    });
    Bind(wxEVT_LEFT_DOWN, &CListCtrlEx::OnAreaMouse, &m_list);
    Bind(wxEVT_LEFT_DCLICK, &CListCtrlEx::OnAreaMouse, &m_list);
    Bind(wxEVT_RIGHT_DOWN, &CListCtrlEx::OnAreaMouse, &m_list);
    Bind(wxEVT_KEY_DOWN, &CListCtrlEx::OnAreaKey, &m_list);
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        Refresh(false);
        event.Skip();
        // Skip() lets wx scroll after this handler returns, so calling the list directly here
        // would show it the old position.
        CallAfter([this] { m_list.OnAreaScrolled(); });
    });
    const auto scrolled = [this](wxScrollWinEvent& event) {
        Refresh(false);
        event.Skip();
        CallAfter([this] { m_list.OnAreaScrolled(); });
    };
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, scrolled);
    }
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh(false);
        event.Skip();
    });
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        // Dropped files go to the list's owner.
        if (wxWindow* const owner = m_list.GetParent()) {
            // The copy carries the list as its event object, so the owner sees the list and not
            // this inner area as the source.
            wxDropFilesEvent forwarded(event);
            forwarded.SetEventObject(&m_list);
            owner->GetEventHandler()->ProcessEvent(forwarded);
        }
    });
}
