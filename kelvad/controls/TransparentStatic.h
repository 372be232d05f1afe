#pragma once
// A static text drawn over its parent's background (no background of its own unless asked),
// with its own font and colours from the control skin, optional vertical centring and an
// erase-on-change mode for texts updated while shown (status lines of the write pages,
// captions of the skin dialogs). The painted text is its own, not the window label. Right or
// centred alignment come from the style (wxALIGN_RIGHT, wxALIGN_CENTRE_HORIZONTAL); lines
// wrap at word breaks. A child window of its parent; GUI thread.

#include <wx/font.h>
#include <wx/window.h>

#include "kelvad/controls/ControlsHost.h"
#include "kelvad/controls/SmallControlsModel.h"

class CTransparentStatic : public wxWindow {
public:
    CTransparentStatic(wxWindow* parent, wxWindowID id, const wxString& text,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);

    // Stores the text and repaints without erasing.
    void SetText(const wxString& text);
    const wxString& GetText() const { return m_text; }
    // These set a drawing resource; they first make the lazy defaults, so that the first
    // paint keeps what was set. None of them repaints.
    void SetTextColor(std::uint32_t colour);
    void SetEraseOnChange(bool erase);
    void SetFont(const SSkinFontDescription& font);
    void SetTransparency(bool transparentBackground, int transparentText);
    // The visual-style class; GTK draws no themed text, so it is kept for the owner only.
    void SetThemeClass(const wxString& name);
    // These store the value only.
    void SetVerticalAlignment(std::int32_t alignment) { m_verticalAlignment = alignment; }
    void SetThemeState(int state) { m_themeState = state; }

    std::uint32_t GetTextColour() const { return m_textColour; }
    std::uint32_t GetBackColour() const { return m_backgroundColour; }
    const wxFont& GetTextFont() const { return m_font; }
    // Colours and font from the control skin (colour 0, colour 2, font 0 without its bold), or
    // the system's text and button-face colours and the default GUI font; once.
    void EnsureInitialised();
    // The size of the text laid out in the client width with the style's alignment.
    wxSize MeasureText();
    // How many paints found the text or its colour changed (erase-on-change fills then).
    int GetChangedPaints() const { return m_changedPaints; }

private:
    void OnPaint();
    wxArrayString Lines(wxDC& dc) const;

    wxString m_text;
    std::int32_t m_verticalAlignment = 0;
    wxFont m_font;
    bool m_eraseOnChange = false;
    CStaticTextChange m_change;
    std::uint32_t m_textColour = 0;
    std::uint32_t m_backgroundColour = 0;
    bool m_transparentBackground = true;
    int m_transparentText = 1;
    int m_themeState = 1;
    wxString m_themeClass;
    bool m_initialised = false;
    int m_changedPaints = 0;
};
