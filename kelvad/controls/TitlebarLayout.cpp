/*
 * Pure integer arithmetic that divides a bar into a square button at the left, a chain of
 * overlapping steps at the right and the title between them. The results of layoutSteps feed
 * titleArea, which must get the same stepTop.
 */
#include "kelvad/controls/TitlebarLayout.h"

#include <algorithm>

// A height of 48 gives a 36 pixel square at (6, 6). Division truncates, so other heights can leave
// a slightly larger gap below.
vanto::CRect menuButtonRect(std::int32_t height) {
    return {height / 8, height / 8, height * 3 / 4, height * 3 / 4};
}

// A rectangle of zero width or height contains no point.
bool isInside(const vanto::CRect& rect, std::int32_t x, std::int32_t y) {
    return x >= rect.x && y >= rect.y && x <= rect.x + rect.width - 1 &&
           y <= rect.y + rect.height - 1;
}

std::vector<SStepPlace> layoutSteps(std::int32_t clientWidth, std::int32_t stepTop,
                                    std::int32_t stepHeight, const std::vector<std::int32_t>& steps,
                                    std::int32_t currentStep,
                                    const std::vector<std::int32_t>& labelWidths,
                                    const SStepImageWidths& widths, std::int32_t overlap) {
    const std::size_t n = steps.size();
    if (n < 2) {
        return {};
    }
    const auto found = std::find(steps.begin(), steps.end(), currentStep);
    const std::size_t current =
        found == steps.end() ? 0 : static_cast<std::size_t>(found - steps.begin());
    // Missing label widths count as 0, leaving the picture's width.
    const auto label = [&](std::size_t i) { return i < labelWidths.size() ? labelWidths[i] : 0; };
    std::vector<SStepPlace> places(n);
    std::int32_t x = clientWidth;
    // The test comes before the decrement, so the body sees n - 1 down to 0 and the unsigned index
    // never wraps inside it.
    for (std::size_t k = n; k-- > 0;) {
        SStepPlace& place = places[k];
        place.stepType = steps[k];
        place.piece =
            k == n - 1 ? EStepPiece::end : (k == 0 ? EStepPiece::start : EStepPiece::middle);
        const std::int32_t image =
            place.piece == EStepPiece::end
                ? widths.end
                : (place.piece == EStepPiece::start ? widths.start : widths.middle);
        const std::int32_t width = std::max(image, label(k));
        // x still holds the right neighbour's left edge. With a client width of 800, stepTop 8,
        // overlap 10 and three steps of 100, the left edges are 692, 602 and 512.
        x = k == n - 1 ? clientWidth - width - stepTop : x + overlap - width;
        place.rect = {x, stepTop, width, stepHeight};
        place.reached = current >= k;
    }
    return places;
}

vanto::CRect titleArea(std::int32_t clientWidth, std::int32_t clientHeight,
                       const std::vector<SStepPlace>& steps, std::int32_t stepTop,
                       std::int32_t inset3, std::int32_t inset4) {
    // Without steps, 800 x 48 with insets 3 and 4 gives margin 6, left 36 + 12 + 7 = 55, right 797
    // and so a width of 742.
    const std::int32_t margin = steps.empty() ? clientHeight / 8 : stepTop;
    const std::int32_t left = clientHeight * 3 / 4 + 2 * margin + inset3 + inset4;
    const std::int32_t right = (steps.empty() ? clientWidth : steps.front().rect.x) - inset3;
    return {left, inset3, right - left, clientHeight - inset3 - inset3};
}

vanto::CPoint badgeIconPosition(const vanto::CRect& button, vanto::CSize icon) {
    return {button.x + button.width - icon.width, button.y + button.height - icon.height};
}
