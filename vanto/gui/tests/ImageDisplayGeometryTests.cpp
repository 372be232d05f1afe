#include <gtest/gtest.h>

#include "vanto/gui/ImageDisplayInterfaces.h"

namespace vanto::gui {
namespace {

TEST(ImageDisplayGeometry, FitsTheImageKeepingItsAspectRatio) {
    const struct {
        CSize image, target;
        bool scale;
        CSize fitted;
    } cases[] = {
        {{3, 2}, {10, 10}, true, {10, 7}},  // 6.67 rounds up
        {{2, 3}, {10, 10}, true, {7, 10}},  // taller than wide
        {{100, 100}, {300, 100}, true, {100, 100}},
        {{640, 480}, {320, 480}, true, {320, 240}},
        {{100, 100}, {300, 100}, false, {100, 100}},  // own size, not scaled
        {{400, 50}, {100, 100}, false, {400, 50}},    // larger than the target
        {{0, 0}, {100, 100}, true, {0, 0}},           // an empty image
        {{3, 2}, {10, 0}, true, {0, 0}},              // a window without height
    };
    for (const auto& c : cases) {
        const CSize fitted = fittedImageSize(c.image, c.target, c.scale);
        EXPECT_EQ(fitted.width, c.fitted.width) << c.image.width << "x" << c.image.height;
        EXPECT_EQ(fitted.height, c.fitted.height) << c.image.width << "x" << c.image.height;
    }
}

}  // namespace
}  // namespace vanto::gui
