/*
 * Stores the gauge's scales, bands and fields and paints them with geometry computed by the rules
 * in TimeOnCDRules. The setters only change m_gauge or the colours, so a caller fills the scales
 * first and calls SetValue last, which requests the repaint. PaintTo then asks for the layout of
 * the scale that fits the value and draws in layers: background, empty bands, filled bands, ticks
 * with captions, and last the strip of fields. Each layer may cover the one before it, so their
 * order matters. Band pictures are held as pointers, not as copies.
 */
#include "kelvad/controls/TimeOnCDCtrl.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "kelvad/controls/ControlsHost.h"
#include "kelvad/controls/OffscreenPaint.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

// Red is in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. valueOf is the inverse.
wxColour colourOf(std::uint32_t value) {
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::u16string textOf(const wxString& text) {
    return vanto::gui::win32::fromWxString(text).toStdU16String();
}

wxString wxTextOf(const std::u16string& text) {
    return vanto::gui::win32::toWxString(
        vanto::String(text.data(), static_cast<std::int32_t>(text.size())));
}

std::uint32_t valueOf(const wxColour& colour) {
    return std::uint32_t{colour.Red()} | std::uint32_t{colour.Green()} << 8 |
           std::uint32_t{colour.Blue()} << 16;
}

// The pixels a rectangle covers, both edges included.
wxRect pixelRect(const CRectDouble& rect) {
    // The two-point wxRect includes both corners, so 1 to 10 covers 10 columns. Two bands that
    // meet at 50 both cover column 50, and the one painted later shows there.
    return wxRect(wxPoint(toPixel(rect.left), toPixel(rect.top)),
                  wxPoint(toPixel(rect.right), toPixel(rect.bottom)));
}

// What the gauge stands on: the control skin's colour 2, else the button face.
std::uint32_t paintBackground() {
    if (IControlsHost* host = getControlsHost()) {
        if (const std::optional<std::uint32_t> colour = host->GetControlSkinColour(2)) {
            return *colour;
        }
    }
    return buttonFaceColour();
}

// Tiles the picture over the segment, each slice stretched to the segment's height.
void tilePicture(wxDC& dc, const wxBitmap& picture, const CRectDouble& segment) {
    wxMemoryDC source;
    // Selecting as a source allows a const bitmap, because the DC will only read from it.
    source.SelectObjectAsSource(picture);
    const wxRect target = pixelRect(segment);
    for (const STileSlice& slice : tileSlices(segment, picture.GetWidth())) {
        const std::int32_t left = toPixel(slice.left);
        // The width is the difference of two rounded edges, so a slice ends where the next begins:
        // 10.4 with width 20 covers 10 to 30, and the next starts at 30. At least one pixel is
        // kept for very thin slices.
        const std::int32_t width = std::max(1, toPixel(slice.left + slice.width) - left);
        // Source and target width are equal, so a last slice of 5 pixels shows the picture's first
        // 5 columns unsqueezed; only the height is stretched.
        dc.StretchBlit(left, target.y, width, target.height, &source, 0, 0, width,
                       picture.GetHeight());
    }
    source.SelectObject(wxNullBitmap);
}

// Called once with the whole bar and once with the filled part as the clip. A gradient runs over
// the clipped rectangle, so a band cut at 40 of 100 pixels reaches its end colour at 40.
void paintBands(wxDC& dc, const std::vector<STimeOnCDTick>& ticks, const STimeOnCDLayout& layout,
                const CRectDouble& clip) {
    for (const SBandSegment& band : bandSegments(ticks, layout, clip)) {
        if (band.picture != nullptr && band.picture->IsOk()) {
            wxDCClipper clipper(dc, pixelRect(band.rect));
            tilePicture(dc, *band.picture, band.rect);
        } else {
            dc.GradientFillLinear(pixelRect(band.rect), colourOf(band.fromColour),
                                  colourOf(band.toColour), wxRIGHT);
        }
    }
}

}  // namespace

CTimeOnCDCtrl::CTimeOnCDCtrl() {
    Init();
}

CTimeOnCDCtrl::CTimeOnCDCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style) {
    Init();
    Create(parent, id, position, size, style);
}

