#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingDraw.h"
#include "vanto/gui/VirtualWindowParent.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

// A virtual child whose window's rectangle (host coordinates) is what it takes; it writes
// what it gets into a shared list.
class CChild : public CObject, public IVirtualWindowHandler {
public:
    CChild(const char* name, CRect rect, std::vector<std::string>& heard)
        : window(newObject<CTestWindow>(String::copyOf(name))), m_name(name), m_heard(heard) {
        window->setRect(rect);
    }
    void paintVirtualChild(IDraw& draw) override {
        const CRect clip = draw.getClipRect();
        note("paint in " + std::to_string(clip.x) + "," + std::to_string(clip.y));
    }
    bool hitTest(CPoint p) override {
        const CRect r = window->getRect();
        return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
    }
    void handleKey(IKeyEvent& e) override { note("key" + std::to_string(e.getKeyCode())); }
    void handleMouseMove(IMouseMoveEvent& e) override { note("move", e.getPosition()); }
    void handleMouseButton(IMouseButtonEvent& e) override {
        note("button" + std::to_string(e.getAction()), e.getPosition());
    }
    void handleMouseCross(IMouseCrossEvent& e) override {
        note(e.getCrossing() == kPointerEntered ? "entered" : "left");
    }
    void handleDragStart(IMouseDragEvent& e) override { note("dragStart", e.getPosition()); }
    void handleDrag(IMouseDragEvent& e) override { note("drag", e.getPosition()); }
    void handleDragEnd(IMouseDragEvent& e, bool) override { note("dragEnd", e.getPosition()); }
    void handleFileDrop(IFileDropEvent&) override { note("drop"); }
    void handleFocus(bool gained) override { note(gained ? "focus" : "blur"); }

    P<CTestWindow> window;

private:
    void note(const std::string& what) { m_heard.push_back(m_name + ":" + what); }
    void note(const std::string& what, CPoint p) {
        note(what + "@" + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    std::string m_name;
    std::vector<std::string>& m_heard;
};

class VirtualChildren : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CFrameWindow> frame = newTestFrame(*system);
    P<CTestWindow> host = newObject<CTestWindow>(String(u"host"));
    std::vector<std::string> heard;
    P<CVirtualWindowParent> parent;

    void SetUp() override {
        frame->addChild(host.get(), nullptr);
        parent = newObject<CVirtualWindowParent>(static_cast<IWindow*>(host.get()));
    }
    void TearDown() override {
        parent = nullptr;
        frame->unrealize();
    }
    P<CChild> child(const char* name, CRect rect, std::int32_t flags) {
        P<CChild> c = newObject<CChild>(name, rect, heard);
        parent->addVirtualChild(c->window.get(), c.get(), flags);
        return c;
    }
    void move(CPoint p) {
        const P<CMouseMoveEvent> event = newObject<CMouseMoveEvent>(host.get(), p);
        parent->handleMouseMove(*event);
    }
    void press(CPoint p) {
        const P<CMouseButtonEvent> event =
            newObject<CMouseButtonEvent>(host.get(), kButtonPressed, kLeftButton, p);
        parent->handleMouseButton(*event);
    }
};

TEST_F(VirtualChildren, PointerEventsGoToTheTopMostVisibleChildInItsCoordinates) {
    const P<CChild> a = child("a", CRect{0, 0, 50, 50}, kWantsMouseButtons);
    const P<CChild> b = child("b", CRect{20, 20, 50, 50}, kWantsMouseButtons);
    press(CPoint{30, 30});
    b->window->setVisible(false);
    press(CPoint{30, 30});
    press(CPoint{100, 100});
    EXPECT_EQ(heard, (std::vector<std::string>{"b:button0@10,10", "a:button0@30,30"}));
    parent->removeVirtualChild(a.get());
    parent->removeVirtualChild(b.get());
}

TEST_F(VirtualChildren, CrossingOrderAndHostRegistrations) {
    const P<CChild> a = child("a", CRect{0, 0, 10, 10}, kWantsMouseCrossing);
    const P<CChild> b = child("b", CRect{10, 0, 10, 10}, kWantsMouseCrossing);
    // Two children that want crossings: one crossing and one move registration.
    EXPECT_EQ(host->getMouseCrossListeners()->getCount(), 1);
    EXPECT_EQ(host->getMouseMoveListeners()->getCount(), 1);
    move(CPoint{5, 5});
    move(CPoint{15, 5});
    const P<CMouseCrossEvent> left = newObject<CMouseCrossEvent>(host.get(), kPointerLeft);
    parent->handleMouseCross(*left);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:entered", "a:left", "b:entered", "b:left"}));
    EXPECT_FALSE(parent->getHoverTimer());

    parent->removeVirtualChild(a.get());
    EXPECT_EQ(host->getMouseCrossListeners()->getCount(), 1);
    parent->removeVirtualChild(b.get());
    EXPECT_EQ(host->getMouseCrossListeners()->getCount(), 0);
    EXPECT_EQ(host->getMouseMoveListeners()->getCount(), 0);
}

TEST_F(VirtualChildren, TheHoverTimerFollowsChildrenUnderAStillPointer) {
    const P<CChild> a = child("a", CRect{0, 0, 10, 10}, kWantsMouseCrossing | kWantsMouseMoves);
    move(CPoint{5, 5});
    const P<ITimer> timer = parent->getHoverTimer();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->getInterval(), 500);
    EXPECT_TRUE(timer->isRunning());
    // The child moves away; the next tick sees the pointer (screen) over empty host space.
    heard.clear();
    host->setRect(CRect{10, 10, 100, 100});
    a->window->setRect(CRect{50, 50, 10, 10});
    const CRect screen = host->getScreenRect();
    system->cursorPosition = CPoint{screen.x + 5, screen.y + 5};
    timer->callbacks.callAll(*timer);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:left"}));
    EXPECT_FALSE(parent->getHoverTimer());
    EXPECT_FALSE(timer->isRunning());
    parent->removeVirtualChild(a.get());
}

