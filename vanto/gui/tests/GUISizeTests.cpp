/*
 * Checks how sizes given as text, line counts and pixels are computed, how lower and upper limits
 * change a layout size, and how a cyclic window sequence behaves when windows disappear. The size
 * tests share a frame with one child window whose recording peer supplies fixed text metrics and
 * frame widths, so the expected numbers can be worked out by hand. The sequence test needs no
 * window system and works on bare windows.
 */
#include <gtest/gtest.h>

#include <climits>

#include "vanto/gui/GUISizes.h"
#include "vanto/gui/WindowSequence.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

// Text sizes measured by a realized window: 7 pixels a character, lines of 13.
class GUISizes : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CFrameWindow> frame = newTestFrame(*system);
    P<CTestWindow> window = newObject<CTestWindow>(String(u"w"));

    void SetUp() override {
        // Has to be set before the window is added, since it applies to peers as they are created.
        system->configure = [](CRecordingCoreWindow& peer) { peer.frameWidth = 2; };
        frame->addChild(window.get(), nullptr);
    }
    void TearDown() override { frame->unrealize(); }
};

TEST_F(GUISizes, TextSizes) {
    struct Case {
        const char16_t* text;
        double lines;
        std::int32_t widthAdd;
        std::int32_t heightAdd;
        CSize expected;
    };
    // INT_MAX adds nothing, and a negative line count gives no height. A dimension with neither
    // text nor addition comes out as -1. The last row is 2 * 7 + 10 = 24 wide and 13 + 4 = 17
    // high.
    const Case cases[] = {
        {u"abc", 2.0, INT_MAX, INT_MAX, {21, 26}},
        {u"abc", 1.5, INT_MAX, INT_MAX, {21, 20}},  // 19.5 + 0.5 truncated
        {u"", 1.0, INT_MAX, INT_MAX, {-1, 13}},
        {u"abc", -1.0, INT_MAX, INT_MAX, {21, -1}},
        {u"", -1.0, 10, 4, {10, 4}},
        {u"ab", 1.0, 10, 4, {24, 17}},
    };
    for (const Case& c : cases) {
        CTextGUISize size(String(c.text), c.lines, c.widthAdd, c.heightAdd);
        EXPECT_EQ(size.computeSize(*window), c.expected) << c.lines;
    }
    // Without a core window a text measures (0, 0).
    const P<CTestWindow> unrealized = newObject<CTestWindow>();
    EXPECT_EQ(CTextGUISize(String(u"abc"), 1.0, 5, INT_MAX).computeSize(*unrealized),
              (CSize{5, 0}));
}

TEST_F(GUISizes, LimitsRaiseAndLowerOnlyWhatTheyGive) {
    // With no text and no lines the two additions are the whole result, so -1 passes through as a
    // dimension without a limit.
    const auto size = [](std::int32_t w, std::int32_t h) {
        return P<IGUISize>(newObject<CTextGUISize>(String(), -1.0, w, h));
    };
    struct Case {
        P<IGUISize> lowerContent, upperContent, lowerWindow, upperWindow;
        SLayoutSize expected;
    };
    const Case cases[] = {
        // Content sizes gain the window's frame (2 on each side); -1 leaves a dimension.
        {size(-1, 20), nullptr, nullptr, nullptr, {50, 24, true, true}},
        {nullptr, size(30, -1), nullptr, nullptr, {34, 10, true, true}},
        {nullptr, nullptr, size(60, 5), nullptr, {60, 10, true, true}},
        // An upper window size below the lower one wins.
        {nullptr, nullptr, size(80, 80), size(70, 8), {70, 8, true, true}},
    };
    for (const Case& c : cases) {
        // Each case starts from 50 x 10. In the third, 60 raises the width, while 5 leaves the
        // height of 10 alone. In the last, the lower limit raises it to 80 x 80 and the upper one
        // then cuts it to 70 x 8.
        SLayoutSize result{50, 10, true, true};
        CGUISizeLimits(c.lowerContent, c.upperContent, c.lowerWindow, c.upperWindow)
            .applyTo(*window, result);
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(GUISizes, ContentBoundsIncludeTheControlsOwnMargins) {
    // A control whose content sits 5 pixels inside its client area: a lower content width of
    // 30 needs a window of 30 + 2 * 5 + 2 * 2.
    window->unrealize();
    // Only a newly created peer picks this up, so the window is unrealized before the change and
    // realized again after it.
    system->configure = [](CRecordingCoreWindow& peer) {
        peer.frameWidth = 2;
        peer.contentMargin = 5;
    };
    window->realize();
    const P<IGUISize> lower = newObject<CTextGUISize>(String(), -1.0, 30, CTextGUISize::kNone);
    SLayoutSize result{20, 10, true, true};
    CGUISizeLimits(lower, nullptr, nullptr, nullptr).applyTo(*window, result);
    EXPECT_EQ(result, (SLayoutSize{44, 10, true, true}));
}

TEST(WindowSequence, ARingThatWindowsLeaveWhenTheyGo) {
    const P<CTestWindow> a = newObject<CTestWindow>(), c = newObject<CTestWindow>();
    P<CTestWindow> b = newObject<CTestWindow>();
    const P<CCycleWindowSequence> ring = newObject<CCycleWindowSequence>();
    const P<IArray> windows = CArray::create(3);
    for (IWindow* w : {static_cast<IWindow*>(a.get()), static_cast<IWindow*>(b.get()),
                       static_cast<IWindow*>(c.get())}) {
        windows->add(w);
    }
    ring->addWindows(*windows->createEnum());
    // The last window is followed by the first and the first preceded by the last. A window
    // outside the ring has no next one.
    EXPECT_EQ(ring->getNext(c.get()).get(), static_cast<IWindow*>(a.get()));
    EXPECT_EQ(ring->getPrevious(a.get()).get(), static_cast<IWindow*>(c.get()));
    const P<CTestWindow> stranger = newObject<CTestWindow>();
    EXPECT_FALSE(ring->getNext(stranger.get()));

    // Kept for comparison only. Clearing the array and resetting b drops the references this test
    // holds, and the window can go only if the ring holds none of its own.
    IWindow* const gone = b.get();
    windows->clear();
    b = nullptr;
    EXPECT_FALSE(ring->contains(gone));
    // With b gone the ring closes over the gap, and a is followed by c.
    EXPECT_EQ(ring->getNext(a.get()).get(), static_cast<IWindow*>(c.get()));

    const P<CObject> notAWindow = newObject<CObject>();
    const P<IArray> wrong = CArray::create(1);
    wrong->add(notAWindow.get());
    // An element that is no window is refused with an exception, not skipped.
    EXPECT_THROW(ring->addWindows(*wrong->createEnum()), CCastError);
}

}  // namespace
}  // namespace vanto::gui::test
