/*
 * Works out where and how large the parts of a skin preview are drawn, from plain sizes, scales
 * and DPI values. The functions keep no state, and conversions to whole pixels cut towards zero.
 */
#include "kelvad/controls/PreviewLayout.h"

#include <algorithm>

vanto::CRect coverBackgroundRect(vanto::CSize background, vanto::CSize client, double position) {
    if (background.width <= 0 || background.height <= 0 || client.width <= 0 ||
        client.height <= 0) {
        return {};
    }
    // The smaller ratio gives the larger drawing, so both sides are covered. A background of 800 x
    // 600 in a client of 400 x 200 has ratios 2 and 3; 2 gives 400 x 300, and position 0.5 puts
    // its top at -50.
    const double ratio = std::min(static_cast<double>(background.width) / client.width,
                                  static_cast<double>(background.height) / client.height);
    const auto width = static_cast<std::int32_t>(background.width / ratio);
    const auto height = static_cast<std::int32_t>(background.height / ratio);
    return {static_cast<std::int32_t>((client.width - width) * position),
            static_cast<std::int32_t>((client.height - height) * position), width, height};
}

double previewScaleFor(vanto::CSize background, vanto::CSize client) {
    if (background.width <= 0 || background.height <= 0) {
        return -1.0;
    }
    return std::min(static_cast<double>(client.width) / background.width,
                    static_cast<double>(client.height) / background.height);
}

vanto::CRect topImageRect(vanto::CSize image, vanto::CSize client, double scale) {
    const auto width = static_cast<std::int32_t>(image.width * scale);
    const auto height = static_cast<std::int32_t>(image.height * scale);
    // The left edge turns negative when the scaled image is wider than the client, so the image is
    // cut on the left.
    return {client.width - width, 0, width, height};
}

std::int32_t fullLeftMenuWidth(std::int32_t imageWidth, double scale, std::int32_t monitorDpi) {
    auto width = static_cast<std::int32_t>(imageWidth * scale);
    if (monitorDpi != 96 && monitorDpi > 0) {
        // An image width of 96 at scale 0.5 gives 48, and 144 DPI makes that 72.
        width = static_cast<std::int32_t>(width / 96.0 * monitorDpi);
    }
    return width;
}

std::int32_t imageOnlyLeftMenuWidth(vanto::CSize image, std::int32_t clientHeight,
                                    std::int32_t dpi) {
    const auto scaled = [dpi](std::int32_t value) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(value) * dpi / 96);
    };
    const std::int32_t halfWidth = scaled(image.width / 2);
    const std::int32_t halfHeight = scaled(image.height / 2);
    // An image one pixel high also ends here, since its half is 0 and would be the divisor below.
    // For 100 x 400 at 96 DPI and a client height of 600 the result is 600 / 200 x 50 = 150.
    if (halfHeight <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(static_cast<double>(clientHeight) / halfHeight * halfWidth);
}
