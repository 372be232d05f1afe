/*
 * Paints a header strip in layers: base colour, background stretched over the client area, right
 * overlay, then the title or, failing that, the logo. The loading methods only store the logo's
 * path; Draw loads the logo when it first needs it, and OnSize drops it so that the next drawing
 * renders it for the new height. LoadDefaultImages and SetImages both run LoadFont, which clears
 * the title, so SetTitle has to come after them. OnPaint and RenderPicture share Draw.
 */
#include "kelvad/controls/Pagebar.h"

#include <wx/toplevel.h>

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/skin/SkinBlit.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/util/DisplayHelpers.h"
#include "vanto/gui/win32/WxConversions.h"
#include "wxutil/DpiScale.h"

CPagebar::CPagebar(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : m_marginX(wxutil::dpiScale(12)), m_marginY(wxutil::dpiScale(4)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, &CPagebar::OnSize, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        event.Skip();
        Refresh();
    });
}

void CPagebar::LoadFont() {
    if (const std::optional<SSkinFontDescription> font = skinlookup::controlSkinFont(1)) {
        m_font = skinlookup::factoryFont(font->face, font->points, skinlookup::styleOf(*font));
    } else {
        m_font = diraredezu4::getDefaultFont();
    }
    m_title.clear();
    m_textColour = 0;
    m_haloColour = 0x00FFFFFF;
}

void CPagebar::LoadDefaultImages() {
    LoadFont();
    m_background = skinlookup::skinImage(u"pagebar_background");
    m_logo = nullptr;
    m_logoPath.clear();
    m_rightOverlay = skinlookup::skinImage(u"pagebar_rightoverlay");
    Refresh(true);
}

void CPagebar::SetImages(const vanto::P<vanto::gui::IImage>& background,
                         const std::u16string& logoPath,
                         const vanto::P<vanto::gui::IImage>& rightOverlay) {
    LoadFont();
    m_background = background;
    m_rightOverlay = rightOverlay;
    m_logo = nullptr;
    m_logoPath = logoPath;
    Refresh(true);
}

void CPagebar::SetTitle(const wxString& title) {
    m_title = title;
    m_textColour = skinlookup::titlebarColor(0);
    m_haloColour = skinlookup::titlebarColor(1);
}

void CPagebar::OnSize(wxSizeEvent& event) {
    event.Skip();
    // While the dialog is minimised the bar is not seen, so the rendered logo is kept and no
    // repaint is asked for.
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
    if (top != nullptr && top->IsIconized()) {
        return;
    }
    m_logo = nullptr;
    if (!m_logoPath.empty()) {
        Refresh(true);
    }
}

void CPagebar::Draw(vanto::gui::win32::CDIBDraw& surface) {
    const vanto::CSize client = surface.getSize();
    // A logo that failed to load stays null and is tried again at the next drawing. For an SVG in
    // a bar 60 high with a vertical margin of 4 the height is 60 - 2 * 4 = 52.
    if (!m_logo && !m_logoPath.empty()) {
        const vanto::String path = vanto::String::copyOf(m_logoPath.c_str());
        m_logo = isSvgPath(m_logoPath) ? loadSvgAtHeight(path, client.height - 2 * m_marginY)
                                       : loadSkinImage(path, false);
    }
    surface.setTextColor(
        vanto::CColor(skinlookup::controlSkinColour(2).value_or(buttonFaceColour())));
    surface.fillRect({0, 0, client.width, client.height});
    if (m_background) {
        surface.drawImageScaled({0, 0, client.width, client.height}, *m_background, nullptr, false);
    }
    std::int32_t available = client.width;
    if (m_rightOverlay) {
        const vanto::CSize overlay = scalePointForDpi(m_rightOverlay->getSize());
        surface.drawImageScaled({client.width - overlay.width, 0, overlay.width, overlay.height},
                                *m_rightOverlay, nullptr, false);
        // Keeps the title from running under the overlay: a client width of 600, an overlay of 100
        // and a margin of 12 leave 600 - 100 - 24 = 476 for the text.
        available -= overlay.width;
    }
    if (!m_title.empty() && m_font) {
        const vanto::CRect area{m_marginX, m_marginY, available - 2 * m_marginX,
                                client.height - 2 * m_marginY};
        const vanto::String title = vanto::gui::win32::fromWxString(m_title);
        surface.setFont(m_font.get());
        // The transparent key colour as halo means no halo, so the text is drawn plainly.
        if (isTransparentKeyColor(m_haloColour)) {
            surface.setTextColor(vanto::CColor(m_textColour));
            surface.drawTextAligned(area, title, 0.0, 0.5, false);
        } else {
            drawOutlinedText(surface, title, area, m_textColour, m_haloColour, 1);
        }
    } else if (m_logo) {
        surface.drawImage({m_marginX, m_marginY}, *m_logo, nullptr, false);
    }
}

vanto::P<vanto::gui::IImage> CPagebar::RenderPicture() {
    const wxSize size = GetClientSize();
    // The surface is at least 1 x 1 even when the bar has no client area yet.
    vanto::gui::win32::CDIBDraw surface({std::max(1, size.x), std::max(1, size.y)});
    Draw(surface);
    return surface.getImage();
}

void CPagebar::OnPaint() {
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) { Draw(surface); });
}
