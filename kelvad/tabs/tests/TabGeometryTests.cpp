/*
 * Checks the geometry and look rules on plain values, with no window or display needed.
 */
#include "kelvad/tabs/TabGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(TabGeometry, ASelectedTabGrowsOverTheFrameAndAnUnselectedOneShrinksFromTheLeft) {
    const STabRect laidOut{0, 49, 95, 125};
    // The top goes from 49 to 46 and the height from 76 to 82, 3 pixels at each end; the width
    // gains the one pixel that reaches into the frame.
    EXPECT_EQ(PlaceTabButton(laidOut, true), (STabPlacement{0, 46, 96, 82, true}));
    EXPECT_EQ(PlaceTabButton(laidOut, false), (STabPlacement{5, 49, 90, 76, false}));
}

TEST(TabGeometry, TheLookFollowsTheFirstStateThatHolds) {
    struct Case {
        STabItemState state;
        ETabLook look;
        std::uint32_t frame;
    };
    // Most rows set several states at once to pin down which one wins; a new look or a changed
    // order needs its row here. Pressed with disabled, for example, must give the selected look
    // and a plain frame.
    const Case cases[] = {
        {{}, ETabLook::Normal, kTabFramePlain},
        {{.pressed = true, .disabled = true, .hot = true}, ETabLook::Selected, kTabFramePlain},
        {{.selected = true, .hot = true}, ETabLook::Selected, kTabFramePlain},
        {{.disabled = true, .hot = true, .focused = true}, ETabLook::Disabled, kTabFrameInactive},
        {{.hotlight = true, .focused = true}, ETabLook::Hot, kTabFrameHot},
        {{.hot = true}, ETabLook::Hot, kTabFrameHot},
        {{.focused = true}, ETabLook::Focused, kTabFramePlain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TabLookOf(c.state), c.look) << static_cast<int>(c.look);
        EXPECT_EQ(TabFrameFlagsOf(c.state), c.frame) << static_cast<int>(c.look);
    }
}

TEST(TabGeometry, TheCaptionEndsFourPixelsAboveTheContentAndPagesAreInsetInTheFrame) {
    EXPECT_EQ(PlaceTabText({2, 2, 90, 74}, 30), (STabRect{2, 40, 90, 70}));
    // The right edge goes from 500 to 494 and the bottom from 300 to 294, while left and top move
    // in by 4.
    EXPECT_EQ(TabPageArea({100, 40, 500, 300}), (STabRect{104, 44, 494, 294}));
}

}  // namespace
