#include <gtest/gtest.h>

#include "common/skin/SkinValueDrawing.h"
#include "common/skin/tests/SkinTestPictures.h"

namespace common::skin {
namespace {

using namespace testing;

const wxColour kTrack(220, 220, 220);
const wxColour kDone(40, 110, 200);
const wxColour kDoneEdge(20, 60, 120);

// A done bar whose 8-pixel side margins differ in colour from its middle.
SMarginBitmap doneBar() {
    wxImage image(24, 16);
    image.SetRGB(wxRect(0, 0, 24, 16), kDoneEdge.Red(), kDoneEdge.Green(), kDoneEdge.Blue());
    image.SetRGB(wxRect(8, 0, 8, 16), kDone.Red(), kDone.Green(), kDone.Blue());
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), 24 * 16, 255);
    return {wxBitmap(image, 32), graphics::CRealMargins(8, 0, 8, 0)};
}

wxImage progress(int minimum, int maximum, int position) {
    SProgressLook look;
    look.background = solidPatch(12, 16, kTrack, 4);
    look.done = doneBar();
    // A fully transparent overlay leaves the done colour visible.
    look.overlay = makeTransparentBitmap(6, 8);
    const wxBitmap picture = composeProgress(wxSize(100, 16), minimum, maximum, position, look);
    return render(100, 16, [&](wxDC& dc) { dc.DrawBitmap(picture, 0, 0, true); });
}

TEST(SkinValueDrawingTests, ProgressFillsItsShareOfTheBar) {
    EXPECT_EQ(progressFillWidth(100, 0, 200, 50), 25);
    EXPECT_EQ(progressFillWidth(100, 0, 0, 0), 0);
    EXPECT_EQ(progressFillWidth(100, 10, 5, 7), 0);
    EXPECT_EQ(progressFillWidth(100, 0, 100, 100), 100);

    const wxImage empty = progress(0, 0, 0);
    EXPECT_EQ(pixel(empty, 2, 8), kTrack);
    EXPECT_EQ(pixel(empty, 50, 8), kTrack);

    // 50 of 0..200 on 100 pixels: 25 pixels of done bar, the rest background.
    const wxImage quarter = progress(0, 200, 50);
    EXPECT_EQ(pixel(quarter, 24, 8), kDoneEdge);
    EXPECT_EQ(pixel(quarter, 12, 8), kDone);
    EXPECT_EQ(pixel(quarter, 26, 8), kTrack);

    // 5 pixels of fill: the done bar is drawn 16 wide (its margins) and cut back to 5.
    const wxImage sliver = progress(0, 100, 5);
    EXPECT_EQ(pixel(sliver, 4, 8), kDoneEdge);
    EXPECT_EQ(pixel(sliver, 6, 8), kTrack);
}

TEST(SkinValueDrawingTests, OverlayShowsOnlyOverTheDoneBar) {
    SProgressLook look;
    look.background = solidPatch(12, 16, kTrack, 4);
    look.done = doneBar();
    look.overlay = solid(4, 8, wxColour(255, 255, 255));  // rescaled to 16 high
    const wxBitmap picture = composeProgress(wxSize(100, 16), 0, 100, 50, look);
    const wxImage image = render(100, 16, [&](wxDC& dc) { dc.DrawBitmap(picture, 0, 0, true); });
    EXPECT_EQ(pixel(image, 20, 8), *wxWHITE);
    EXPECT_EQ(pixel(image, 70, 8), kTrack);
}

TEST(SkinValueDrawingTests, FadingHalvesTheOpacity) {
    const wxImage faded = fadedBitmap(solid(4, 4, *wxBLUE), 0.5).ConvertToImage();
    ASSERT_TRUE(faded.HasAlpha());
    EXPECT_EQ(faded.GetAlpha(1, 1), 127);
    EXPECT_FALSE(fadedBitmap(wxBitmap(), 0.5).IsOk());
}

TEST(SkinValueDrawingTests, TrackBarLayoutFollowsTheValue) {
    // 16 high at 96 DPI: the track and the thumb are 16 pixels.
    const wxSize size(200, 16);
    EXPECT_EQ(trackBarThumbCentre(size, 0, 100, 0), 8);
    EXPECT_EQ(trackBarThumbCentre(size, 0, 100, 100), 192);
    EXPECT_EQ(trackBarThumbCentre(size, 0, 100, 50), 100);
    EXPECT_EQ(trackBarThumbCentre(size, 0, 0, 7), 8);
    const STrackBarLayout at50 = trackBarLayout(size, 100);
    EXPECT_EQ(at50.complete, wxRect(8, 0, 184, 16));
    EXPECT_EQ(at50.left, wxRect(8, 0, 92, 16));
    EXPECT_EQ(at50.thumb, wxRect(92, 0, 16, 16));
    EXPECT_TRUE(trackBarLayout(size, 8).left.IsEmpty());

    STrackBarLook look;
    look.trackComplete = solidPatch(8, 8, kTrack, 2);
    look.trackLeft = solidPatch(8, 8, kDone, 2);
    look.thumb = solidPatch(16, 16, kDoneEdge, 4);
    const wxBitmap picture = composeTrackBar(size, 100, look);
    const wxImage image = render(200, 16, [&](wxDC& dc) { dc.DrawBitmap(picture, 0, 0, true); });
    EXPECT_EQ(pixel(image, 50, 8), kDone);
    EXPECT_EQ(pixel(image, 100, 8), kDoneEdge);
    EXPECT_EQ(pixel(image, 150, 8), kTrack);
    EXPECT_EQ(pixel(image, 2, 8), *wxWHITE);  // outside the track: transparent
}

