// The about box's background: white, the skin's header picture over the whole box, the badge
// at the bottom left, the logo at the bottom right, or the page bar's overlay in the top band.
#include "kelvad/about/AboutBox.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "wxutil/DpiScale.h"

namespace {

// The header's band at 96 DPI, the overlay's margins in it, and the logo's place from the
// bottom right corner (not scaled).
constexpr std::int32_t kBandHeight = 94;
constexpr std::int32_t kOverlayBandMargin = 30;
constexpr std::int32_t kOverlayMinimumBand = 40;
constexpr vanto::CPoint kOverlayPosition{17, 15};
constexpr std::int32_t kLogoFromRight = 193;
constexpr std::int32_t kLogoFromBottom = 72;
constexpr std::int32_t kBadgeLeft = 4;

}  // namespace

void CAboutBox::PaintBackground(vanto::gui::win32::CDIBDraw& surface) {
    using wxutil::dpiScale;
    const vanto::CSize size = surface.getSize();
    surface.setTextColor(vanto::CColor(0x00FFFFFF));
    surface.fillRect({0, 0, size.width, size.height});
    std::int32_t band = dpiScale(kBandHeight);
    if (m_header) {
        surface.drawImageScaled({0, 0, size.width, size.height}, *m_header, nullptr, false);
        const double headerScale =
            static_cast<double>(m_header->getSize().width) / static_cast<double>(size.width);
        band = static_cast<std::int32_t>(band / headerScale);
    }
    const std::int32_t overlayHeight =
        band > dpiScale(kOverlayMinimumBand) ? band - dpiScale(kOverlayBandMargin) : band * 6 / 10;
    if (m_badge) {
        surface.drawImage({kBadgeLeft, size.height - m_badge->getSize().height}, *m_badge, nullptr,
                          false);
    }
    if (m_logo) {
        surface.drawImage({size.width - kLogoFromRight, size.height - kLogoFromBottom}, *m_logo,
                          nullptr, false);
    }
    if (!m_overlayPath.isEmpty() && (!m_overlay || m_overlay->getSize().height != overlayHeight)) {
        m_overlay = loadSkinSvgImage(m_overlayPath, -1, overlayHeight, false);
    }
    if (m_overlay) {
        surface.drawImage({dpiScale(kOverlayPosition.x), dpiScale(kOverlayPosition.y)}, *m_overlay,
                          nullptr, false);
    }
}
