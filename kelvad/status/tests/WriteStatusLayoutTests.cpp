// The write status page's layout for client sizes at 96 and 144 DPI.
#include <gtest/gtest.h>

#include "kelvad/status/WriteStatusLayout.h"

namespace {

using namespace writestatus;

// Sizes as the template gives them at 96 DPI; at 144 the page measures them scaled.
SMeasuredLayout measuredAt(int dpi) {
    SMeasuredLayout measured;
    measured.progressFrameHeight = scaleForDpi(40, dpi);
    measured.bufferFrameHeight = scaleForDpi(40, dpi);
    measured.phaseFrameHeight = scaleForDpi(36, dpi);
    // The insets go left, top, right, bottom, as the PlaceRow test below shows with four different
    // values.
    const SInsets bar{scaleForDpi(8, dpi), scaleForDpi(18, dpi), scaleForDpi(8, dpi),
                      scaleForDpi(8, dpi)};
    measured.progressInsets = bar;
    measured.bufferInsets = bar;
    measured.phaseInsets = bar;
    measured.logInsets = {scaleForDpi(6, dpi), scaleForDpi(16, dpi), scaleForDpi(6, dpi),
                          scaleForDpi(6, dpi)};
    // The distance runs from the frame's right edge to the left edge of the text: 150 with a text
    // 140 wide leaves 10 pixels free on its right at 96 DPI.
    measured.timeTextFromRight = scaleForDpi(150, dpi);
    measured.timeTextTop = 0;
    measured.timeTextSize = wxSize(scaleForDpi(140, dpi), scaleForDpi(14, dpi));
    measured.statusLineHeight = scaleForDpi(16, dpi);
    measured.topButtonHeight = scaleForDpi(22, dpi);
    return measured;
}

struct SSideCase {
    int dpi;
    int height;
    int factor;  // 1 small, 2 doubled
};

class AnimationSide : public ::testing::TestWithParam<SSideCase> {};

TEST_P(AnimationSide, DoublesOnlyFromTheTallPage) {
    const SSideCase c = GetParam();
    const SMeasuredLayout measured = measuredAt(c.dpi);
    // The 16 is added after scaling and stays 16 at either DPI: 2 * 40 + 36 + 16 = 132 at 96 DPI
    // and 2 * 60 + 54 + 16 = 190 at 144. A factor of 2 therefore expects 264 or 380.
    const int natural = 2 * measured.progressFrameHeight + measured.phaseFrameHeight + 16;
    EXPECT_EQ(animationSide(c.height, c.dpi, measured), c.factor * natural) << c.height;
}

// Heights one pixel apart pin the switch: 914 still gives the small animation, 915 the doubled
// one. The limit scales with the DPI, so 1371 is still small at 144.
INSTANTIATE_TEST_SUITE_P(Heights, AnimationSide,
                         ::testing::Values(SSideCase{96, 300, 1}, SSideCase{96, 470, 1},
                                           SSideCase{96, 914, 1}, SSideCase{96, 915, 2},
                                           SSideCase{96, 916, 2}, SSideCase{96, 2000, 2},
                                           // 144 DPI: 914 scaled is 1371, 915 scaled 1372.
                                           SSideCase{144, 1371, 1}, SSideCase{144, 1372, 2},
                                           SSideCase{144, 700, 1}, SSideCase{144, 5000, 2}));

struct SLayoutCase {
    int dpi;
    wxSize client;
    bool nextSteps;
};

class PageLayout : public ::testing::TestWithParam<SLayoutCase> {};

TEST_P(PageLayout, RowsRightOfTheAnimationAndTheLowerAreaToTheBottom) {
    const SLayoutCase c = GetParam();
    const SMeasuredLayout measured = measuredAt(c.dpi);
    const SLayoutPlaces places = computeLayout(c.client, c.dpi, measured, c.nextSteps);
    // The expected places build on animationSide itself, so a wrong side would pass here;
    // AnimationSide above checks its value.
    const int side = animationSide(c.client.y, c.dpi, measured);

    EXPECT_EQ(places.animation, wxRect(8, 8 + measured.topButtonHeight / 2, side, side));
    // Rows from side + 24 to 8 pixels from the right, stacked with 8 pixels (plus a quarter
    // of the spare animation height) between them.
    const int quarter =
        std::max(1, side - (2 * measured.progressFrameHeight + measured.phaseFrameHeight + 16)) / 4;
    // quarter is 0 beside a small animation, as max(1, 0) / 4 is 0. Beside a doubled one at 96 DPI
    // it is (264 - 132) / 4 = 33, which puts the rows 41 pixels apart.
    EXPECT_EQ(places.progress.frame.x, side + 24);
    // GetRight and GetBottom name the last pixel inside a wxRect. A client 780 wide ends the row
    // at 771 and leaves 772 to 779 free; the + 1 further down turns such an edge into the first
    // pixel outside.
    EXPECT_EQ(places.progress.frame.GetRight(), c.client.x - 9);
    EXPECT_EQ(places.progress.frame.y, 8 + measured.topButtonHeight + 8 + quarter);
    EXPECT_EQ(places.buffer.frame.y, places.progress.frame.GetBottom() + 1 + 8 + quarter);
    EXPECT_EQ(places.phase.frame.y, places.buffer.frame.GetBottom() + 1 + 8 + quarter);
    // The phase row is 95 percent of the row width, centred.
    const int rowWidth = places.progress.frame.width;
    EXPECT_NEAR(places.phase.frame.width, rowWidth * 0.95, 2);
    // The centres are compared as doubles with one pixel of tolerance, because a shrunken width
    // may leave an odd remainder to share between the two sides.
    EXPECT_NEAR(places.phase.frame.x + places.phase.frame.width / 2.0,
                places.progress.frame.x + rowWidth / 2.0, 1);
    // Bars by their insets; the time text at its distance from the frame's right edge.
    EXPECT_EQ(places.progress.bar.x, places.progress.frame.x + measured.progressInsets.left);
    EXPECT_EQ(places.progress.bar.GetRight(),
              places.progress.frame.GetRight() - measured.progressInsets.right);
    EXPECT_EQ(places.progress.side.x,
              places.progress.frame.GetRight() + 1 - measured.timeTextFromRight);
    // The status line under the animation, as wide as it.
    EXPECT_EQ(places.statusLine,
              wxRect(8, places.animation.GetBottom() + 5, side, measured.statusLineHeight));
    // The lower area 8 pixels under the rows and the status line, 8 above the bottom.
    const int lowerTop = 8 + std::max(places.phase.frame.GetBottom() + 1 + quarter,
                                      places.statusLine.GetBottom() + 1);
    // Either column can be the longer one. For 780 x 520 at 96 DPI the rows end at 170 and the
    // status line at 171, so the log starts at 8 + 171 = 179; beside a doubled animation the
    // quarter counts too.
    EXPECT_EQ(places.logFrame.y, lowerTop);
    EXPECT_EQ(places.logFrame.GetBottom(), c.client.y - 9);
    EXPECT_EQ(places.logFrame.x, 8);
    if (c.nextSteps) {
        // For a client 780 wide the log covers 8 to 377 (370 pixels) and the group starts at 386,
        // which leaves 8 pixels between them.
        EXPECT_EQ(places.logFrame.width, (c.client.x - 16) / 2 - 12);
        EXPECT_EQ(places.nextStepGroup.x, (c.client.x - 16) / 2 + 4);
        EXPECT_EQ(places.nextStepGroup.GetRight(), c.client.x - 9);
        EXPECT_EQ(places.nextStepGroup.GetBottom(), c.client.y - 9);
        EXPECT_GT(places.nextStepGroup.x, places.logFrame.GetRight());
        EXPECT_TRUE(places.nextStepGroup.Contains(places.nextStepMenus));
    } else {
        // Without the group the log keeps 12 pixels free on its right, not 8: 780 - 20 = 760, from
        // 8 to 767.
        EXPECT_EQ(places.logFrame.width, c.client.x - 20);
        EXPECT_TRUE(places.nextStepGroup.IsEmpty());
    }
    EXPECT_TRUE(places.logFrame.Contains(places.log));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageLayout,
                         ::testing::Values(SLayoutCase{96, wxSize(780, 520), false},
                                           SLayoutCase{96, wxSize(780, 520), true},
                                           SLayoutCase{96, wxSize(1200, 915), true},
                                           SLayoutCase{144, wxSize(1170, 780), true},
                                           SLayoutCase{144, wxSize(1170, 1380), false}));

TEST(PlaceRow, AFactorOfOneKeepsTheRowAndOthersShrinkItSymmetrically) {
    const SInsets insets{2, 10, 3, 4};
    const SRowPlace full = placeRow(100, 50, 400, 40, insets);
    EXPECT_EQ(full.frame, wxRect(100, 50, 400, 40));
    // The bar is the frame less its insets: x 100 + 2, y 50 + 10, width 400 - 2 - 3, height 40 -
    // 10 - 4.
    EXPECT_EQ(full.bar, wxRect(102, 60, 395, 26));
    // A factor that misses 1 by a rounding error must not shift the frame by a pixel.
    const SRowPlace nearlyOne = placeRow(100, 50, 400, 40, insets, 1.000001);
    EXPECT_EQ(nearlyOne.frame, full.frame);
    const SRowPlace half = placeRow(100, 50, 400, 40, insets, 0.5);
    // Half of 400 is 200, and the 200 left over are split evenly, so x moves from 100 to 200. The
    // factor leaves y and the height alone.
    EXPECT_EQ(half.frame, wxRect(200, 50, 200, 40));
}

}  // namespace
