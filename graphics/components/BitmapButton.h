#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/thread.h>

#include <memory>

namespace graphics::components {

class CFadeThread;

// A light owner-drawn push button of the graphic editors: an icon with normal, hover and
// pressed looks and a darkened look when disabled, an optional cross-fade from the normal to
// the hover look, an optional count badge on the icon's corner and a word-wrapped label
// centred below the icon. A click (left button released inside after a press) is sent as
// wxEVT_BUTTON with the button's id and wxEVT_LEFT_UP as the event's extra long. Nothing is
// painted unless the normal, hover and pressed bitmaps are all valid. GUI thread.
class CBitmapButton : public wxControl {
public:
    CBitmapButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxBitmap& normal,
                  const wxBitmap& hover, const wxBitmap& pressed,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = 0, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxT("graphicsBitmapButton"));
    ~CBitmapButton() override;

    bool Enable(bool enable = true) override;

    // Cross-fades from the normal to the hover look while the pointer enters and back when it
    // leaves, in steps of a fade thread.
    void setFading(bool fading);
    bool isFading() const { return m_fadeThread != nullptr; }
    // The badge bitmap (copied) and the count shown on it; no badge at a count of 0 or less.
    void setBadge(int count, const wxBitmap& badge);
    // Centres the icon and label block in the control instead of drawing the icon at (0, 0).
    void setCentreIcon(bool centre);

    int getPressedCount() const { return m_pressed; }
    bool isHover() const { return m_hover; }
    const wxPoint& getIconPosition() const { return m_iconPosition; }
    const wxPoint& getLabelPosition() const { return m_labelPosition; }
    // The current fade value (0 normal look .. 1 hover look); 0 without fading.
    double getFadeValue() const;
    // The badge picture at the size painted for the current count; invalid without badge.
    wxBitmap getPaintedBadge(wxDC& dc) const;

    // The size that shows icon and label: the wider of icon plus spacing and label plus
    // margins, icon and label heights with the spacing between them.
    wxSize computeBestSize() const;

protected:
    wxSize DoGetBestSize() const override { return computeBestSize(); }

private:
    void onMouse(wxMouseEvent& event);
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void layout();
    void sendClick();
    wxString wrappedLabel(int width) const;

    wxString m_label;
    bool m_hover = false;
    wxSize m_textMargins{4, 4};
    wxSize m_spacing{2, 2};
    int m_pressed = 0;
    bool m_centreIcon = false;
    CFadeThread* m_fadeThread = nullptr;
    int m_badgeCount = 0;
    std::unique_ptr<wxBitmap> m_badge;
    wxBitmap m_disabled;
    wxBitmap m_normal;
    wxBitmap m_hoverBitmap;
    wxBitmap m_pressedBitmap;
    wxPoint m_iconPosition;
    wxPoint m_labelPosition;
    int m_labelHeight = 0;
};

}  // namespace graphics::components
