/*
 * Fits an image into a rectangle without distorting it, by using one scale for both sides.
 */
#include "kelvad/dialogs/ImageFit.h"

#include <algorithm>

vanto::CRect fitImageRect(const vanto::CRect& client, const vanto::CSize& imageSize) {
    if (imageSize.width <= 0 || imageSize.height <= 0) {
        return {};
    }
    // A 200 × 100 image in a 100 × 100 client has ratios 0.5 and 1, so it is drawn 100 × 50 at y
    // offset 25.
    const double scale =
        std::min(static_cast<double>(client.width) / static_cast<double>(imageSize.width),
                 static_cast<double>(client.height) / static_cast<double>(imageSize.height));
    const auto width = static_cast<std::int32_t>(imageSize.width * scale);
    const auto height = static_cast<std::int32_t>(imageSize.height * scale);
    return {client.x + (client.width - width) / 2, client.y + (client.height - height) / 2, width,
            height};
}
