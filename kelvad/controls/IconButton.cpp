#include "kelvad/controls/IconButton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>

CIconButton::CIconButton(wxWindow* parent, wxWindowID id, const wxPoint& position,
                         const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_ENTER_WINDOW, &CIconButton::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &CIconButton::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &CIconButton::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CIconButton::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CIconButton::OnMouse, this);
    Bind(wxEVT_MOTION, &CIconButton::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_pressed = false;
        Refresh(false);
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN) {
            Click();
        } else {
            event.Skip();
        }
    });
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

void CIconButton::OnMouse(wxMouseEvent& event) {
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (event.Entering() || event.Moving() || event.Dragging()) {
        if (m_hot != inside) {
            m_hot = inside;
            Refresh(false);
        }
    } else if (event.Leaving()) {
        m_hot = false;
        Refresh(false);
    } else if (event.LeftDown() || event.LeftDClick()) {
        SetFocus();
        m_pressed = true;
        if (!HasCapture()) {
            CaptureMouse();
        }
        Refresh(false);
    } else if (event.LeftUp()) {
        const bool wasPressed = m_pressed;
        m_pressed = false;
        if (HasCapture()) {
            ReleaseMouse();
        }
        Refresh(false);
        if (wasPressed && inside) {
            Click();
        }
    }
    event.Skip();
}

void CIconButton::Click() {
    if (!IsEnabled()) {
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

void CIconButton::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    const wxRect rect(GetClientSize());
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    int flags = 0;
    if (m_pressed && m_hot) {
        flags |= wxCONTROL_PRESSED;
    } else if (!IsEnabled()) {
        flags |= wxCONTROL_DISABLED;
    } else if (m_hot) {
        flags |= wxCONTROL_CURRENT;
    } else if (HasFocus()) {
        flags |= wxCONTROL_ISDEFAULT;
    }
    wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);
    if (m_icon.IsOk()) {
        wxPoint corner((rect.GetLeft() + rect.GetRight() + 1 - m_iconWidth) / 2,
                       (rect.GetTop() + rect.GetBottom() + 1 - m_iconHeight) / 2);
        if (m_pressed && m_hot) {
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
