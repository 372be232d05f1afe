// The relayout of the one-step status pages: the animation square by client height between
// its two limits, and where every control stands for one page.
#include <gtest/gtest.h>

#include "kelvad/status/SimpleStatusLayout.h"

namespace {

using simplestatus::animationSide;
using simplestatus::computeLayout;
using simplestatus::SLayoutInput;

TEST(SimpleStatusLayout, AnimationGrowsFromThreeToSixBarHeightsAndNoFurther) {
    struct SCase {
        int clientHeight;
        int barHeight;
        int side;
    };
    const SCase cases[] = {
        {200, 20, 60},  // below the lower limit: as at 470
        {469, 20, 60},
        {470, 20, 60},
        {693, 20, 90},
        {916, 20, 120},
        {917, 20, 120},  // above the upper limit: as at 916
        {2000, 20, 120},
        {470, 13, 39},
        {916, 13, 78},
        {600, 0, 0},
        // The bar of a 144 DPI screen is half as high again.
        {470, 30, 90},
        {693, 30, 135},
        {916, 30, 180},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(animationSide(c.clientHeight, c.barHeight), c.side)
            << "height " << c.clientHeight << " bar " << c.barHeight;
    }
}

SLayoutInput page(wxSize client) {
    SLayoutInput input;
    input.client = client;
    input.minimizeButton = wxSize(100, 24);
    input.progressFrame = wxRect(300, 60, 400, 50);
    input.progressBar = wxRect(310, 80, 380, 20);
    input.statusLine = wxRect(10, 200, 150, 40);
    input.nextStepsShown = true;
    return input;
}

TEST(SimpleStatusLayout, PlacesEveryControlForTheClientSize) {
    const simplestatus::SLayout layout = computeLayout(page(wxSize(800, 600)));
    EXPECT_EQ(layout.minimizeButton, wxRect(692, 8, 100, 24));
    // Side 77; the left column is the status line's 150 + 24 wide.
    EXPECT_EQ(layout.animation, wxRect(44, 20, 77, 77));
    // A quarter of bar + side - frame height (47) below the line 8 under the button.
    EXPECT_EQ(layout.progressFrame, wxRect(174, 51, 618, 50));
    EXPECT_EQ(layout.progressBar, wxRect(184, 71, 598, 20));
    // Down to the bottom margin, so that a long message wraps and shows whole.
    EXPECT_EQ(layout.statusLine, wxRect(8, 101, 150, 600 - 8 - 101));
    EXPECT_EQ(layout.nextStepGroup, wxRect(304, 242, 350, 200));
    EXPECT_EQ(layout.nextStepInside, wxRect(314, 262, 330, 170));
}

TEST(SimpleStatusLayout, TheColumnFollowsTheWiderOfAnimationAndStatusLine) {
    struct SCase {
        int clientHeight;
        int statusWidth;
        int column;
        int statusLineWidth;
    };
    const SCase cases[] = {
        {600, 150, 174, 150},  // the status line is wider than the 77 of the animation
        {916, 60, 144, 120},   // the 120 of the animation is wider than the status line
    };
    for (const SCase& c : cases) {
        SLayoutInput input = page(wxSize(900, c.clientHeight));
        input.statusLine.width = c.statusWidth;
        const simplestatus::SLayout layout = computeLayout(input);
        EXPECT_EQ(layout.progressFrame.x, c.column) << c.clientHeight;
        EXPECT_EQ(layout.statusLine.width, c.statusLineWidth) << c.clientHeight;
        EXPECT_EQ(layout.progressFrame.GetRight(), 900 - 8 - 1);
    }
}

TEST(SimpleStatusLayout, AFrameTallerThanBarAndAnimationStandsRightUnderTheButton) {
    SLayoutInput input = page(wxSize(800, 470));
    input.progressFrame.height = 200;
    input.progressBar = wxRect(310, 80, 380, 20);
    const simplestatus::SLayout layout = computeLayout(input);
    EXPECT_EQ(layout.progressFrame.y, 8 + 24 + 8);
    // The bar keeps its height inside the taller frame.
    EXPECT_EQ(layout.progressBar, wxRect(layout.progressFrame.x + 10, 40 + 20, 598, 20));
}

}  // namespace
