/*
 * Draws wrapped, aligned text over whatever the parent has painted. Fonts and colours are fetched
 * on first need, and the setters that override them trigger that fetch first so it cannot
 * overwrite them later. Lines does the wrapping for both measuring and painting, which keeps the
 * two in agreement. SetText requests a repaint itself; the other setters take effect at the next
 * paint.
 */
#include "kelvad/controls/TransparentStatic.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include "kelvad/support/TextHelpers.h"
#include "vanto/gui/win32/WxConversions.h"
#include "wxutil/DCHelper.h"

namespace {

// Red is in the lowest byte, so 0x000000FF is pure red; valueOf packs a colour the same way and
// drops its alpha.
wxColour colourOf(std::uint32_t value) {
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::uint32_t valueOf(const wxColour& colour) {
    return std::uint32_t{colour.Red()} | std::uint32_t{colour.Green()} << 8 |
           std::uint32_t{colour.Blue()} << 16;
}

// Bold needs both the description and the caller's consent: the skin's default font is taken
// without it, a font given to SetFont with it.
wxFont fontOf(const SSkinFontDescription& description, bool withBold) {
    return wxFont(wxFontInfo(static_cast<double>(description.points))
                      .FaceName(vanto::gui::win32::toWxString(description.face))
                      .Bold(withBold && description.bold)
                      .Italic(description.italic)
                      .Underlined(description.underline));
}

// A missing host looks the same to callers as a skin without the colour, so one fallback covers
// both.
std::optional<std::uint32_t> skinColour(int index) {
    IControlsHost* host = getControlsHost();
    return host != nullptr ? host->GetControlSkinColour(index) : std::nullopt;
}

// The background of an erase: the control skin's colour 2, else the button face.
std::uint32_t eraseColour() {
    return skinColour(2).value_or(valueOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
}

}  // namespace

CTransparentStatic::CTransparentStatic(wxWindow* parent, wxWindowID id, const wxString& text,
                                       const wxPoint& position, const wxSize& size, long style)
    : m_text(text) {
    // GTK 3 draws child windows on their parent's surface: what the parent painted shows.
    SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    // The background style has to be set before this call, as wxWidgets requires for transparent
    // windows. The full repaint on resize is needed because wrapping and alignment depend on the
    // client size.
    Create(parent, id, position, size, style | wxTRANSPARENT_WINDOW | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

// Runs its body once. Any new method that reads or sets the font or colours must call it first.
void CTransparentStatic::EnsureInitialised() {
    if (m_initialised) {
        return;
    }
    m_initialised = true;
    IControlsHost* host = getControlsHost();
    const std::optional<std::uint32_t> text = skinColour(0);
    const std::optional<std::uint32_t> background = skinColour(2);
    const std::optional<SSkinFontDescription> font =
        host != nullptr ? host->GetControlSkinFont(0) : std::nullopt;
    // All or nothing: if one of the three is missing, the system's font and colours are used
    // together, so skin text never lands on a system background or the reverse.
    if (text && background && font) {
        m_textColour = *text;
        m_backgroundColour = *background;
        m_font = fontOf(*font, false);
    } else {
        m_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        m_textColour = valueOf(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        m_backgroundColour = valueOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    }
}

// Needs no initialisation, because the text is not among the values EnsureInitialised sets.
void CTransparentStatic::SetText(const wxString& text) {
    m_text = text;
    Refresh(false);
}

void CTransparentStatic::SetTextColor(std::uint32_t colour) {
    EnsureInitialised();
    m_textColour = colour;
}

void CTransparentStatic::SetEraseOnChange(bool erase) {
    EnsureInitialised();
    m_eraseOnChange = erase;
}

void CTransparentStatic::SetFont(const SSkinFontDescription& font) {
    EnsureInitialised();
    m_font = fontOf(font, true);
}

// Any transparentText other than 0 leaves the text's background unpainted; 0 puts a filled block
// behind each line.
void CTransparentStatic::SetTransparency(bool transparentBackground, int transparentText) {
    EnsureInitialised();
    m_transparentBackground = transparentBackground;
    m_transparentText = transparentText;
}

void CTransparentStatic::SetThemeClass(const wxString& name) {
    EnsureInitialised();
    m_themeClass = name;
}

// The result depends on the current client width, so it is computed anew for each use. Empty
// tokens are kept: "a\n\nb" gives three lines, and the blank one still takes up its height.
wxArrayString CTransparentStatic::Lines(wxDC& dc) const {
    dc.SetFont(m_font);
    const wxString wrapped = wxutil::getDCHelper().wrapText(m_text, GetClientSize().x, m_font);
    return wxStringTokenize(wrapped, "\n", wxTOKEN_RET_EMPTY_ALL);
}

wxSize CTransparentStatic::MeasureText() {
    EnsureInitialised();
    wxClientDC dc(this);
    wxSize size;
    for (const wxString& line : Lines(dc)) {
        // An empty string has no usable height, so a blank line is measured as a space; OnPaint
        // does the same, which keeps the measured and painted heights equal.
        const wxSize extent = dc.GetTextExtent(line.empty() ? wxString(" ") : line);
        size.x = std::max(size.x, extent.x);
        size.y += extent.y;
    }
    return size;
}

void CTransparentStatic::OnPaint() {
    EnsureInitialised();
    // Created before the check for empty text, since each paint event needs its wxPaintDC.
    wxPaintDC dc(this);
    if (m_text.empty()) {
        return;
    }
    const wxSize client = GetClientSize();
    SEdges box{0, 0, client.x, client.y};
    // Called on each paint with text, whether or not erasing is on, so the change record and the
    // counter stay current. Moving it into the condition below would skip it while erasing is off.
    const bool changed = m_change.Update(utf8ToWstring(m_text.utf8_string()), m_textColour);
    if (changed) {
        ++m_changedPaints;
    }
    if (m_eraseOnChange && changed) {
        dc.SetBrush(wxBrush(colourOf(eraseColour())));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, client.x, client.y);
    }
    // Comes after the erase and covers it when the background is opaque.
    if (!m_transparentBackground) {
        dc.SetBrush(wxBrush(colourOf(m_backgroundColour)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, client.x, client.y);
    }
    dc.SetFont(m_font);
    // Measuring wraps the whole text a second time, so it is done only when the block has to be
    // moved down; top-aligned text starts at 0.
    if ((m_verticalAlignment & (kAlignBottom | kAlignCentre)) != 0) {
        box.top = alignedTextTop(box, MeasureText().y, m_verticalAlignment);
    }
    dc.SetTextForeground(colourOf(m_textColour));
    dc.SetTextBackground(colourOf(eraseColour()));
    dc.SetBackgroundMode(m_transparentText != 0 ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
    int y = box.top;
    for (const wxString& line : Lines(dc)) {
        const wxSize extent = dc.GetTextExtent(line.empty() ? wxString(" ") : line);
        int x = 0;
        if (HasFlag(wxALIGN_RIGHT)) {
            x = client.x - extent.x;
        } else if (HasFlag(wxALIGN_CENTRE_HORIZONTAL)) {
            // Each half is truncated separately: a client width of 101 and a line of 41 pixels
            // give 50 - 20 = 30.
            x = client.x / 2 - extent.x / 2;
        }
        // The block is as wide as this line alone, so it has to be painted before the text and
        // after x is known.
        if (m_transparentText == 0) {
            dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(x, y, extent.x, extent.y);
        }
        dc.DrawText(line, x, y);
        y += extent.y;
    }
}
