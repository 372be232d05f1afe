#include "kelvad/startmenu/MenuGeometry.h"

#include <algorithm>
#include <cmath>

namespace diraredezu4 {

bool boxContains(const vanto::CRect& box, std::int32_t x, std::int32_t y) {
    return box.x <= x && x <= box.x + box.width - 1 && box.y <= y && y <= box.y + box.height - 1;
}

std::optional<SPicturePart> masterBackgroundPart(const vanto::CRect& background,
                                                 vanto::CSize pictureSize,
                                                 const vanto::CRect& target) {
    vanto::CRect source{target.x - background.x, target.y - background.y, target.width,
                        target.height};
    vanto::CPoint destination;
    if (source.x < 0) {
        destination.x = -source.x;
        source.width -= destination.x;
        source.x = 0;
    }
    if (source.y < 0) {
        destination.y = -source.y;
        source.height -= destination.y;
        source.y = 0;
    }
    source.width = std::min(source.width, pictureSize.width - source.x);
    source.height = std::min(source.height, pictureSize.height - source.y);
    if (source.width <= 0 || source.height <= 0) {
        return std::nullopt;
    }
    return SPicturePart{destination, source};
}

std::int32_t slideWidth(double t, std::int32_t targetWidth) {
    const double clamped = std::clamp(t, 0.0, 1.0);
    const double c = std::pow(clamped - 1.0, 4);
    const double width = targetWidth;
    const auto v = static_cast<std::int32_t>(width * 0.5 + width * 0.5 * (1.0 - c) + 0.5);
    return std::clamp(v, 0, std::max(targetWidth, 0));
}

double fadeOpacity(double t) {
    const double clamped = std::clamp(t, 0.0, 1.0);
    return clamped * clamped;
}

vanto::CPoint subMenuPosition(const SRect& parent, const SRect& menu, const SRect& subMenu,
                              const SRect& itemOnScreen, std::int32_t subMenuTopMargin) {
    const std::int32_t x = menu.right - 1;
    std::int32_t y = itemOnScreen.top - subMenuTopMargin;
    if (y + subMenu.height() > parent.bottom - 2) {
        y = std::max(parent.bottom - 2 - subMenu.height(), parent.top + 2);
    }
    return {x, y};
}

double openingProgress(std::uint32_t elapsed) {
    return static_cast<double>(elapsed) / static_cast<double>(kSlideMilliseconds);
}

}  // namespace diraredezu4
