/*
 * Loads the footer pictures of a skin and paints them into one image of the client size.
 * loadFooterImages settles which folder the related pictures come from; composeMainBackground
 * fills the area with the colour and lays the strips over it from back to front. footerHeight
 * gives each strip its height, so that the pictures meet the lower edge of the page.
 */
#include "kelvad/mainwnd/MainBackground.h"

#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/ImagePainter.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

vanto::P<vanto::gui::IImage> load(const std::u16string& folder, const char16_t* name,
                                  bool useDefaultFolder) {
    // Without a folder the bare name would be looked up, so the picture counts as missing instead.
    if (folder.empty()) {
        return {};
    }
    return loadSkinImage(vanto::String((folder + name).c_str()), useDefaultFolder);
}

}  // namespace

SFooterImages loadFooterImages(const std::u16string& skinFolder,
                               const std::u16string& defaultSkinFolder) {
    SFooterImages images;
    images.pages = load(skinFolder, u"footer_pages", true);
    images.footer = load(skinFolder, u"footer", false);
    // The skin that supplies "footer" also supplies the layer and the left menu, so that pictures
    // of two skins are not mixed. If the current skin has no footer, all three are looked for in
    // the default folder.
    const std::u16string& folder = images.footer ? skinFolder : defaultSkinFolder;
    if (!images.footer) {
        images.footer = load(folder, u"footer", false);
    }
    images.layer3 = load(folder, u"footer_layer3", false);
    images.leftMenu = load(folder, u"selectproject_leftmenu_noscale_footer", false);
    return images;
}

std::int32_t footerHeight(std::int32_t clientHeight, std::int32_t pageBottom,
                          std::int32_t imageHeight) {
    // With a client height of 700 and a page ending at 640 the strip is 60 high, whatever the
    // picture's own height.
    return pageBottom > 0 ? clientHeight - pageBottom : imageHeight;
}

vanto::P<vanto::gui::IImage> composeMainBackground(const SFooterImages& images, vanto::CSize client,
                                                   const SMainBackgroundState& state) {
    // An empty area has nothing to paint, and the client width is a divisor further down.
    if (client.width <= 0 || client.height <= 0) {
        return {};
    }
    vanto::gui::win32::CDIBDraw surface(client);
    // The lowest byte is red: 0x00102030 gives red 0x30, green 0x20 and blue 0x10. The colour is
    // set before the fill, which is given none of its own.
    surface.setTextColor(vanto::CColor::fromRGB(state.colour & 0xFF, (state.colour >> 8) & 0xFF,
                                                (state.colour >> 16) & 0xFF));
    surface.fillRect({0, 0, client.width, client.height});
    const auto strip = [&](vanto::gui::IImage& image) {
        const std::int32_t height =
            footerHeight(client.height, state.pageBottom, image.getSize().height);
        return vanto::CRect{0, client.height - height, client.width, height};
    };
    // A task page whose own picture is missing falls through to the general footer.
    if (state.currentIndex > 0 && images.pages) {
        surface.drawImageScaled(strip(*images.pages), *images.pages, nullptr, false);
    } else if (images.footer) {
        const vanto::CRect place = strip(*images.footer);
        surface.drawImageScaled(place, *images.footer, nullptr, false);
        if (images.layer3) {
            // Scaled to the client width, its proportions kept, from the footer's top edge.
            const vanto::CSize size = images.layer3->getSize();
            // A layer of 1600 x 80 in a client 800 wide has the factor 2 and is drawn 800 x 40.
            const double factor = static_cast<double>(size.width) / client.width;
            surface.drawImageScaled({0, place.y, static_cast<std::int32_t>(size.width / factor),
                                     static_cast<std::int32_t>(size.height / factor)},
                                    *images.layer3, nullptr, false);
        }
    }
    if (state.currentIndex == 0 && images.leftMenu) {
        std::int32_t width = images.leftMenu->getSize().width;
        // Just the width follows the dpi, 200 becoming 300 at 144 dpi; the height comes from the
        // strip.
        if (state.dpi != 96) {
            width = width * state.dpi / 96;
        }
        vanto::CRect place = strip(*images.leftMenu);
        place.width = width;
        vanto::gui::CImagePainter().drawNinePatch(surface, place, *images.leftMenu, {10, 0, 10, 0});
    }
    return surface.getImage();
}