void CTimeOnCDCtrl::Init() {
    m_lineColour = valueOf(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

bool CTimeOnCDCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                           const wxSize& size, long style) {
    // Every pixel is painted by the gauge: nothing is erased first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The positions scale with the client width, so a resize has to repaint everything and not
    // just the newly exposed part.
    if (!wxWindow::Create(parent, id, position, size, style | wxFULL_REPAINT_ON_RESIZE)) {
        return false;
    }
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    return true;
}

void CTimeOnCDCtrl::ClearScales() {
    // Range, value and colours stay. Until a scale is added, timeOnCDLayout returns nothing and
    // only the background is painted.
    m_gauge.scales.clear();
}

void CTimeOnCDCtrl::AddScale(double maximum) {
    STimeOnCDScale scale;
    scale.maximum = maximum;
    m_gauge.scales.push_back(std::move(scale));
}

void CTimeOnCDCtrl::SetScaleLabelHeight(std::size_t scale, std::int32_t pixels) {
    // The height also pushes the bar down by the same amount; 0 or less leaves the strip undrawn.
    m_gauge.scales[scale].labelHeight = pixels;
}

void CTimeOnCDCtrl::SetScaleTextColor(std::size_t scale, std::uint32_t colour) {
    m_gauge.scales[scale].textColour = colour;
}

void CTimeOnCDCtrl::SetRange(double minimum, double maximum) {
    // The minimum is the value at the bar's left end. The maximum only limits the value; the right
    // end is the current scale's maximum.
    m_gauge.rangeMinimum = minimum;
    m_gauge.rangeMaximum = maximum;
}

void CTimeOnCDCtrl::SetOutline(std::uint32_t background, std::uint32_t line) {
    m_backgroundColour = background;
    m_lineColour = line;
}

void CTimeOnCDCtrl::AddMarker(std::size_t scale, double endValue, const wxString& caption,
                              std::uint32_t colour) {
    // Only the field's end is stored; its start follows from the field before it.
    m_gauge.scales[scale].fields.push_back({endValue, textOf(caption), colour});
}

void CTimeOnCDCtrl::AddTick(std::size_t scale, double value, double lengthFraction,
                            std::uint32_t emptyColour, std::uint32_t filledColour,
                            const wxBitmap* emptyPicture, const wxBitmap* filledPicture,
                            const wxString& caption, std::uint32_t captionColour) {
    const std::u16string text = textOf(caption);
    STimeOnCDScale& target = m_gauge.scales[scale];
    // Both sequences get the same value and caption, but PaintTo draws tick lines and captions
    // from the empty bands alone. A scale needs at least two ticks before bands appear.
    target.emptyBands.push_back(
        {value, lengthFraction, emptyPicture, emptyColour, text, captionColour});
    target.filledBands.push_back(
        {value, lengthFraction, filledPicture, filledColour, text, captionColour});
}

void CTimeOnCDCtrl::SetValue(double value) {
    // Stored as given, so GetValue may return a number outside the range; the limits are applied
    // when the layout is computed.
    m_gauge.value = value;
    Refresh(true);
}

wxSize CTimeOnCDCtrl::DoGetBestSize() const {
    return FromDIP(wxSize(240, 36));
}

void CTimeOnCDCtrl::OnPaint() {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CTimeOnCDCtrl::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    const wxColour background = colourOf(paintBackground());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(wxPoint(0, 0), size);
    const std::optional<STimeOnCDLayout> layout = timeOnCDLayout(m_gauge, size.x, size.y);
    // No scale has been added: the cleared background is the whole picture.
    if (!layout) {
        return;
    }
    const STimeOnCDScale& scale = m_gauge.scales[layout->scale];
    paintBands(dc, scale.emptyBands, *layout, layout->bar);
    // Painted second because it lies over the empty bands.
    paintBands(dc, scale.filledBands, *layout, layout->filled);

    // The ticks and their captions, on the empty bar's sequence.
    dc.SetPen(wxPen(colourOf(m_lineColour), 1));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Set before the loop because GetTextExtent measures with the DC's current font, and
    // captionRect depends on that width.
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    for (const STimeOnCDTick& tick : scale.emptyBands) {
        const STickLine line = tickLine(tick, *layout);
        dc.DrawLine(toPixel(line.x), toPixel(line.top), toPixel(line.x), toPixel(line.bottom));
        if (tick.caption.empty()) {
            continue;
        }
        const wxString caption = wxTextOf(tick.caption);
        const CRectDouble rect = captionRect(tick, dc.GetTextExtent(caption).x, *layout);
        dc.SetTextForeground(colourOf(tick.captionColour));
        dc.DrawLabel(caption, pixelRect(rect), wxALIGN_CENTRE_HORIZONTAL | wxALIGN_BOTTOM);
    }

    // The strip of captioned fields above the bar.
    if (scale.labelHeight <= 0) {
        return;
    }
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A label height of 16 gives a 12 pixel font; heights of 5 or less give 1, since a pixel
    // height of 0 or below is no usable size. The width 0 leaves the character width to the
    // system.
    font.SetPixelSize(wxSize(0, std::max(1, stripFontHeight(scale.labelHeight))));
    dc.SetFont(font);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    // The strip's last pixel row is also the bar's first, because pixelRect includes both edges;
    // clearing the strip here takes that row back from the bands and ticks.
    dc.DrawRectangle(pixelRect(layout->strip));
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(colourOf(scale.textColour));
    for (const SStripField& field : stripFields(m_gauge, *layout)) {
        dc.SetBrush(wxBrush(colourOf(scale.fields[field.field].colour)));
        dc.DrawRectangle(pixelRect(field.frame));
        // Cuts a long caption at its field. The clipper ends with the loop pass, so the next
        // field's frame is drawn unclipped.
        wxDCClipper clipper(dc, pixelRect(field.text));
        dc.DrawLabel(wxTextOf(scale.fields[field.field].caption), pixelRect(field.text),
                     wxALIGN_LEFT | wxALIGN_CENTRE_VERTICAL);
    }
}
