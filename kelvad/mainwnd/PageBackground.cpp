/*
 * Paints a page's background in layers on one surface: the cover or the stretched background
 * first, then the corner decorations, the left strip and the bottom-right picture, so that later
 * layers lie on top. The place functions only work out rectangles in client pixels, and the
 * composer does the drawing. Those that divide by the client size rely on the composer having
 * turned away an empty client area.
 */
#include "kelvad/mainwnd/PageBackground.h"

#include <algorithm>

#include "vanto/gui/ImagePainter.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

std::int32_t truncated(double value) {
    return static_cast<std::int32_t>(value);
}

}  // namespace

// The smaller ratio is used, so one side fits exactly and the other overhangs. An 800x600 picture
// on a 400x400 client has the ratios 2 and 1.5; 1.5 gives 533x400. Position 50 then takes half of
// 400 - 533, and -66.5 is cut toward zero to -66.
vanto::CRect coverPlace(vanto::CSize image, vanto::CSize client, std::int32_t position) {
    const double scale = std::min(static_cast<double>(image.width) / client.width,
                                  static_cast<double>(image.height) / client.height);
    const std::int32_t width = truncated(image.width / scale);
    const std::int32_t height = truncated(image.height / scale);
    const double share = position * 0.01;
    return {truncated(share * (client.width - width)), truncated(share * (client.height - height)),
            width, height};
}

// The base picture, not the corner picture, sets the factor. With a 1000x500 base on a 500x400
// client the factor is min(0.5, 0.8) = 0.5, so a 200x100 corner becomes 100x50 at (400, 350).
vanto::CRect fittedCornerPlace(vanto::CSize image, vanto::CSize base, vanto::CSize client) {
    const double fit = std::min(static_cast<double>(client.width) / base.width,
                                static_cast<double>(client.height) / base.height);
    const std::int32_t width = truncated(image.width * fit);
    const std::int32_t height = truncated(image.height * fit);
    return {client.width - width, client.height - height, width, height};
}

// Only the width sets the factor, which keeps the proportions: design width 800 on a 1200 wide
// client gives 1.5. Without a design width the picture keeps its own size.
vanto::CRect topRightPlace(vanto::CSize image, vanto::CSize client, std::int32_t designWidth) {
    const double factor = designWidth > 0 ? static_cast<double>(client.width) / designWidth : 1.0;
    const std::int32_t width = truncated(image.width * factor);
    const std::int32_t height = truncated(image.height * factor);
    return {client.width - width, 0, width, height};
}

// At 144 DPI a strip 48 pixels wide becomes 72.
std::int32_t leftStripWidth(std::int32_t imageWidth, std::int32_t dpi) {
    return dpi == 96 ? imageWidth : truncated(imageWidth / 96.0 * dpi);
}

vanto::P<vanto::gui::IImage> composePageBackground(const SPageImages& images, vanto::CSize client,
                                                   const SBackgroundSkin& skin) {
    if ((!images.background && !images.cover) || client.width <= 0 || client.height <= 0) {
        return {};
    }
    vanto::gui::win32::CDIBDraw surface(client);
    surface.setTextColor(vanto::CColor::fromRGB(255, 255, 255));
    surface.fillRect({0, 0, client.width, client.height});
    // The fitted corner is measured against the picture that is really drawn below it, and the
    // cover wins when both are present.
    vanto::gui::IImage& base = images.cover ? *images.cover : *images.background;
    if (images.cover) {
        surface.drawImageScaled(coverPlace(images.cover->getSize(), client, skin.position),
                                *images.cover, nullptr, false);
    } else {
        surface.drawImageScaled({0, 0, client.width, client.height}, *images.background, nullptr,
                                false);
    }
    if (skin.corners) {
        if (images.fittedCorner) {
            surface.drawImageScaled(
                fittedCornerPlace(images.fittedCorner->getSize(), base.getSize(), client),
                *images.fittedCorner, nullptr, false);
        }
        if (images.topRight) {
            surface.drawImageScaled(
                topRightPlace(images.topRight->getSize(), client, images.designWidth),
                *images.topRight, nullptr, false);
        }
    }
    if (images.leftStrip) {
        const std::int32_t width = leftStripWidth(images.leftStrip->getSize().width, skin.dpi);
        vanto::gui::CImagePainter().drawNinePatch(surface, {0, 0, width, client.height},
                                                  *images.leftStrip, {10, 0, 10, 0});
    }
    if (images.bottomRight) {
        const vanto::CSize size = images.bottomRight->getSize();
        surface.drawImage({client.width - size.width, client.height - size.height},
                          *images.bottomRight, nullptr, false);
    }
    return surface.getImage();
}
