/*
 * Draws a progress gauge from bitmaps into an off-screen buffer, tinting the bar by how far the
 * value has come. connectDrawing installs a draw hook as soon as the native window exists; the
 * hook calls render, which sizes the buffer and has paint fill it. The tinted bar is a cache that
 * depends on the bar picture, the range and the value, so the setters of these drop it and paint
 * rebuilds it on demand.
 */
#include "common/components/wx/QualityBitmapGauge.h"

#include <algorithm>

#include <wx/dcmemory.h>

#include "graphics/ImagePainter.h"

namespace common::components::wx {

namespace {

// The reference the bar picture is tinted against: white.
constexpr int kTintReference = 255;

// With takeOwnership the caller's object itself is kept, so it must come from new and the caller
// must not delete it.
std::unique_ptr<wxBitmap> keptPicture(wxBitmap* bitmap, bool takeOwnership) {
    if (bitmap == nullptr) {
        return nullptr;
    }
    return takeOwnership ? std::unique_ptr<wxBitmap>(bitmap) : std::make_unique<wxBitmap>(*bitmap);
}

// The reference is 255, so a smaller value takes the first branch: colour 200 and value 128 give
// 200 * 128 / 255 = 100. At 255 the second branch adds 0 * 55 / 1 and yields 200 itself.
unsigned char tintChannel(int value, int colour) {
    const int r = kTintReference;
    const int tinted =
        value < r ? colour * value / r : colour + (value - r) * (255 - colour) / (256 - r);
    return static_cast<unsigned char>(std::clamp(tinted, 0, 255));
}

}  // namespace

wxColour qualityColour(const wxColour& low, const wxColour& high, double ratio) {
    // With low (255, 0, 0), high (0, 255, 0) and ratio 0.25, red is 191.25 and green 63.75, stored
    // as 191 and 63. The clamp covers a ratio outside 0 to 1, where the sum can leave the byte
    // range.
    const auto channel = [ratio](int a, int b) {
        return static_cast<unsigned char>(std::clamp((1.0 - ratio) * a + ratio * b, 0.0, 255.0));
    };
    return wxColour(channel(low.Red(), high.Red()), channel(low.Green(), high.Green()),
                    channel(low.Blue(), high.Blue()), wxALPHA_OPAQUE);
}

wxImage tintAgainstWhite(const wxImage& picture, const wxColour& colour) {
    // wxImage objects share their pixels when assigned, so Copy is needed to leave the caller's
    // picture unchanged.
    wxImage tinted = picture.Copy();
    unsigned char* data = tinted.GetData();
    const int pixels = tinted.GetWidth() * tinted.GetHeight();
    for (int i = 0; i < pixels; ++i) {
        data[3 * i] = tintChannel(data[3 * i], colour.Red());
        data[3 * i + 1] = tintChannel(data[3 * i + 1], colour.Green());
        data[3 * i + 2] = tintChannel(data[3 * i + 2], colour.Blue());
    }
    return tinted;
}

wxIMPLEMENT_DYNAMIC_CLASS(CQualityBitmapGauge, wxGauge);

CQualityBitmapGauge::CQualityBitmapGauge() : m_lowColour(*wxRED), m_highColour(*wxGREEN) {
    init();
}

CQualityBitmapGauge::CQualityBitmapGauge(wxWindow* parent, const wxColour& lowColour,
                                         const wxColour& highColour, long style)
    : wxGauge(parent, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
              wxASCII_STR(wxGaugeNameStr)),
      m_lowColour(lowColour),
      m_highColour(highColour) {
    init();
}

CQualityBitmapGauge::~CQualityBitmapGauge() {
    // The hook's callback renders through this object, so the hook goes first, while the pictures
    // and the buffer still exist.
    m_drawHook.reset();
}

bool CQualityBitmapGauge::Create(wxWindow* parent, wxWindowID id, int range,
                                 const wxPoint& position, const wxSize& size, long style,
                                 const wxValidator& validator, const wxString& name) {
    const bool created = wxGauge::Create(parent, id, range, position, size, style, validator, name);
    connectDrawing();
    return created;
}

void CQualityBitmapGauge::init() {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    connectDrawing();
    // A gauge made in two steps (from a resource) has its widget only after Create.
    Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& event) {
        // Create events travel up from child windows, so those of other windows are ignored.
        if (event.GetWindow() == this) {
            connectDrawing();
        }
        event.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
}

void CQualityBitmapGauge::connectDrawing() {
    // Reached from init, Create and the create event, so a later call must keep the existing hook.
    if (!m_drawHook && GetHandle() != nullptr) {
        m_drawHook = std::make_unique<CSelfDrawHook>(
            *this, [this](int width, int height) { return render(width, height); });
    }
}

void CQualityBitmapGauge::setBackgroundBitmap(wxBitmap* bitmap, bool takeOwnership,
                                              const graphics::CRealMargins& margins) {
    m_background = keptPicture(bitmap, takeOwnership);
    m_backgroundMargins = margins;
    Refresh();
}

void CQualityBitmapGauge::setBarBitmap(wxBitmap* bitmap, bool takeOwnership,
                                       const graphics::CRealMargins& margins) {
    m_bar = keptPicture(bitmap, takeOwnership);
    m_barMargins = margins;
    dropTintedBar();
    Refresh();
}

void CQualityBitmapGauge::setOverlayBitmap(wxBitmap* bitmap, bool takeOwnership,
                                           const graphics::CRealMargins& margins) {
    m_overlay = keptPicture(bitmap, takeOwnership);
    m_overlayMargins = margins;
    Refresh();
}

void CQualityBitmapGauge::setFullBar(int flag) {
    m_fullBar = flag;
    Refresh();
}

void CQualityBitmapGauge::SetRange(int range) {
    wxGauge::SetRange(range);
    dropTintedBar();
    Refresh();
}

void CQualityBitmapGauge::SetValue(int value) {
    wxGauge::SetValue(value);
    dropTintedBar();
    Refresh();
}

void CQualityBitmapGauge::dropTintedBar() {
    m_tintedBar.reset();
}

bool CQualityBitmapGauge::paintsItself() const {
    return m_lowColour.IsOk() && m_highColour.IsOk() && m_background && m_bar;
}

const wxBitmap* CQualityBitmapGauge::render(int width, int height) {
    if (!paintsItself() || width <= 0 || height <= 0) {
        return nullptr;
    }
    // The buffer grows in each direction but does not shrink: after 200 x 20, a request for 100 x
    // 30 makes it 200 x 30. The result can thus be larger than asked for, with the gauge in its
    // top left corner. The gauge owns it, and a later call may replace it.
    if (!m_buffer || m_buffer->GetWidth() < width || m_buffer->GetHeight() < height) {
        const int bufferWidth = std::max(width, m_buffer ? m_buffer->GetWidth() : 0);
        const int bufferHeight = std::max(height, m_buffer ? m_buffer->GetHeight() : 0);
        m_buffer = std::make_unique<wxBitmap>(bufferWidth, bufferHeight, 24);
    }
    wxMemoryDC dc(*m_buffer);
    paint(dc, width, height);
    // A bitmap must not be used elsewhere while a DC has it selected.
    dc.SelectObject(wxNullBitmap);
    return m_buffer.get();
}

void CQualityBitmapGauge::paint(wxDC& dc, int width, int height) {
    const int range = GetRange();
    // A range of 0 counts as empty instead of dividing by zero.
    const double ratio = range > 0 ? static_cast<double>(GetValue()) / range : 0.0;
    const graphics::CRealRect area(0, 0, width, height);

    const wxColour face =
        GetParent() != nullptr ? GetParent()->GetBackgroundColour() : GetBackgroundColour();
    dc.SetPen(wxPen(face, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    // Covers what the reused buffer holds from the last call and lets the parent's colour show
    // through transparent parts of the pictures.
    dc.DrawRectangle(0, 0, width, height);

    graphics::CImagePainterDC painter(dc, wxIMAGE_QUALITY_HIGH);
    painter.drawScaledRect(area, *m_background, m_backgroundMargins);

    if (!m_tintedBar) {
        const wxColour colour = qualityColour(m_lowColour, m_highColour, ratio);
        m_tintedBar = std::make_unique<wxBitmap>(tintAgainstWhite(m_bar->ConvertToImage(), colour));
    }
    int barWidth = m_fullBar != 0 ? width : static_cast<int>(width * ratio);
    const int barMargins = static_cast<int>(m_barMargins.left + m_barMargins.right);
    // The bar is at least as wide as its two side margins: with margins 6 and 6, value 0 still
    // gives 12, while 25 of 100 on a width of 200 gives 50.
    if (barWidth <= barMargins) {
        barWidth = barMargins;
    }
    const graphics::CRealRect bar(0, 0, barWidth, height);
    painter.drawScaledRect(bar, *m_tintedBar, m_barMargins);
    if (m_overlay) {
        painter.drawScaledRect(bar, *m_overlay, m_overlayMargins);
    }

    const wxString label = GetLabel();
    if (!label.empty()) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(GetForegroundColour());
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, (width - extent.x) / 2, (height - extent.y) / 2);
    }
}

}  // namespace common::components::wx
