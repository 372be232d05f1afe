/*
 * Computes the rectangles of the write status page from the client size, the dpi and the measured
 * control sizes, without touching a window or keeping state. computeLayout first gets the side of
 * the animation square from animationSide, since the rows to its right start from it. placeRow
 * then places the three rows one below the other, and the log and next steps share the height left
 * underneath.
 */
#include "kelvad/status/WriteStatusLayout.h"

#include <algorithm>
#include <cmath>

namespace writestatus {

namespace {

constexpr int kMargin = 8;
constexpr int kRowGap = 8;

wxRect inside(const wxRect& frame, const SInsets& insets) {
    return wxRect(frame.x + insets.left, frame.y + insets.top,
                  std::max(0, frame.width - insets.left - insets.right),
                  std::max(0, frame.height - insets.top - insets.bottom));
}

// The buffer row is counted at the progress row's height, and 16 equals the two gaps of kRowGap
// between three rows. Heights 50 and 40 give 156.
int naturalRowsHeight(const SMeasuredLayout& measured) {
    return 2 * measured.progressFrameHeight + measured.phaseFrameHeight + 16;
}

}  // namespace

int scaleForDpi(int value, int dpi) {
    return value * dpi / 96;
}

int animationSide(int clientHeight, int dpi, const SMeasuredLayout& measured) {
    const int height = std::clamp(clientHeight, scaleForDpi(470, dpi), scaleForDpi(916, dpi));
    // At 96 dpi the clamp keeps n at 0 or 1: a height of 700 gives 231 / 446 = 0, and 915 or more
    // gives 1, which doubles the side.
    const int n = (height - scaleForDpi(469, dpi)) / scaleForDpi(446, dpi);
    return (n + 1) * naturalRowsHeight(measured);
}

SRowPlace placeRow(int x, int y, int width, int frameHeight, const SInsets& insets,
                   double widthFactor, const wxSize& sideSize, int sideFromRight, int sideTop) {
    if (std::fabs(widthFactor - 1.0) > 0.00001) {
        // Half the lost width goes to each side, keeping the row centred: width 600 at factor 0.95
        // shrinks by 15 twice, to 570.
        const int shrink = static_cast<int>((1.0 - widthFactor) * (width / 2.0));
        x += shrink;
        width -= 2 * shrink;
    }
    SRowPlace row;
    row.frame = wxRect(x, y, std::max(0, width), frameHeight);
    row.bar = inside(row.frame, insets);
    if (sideSize.x > 0 || sideSize.y > 0) {
        row.side =
            wxRect(row.frame.GetRight() + 1 - sideFromRight, y + sideTop, sideSize.x, sideSize.y);
    }
    return row;
}

SLayoutPlaces computeLayout(const wxSize& client, int dpi, const SMeasuredLayout& measured,
                            bool nextStepsVisible) {
    SLayoutPlaces places;
    const int side = animationSide(client.y, dpi, measured);
    const int animationTop = kMargin + measured.topButtonHeight / 2;
    places.animation = wxRect(kMargin, animationTop, side, side);

    const int rowsLeft = side + 24;
    const int rowsWidth = client.x - kMargin - rowsLeft;
    // Spreads the animation's extra height around the rows: side 312 with natural height 156 gives
    // 39, while equal heights give 1 / 4 = 0.
    const int quarter = std::max(1, side - naturalRowsHeight(measured)) / 4;
    int y = kMargin + measured.topButtonHeight + kMargin + quarter;
    places.progress =
        placeRow(rowsLeft, y, rowsWidth, measured.progressFrameHeight, measured.progressInsets, 1.0,
                 measured.timeTextSize, measured.timeTextFromRight, measured.timeTextTop);
    y = places.progress.frame.GetBottom() + 1 + kRowGap + quarter;
    places.buffer =
        placeRow(rowsLeft, y, rowsWidth, measured.bufferFrameHeight, measured.bufferInsets);
    y = places.buffer.frame.GetBottom() + 1 + kRowGap + quarter;
    places.phase =
        placeRow(rowsLeft, y, rowsWidth, measured.phaseFrameHeight, measured.phaseInsets, 0.95);
    const int rowsEnd = places.phase.frame.GetBottom() + 1 + quarter;

    places.statusLine =
        wxRect(kMargin, places.animation.GetBottom() + 1 + 4, side, measured.statusLineHeight);

    const int lowerTop = kMargin + std::max(rowsEnd, places.statusLine.GetBottom() + 1);
    const int lowerHeight = std::max(0, client.y - kMargin - lowerTop);
    if (nextStepsVisible) {
        // For a client width of 800, half is 392: the log spans 8 to 388 and the group 396 to 792.
        const int half = (client.x - 16) / 2;
        places.logFrame = wxRect(kMargin, lowerTop, half - 12, lowerHeight);
        const int groupLeft = half + 4;
        places.nextStepGroup =
            wxRect(groupLeft, lowerTop, client.x - kMargin - groupLeft, lowerHeight);
        places.nextStepFrame = inside(places.nextStepGroup, measured.logInsets);
        places.nextStepMenus = places.nextStepFrame;
    } else {
        places.logFrame = wxRect(kMargin, lowerTop, client.x - 20, lowerHeight);
    }
    places.log = inside(places.logFrame, measured.logInsets);
    return places;
}

}  // namespace writestatus
