/*
 * Paints the folder preview through a bitmap that is kept between paints. SetContext and OnSize
 * end by asking for a repaint; OnPaint makes the bitmap when there is none and copies it to the
 * window after Draw has filled it. Draw reads the settings afresh on each paint, so a changed
 * setting needs just Invalidate. The lines come from planPreview, measured on the same DC that
 * draws them.
 */
#include "kelvad/rip/pages/RipFolderTreeControl.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kelvad/controls/SkinLookups.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/pages/RipFolderPreview.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "wxutil/WxText.h"

namespace {

// A colorref has red in its lowest byte, the order wxColour expects too; the mask drops the top
// byte, which holds no colour.
wxColour colourOf(std::uint32_t colorref) {
    return wxColour(static_cast<unsigned long>(colorref & 0xFFFFFF));
}

// The picture's height at which it is drawn at its own size.
constexpr double kFullPictureHeight = 260.0;
constexpr int kPictureInset = 5;
constexpr int kFontPoints = 18;

}  // namespace

CRipFolderTreeControl::CRipFolderTreeControl(wxWindow* parent, wxWindowID id,
                                             const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
    // With this style wxWidgets leaves the background to OnPaint, so Draw has to fill the whole
    // area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, &CRipFolderTreeControl::OnSize, this);
}

CRipFolderTreeControl::~CRipFolderTreeControl() {
    // Needed because members are destroyed in reverse order: the bitmap would go while the DC
    // still has it selected.
    DropOffscreen();
}

void CRipFolderTreeControl::SetContext(CRipAudioContext* context) {
    const std::unique_ptr<wxBitmap> picture(
        loadSkinWxBitmap(vanto::String(u"rip_options_background")));
    if (picture && picture->IsOk()) {
        m_background = *picture;
    }
    m_context = context;
    Invalidate();
}

void CRipFolderTreeControl::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The bitmap has the old client size; the next paint makes one that fits.
    DropOffscreen();
    Invalidate();
}

void CRipFolderTreeControl::DropOffscreen() {
    if (m_offscreen) {
        m_offscreen->SelectObject(wxNullBitmap);
    }
    m_offscreen.reset();
    m_offscreenBitmap = wxBitmap();
}

void CRipFolderTreeControl::OnPaint() {
    // The paint DC has to exist even when nothing is drawn, or Windows keeps asking for the same
    // area to be painted.
    wxPaintDC paint(this);
    const wxSize client = GetClientSize();
    if (client.GetWidth() <= 0 || client.GetHeight() <= 0) {
        return;
    }
    if (!m_offscreen) {
        m_offscreenBitmap = wxBitmap(client.GetWidth(), client.GetHeight(), 24);
        m_offscreen = std::make_unique<wxMemoryDC>(m_offscreenBitmap);
    }
    Draw(*m_offscreen, client);
    paint.Blit(0, 0, client.GetWidth(), client.GetHeight(), m_offscreen.get(), 0, 0);
}

void CRipFolderTreeControl::Draw(wxDC& dc, const wxSize& client) {
    const int W = client.GetWidth();
    const int H = client.GetHeight();
    const auto skinBackground = skinlookup::controlSkinColour(2);
    const wxColour background = skinBackground ? colourOf(*skinBackground)
                                               : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const auto skinText = skinlookup::controlSkinColour(IsEnabled() ? 0 : 1);
    const wxColour text =
        skinText ? colourOf(*skinText) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    // Cleared before the early return below, so GetDrawnLines is empty when there is no context or
    // no track.
    m_drawn.clear();

    if (m_background.IsOk()) {
        // A height of 130 gives a scale of 0.5, so a 200 x 240 picture is shown as 100 x 120; from
        // 260 up it keeps its own size. The width of the control plays no part.
        const double scale = std::min(1.0, H / kFullPictureHeight);
        const int width = static_cast<int>(std::floor(m_background.GetWidth() * scale));
        const int height = static_cast<int>(std::floor(m_background.GetHeight() * scale));
        if (width > 0 && height > 0) {
            const wxBitmap shown = scale < 1.0 ? wxBitmap(m_background.ConvertToImage().Scale(
                                                     width, height, wxIMAGE_QUALITY_HIGH))
                                               : m_background;
            dc.DrawBitmap(shown, W - kPictureInset - width, H - kPictureInset - height, true);
        }
    }
    if (m_context == nullptr || m_context->GetTrackCount() < 1) {
        return;
    }

    wxString face = wxS("Arial");
    if (const auto font = skinlookup::controlSkinFont(0)) {
        if (!font->face.isEmpty()) {
            face = wxutil::toWxString(font->face);
        }
    }
    // Has to come before planPreview: GetTextExtent measures with the font the DC holds at that
    // moment.
    dc.SetFont(wxFont(wxFontInfo(kFontPoints).FaceName(face).Bold()));
    dc.SetTextForeground(text);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const ripfolderpreview::Measure measure = [&dc](const std::u16string& line) {
        const wxSize size = dc.GetTextExtent(wxutil::toWxString(line));
        return SRipSize{size.GetWidth(), size.GetHeight()};
    };

    std::vector<ripfolderpreview::STrackName> tracks;
    for (std::int32_t i = 0; i < m_context->GetTrackCount(); ++i) {
        tracks.push_back({m_context->GetTrack(i).IsSelected(), m_context->GetOutputFileName(i)});
    }
    const std::u16string extension =
        CRipAudioContext::GetFormatExtension(m_context->GetEffectiveFormat());
    m_drawn = ripfolderpreview::planPreview(W, H, m_context->GetRelativeFolder(), extension, tracks,
                                            measure);
    for (const ripfolderpreview::SDrawnText& line : m_drawn) {
        // The clipper lifts its region at the end of each pass, so the next line gets its own
        // rectangle and not the overlap of both.
        wxDCClipper clip(dc, line.rect.x, line.rect.y, line.rect.width, line.rect.height);
        dc.DrawText(wxutil::toWxString(line.text), line.rect.x, line.rect.y);
    }
}
