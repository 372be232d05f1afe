/*
 * Draws a tab as a native push button turned on its side and moves it when its selection changes.
 * On a paint event OnPaint has ComposePicture build the whole picture in memory and copies it
 * once, so no half-drawn state shows. The pointer state tracked in m_tracking, the selection, the
 * enabled state and the focus meet in ItemState, from which the face is chosen. SetSelected places
 * the button from m_reference, the laid-out rectangle, while m_moving keeps that move from being
 * taken as a new layout.
 */
#include "kelvad/tabs/TabButton.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "kelvad/skin/SkinBlit.h"
#include "wxutil/DCHelper.h"

namespace {

// The push-button face is drawn longer than the tab towards the frame, so that its edge on that
// side is cut off and the tab opens into the frame: 2 pixels cover a classic 3-D edge, the
// toolkit's rounded corners need 8.
constexpr int kOpenSideOverlap = 8;
// The classic frame's edge that the content rectangle leaves out.
constexpr int kFrameEdge = 2;

// A plain frame gives 0, the renderer's normal face. Pressed and selected tabs end up there too,
// since TabFrameFlagsOf has no flag for them.
int rendererFlags(std::uint32_t frameFlags) {
    int flags = 0;
    if (frameFlags & kTabFrameInactive) {
        flags |= wxCONTROL_DISABLED;
    }
    if (frameFlags & kTabFrameHot) {
        flags |= wxCONTROL_CURRENT;
    }
    return flags;
}

}  // namespace

CTabButton::CTabButton(wxWindow* parent, wxWindowID id, const wxString& label,
                       const wxPoint& position, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    SetLabel(label);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Reads back the rectangle the window really got, because the arguments may be
    // wxDefaultPosition and wxDefaultSize.
    CaptureReferenceRect();
    PrepareDrawing();
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    bindPushTracking(*this, m_tracking, [this] { sendButtonClick(*this); });
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        PrepareDrawing();
        Refresh(false);
        event.Skip();
    });
    for (const auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS}) {
        Bind(type, [this](wxFocusEvent& event) {
            Refresh(false);
            event.Skip();
        });
    }
}

void CTabButton::CaptureReferenceRect() {
    const wxRect rect = GetRect();
    m_reference = {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

// A size set from outside becomes the new laid-out rectangle; one set by SetSelected does not.
// Without that distinction the offsets would add up: a tab 95 wide would become 96 on selection
// and 97 on the next one.
void CTabButton::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    wxControl::DoSetSize(x, y, width, height, sizeFlags);
    if (!m_moving) {
        CaptureReferenceRect();
    }
}

wxSize CTabButton::DoGetBestSize() const {
    return FromDIP(wxSize(96, 76));
}

void CTabButton::SetSelected(bool selected) {
    m_selected = selected;
    const STabPlacement placement = PlaceTabButton(m_reference, selected);
    m_moving = true;
    SetSize(placement.x, placement.y, placement.width, placement.height);
    if (placement.onTop) {
        Raise();
    } else {
        Lower();
    }
    Show();
    m_moving = false;
    Refresh(false);
}

void CTabButton::PrepareDrawing() {
    // The surfaces keep no bitmap between paints; only the bitmaps are made per paint.
    m_work.SelectObject(wxNullBitmap);
    m_turned.SelectObject(wxNullBitmap);
}

STabItemState CTabButton::ItemState() const {
    STabItemState state;
    // A press counts while the pointer is over the tab; dragging off with the button held drops
    // the pressed look.
    state.pressed = m_tracking.pressed && m_tracking.hot;
    state.selected = m_selected;
    state.disabled = !IsEnabled();
    state.hot = m_tracking.hot;
    state.focused = HasFocus();
    return state;
}

wxBitmap CTabButton::ComposePicture() {
    const wxSize size = GetClientSize();
    const int w = size.x;
    const int h = size.y;
    wxBitmap picture;
    if (w <= 0 || h <= 0) {
        return picture;
    }
    picture.Create(w, h, 32);
    wxBitmap turned(h, w, 32);
    if (!picture.IsOk() || !turned.IsOk()) {
        return picture;
    }
    const std::uint32_t frameFlags = TabFrameFlagsOf(ItemState());
    // The tab face on its side: its long edges run left to right, the side that opens into
    // the frame at the bottom.
    m_turned.SelectObject(turned);
    m_turned.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    m_turned.Clear();
    // The bitmap is w rows high and the face w + 8, so for a button 96 wide rows 96 to 103, with
    // the closing edge, are clipped away.
    wxRendererNative::Get().DrawPushButton(this, m_turned, wxRect(0, 0, h, w + kOpenSideOverlap),
                                           rendererFlags(frameFlags));
    // The bitmap must leave its DC before it serves as the source of the rotation below.
    m_turned.SelectObject(wxNullBitmap);

    m_work.SelectObject(picture);
    m_work.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    m_work.Clear();
    drawBitmapScaledRotated(m_work, 0, 0, w, h, turned, 270);

    // The right side has no margin because the tab is open there: a 96 by 82 button gives {2, 2,
    // 96, 80}.
    const STabRect content{kFrameEdge, kFrameEdge, w, h - kFrameEdge};
    const wxFont font = GetFont();
    auto& helper = wxutil::getDCHelper();
    const wxString caption = helper.wrapText(GetLabelText(), content.Width(), font);
    const wxSize extent = helper.drawTextCentred(m_work, caption, 0, 0, 0, font, true);
    const STabRect place = PlaceTabText(content, extent.y);
    m_work.SetTextForeground(
        wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
    m_work.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    helper.drawTextCentred(m_work, caption, place.left, place.top, place.Width(), font, false);
    m_work.SelectObject(wxNullBitmap);
    return picture;
}

void CTabButton::OnPaint() {
    // The paint DC is needed even when no picture comes back, as it validates the window;
    // otherwise Windows would keep sending paint messages.
    wxPaintDC dc(this);
    const wxBitmap picture = ComposePicture();
    if (picture.IsOk()) {
        dc.DrawBitmap(picture, 0, 0, false);
    }
}