TEST_F(VirtualChildren, FocusAndKeysGoToTheFocusedChild) {
    const P<CChild> a = child("a", CRect{0, 0, 10, 10}, kWantsFocus);
    const P<CChild> b = child("b", CRect{10, 0, 10, 10}, kWantsFocus);
    system->callLog->entries.clear();
    parent->setFocusedVirtualChild(a.get());
    parent->setFocusedVirtualChild(a.get());  // already focused: nothing
    parent->setFocusedVirtualChild(b.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"a:focus", "a:blur", "b:focus"}));
    EXPECT_EQ(system->callLog->matching("requestFocus").size(), 1u);

    const P<CKeyEvent> key = newObject<CKeyEvent>(host.get(), kKeyPressed, 65);
    EXPECT_FALSE(parent->dispatchKeyToVirtualChild(*key));  // no child window has the focus
    b->window->setFocused(true);
    EXPECT_TRUE(parent->dispatchKeyToVirtualChild(*key));
    EXPECT_EQ(heard.back(), "b:key65");
    parent->removeVirtualChild(a.get());
    parent->removeVirtualChild(b.get());
}

TEST_F(VirtualChildren, FileDropChildrenMakeTheHostAcceptDrops) {
    EXPECT_FALSE(host->isAcceptingFileDrops());
    const P<CChild> a = child("a", CRect{0, 0, 10, 10}, kWantsFileDrops);
    EXPECT_TRUE(host->isAcceptingFileDrops());
    parent->removeVirtualChild(a.get());
    EXPECT_FALSE(host->isAcceptingFileDrops());
}

TEST_F(VirtualChildren, ADragEndsAtTheChildItStartedOn) {
    const P<CChild> a = child("a", CRect{0, 0, 10, 10}, kWantsMouseDrags);
    const P<CChild> b = child("b", CRect{10, 0, 10, 10}, kWantsMouseDrags);
    const auto drag = [&](CPoint at) {
        return newObject<CMouseDragEvent>(host.get(), CPoint{2, 2}, at, kLeftButton);
    };
    parent->handleDragStart(*drag(CPoint{3, 3}));
    parent->handleDrag(*drag(CPoint{15, 3}));
    parent->handleDragEnd(*drag(CPoint{15, 3}), false);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"a:dragStart@3,3", "a:drag@15,3", "a:dragEnd@15,3"}));
    parent->removeVirtualChild(a.get());
    parent->removeVirtualChild(b.get());
}

TEST_F(VirtualChildren, ANewChildGoesBelowTheRecordsOfHostChildrenAboveIt) {
    // Host children in stacking order: lower, upper. A record for upper exists first.
    const P<CChild> upper = newObject<CChild>("upper", CRect{0, 0, 20, 20}, heard);
    const P<CChild> lower = newObject<CChild>("lower", CRect{0, 0, 20, 20}, heard);
    host->addChild(lower->window.get(), nullptr);
    host->addChild(upper->window.get(), nullptr);
    parent->addVirtualChild(upper->window.get(), upper.get(), kWantsMouseButtons);
    parent->addVirtualChild(lower->window.get(), lower.get(), kWantsMouseButtons);
    press(CPoint{5, 5});
    EXPECT_EQ(heard, (std::vector<std::string>{"upper:button0@5,5"}));
    parent->removeVirtualChild(upper.get());
    parent->removeVirtualChild(lower.get());
}

// A surface that writes down clips, origin moves and state restores.
class CPaintLog : public CRecordingDraw {
public:
    void translateOrigin(CPoint delta) override {
        calls.push_back("origin " + std::to_string(delta.x) + "," + std::to_string(delta.y));
    }
    P<IDrawState> saveState() override { return newObject<CState>(); }
    void restoreState(IDrawState*) override {
        popClipRect();
        calls.push_back("restore");
    }

private:
    class CState : public CObject, public IDrawState {};
};

TEST_F(VirtualChildren, PaintingGoesBottomUpOverVisibleChildrenInTheClip) {
    const P<CChild> a = child("a", CRect{0, 0, 20, 20}, 0);
    const P<CChild> hidden = child("hidden", CRect{0, 0, 20, 20}, 0);
    const P<CChild> outside = child("outside", CRect{200, 0, 20, 20}, 0);
    const P<CChild> b = child("b", CRect{10, 10, 20, 20}, 0);
    hidden->window->setVisible(false);
    EXPECT_TRUE(parent->hasVirtualChildren());
    CPaintLog surface;
    surface.pushClipRect(CRect{0, 0, 100, 100});
    surface.calls.clear();
    parent->paintVirtualChildren(surface);
    EXPECT_EQ(surface.calls,
              (std::vector<std::string>{"push 0,0,20,20", "origin 0,0", "pop", "restore",
                                        "push 10,10,20,20", "origin 10,10", "pop", "restore"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"a:paint in 0,0", "b:paint in 10,10"}));
    for (const auto& c : {a, hidden, outside, b}) {
        parent->removeVirtualChild(c.get());
    }
    EXPECT_FALSE(parent->hasVirtualChildren());
}

TEST(VirtualWindowParent, AHostThatIsNoWindowIsRefused) {
    const P<CObject> notAWindow = newObject<CObject>();
    EXPECT_THROW(newObject<CVirtualWindowParent>(notAWindow.get()), CCastError);
}

}  // namespace
}  // namespace vanto::gui::test
