/*
 * Types keys into native windows with the UI action simulator and checks which window ends up with
 * the focus and which callbacks hear the keys. The fixture adds two siblings to the inherited
 * window, and a list-backed policy tells the traversal who comes next. Two kinds of observer note
 * key events: a record pushed into a handler list and a window that overrides the dispatch method.
 * Simulated keys travel through the display, so the tests wait for a condition before they
 * compare, while the wheel event is handed over directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vanto/gui/win32/tests/CoreWindowFixture.h"

// Keys and the focus traversal of core windows, typed through the display.
namespace vanto::gui::win32 {
namespace {

// Orders the windows as listed, round; a window not listed is followed and preceded by the
// first. Counts how often it was asked.
class CListPolicy : public CObject, public virtual IFocusTraversalPolicy {
public:
    // The list must not be empty, since front() and back() are read unchecked. It holds plain
    // pointers, so the windows have to outlive the policy's use.
    explicit CListPolicy(std::vector<IWindow*> order) : m_order(std::move(order)) {}

    P<IWindow> getFirstFocusWindow(IWindow*) override { return P<IWindow>(m_order.front()); }
    P<IWindow> getLastFocusWindow(IWindow*) override { return P<IWindow>(m_order.back()); }
    P<IWindow> getNextFocusWindow(IWindow* window) override { return neighbour(window, 1); }
    P<IWindow> getPreviousFocusWindow(IWindow* window) override { return neighbour(window, -1); }

    // Only next and previous questions are counted; the first and last windows are answered
    // without passing through neighbour().
    int asked = 0;

private:
    P<IWindow> neighbour(IWindow* window, int direction) {
        ++asked;
        const auto found = std::find(m_order.begin(), m_order.end(), window);
        if (found == m_order.end()) {
            return P<IWindow>(m_order.front());
        }
        const auto size = static_cast<std::ptrdiff_t>(m_order.size());
        // Adding the size before the remainder keeps the index from going negative. With three
        // windows, one step back from index 0 gives (0 - 1 + 3) % 3 = 2, and one step on from
        // index 2 gives (2 + 1 + 3) % 3 = 0.
        const std::ptrdiff_t index = (found - m_order.begin() + direction + size) % size;
        return P<IWindow>(m_order[static_cast<std::size_t>(index)]);
    }

    std::vector<IWindow*> m_order;
};

class CoreWindowFocus : public CoreWindowTest {
protected:
    void SetUp() override {
        CoreWindowTest::SetUp();
        second = addWindow(CRect{260, 30, 60, 60});
        third = addWindow(CRect{260, 120, 60, 60});
        frame->Raise();
        // Keys go to the window under the pointer's top-level window.
        moveTo(window->native(), CPoint{10, 10});
    }

    // Both references go before the base tear-down, so this class no longer holds the windows
    // while the base cleans up.
    void TearDown() override {
        second = nullptr;
        third = nullptr;
        CoreWindowTest::TearDown();
    }

    // Asks through the portable window, then waits until wx names the native one as focused.
    // Callers assert the result, because keys typed without the focus would test nothing.
    bool focusOn(CPlainWindow& target) {
        target.requestFocus();
        return testing::waitFor([&] { return wxWindow::FindFocus() == &target.native(); });
    }

    P<CPlainWindow> second;
    P<CPlainWindow> third;
};

TEST_F(CoreWindowFocus, TabFollowsThePolicyAndSkipsDisabledWindows) {
    const P<CListPolicy> policy =
        newObject<CListPolicy>(std::vector<IWindow*>{window.get(), second.get(), third.get()});
    window->setFocusTraversalPolicy(policy.get());
    second->setEnabled(false);
    ASSERT_TRUE(focusOn(*window));
    // The policy names the disabled second window first, so the traversal has to ask again from
    // there to reach the third.
    simulator.Char(WXK_TAB);
    EXPECT_TRUE(testing::waitFor([&] { return wxWindow::FindFocus() == &third->native(); }));
    EXPECT_TRUE(third->hasFocus());
    EXPECT_FALSE(window->hasFocus());
}

TEST_F(CoreWindowFocus, ShiftTabGoesBackwards) {
    const P<CListPolicy> policy =
        newObject<CListPolicy>(std::vector<IWindow*>{window.get(), second.get(), third.get()});
    window->setFocusTraversalPolicy(policy.get());
    ASSERT_TRUE(focusOn(*window));
    // The first window is at index 0, so a single step back wraps round to the third.
    simulator.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(testing::waitFor([&] { return wxWindow::FindFocus() == &third->native(); }));
}

TEST_F(CoreWindowFocus, ShiftTabWithoutAPolicyDoesNothing) {
    ASSERT_TRUE(focusOn(*window));
    simulator.Char(WXK_TAB, wxMOD_SHIFT);
    // No change is expected that could be waited for, so step() is used after each key. Plain Tab
    // is tried as well as Shift+Tab.
    step();
    simulator.Char(WXK_TAB);
    step();
    EXPECT_EQ(wxWindow::FindFocus(), &window->native());
    EXPECT_TRUE(window->hasFocus());
}

TEST_F(CoreWindowFocus, TraversalStopsOnceEveryWindowWasOffered) {
    // The policy cycles through two windows that cannot take the focus, never back to the
    // start.
    const P<CListPolicy> policy =
        newObject<CListPolicy>(std::vector<IWindow*>{second.get(), third.get()});
    second->setEnabled(false);
    third->setVisible(false);
    window->setFocusTraversalPolicy(policy.get());
    // The start window is not in the list, so the first answer is the second window, which is
    // disabled. The next answer is the third, which is hidden, and the one after is the second
    // again. That repeat ends the search after three questions.
    EXPECT_FALSE(window->core().moveFocus(false));
    EXPECT_EQ(policy->asked, 3);
    EXPECT_FALSE(window->core().moveFocus(true));
}

// Records the key events of a window's key handler list.
struct SKeyRecord {
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    // The handler list calls a plain function with an opaque pointer, so self must be the record
    // that was pushed beside it.
    static void handle(void* self, IKeyEvent& event) {
        static_cast<SKeyRecord*>(self)->keys.emplace_back(event.getAction(), event.getKeyCode());
    }
};

TEST_F(CoreWindowFocus, KeysReachTheKeyHandlersAsFrameworkCodes) {
    SKeyRecord record;
    auto* const node = window->getKeyHandlers().push(nullptr, false, &SKeyRecord::handle, &record);
    ASSERT_TRUE(focusOn(*window));
    simulator.Char('a');
    // One key gives two entries, a press and a release. The result of the wait is not checked
    // here, since a missing entry shows in the comparison below.
    testing::waitFor([&] { return record.keys.size() >= 2; });
    simulator.Char(WXK_RETURN);
    testing::waitFor([&] { return record.keys.size() >= 4; });
    window->getKeyHandlers().remove(node);
    // The letter arrives as the typed lower-case character, while Return arrives as the
    // framework's -1 and not as the wx code.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{
        {kKeyPressed, 'a'}, {kKeyReleased, 'a'}, {kKeyPressed, -1}, {kKeyReleased, -1}};
    EXPECT_EQ(record.keys, expected);
}

// A plain window that notes the key events that reach it from its children.
class CKeyWatchingWindow : public CPlainWindow {
public:
    // Notes the event first and then passes it to the base class, so the window still treats keys
    // as a plain one does.
    void dispatchKeyEvent(IKeyEvent& event) override {
        bubbled.emplace_back(event.getAction(), event.getKeyCode());
        CPlainWindow::dispatchKeyEvent(event);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> bubbled;
};

TEST_F(CoreWindowFocus, KeysBubbleToTheParentsButNotToTheirHandlers) {
    const P<CKeyWatchingWindow> parent = newObject<CKeyWatchingWindow>();
    root->addChild(parent.get(), nullptr);
    parent->setPosition(CPoint{20, 190});
    parent->setSize(CSize{120, 80});
    const P<CPlainWindow> child = newObject<CPlainWindow>();
    parent->addChild(child.get(), nullptr);
    child->setPosition(CPoint{10, 10});
    child->setSize(CSize{60, 40});
    SKeyRecord parentHandlers;
    auto* const node =
        parent->getKeyHandlers().push(nullptr, false, &SKeyRecord::handle, &parentHandlers);
    moveTo(child->native(), CPoint{5, 5});
    ASSERT_TRUE(focusOn(*child));
    simulator.Char('q');
    testing::waitFor([&] { return parent->bubbled.size() >= 2; });
    parent->getKeyHandlers().remove(node);
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{kKeyPressed, 'q'},
                                                                      {kKeyReleased, 'q'}};
    EXPECT_EQ(parent->bubbled, expected);
    // The parent's dispatch method saw both events, yet its handler list stayed empty: the list is
    // not served for keys that come up from a child.
    EXPECT_TRUE(parentHandlers.keys.empty());
    root->removeChild(parent.get());
}

// Records the wheel events of a window's wheel handler list.
struct SWheelRecord {
    std::vector<std::pair<double, CPoint>> turns;
    static void handle(void* self, IMouseWheelEvent& event) {
        static_cast<SWheelRecord*>(self)->turns.emplace_back(event.getDelta(), event.getPosition());
    }
};

TEST_F(CoreWindowFocus, WheelTurnsInNotchesAtTheScreenPoint) {
    SWheelRecord record;
    auto* const node =
        window->getMouseWheelHandlers().push(nullptr, false, &SWheelRecord::handle, &record);
    // The simulator has no wheel: the event comes as the display would send it.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(&window->native());
    wheel.SetPosition(wxPoint(12, 34));
    wheel.m_wheelRotation = -240;
    wheel.m_wheelDelta = 120;
    // ProcessEvent returns after the handlers have run, so the record can be read without waiting.
    window->native().GetEventHandler()->ProcessEvent(wheel);
    window->getMouseWheelHandlers().remove(node);
    ASSERT_EQ(record.turns.size(), 1u);
    // A rotation of -240 at 120 per notch makes -240 / 120 = -2 notches.
    EXPECT_EQ(record.turns[0].first, -2.0);
    // The event carries a client point, but the handler is given the matching screen point.
    const wxPoint screen = screenOf(window->native(), CPoint{12, 34});
    EXPECT_EQ(record.turns[0].second, (CPoint{screen.x, screen.y}));
}

}  // namespace
}  // namespace vanto::gui::win32
