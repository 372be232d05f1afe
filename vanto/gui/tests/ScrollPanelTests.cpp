/*
 * Runs scroll panels against a recording window system, so peers, their sizes and the calls made
 * to them are test data rather than real windows. The fixture makes a panel with no parent; a test
 * that needs a peer first prepares the content and its sizes, then adds the panel to the frame and
 * lays it out. From there the scroll position drives the rest: it shifts the two inner panels,
 * reaches the callbacks and the peer, and is limited by content size and viewport.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/ObjectDestructListener.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

// Members are built in the order written: the frame is made from the system, so the system has to
// stay above it.
class ScrollPanels : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CFrameWindow> frame = newTestFrame(*system);
    P<CScrollPanel> panel = newObject<CScrollPanel>(nullptr, true, 0, nullptr);

    // Runs before the fixture's members are released, so the frame is unrealized while its window
    // system still exists.
    void TearDown() override { frame->unrealize(); }
    // A content of the minimum size in the content panel.
    P<CTestWindow> content(CSize size) {
        // Matches the peer by the name given to the window below and captures the size by value,
        // because the hook runs after this method has returned. Call content() before the panel
        // joins the frame, so that the hook is in place when the peers are made.
        system->configure = [size](CRecordingCoreWindow& peer) {
            if (peer.name == "content") {
                peer.sizes.fill(SLayoutSize{size.width, size.height, true, true});
            }
        };
        P<CTestWindow> window = newObject<CTestWindow>(String(u"content"));
        panel->getContentPanel()->setLayout(newGrowLayout(0));
        panel->getContentPanel()->addChild(window.get(), nullptr);
        return window;
    }
    void layOut(CRect rect) {
        panel->setRect(rect);
        panel->relayout();
    }
};

TEST_F(ScrollPanels, PanelsFollowTheScrollPosition) {
    const P<IWindow> top = panel->getTopPanel();
    top->setSize(CSize{100, 20});
    std::vector<CPoint> told;
    panel->getScrollCallbacks().add(
        [&](IScrollPanel& p) { told.push_back(p.getScrollPosition()); });
    // Both panels follow x, but only the content panel follows y. It starts below the top panel,
    // which is 20 high, so its y is 20 - 30 = -10, while the top panel stays at 0.
    panel->setScrollPosition(CPoint{5, 30});
    EXPECT_EQ(top->getPosition(), (CPoint{-5, 0}));
    EXPECT_EQ(panel->getContentPanel()->getPosition(), (CPoint{-5, -10}));
    panel->setScrollPosition(CPoint{5, 30});  // unchanged: no callback
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(ScrollPanels, WindowsInsidePanelsAreLaidOutFromThePanelsCorner) {
    system->configure = [](CRecordingCoreWindow& peer) {
        if (peer.name == "rows") {
            peer.sizes.fill(SLayoutSize{300, 400, true, true});
        } else if (peer.name == "header") {
            peer.sizes.fill(SLayoutSize{300, 20, true, true});
        }
    };
    const auto rows = newObject<CTestWindow>(String(u"rows"));
    const auto header = newObject<CTestWindow>(String(u"header"));
    panel->getContentPanel()->setLayout(newGrowLayout(0));
    panel->getContentPanel()->addChild(rows.get(), nullptr);
    panel->getTopPanel()->setLayout(newGrowLayout(0));
    panel->getTopPanel()->addChild(header.get(), nullptr);
    frame->addChild(panel.get(), nullptr);
    panel->setScrollPolicy(kScrollBoth);
    layOut(CRect{30, 50, 200, 150});
    // The content panel sits below the header; the windows inside each panel start at the
    // panel's own corner, wherever the panel itself sits.
    EXPECT_EQ(panel->getContentPanel()->getPosition(), (CPoint{0, 20}));
    EXPECT_EQ(rows->getPosition(), (CPoint{0, 0}));
    EXPECT_EQ(header->getPosition(), (CPoint{0, 0}));
    panel->setScrollPosition(CPoint{10, 40});
    // Another layout while the panel is scrolled must not add the panel's own offset, now -10,-20,
    // to its child: the rows stay at 0,0 inside it.
    panel->getContentPanel()->relayout();
    EXPECT_EQ(panel->getContentPanel()->getPosition(), (CPoint{-10, -20}));
    EXPECT_EQ(rows->getPosition(), (CPoint{0, 0}));
}

TEST_F(ScrollPanels, WithoutAPeerTheViewportIsThePanel) {
    panel->setSize(CSize{80, 60});
    EXPECT_EQ(panel->getViewportSize(), (CSize{80, 60}));
    EXPECT_EQ(panel->getViewportSizeFor(CSize{7, 9}), (CSize{7, 9}));
    EXPECT_EQ(interfaceCast<IScrollSubPanel>(panel->getTopPanel().get())->getScrollPanel().get(),
              static_cast<IScrollPanel*>(panel.get()));
}

TEST_F(ScrollPanels, ContentSizeByPolicy) {
    struct Case {
        std::int32_t policy;
        CSize content;
        CSize expected;
    };
    // The panel is 110 x 100; the peer's bar leaves a viewport of 100 x 100.
    const Case cases[] = {
        {kScrollVertical, {40, 300}, {100, 300}},   // narrow content: the viewport's width
        {kScrollVertical, {400, 300}, {100, 300}},  // never wider than the viewport
        {kScrollBoth, {400, 30}, {400, 100}},       // keeps its width, at least the height
        {kScrollHorizontal, {400, 300}, {400, 100}},
    };
    // The fixture's own member is replaced, since content() and layOut() work on it, and each case
    // starts with an unscrolled panel. A direction that cannot scroll takes the viewport's length:
    // with the vertical policy both 40 and 400 become 100 wide. A direction that can scroll only
    // has a lower bound, so 30 high becomes 100.
    for (const Case& c : cases) {
        panel = newObject<CScrollPanel>(nullptr, true, 0, nullptr);
        content(c.content);
        frame->addChild(panel.get(), nullptr);
        panel->setScrollPolicy(c.policy);
        layOut(CRect{0, 0, 110, 100});
        EXPECT_EQ(panel->getContentPanel()->getSize(), c.expected) << c.policy;
        frame->removeChild(panel.get());
    }
}

TEST_F(ScrollPanels, ScrollRectToVisible) {
    content(CSize{500, 500});
    frame->addChild(panel.get(), nullptr);
    layOut(CRect{0, 0, 110, 100});  // viewport 100 x 100
    struct Case {
        CPoint from;
        CRect rect;
        CPoint expected;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10, 20, 20}, {0, 0}},      // inside: nothing
        {{0, 0}, {10, 90, 20, 30}, {0, 20}},     // partly below: its bottom is the last row
        {{0, 50}, {10, 20, 20, 20}, {0, 20}},    // above: its top is the first row
        {{0, 0}, {30, 40, 200, 150}, {30, 40}},  // larger: its left and top edges
    };
    // Positions change no more than needed. The rectangle at y 90 with height 30 ends at 120, and
    // 120 - 100 gives 20; x stays 0 because 10 to 30 is already in view.
    for (const Case& c : cases) {
        panel->setScrollPosition(c.from);
        panel->scrollRectToVisible(c.rect);
        EXPECT_EQ(panel->getScrollPosition(), c.expected);
    }
    // A position past the content's end is pulled back when the peer updates its bars.
    panel->setScrollPosition(CPoint{0, 450});
    // The content is 500 high and the viewport 100, so 400 is the last valid position.
    layOut(CRect{0, 0, 110, 100});
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{0, 400}));
    EXPECT_EQ(panel->getContentPanel()->getPosition(), (CPoint{0, -400}));
}

TEST_F(ScrollPanels, ThePeerIsToldOfEverySetting) {
    panel->setId(String(u"scroll"));
    frame->addChild(panel.get(), nullptr);
    system->callLog->entries.clear();
    panel->setScrollPolicy(kScrollVertical);
    panel->setVertLineFactor(0.5);
    panel->setHorzLineFactor(0.25);
    panel->setWheelScrolling(false);
    panel->setScrollPosition(CPoint{3, 4});
    // The id set at the start gives the entries their prefix. Comparing the whole list checks the
    // order too, and that no setter tells the peer twice.
    const auto entries = system->callLog->matching("scroll.");
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "scroll.setScrollPolicy 2", "scroll.updateVertLineStep",
                           "scroll.updateHorzLineStep", "scroll.setWheelScrolling false",
                           "scroll.setScrollPosition 3,4"}));
    EXPECT_EQ(panel->getVertLineFactor(), 0.5);
    EXPECT_FALSE(panel->getWheelScrolling());
}

TEST(ScrollPanel, ReleasingThePanelDestroysBothSubPanels) {
    struct Gone : CObject, IObjectDestructListener {
        void onObjectDestruct(IBase*) override { ++count; }
        int count = 0;
    };
    const P<Gone> gone = newObject<Gone>();
    P<CScrollPanel> panel = newObject<CScrollPanel>(nullptr, true, 0, nullptr);
    panel->getContentPanel()->addDestructListenerStrong(gone.get());
    panel->getTopPanel()->addDestructListenerStrong(gone.get());
    const P<IScrollPanel> owner =
        interfaceCast<IScrollSubPanel>(panel->getContentPanel().get())->getScrollPanel();
    EXPECT_EQ(owner.get(), static_cast<IScrollPanel*>(panel.get()));
    const_cast<P<IScrollPanel>&>(owner) = nullptr;  // asking did not keep it alive
    // The last reference to the panel goes here; with the owner pointer still set, the count would
    // be 0. One listener sits on both inner panels, so 2 means that each was destroyed once.
    panel = nullptr;
    EXPECT_EQ(gone->count, 2);
}

}  // namespace
}  // namespace vanto::gui::test
