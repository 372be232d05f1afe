/*
 * Works out the page's rectangles from the client size and the sizes measured at creation,
 * touching no window. computeLayout starts with the animation square from animationSide; the wider
 * of square and status line sets the left column, and the progress frame and next-step box take
 * the width that remains. insetsOf carries the bar's distances within its measured frame over to
 * the resized one.
 */
#include "kelvad/status/SimpleStatusLayout.h"

#include <algorithm>
#include <cmath>

namespace simplestatus {

namespace {

constexpr int kMargin = 8;
constexpr int kColumnExtra = 24;
constexpr int kStatusGap = 4;
constexpr int kGroupWidth = 350;
constexpr int kGroupHeight = 200;
// The room the group box is centred in is reckoned 16 pixels wider and higher than the box.
constexpr int kGroupRoom = 16;

}  // namespace

SInsets insetsOf(const wxRect& frame, const wxRect& bar) {
    return {bar.x - frame.x, bar.y - frame.y, (frame.x + frame.width) - (bar.x + bar.width),
            (frame.y + frame.height) - (bar.y + bar.height)};
}

// The side runs from just over 3 to just over 6 bar heights, rounded down. With a bar of 20,
// heights up to 470 give (1/446 + 1) * 60, so 60, and heights from 916 give (447/446 + 1) * 60, so
// 120.
int animationSide(int clientHeight, int barHeight) {
    const int height = std::clamp(clientHeight, kMinGrowHeight, kMaxGrowHeight);
    const double grown =
        (static_cast<double>(height - (kMinGrowHeight - 1)) / (kMaxGrowHeight - kMinGrowHeight) +
         1.0) *
        3.0 * barHeight;
    return static_cast<int>(std::floor(grown));
}

SLayout computeLayout(const SLayoutInput& input) {
    SLayout layout;
    const int width = input.client.x;
    const int height = input.client.y;
    const wxSize button = input.minimizeButton;
    layout.minimizeButton = wxRect(width - kMargin - button.x, kMargin, button.x, button.y);

    const int barHeight = input.progressBar.height;
    const int side = animationSide(height, barHeight);
    const int column = std::max(side, input.statusLine.width) + kColumnExtra;
    layout.animation = wxRect((column - side - kMargin) / 2, kMargin + button.y / 2, side, side);

    const int frameHeight = input.progressFrame.height;
    const int belowButton = kMargin + button.y + kMargin;
    // A quarter of the surplus height pushes the frame down: bar 20, side 60 and frame 50 give 30
    // / 4 = 7. When the frame is the taller, 1 / 4 gives 0 and it stays right below the button's
    // margin.
    const int frameTop = belowButton + std::max(1, barHeight + side - frameHeight) / 4;
    layout.progressFrame = wxRect(column, frameTop, width - kMargin - column, frameHeight);
    const SInsets insets = insetsOf(input.progressFrame, input.progressBar);
    layout.progressBar =
        wxRect(layout.progressFrame.x + insets.left, layout.progressFrame.y + insets.top,
               layout.progressFrame.width - insets.left - insets.right,
               layout.progressFrame.height - insets.top - insets.bottom);

    // The status line reaches down to the bottom margin: a long message (an error naming a
    // file by its path) wraps within the column and shows whole.
    const int statusTop = layout.animation.GetBottom() + 1 + kStatusGap;
    // In a low client area the measured height wins, so the line runs past the bottom margin
    // rather than shrink.
    layout.statusLine = wxRect(kMargin, statusTop, std::max(side, input.statusLine.width),
                               std::max(input.statusLine.height, height - kMargin - statusTop));

    // GetBottom is the last row inside a wxRect; one more is the first free row.
    const int progressBottom = layout.progressFrame.GetBottom() + 1;
    layout.nextStepGroup =
        wxRect(column + (width - column - (kGroupWidth + kGroupRoom)) / 2,
               progressBottom + (height - progressBottom - (kGroupHeight + kGroupRoom)) / 2,
               kGroupWidth, kGroupHeight);
    layout.nextStepInside =
        wxRect(layout.nextStepGroup.x + insets.left, layout.nextStepGroup.y + insets.top,
               kGroupWidth - insets.left - insets.right, kGroupHeight - insets.top - insets.bottom);
    return layout;
}

}  // namespace simplestatus
