#include "vanto/gui/ImageDisplayInterfaces.h"

namespace vanto::gui {

CSize fittedImageSize(CSize imageSize, CSize target, bool scale) {
    if (!scale) {
        return imageSize;
    }
    if (imageSize.width <= 0 || imageSize.height <= 0) {
        return CSize{0, 0};
    }
    const double image = static_cast<double>(imageSize.width) / imageSize.height;
    // A window without height has an infinite aspect ratio: the image gets no width.
    const double area = static_cast<double>(target.width) / target.height;
    if (area > image) {
        return CSize{static_cast<std::int32_t>(target.height * image + 0.5), target.height};
    }
    return CSize{target.width, static_cast<std::int32_t>(target.width / image + 0.5)};
}

}  // namespace vanto::gui
