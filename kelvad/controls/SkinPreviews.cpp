/*
 * Paints two skin previews: a strip with an overlay picture, and a mock-up of the start page made
 * of a background, a top image and a left menu strip. Setters store the pictures and ask for a
 * repaint; the paint handlers compose everything on an off-screen surface. In the mock-up, m_lock
 * guards the pictures while they are replaced, drawn or turned into a thumbnail. Draw does not
 * take the lock itself, so its callers must hold it. A negative m_scale means that no background
 * has given a scale yet.
 */
#include "kelvad/controls/SkinPreviews.h"

#include "kelvad/controls/ControlsHost.h"
#include "kelvad/controls/HueTint.h"
#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/PreviewLayout.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/util/DisplayHelpers.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/ImagePainter.h"
#include "wxutil/DpiScale.h"

namespace {

// The fill where the mock-up has no background: red 236, green 233, blue 216.
constexpr std::uint32_t kNoBackgroundColour = 0x00D8E9EC;
constexpr vanto::CSize kThumbnailSize{200, 130};

vanto::String defaultImagesFolder() {
    IControlsHost* host = getControlsHost();
    const std::u16string skins = host != nullptr ? host->GetSkinsFolder() : std::u16string();
    // Without a host the path is relative, and with one the skins folder must bring its own
    // trailing slash.
    return vanto::String::copyOf((skins + u"default/images/").c_str());
}

std::int32_t firstMonitorDpi() {
    try {
        return vanto::getSystemInformation()->getMonitorDpi(0);
    } catch (...) {
        // 96 makes fullLeftMenuWidth leave out its DPI step, so the strip is still drawn when the
        // monitor cannot be queried.
        return 96;
    }
}

}  // namespace

CColorPreviewWnd::CColorPreviewWnd(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size) {
    // The style tells wxWidgets not to erase the background, as the paint handler covers the whole
    // area. The window is created in a second step so that the style is set beforehand.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The content is scaled to the client, so a resize has to repaint all of it and not just the
    // newly exposed part.
    Create(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, &CColorPreviewWnd::OnSize, this);
}

void CColorPreviewWnd::SetStrip(const vanto::P<vanto::gui::IImage>& strip,
                                const std::u16string& overlayPath) {
    m_strip = strip;
    // The overlay is only dropped here. The next paint loads it, because the height of an SVG
    // depends on the client.
    m_overlay = nullptr;
    m_overlayPath = overlayPath;
    Refresh(true);
}

void CColorPreviewWnd::OnSize(wxSizeEvent& event) {
    event.Skip();
    // An SVG overlay was rendered for the old height, so it has to be loaded again.
    m_overlay = nullptr;
    if (!m_overlayPath.empty()) {
        Refresh(false);
    }
}

void CColorPreviewWnd::OnPaint() {
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) {
        const vanto::CSize client = surface.getSize();
        // Loaded at the first paint that needs it and then kept. At 96 DPI a client 60 high gives
        // an SVG 52 high, which leaves 4 pixels above and below. Other images keep their own size.
        if (!m_overlay && !m_overlayPath.empty()) {
            const vanto::String path = vanto::String::copyOf(m_overlayPath.c_str());
            m_overlay = isSvgPath(m_overlayPath)
                            ? loadSvgAtHeight(path, client.height - wxutil::dpiScale(8))
                            : loadSkinImage(path, false);
        }
        surface.setTextColor(vanto::CColor(buttonFaceColour()));
        surface.fillRect({0, 0, client.width, client.height});
        if (m_strip) {
            surface.drawImageScaled({0, 0, client.width, client.height}, *m_strip, nullptr, false);
        }
        if (m_overlay) {
            surface.drawImage({wxutil::dpiScale(12), wxutil::dpiScale(4)}, *m_overlay, nullptr,
                              false);
        }
    });
}

CImagePreviewWnd::CImagePreviewWnd(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, bool imageOnly)
    : m_imageOnly(imageOnly) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
}

void CImagePreviewWnd::ResetToDefault() {
    {
        // The inner block releases the lock before the repaint is requested.
        const std::lock_guard lock(m_lock);
        const vanto::String folder = defaultImagesFolder();
        m_background = loadSkinImage(folder + vanto::String("selectproject"), false);
        m_leftMenu = loadSkinImage(folder + vanto::String("selectproject_leftmenu_noscale"), false);
        m_top = loadSkinImage(folder + vanto::String("selectproject_top"), false);
        // Without a default background the scale is found at the next paint.
        const std::int32_t width = m_background ? m_background->getSize().width : 0;
        // Only the widths count here: a client 400 wide with a background 800 wide gives 0.5.
        m_scale = width > 0 ? static_cast<double>(GetClientSize().x) / width : -1.0;
        m_position = 0.0;
        m_stretch = true;
        m_showLogo = true;
    }
    Refresh(false);
}

