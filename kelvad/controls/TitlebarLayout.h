#pragma once
// Where the title bar puts its menu button, its wizard steps and its title, without a
// display. Lengths are pixels of the client area.

#include <cstdint>
#include <vector>

#include "vanto/data/Rect.h"

// Step types and their order.
inline constexpr std::int32_t kStepSelection = 0;
inline constexpr std::int32_t kStepSettings = 1;
inline constexpr std::int32_t kStepOutput = 2;

// The menu button of a bar of the height: (h/8, h/8) with a side of 3h/4.
vanto::CRect menuButtonRect(std::int32_t height);
// Whether the point lies on the button (its last column and row included).
bool isInside(const vanto::CRect& rect, std::int32_t x, std::int32_t y);

// The picture pieces of a step.
enum class EStepPiece { start, middle, end };

struct SStepPlace {
    vanto::CRect rect;
    std::int32_t stepType = 0;
    EStepPiece piece = EStepPiece::start;
    bool reached = false;
};

// The natural widths of the three step pictures.
struct SStepImageWidths {
    std::int32_t start = 0;
    std::int32_t middle = 0;
    std::int32_t end = 0;
};

// The steps from right to left: the last ends stepTop pixels before the right edge, each
// further one overlaps its right neighbour by overlap; each is at least as wide as its label.
// A step is reached when its index is at most the current step's (a current step not in the
// list counts as the first). Places in list order; none for fewer than two steps.
std::vector<SStepPlace> layoutSteps(std::int32_t clientWidth, std::int32_t stepTop,
                                    std::int32_t stepHeight, const std::vector<std::int32_t>& steps,
                                    std::int32_t currentStep,
                                    const std::vector<std::int32_t>& labelWidths,
                                    const SStepImageWidths& widths, std::int32_t overlap);
// The title's area: from right of the menu button to the first step (the client's right edge
// without steps), insets given (3 and 4 at 96 DPI, scaled by the caller).
vanto::CRect titleArea(std::int32_t clientWidth, std::int32_t clientHeight,
                       const std::vector<SStepPlace>& steps, std::int32_t stepTop,
                       std::int32_t inset3, std::int32_t inset4);
// The badge's place: the icon's bottom-right corner on the button's.
vanto::CPoint badgeIconPosition(const vanto::CRect& button, vanto::CSize icon);
