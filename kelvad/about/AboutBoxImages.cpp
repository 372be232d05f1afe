// The about box's pictures: the badge of the day or of a pre-release and the skin's about
// pictures, looked up when the box is made.
#include "kelvad/about/AboutBadges.h"
#include "kelvad/about/AboutBox.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/startmenu/FontInfo.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

constexpr vanto::CSize kGreetingSize{161, 50};
constexpr vanto::CSize kPreReleaseSize{194, 60};

vanto::String pathText(const std::u16string& path) {
    return vanto::String(path.data(), static_cast<std::int32_t>(path.size()));
}

// A badge picture of the skin (or of the default skin), when it has the size the box relies on.
vanto::P<vanto::gui::IImage> badgePicture(const std::u16string& path, vanto::CSize size) {
    vanto::P<vanto::gui::IImage> picture = loadSkinImage(pathText(path), true);
    if (picture && picture->getSize() != size) {
        picture = nullptr;
    }
    return picture;
}

}  // namespace

void CAboutBox::LoadImages() {
    int month = 0;
    int day = 0;
    m_host.GetToday(month, day);
    const std::u16string name = aboutGreetingName(month, day);
    const std::u16string skins = m_host.GetSkinsFolder();
    if (!name.empty()) {
        if (const vanto::P<vanto::gui::IImage> cake =
                badgePicture(skins + u"aboutbadge_birthday", kGreetingSize)) {
            vanto::gui::win32::CDIBDraw surface(kGreetingSize);
            surface.drawImage({0, 0}, *cake, nullptr, false);
            surface.setTextColor(vanto::CColor(0x00FFFFFF));
            const vanto::P<vanto::gui::IFont> font =
                diraredezu4::deriveFont(*diraredezu4::getDefaultFont(), 16, true);
            surface.setFont(font.get());
            surface.drawTextAligned({kGreetingNameRect[0], kGreetingNameRect[1],
                                     kGreetingNameRect[2], kGreetingNameRect[3]},
                                    pathText(name), 0.5, 0.5, false);
            m_badge = surface.getImage();
        }
    }
    if (!m_badge && !m_host.IsReleaseVersion()) {
        m_badge = badgePicture(skins + u"aboutbadge_beta", kPreReleaseSize);
    }
    // The logo of the software renderer is never shown: that component is never part of the
    // program.
    bool fallback = false;
    m_header = loadSkinImage(pathText(skins + u"aboutheader"), false);
    if (!m_header) {
        fallback = true;
        m_header = loadSkinImage(pathText(skins + u"aboutheader"), true);
    }
    m_logo = loadSkinImage(pathText(skins + u"aboutlogo1"), fallback);
    if (!m_logo) {
        m_overlayPath = resolveSkinImagePathByTypes(pathText(skins + u"pagebar_skin_overlay"),
                                                    false, false, true, fallback);
    }
}
