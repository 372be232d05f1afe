/*
 * Checks the burger menu's movement and closing rules as plain arithmetic, without a window or a
 * timer. The animation tests begin an opening or a closing, let run() drive the ticks and look at
 * the recorded list, where fading comes before sliding in both directions. The others pin the
 * panel's geometry and the conditions that close the menu.
 */
#include "kelvad/startpage/BurgerMenuAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the animation until it stops (at most 100 ticks) and records, per tick, "f" for a fading
// tick or the panel's left edge for a sliding one.
std::vector<std::string> run(CBurgerMenuAnimation& animation) {
    std::vector<std::string> ticks;
    // The limit ends the test even if the animation never stops. The stopping tick is recorded
    // before the loop is left, so it counts in the lists below.
    for (int i = 0; i < 100; ++i) {
        const SBurgerTick tick = animation.Tick();
        ticks.push_back(tick.repaintFrame ? "f" : std::to_string(animation.GetX()));
        if (tick.stopped) {
            break;
        }
    }
    return ticks;
}

}  // namespace

TEST(BurgerMenuAnimationTests, PanelIsAQuarterOfTheClientBelowTheTitleStrip) {
    EXPECT_EQ(BurgerPanelFor(0, 0, 1000, 96), (SBurgerPanel{0, 48, 250, 0}));
    // The strip grows with the last argument: 48 * 144 / 96 = 72, so the top is 10 + 72 = 82. The
    // width 1003 / 4 is cut to 250.
    EXPECT_EQ(BurgerPanelFor(5, 10, 1003, 144), (SBurgerPanel{5, 82, 250, 0}));
}

TEST(BurgerMenuAnimationTests, OpeningFadesInThenSlidesInToTheRestingPlace) {
    CBurgerMenuAnimation animation({0, 48, 250, 400});
    animation.BeginOpen();
    EXPECT_EQ(animation.GetX(), -250);
    // Opening takes a tenth of the width per tick, 250 / 10 = 25.
    EXPECT_EQ(animation.GetXStep(), 25);
    const std::vector<std::string> ticks = run(animation);
    // Full opacity after 5 ticks; the 6th ends the fade, then 11 slide ticks.
    ASSERT_EQ(ticks.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(ticks.begin(), ticks.begin() + 6),
              std::vector<std::string>(6, "f"));
    EXPECT_EQ(ticks[6], "-225");
    EXPECT_EQ(ticks[15], "0");
    // Ten steps of 25 bring the panel from -250 to 0; one more tick leaves it there and stops.
    EXPECT_EQ(ticks[16], "0");
    EXPECT_DOUBLE_EQ(animation.GetAlpha(), 1.0);
    EXPECT_TRUE(animation.IsFading());
}

TEST(BurgerMenuAnimationTests, ClosingFadesOutThenSlidesOut) {
    CBurgerMenuAnimation animation({0, 48, 250, 400});
    animation.BeginClose();
    // Closing moves twice as fast, 250 / 5 = 50: three fading ticks, five steps and the stopping
    // tick make nine.
    EXPECT_EQ(animation.GetXStep(), -50);
    const std::vector<std::string> ticks = run(animation);
    EXPECT_EQ(ticks, (std::vector<std::string>{"f", "f", "f", "-50", "-100", "-150", "-200", "-250",
                                               "-250"}));
    EXPECT_DOUBLE_EQ(animation.GetAlpha(), 0.0);
}

TEST(BurgerMenuAnimationTests, NarrowPanelStillMovesOnePixelPerTick) {
    CBurgerMenuAnimation animation({0, 48, 7, 100});
    animation.BeginOpen();
    // In whole numbers 7 / 10 is 0, which would leave the panel standing still, so the step is
    // raised to 1.
    EXPECT_EQ(animation.GetXStep(), 1);
    animation.BeginClose();
    EXPECT_EQ(animation.GetXStep(), -1);
    const std::vector<std::string> ticks = run(animation);
    EXPECT_EQ(ticks.back(), "-7");
}

TEST(BurgerMenuAnimationTests, ClosingRules) {
    EXPECT_TRUE(IsBurgerCloseTrigger("CloseBurgerMenu_Escape"));
    EXPECT_TRUE(IsBurgerCloseTrigger("CloseBurgerMenu"));
    EXPECT_FALSE(IsBurgerCloseTrigger("CloseBurger"));
    EXPECT_FALSE(IsBurgerCloseTrigger("OpenBurgerMenu"));
    // Backspace (8), Enter (13) and Escape (27) close a resting menu. Escape during the animation,
    // Space (32) and Tab (9) don't.
    const struct {
        int key;
        bool animating;
        bool closes;
    } keys[] = {{8, false, true},  {13, false, true},  {27, false, true},
                {27, true, false}, {32, false, false}, {9, false, false}};
    for (const auto& row : keys) {
        EXPECT_EQ(ClosesBurgerOnKeyUp(row.key, row.animating), row.closes) << row.key;
    }
    // Either flag alone is enough to keep the menu open.
    EXPECT_TRUE(ClosesBurgerOnFocus(false, false));
    EXPECT_FALSE(ClosesBurgerOnFocus(true, false));
    EXPECT_FALSE(ClosesBurgerOnFocus(false, true));
}