void CImagePreviewWnd::SetBackground(const vanto::P<vanto::gui::IImage>& image) {
    // The scale is taken from the background in place before the new one is stored, and a scale
    // once found is kept. The top image and the menu strip therefore do not change size with each
    // picture chosen.
    if (m_scale < 0) {
        if (m_imageOnly) {
            // ResetToDefault takes m_lock itself, so it has to run before the lock below is taken.
            ResetToDefault();
        } else {
            const std::int32_t width = m_background ? m_background->getSize().width : 0;
            m_scale = width > 0 ? static_cast<double>(GetClientSize().x) / width : -1.0;
        }
    }
    {
        const std::lock_guard lock(m_lock);
        // A null image is allowed: Draw then fills the client with the plain colour.
        m_background = image;
        // From now on Draw cuts the background to cover the client, keeping its proportions,
        // instead of stretching it to fit.
        m_stretch = false;
    }
    Refresh(false);
}

vanto::P<vanto::gui::IImage> CImagePreviewWnd::GetThumbnail() {
    const std::lock_guard lock(m_lock);
    // There is no thumbnail until the window has been painted once; RenderPicture does not make
    // one.
    if (!m_thumbnail) {
        return {};
    }
    return newRGBAImage(*m_thumbnail, rgba32Format());
}

// Paints from back to front: background, top image, left menu strip. Each layer covers the one
// before, so the order decides what stays visible. The caller must hold m_lock, since the pictures
// are read and m_scale may be set here.
void CImagePreviewWnd::Draw(vanto::gui::IDraw& draw, vanto::CSize client) {
    if (m_scale < 0 && m_background) {
        // An 800 x 600 background in a client of 400 x 300 gives 0.5. The value is kept, so later
        // paints at another size still use it.
        m_scale = previewScaleFor(m_background->getSize(), client);
    }
    // Until a background gives the scale, the start page's pictures are drawn at their size.
    const double scale = m_scale > 0 ? m_scale : 1.0;
    if (!m_background) {
        draw.setTextColor(vanto::CColor(kNoBackgroundColour));
        draw.fillRect({0, 0, client.width, client.height});
    } else if (m_stretch) {
        draw.drawImageScaled({0, 0, client.width, client.height}, *m_background, nullptr, false);
    } else {
        draw.setTextColor(vanto::CColor(kNoBackgroundColour));
        // The fill comes first because the cut may be empty, its truncated size may fall a pixel
        // short of the client, and transparent parts of the picture let the fill show through.
        draw.fillRect({0, 0, client.width, client.height});
        const vanto::CRect cut = coverBackgroundRect(m_background->getSize(), client, m_position);
        if (cut.width > 0 && cut.height > 0) {
            draw.drawImageScaled(cut, *m_background, nullptr, false);
        }
    }
    // The logo switch counts only in image-only mode; the full preview draws the top image
    // whenever there is one.
    if (m_top && (!m_imageOnly || m_showLogo)) {
        const vanto::CRect top = topImageRect(m_top->getSize(), client, scale);
        if (top.width > 0 && top.height > 0) {
            draw.drawImageScaled(top, *m_top, nullptr, false);
        }
    }
    if (m_leftMenu) {
        // The image-only strip takes its width from the client height, which keeps the picture's
        // proportions. The full preview uses the mock-up's scale and the monitor's DPI instead.
        const std::int32_t width =
            m_imageOnly
                ? imageOnlyLeftMenuWidth(m_leftMenu->getSize(), client.height,
                                         static_cast<std::int32_t>(vanto::gui::getScreenDpi()))
                : fullLeftMenuWidth(m_leftMenu->getSize().width, scale, firstMonitorDpi());
        if (width > 0) {
            vanto::gui::CImagePainter painter;
            painter.drawNinePatch(draw, {0, 0, width, client.height}, *m_leftMenu, {10, 0, 10, 0});
        }
    }
}

vanto::P<vanto::gui::IImage> CImagePreviewWnd::RenderPicture() {
    const wxSize size = GetClientSize();
    // A window that has not been laid out can have a size of 0, so the surface gets at least one
    // pixel each way.
    vanto::gui::win32::CDIBDraw surface({std::max(1, size.x), std::max(1, size.y)});
    const std::lock_guard lock(m_lock);
    Draw(surface, surface.getSize());
    return surface.getImage();
}

void CImagePreviewWnd::OnPaint() {
    paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) {
        // Held until the thumbnail is stored, so GetThumbnail sees either the previous thumbnail
        // or the finished new one.
        const std::lock_guard lock(m_lock);
        Draw(surface, surface.getSize());
        const vanto::P<vanto::gui::IImage> picture = surface.getImage();
        vanto::gui::win32::CDIBDraw thumbnail(kThumbnailSize);
        // The finished picture is stretched to the fixed thumbnail size whatever the client's
        // proportions, so a square client comes out wider than high. This has to follow Draw,
        // which fills the surface.
        thumbnail.drawImageScaled({0, 0, kThumbnailSize.width, kThumbnailSize.height}, *picture,
                                  nullptr, false);
        m_thumbnail = newRGBAImage(*thumbnail.getImage(), rgba32Format());
    });
}