TEST(SkinValueDrawingTests, UpDownShowsTheStateOfEachButton) {
    EXPECT_EQ(upDownButtonRects(wxSize(20, 40), false),
              (std::array<wxRect, 2>{wxRect(0, 0, 18, 19), wxRect(0, 19, 18, 19)}));
    EXPECT_EQ(upDownButtonRects(wxSize(40, 20), true),
              (std::array<wxRect, 2>{wxRect(0, 0, 19, 18), wxRect(19, 0, 19, 18)}));
    EXPECT_EQ(upDownPartAt(5, 40), EUpDownPart::First);
    EXPECT_EQ(upDownPartAt(20, 40), EUpDownPart::Second);
    EXPECT_EQ(upDownArrowSize(wxSize(20, 40), false, 3), wxSize(14, 14));
    EXPECT_EQ(upDownArrowSize(wxSize(40, 20), true, 3), wxSize(14, 14));
    // Arrows keep their proportions and grow to twice their size at most.
    EXPECT_EQ(fitArrow(wxSize(8, 5), wxSize(14, 14)), wxSize(14, 8));
    EXPECT_EQ(fitArrow(wxSize(8, 5), wxSize(30, 30)), wxSize(16, 10));
    EXPECT_EQ(fitArrow(wxSize(8, 5), wxSize(4, 4)), wxSize(4, 2));

    SUpDownLook look;
    const wxColour backs[4] = {{240, 240, 240}, {220, 230, 245}, {40, 110, 200}, {200, 200, 200}};
    const wxColour arrows[4] = {{60, 60, 60}, {30, 30, 30}, {255, 255, 255}, {160, 160, 160}};
    for (int i = 0; i < 4; ++i) {
        look.backgrounds[i] = solidPatch(8, 8, backs[i], 2);
        // An up arrow: only its top half is drawn, so the turn shows.
        wxImage arrow(14, 14);
        arrow.InitAlpha();
        std::fill_n(arrow.GetAlpha(), 14 * 14, 0);
        arrow.SetRGB(wxRect(0, 0, 14, 7), arrows[i].Red(), arrows[i].Green(), arrows[i].Blue());
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 14; ++x) {
                arrow.SetAlpha(x, y, 255);
            }
        }
        look.arrows[i] = wxBitmap(arrow, 32);
    }
    SUpDownState state;
    state.pressed = EUpDownPart::Second;
    const wxImage pressed =
        render(20, 40, [&](wxDC& dc) { drawUpDown(dc, wxSize(20, 40), state, 3, look); });
    // First button normal: background at its edge, arrow's drawn half at its top.
    EXPECT_EQ(pixel(pressed, 1, 1), backs[0]);
    EXPECT_EQ(pixel(pressed, 9, 5), arrows[0]);
    // Second button pressed, its arrow turned to point down (drawn half at the bottom).
    EXPECT_EQ(pixel(pressed, 1, 20), backs[2]);
    EXPECT_EQ(pixel(pressed, 9, 30), arrows[2]);
    EXPECT_EQ(pixel(pressed, 9, 24), backs[2]);

    state = SUpDownState{};
    state.horizontal = true;
    state.hot = EUpDownPart::First;
    const wxImage horizontal =
        render(40, 20, [&](wxDC& dc) { drawUpDown(dc, wxSize(40, 20), state, 3, look); });
    // The first arrow points left (drawn half on the left), the second right.
    EXPECT_EQ(pixel(horizontal, 5, 9), arrows[1]);
    EXPECT_EQ(pixel(horizontal, 14, 9), backs[1]);
    EXPECT_EQ(pixel(horizontal, 32, 9), arrows[0]);
    EXPECT_EQ(pixel(horizontal, 24, 9), backs[0]);

    state = SUpDownState{};
    state.enabled = false;
    state.pressed = EUpDownPart::First;
    const wxImage disabled =
        render(20, 40, [&](wxDC& dc) { drawUpDown(dc, wxSize(20, 40), state, 3, look); });
    EXPECT_EQ(pixel(disabled, 1, 1), backs[3]);
    EXPECT_EQ(pixel(disabled, 1, 20), backs[3]);
}

}  // namespace
}  // namespace common::skin
