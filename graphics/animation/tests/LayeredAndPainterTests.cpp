/*
 * Checks the creation of animations by type name, the drawing of a layered animation, and frame
 * stepping by a painter on a hand-moved clock. Drawing is judged by reading pixels back from
 * in-memory pictures. The painter tests share one helper that turns a list of paint times into a
 * list of frame indices.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <vector>

#include "graphics/animation/AnimationPainter.h"
#include "graphics/animation/AnimationRegistry.h"
#include "graphics/animation/GIFAnimation.h"
#include "graphics/animation/LayeredAnimation.h"
#include "graphics/animation/tests/TestSupport.h"

namespace {

using namespace graphics::animation;
using namespace graphics::animation::testing;

TEST(AnimationRegistry, CreatesAnimationsByExactTypeName) {
    registerStandardPrototypes();
    struct Case {
        const char* name;
        const char* created;
    };
    const Case cases[] = {
        {"animation", "animation"},     {"gif", "gif"}, {"GIF", nullptr}, {"gif ", nullptr},
        {"layered-animation", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vanto::P<IAnimation> animation = createAnimation(c.name);
        if (c.created == nullptr) {
            EXPECT_FALSE(animation);
            continue;
        }
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->getTypeName(), c.created);
        EXPECT_TRUE(animation->isEmpty());
    }
    // New ones each time, of delay -1 for the frame animation.
    const vanto::P<IAnimation> a = createAnimation("animation");
    // The first animation is still held here, so the second cannot reuse its address, and unequal
    // pointers prove two objects.
    EXPECT_NE(a.get(), createAnimation("animation").get());
    EXPECT_EQ(dynamic_cast<CAnimation&>(*a).getStoredDelay(), -1);
}

TEST(LayeredAnimation, FramesAreDrawnOverTheBackground) {
    std::unique_ptr<wxBitmap> background(solidBitmap(40, 20, 0, 0, 180));
    vanto::P<CLayeredAnimation> animation =
        vanto::newObject<CLayeredAnimation>(*background, graphics::CRealMargins(), 100);
    EXPECT_EQ(animation->getTypeName(), "layered-animation");
    EXPECT_EQ(animation->createNew()->getTypeName(), "animation");
    // A frame whose left half is see-through.
    wxImage frame(20, 10);
    frame.SetRGB(wxRect(0, 0, 20, 10), 200, 0, 0);
    frame.InitAlpha();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            frame.SetAlpha(x, y, 0);
        }
    }
    struct Case {
        bool withFrame;
        wxColour left;
        wxColour right;
    };
    const Case cases[] = {{false, {0, 0, 180}, {0, 0, 180}}, {true, {0, 0, 180}, {200, 0, 0}}};
    // Both cases share one animation, so the one without a frame has to come first: an added frame
    // stays for later passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withFrame);
        if (c.withFrame) {
            animation->addFrame(new wxBitmap(frame), true);
        }
        CImageCanvas canvas(60, 30, *wxWHITE);
        // The target is 40 wide from x = 10, so the 20-wide frame must be stretched to reach x =
        // 46. That point is 36 columns in, frame column 18, which is red; x = 14 falls on frame
        // column 2, which is clear and shows the background.
        animation->paint(canvas.context(), graphics::CRealRect(10, 5, 40, 20));
        const wxImage& image = canvas.finish();
        EXPECT_EQ(colourAt(image, 5, 15), *wxWHITE);
        EXPECT_PRED3(near, colourAt(image, 14, 15), c.left, 2);
        EXPECT_PRED3(near, colourAt(image, 46, 15), c.right, 2);
    }
}

// A clock the test moves by hand.
struct SClock {
    std::uint32_t now = 1000;
};

// Paints four frames of delay 100 with one painter and returns the index after each paint. The
// list of times must not be empty, as the last index is used below. Frame i has red value 60 * i,
// so a pixel tells which frame was drawn.
std::vector<int> paintedFrames(bool loop, const std::vector<std::uint32_t>& times,
                               std::vector<int>* timesLeft = nullptr) {
    vanto::P<CAnimation> animation = CAnimation::create(100);
    for (int i = 0; i < 4; ++i) {
        animation->addFrame(solidBitmap(4, 4, static_cast<unsigned char>(60 * i), 0, 0), true);
    }
    SClock clock;
    vanto::P<CAnimationPainter> painter =
        vanto::newObject<CAnimationPainter>([&clock] { return clock.now; });
    wxBitmap target(20, 20);
    wxMemoryDC dc(target);
    std::vector<int> frames;
    for (const std::uint32_t time : times) {
        clock.now = time;
        painter->paintAt(*animation, loop, &dc, graphics::CRealPoint(3.7, 2.2));
        frames.push_back(animation->getIndex());
        if (timesLeft != nullptr) {
            timesLeft->push_back(painter->getTimeLeft(*animation, loop));
        }
    }
    // The bitmap has to be released from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    // The current frame is drawn at the truncated position.
    const wxColour drawn = pixelOf(target, 3, 2);
    // Truncation puts the frame's corner at (3, 2); rounding 3.7 up to 4 would leave this pixel
    // undrawn.
    EXPECT_EQ(drawn, wxColour(static_cast<unsigned char>(60 * frames.back()), 0, 0));
    return frames;
}

TEST(AnimationPainter, StepsOneFrameOncePerDelay) {
    std::vector<int> left;
    // The first paint starts the clock; a frame changes once 99 ms or more have passed.
    EXPECT_EQ(paintedFrames(true, {1000, 1050, 1099, 1150, 1200, 1300, 1400, 1500}, &left),
              (std::vector<int>{0, 0, 1, 1, 2, 3, 0, 1}));
    // The count restarts at the paint that changed the frame: after the change at 1099, 51 ms have
    // passed at 1150, leaving 49.
    EXPECT_EQ(left, (std::vector<int>{100, 50, 100, 49, 100, 100, 100, 100}));
}

TEST(AnimationPainter, WithoutLoopStaysOnTheLastFrame) {
    EXPECT_EQ(paintedFrames(false, {1000, 1100, 1200, 1300, 1400, 1500, 1600}),
              (std::vector<int>{0, 1, 2, 3, 3, 3, 3}));
}

TEST(AnimationPainter, TheClockMayWrap) {
    // In unsigned 32-bit arithmetic 0x10 is 32 ms after the start, too early for a step, and 0x80
    // is 144 ms after it, enough for one.
    EXPECT_EQ(paintedFrames(true, {0xFFFFFFF0u, 0x00000010u, 0x00000080u}),
              (std::vector<int>{0, 0, 1}));
}

}  // namespace
