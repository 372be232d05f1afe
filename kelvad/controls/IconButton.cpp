/*
 * Paints an icon on a native push button from the state that bindPushTracking keeps in m_tracking,
 * and sends a button click through the callback given to it. SetIcon caches the icon's size, which
 * both the best size and the centring in OnPaint use. Focus changes only request a repaint,
 * because OnPaint asks HasFocus itself.
 */
#include "kelvad/controls/IconButton.h"

#include "kelvad/controls/PushTracking.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>

CIconButton::CIconButton(wxWindow* parent, wxWindowID id, const wxPoint& position,
                         const wxSize& size) {
    // wxAutoBufferedPaintDC in OnPaint needs this style; setting it before creation makes it hold
    // from the first paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    bindPushTracking(*this, m_tracking, [this] { sendButtonClick(*this); });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh(false);
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh(false);
        event.Skip();
    });
}

void CIconButton::SetIcon(const wxIcon& icon) {
    m_icon = icon;
    m_iconWidth = icon.IsOk() ? icon.GetWidth() : 0;
    m_iconHeight = icon.IsOk() ? icon.GetHeight() : 0;
    InvalidateBestSize();
    Refresh(false);
}

wxSize CIconButton::DoGetBestSize() const {
    return wxSize(m_iconWidth, m_iconHeight) + FromDIP(wxSize(12, 10));
}

void CIconButton::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    int flags = 0;
    if (m_tracking.pressed && m_tracking.hot) {
        flags |= wxCONTROL_PRESSED;
    } else if (!IsEnabled()) {
        flags |= wxCONTROL_DISABLED;
    } else if (m_tracking.hot) {
        flags |= wxCONTROL_CURRENT;
    } else if (HasFocus()) {
        flags |= wxCONTROL_ISDEFAULT;
    }
    wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);
    if (m_icon.IsOk()) {
        // GetRight and GetBottom are inclusive, hence the + 1: a client width of 40 and a 16 pixel
        // icon give (0 + 39 + 1 - 16) / 2 = 12.
        wxPoint corner((rect.GetLeft() + rect.GetRight() + 1 - m_iconWidth) / 2,
                       (rect.GetTop() + rect.GetBottom() + 1 - m_iconHeight) / 2);
        if (m_tracking.pressed && m_tracking.hot) {
            corner += wxPoint(1, 1);
        }
        wxBitmap bitmap(m_icon);
        if (!IsEnabled()) {
            bitmap = bitmap.ConvertToDisabled();
        }
        dc.DrawBitmap(bitmap, corner, true);
    }
    if (HasFocus()) {
        wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(rect).Deflate(FromDIP(3)));
    }
}
