/*
 * Checks the scroll bar from its numbers to its pixels: which position a request leads to, where
 * the parts of a bar lie for a given range, page and position, and how a part looks in each state.
 * Positions and rectangles are compared as plain values, and drawing goes into small images, so no
 * real scroll bar takes part.
 */
#include <gtest/gtest.h>

#include "common/skin/SkinScrollBar.h"
#include "common/skin/tests/SkinTestPictures.h"

namespace common::skin {
namespace {

using namespace testing;

TEST(SkinScrollBarTests, RequestsStayWithinTheReachablePositions) {
    struct SCase {
        SScrollInfo info;
        EScrollRequest request;
        int track;
        int expected;
    };
    // The info values are the two ends of the range, the page and the position. The last reachable
    // position is 99 - 10 + 1 = 90, which also caps a thumb tracked to 500. The track value
    // matters for ThumbTrack alone. In the last row 5 - 20 + 1 is negative, so the result stays at
    // the lower end, 0.
    const SCase cases[] = {
        {{0, 99, 10, 85}, EScrollRequest::PageDown, 0, 90},  // not 95: maximum - page + 1
        {{0, 99, 10, 0}, EScrollRequest::LineUp, 0, 0},
        {{0, 99, 10, 5}, EScrollRequest::LineDown, 0, 6},
        {{0, 99, 10, 5}, EScrollRequest::PageUp, 0, 0},
        {{0, 99, 10, 40}, EScrollRequest::Top, 0, 0},
        {{0, 99, 10, 40}, EScrollRequest::Bottom, 0, 90},
        {{0, 99, 10, 40}, EScrollRequest::ThumbTrack, 57, 57},
        {{0, 99, 10, 40}, EScrollRequest::ThumbTrack, 500, 90},
        {{0, 99, 10, 40}, EScrollRequest::None, 0, 40},
        {{0, 5, 20, 0}, EScrollRequest::PageDown, 0, 0},  // page larger than the range
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(scrolledPosition(c.info, c.request, c.track), c.expected)
            << "request " << int(c.request) << " from " << c.info.position;
    }
}

TEST(SkinScrollBarTests, BarWithNothingToScrollHasNoThumb) {
    EXPECT_FALSE((SScrollInfo{0, 9, 10, 0}.isScrollable()));  // the page covers the range
    EXPECT_FALSE((SScrollInfo{0, 99, 0, 0}.isScrollable()));  // no page
    EXPECT_TRUE((SScrollInfo{0, 99, 10, 0}.isScrollable()));
    // A bar that cannot scroll is shown as all zeros, so even its position of 30 is dropped.
    EXPECT_EQ((SScrollInfo{0, 99, 0, 30}.shown()), (SScrollInfo{0, 0, 0, 0}));
    const CScrollBarLayout layout(wxRect(0, 0, 16, 200), true, {0, 9, 10, 0});
    EXPECT_TRUE(layout.getPart(EScrollPart::Thumb).IsEmpty());
    // Without a thumb the whole track counts as PageBefore: 200 minus two arrows of 16 leaves 168.
    EXPECT_EQ(layout.getPart(EScrollPart::PageBefore), wxRect(0, 16, 16, 168));
}

TEST(SkinScrollBarTests, ThumbFollowsPageAndPosition) {
    // Track 168 pixels between two 16-pixel arrows; page 10 of 100 -> a 16-pixel thumb.
    const wxRect bar(0, 0, 16, 200);
    const CScrollBarLayout atTop(bar, true, {0, 99, 10, 0});
    EXPECT_EQ(atTop.getPart(EScrollPart::FirstArrow), wxRect(0, 0, 16, 16));
    EXPECT_EQ(atTop.getPart(EScrollPart::SecondArrow), wxRect(0, 184, 16, 16));
    EXPECT_EQ(atTop.getPart(EScrollPart::Thumb), wxRect(0, 16, 16, 16));
    EXPECT_TRUE(atTop.getPart(EScrollPart::PageBefore).IsEmpty());
    // The area after the thumb runs from 32 to the second arrow at 184, hence 152 pixels.
    EXPECT_EQ(atTop.getPart(EScrollPart::PageAfter), wxRect(0, 32, 16, 152));

    const CScrollBarLayout atEnd(bar, true, {0, 99, 10, 90});
    // At the last position, 90, the thumb touches the second arrow: 184 - 16 = 168.
    EXPECT_EQ(atEnd.getPart(EScrollPart::Thumb), wxRect(0, 168, 16, 16));
    EXPECT_EQ(atEnd.partAt(wxPoint(8, 100)), EScrollPart::PageBefore);
    EXPECT_EQ(atEnd.partAt(wxPoint(8, 170)), EScrollPart::Thumb);
    EXPECT_EQ(atEnd.partAt(wxPoint(8, 190)), EScrollPart::SecondArrow);
    EXPECT_EQ(atEnd.partAt(wxPoint(8, 3)), EScrollPart::FirstArrow);

    // Dragging the thumb to the middle of the track.
    EXPECT_EQ(atTop.positionForThumbOffset(16 + 76), 45);
    EXPECT_EQ(atTop.positionForThumbOffset(-50), 0);
    EXPECT_EQ(atTop.positionForThumbOffset(1000), 90);

    // A huge range keeps a thumb that can be grabbed; horizontal bars lay out along x.
    const CScrollBarLayout huge(wxRect(10, 0, 300, 16), false, {0, 1000000, 10, 500000});
    const wxRect thumb = huge.getPart(EScrollPart::Thumb);
    EXPECT_EQ(thumb.height, 16);
    EXPECT_GE(thumb.width, CScrollBarLayout::kMinimumThumbLength);
    EXPECT_NEAR(thumb.x, 10 + 16 + (268 - thumb.width) / 2, 1);
}

TEST(SkinScrollBarTests, ArrowsAreTurnedForTheirDirection) {
    // The results are clockwise quarter turns of a picture that points up: 0 stays up, 1 points
    // right, 2 down and 3 left.
    EXPECT_EQ(scrollArrowTurns(EScrollPart::FirstArrow, true), 0);
    EXPECT_EQ(scrollArrowTurns(EScrollPart::SecondArrow, true), 2);
    EXPECT_EQ(scrollArrowTurns(EScrollPart::FirstArrow, false), 3);
    EXPECT_EQ(scrollArrowTurns(EScrollPart::SecondArrow, false), 1);

    // An up arrow marked at its tip (top middle): one turn clockwise puts the tip at the
    // right, three at the left.
    wxImage up(9, 9);
    up.SetRGB(wxRect(0, 0, 9, 9), 255, 255, 255);
    up.SetRGB(4, 0, 255, 0, 0);
    const wxImage right = turnClockwise(wxBitmap(up), 1).ConvertToImage();
    const wxImage left = turnClockwise(wxBitmap(up), 3).ConvertToImage();
    EXPECT_EQ(pixel(right, 8, 4), *wxRED);
    EXPECT_EQ(pixel(left, 0, 4), *wxRED);
}

TEST(SkinScrollBarTests, PartsDrawTheirSkinPictures) {
    SScrollBarLook look;
    look.background = wxColour(230, 230, 230);
    look.buttonBackground = wxColour(210, 210, 210);
    look.thumb = solidPatch(8, 8, wxColour(150, 150, 150), 2);
    look.thumbHot = solidPatch(8, 8, wxColour(40, 120, 200), 2);
    look.thumbDisabled = solidPatch(8, 8, wxColour(200, 200, 200), 2);
    look.arrowNormal = solid(6, 6, wxColour(60, 60, 60));
    look.arrowPressed = solid(6, 6, wxColour(0, 0, 0));
    look.arrowDisabled = solid(6, 6, wxColour(180, 180, 180));
    struct SCase {
        EScrollPart part;
        SScrollPartState state;
        wxColour centre;
        wxColour corner;
    };
    // The state flags are hot, pressed and disabled, in that order. A thumb patch stretches over
    // the whole part, so centre and corner agree. A 6 by 6 arrow covers just the middle of the 16
    // by 20 part, so its corner shows the button background.
    const SCase cases[] = {
        {EScrollPart::Thumb, {}, wxColour(150, 150, 150), wxColour(150, 150, 150)},
        {EScrollPart::Thumb, {true, false, false}, wxColour(40, 120, 200), wxColour(40, 120, 200)},
        {EScrollPart::Thumb,
         {false, false, true},
         wxColour(200, 200, 200),
         wxColour(200, 200, 200)},
        {EScrollPart::FirstArrow, {}, wxColour(60, 60, 60), wxColour(210, 210, 210)},
        {EScrollPart::SecondArrow,
         {false, true, false},
         wxColour(0, 0, 0),
         wxColour(210, 210, 210)},
        {EScrollPart::PageAfter, {}, wxColour(230, 230, 230), wxColour(230, 230, 230)},
    };
    for (const SCase& c : cases) {
        const wxImage image = render(16, 20, [&](wxDC& dc) {
            drawScrollBarPart(dc, wxSize(16, 20), c.part, true, c.state, look);
        });
        EXPECT_EQ(pixel(image, 8, 10), c.centre) << int(c.part);
        EXPECT_EQ(pixel(image, 0, 0), c.corner) << int(c.part);
    }
}

}  // namespace
}  // namespace common::skin
