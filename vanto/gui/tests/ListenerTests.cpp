/*
 * Drives listener registration and notification against a recording window system, checking who is
 * told, in what order and how often. A click is injected at the child's peer and comes back
 * through the window to the listeners, which append short text entries to one shared list that the
 * expectations compare. Rectangle listeners need no peer: changing the child's geometry is enough.
 * Plain registrations do not keep a listener alive, so the tests take their listeners off the
 * child before the local pointers go. The last two tests exercise the native handler lists on
 * their own, without any window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

// A button listener that writes its name and the event into a shared list; onCall runs
// inside the call (to remove listeners while the window notifies).
class CNamedListener : public CObject, public IMouseButtonListener, public IWindowRectListener {
public:
    // Keeps a reference to the caller's list, not a copy, so several listeners write into one list
    // and their relative order can be read from it.
    CNamedListener(std::string name, std::vector<std::string>& heard)
        : m_name(std::move(name)), m_heard(heard) {}
    ~CNamedListener() override {
        // Reached when the last reference goes. It only works for a listener registered without a
        // strong entry, since a strong one would keep the count above zero and this destructor
        // would not run. The window must still exist at that point.
        if (leaveOnDeath) {
            leaveOnDeath->removeMouseButtonListener(this);
        }
    }
    void handleMouseButton(IMouseButtonEvent& event) override {
        // An entry reads name, action, x position: listener "A" told of action 0 at x 7 writes
        // "A:0@7". The y coordinate is not recorded.
        m_heard.push_back(m_name + ":" + std::to_string(event.getAction()) + "@" +
                          std::to_string(event.getPosition().x));
        if (onCall) {
            onCall();
        }
    }
    void rectChanged(IWindow&) override { m_heard.push_back(m_name + ":rect"); }

    std::function<void()> onCall;
    // A frail listener leaves the window's list itself when it dies.
    IWindow* leaveOnDeath = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_heard;
};

// Fixture with a frame and a child that starts outside it, so each test decides whether listeners
// are added before or after the child gets its peer. Members are destroyed in reverse order, so
// the system, on which the frame is built, goes last.
class Listeners : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    P<CFrameWindow> frame = newTestFrame(*system);
    // The name is what click() uses to find the peer.
    P<CTestWindow> child = newObject<CTestWindow>(String(u"child"));
    // Declared last and so destroyed first. A listener the child still holds strongly can outlive
    // it, which is why the listener's destructor must not touch its list.
    std::vector<std::string> heard;

    P<CNamedListener> listener(const char* name) { return newObject<CNamedListener>(name, heard); }
    // Needs the child to have been added to the frame, as the event enters through its peer. One
    // click produces three events, with actions 0, 1 and 2.
    void click() { system->peerOf("child")->click(CPoint{7, 8}); }
    void TearDown() override { frame->unrealize(); }
};

TEST_F(Listeners, LastAddedFirstAndRegisteredBeforeThePeerExists) {
    const P<CNamedListener> a = listener("A"), b = listener("B"), c = listener("C");
    child->addMouseButtonListener(a.get());
    child->addMouseButtonListener(b.get());
    frame->addChild(child.get(), nullptr);  // realized: the peer copies the array
    child->addMouseButtonListener(c.get());
    click();
    // Each event reaches all listeners before the next event starts. C was registered after the
    // peer was created and still comes first, so the peer must learn of later additions too.
    EXPECT_EQ(heard, (std::vector<std::string>{"C:0@7", "B:0@7", "A:0@7", "C:1@7", "B:1@7", "A:1@7",
                                               "C:2@7", "B:2@7", "A:2@7"}));
    // The child belongs to the fixture and outlives these locals, so their entries have to be
    // taken out here.
    for (const auto& l : {a, b, c}) {
        child->removeMouseButtonListener(l.get());
    }
}

TEST_F(Listeners, HeldEntriesKeepTheListenerFrailOnesLeaveWhenItDies) {
    std::vector<std::string> events;
    {
        P<CNamedListener> held = listener("held");
        child->addMouseButtonListenerStrong(held.get());
        P<CNamedListener> frail = listener("frail");
        frail->leaveOnDeath = child.get();
        child->addMouseButtonListener(frail.get());
    }  // both given up by the test: only the held one lives on
    // The frail listener died at the closing brace and removed its own entry; the strong entry is
    // the one that remains.
    EXPECT_EQ(child->getMouseButtonListeners()->getCount(), 1);
    frame->addChild(child.get(), nullptr);
    click();
    // One surviving listener times three events of the click.
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.front(), "held:0@7");
}

TEST_F(Listeners, TwiceAddedIsToldTwiceAndOneRemoveTakesTheEarlierEntry) {
    const P<CNamedListener> a = listener("A"), b = listener("B");
    child->addMouseButtonListener(a.get());
    child->addMouseButtonListener(b.get());
    child->addMouseButtonListener(a.get());
    // The list was A, B, A. Taking the earlier A leaves B, A, which the enumeration below
    // confirms; taking the later one would have left A, B.
    EXPECT_TRUE(child->removeMouseButtonListener(a.get()));
    const P<IFrailEnum> entries = child->getMouseButtonListeners();
    // The listener class inherits from several interfaces, so the cast goes through
    // IMouseButtonListener to compare with the pointer for that same base.
    EXPECT_EQ(entries->next().get(),
              static_cast<IBase*>(static_cast<IMouseButtonListener*>(b.get())));
    EXPECT_EQ(entries->next().get(),
              static_cast<IBase*>(static_cast<IMouseButtonListener*>(a.get())));
    EXPECT_FALSE(child->removeMouseButtonListener(listener("never").get()));
    child->removeMouseButtonListener(a.get());
    child->removeMouseButtonListener(b.get());
}

// A listener that takes away others while it is told: the walk stays inside the array and
// tells nobody twice. The array is A, B, R, C, D; the walk runs D, C, R, B, A and R removes.
TEST_F(Listeners, RemovingListenersDuringANotification) {
    // Writes nothing to the shared list, so R never shows up in the expected strings even though
    // it is told.
    struct Remover : CObject, IWindowRectListener {
        std::function<void()> run;
        void rectChanged(IWindow&) override { run(); }
    };
    struct Case {
        const char* name;
        std::vector<std::string> removed;
        std::string expected;
    };
    // In the last case R sits at index 2 when it removes C, itself and A, leaving B, D. Merely
    // counting down to index 1 would tell D again and then B; the expected "DCB" demands that D is
    // skipped and B still told.
    const Case cases[] = {
        {"itself", {"R"}, "DCBA"},
        {"the ones before it", {"A", "B"}, "DC"},
        {"the ones told already", {"C", "D"}, "DCBA"},
        {"everything", {"D", "C", "R", "B", "A"}, "DC"},
        {"one told, itself and the last", {"C", "R", "A"}, "DCB"},
    };
    for (const Case& c : cases) {
        heard.clear();
        std::map<std::string, IWindowRectListener*> byName;
        const P<CNamedListener> a = listener("A"), b = listener("B"), cc = listener("C"),
                                d = listener("D");
        const P<Remover> r = newObject<Remover>();
        byName = {{"A", a.get()}, {"B", b.get()}, {"R", r.get()}, {"C", cc.get()}, {"D", d.get()}};
        // The order is spelled out because the map sorts its keys and would put R after D instead
        // of in the middle.
        for (const char* name : {"A", "B", "R", "C", "D"}) {
            child->addRectListener(byName[name]);
        }
        // Captures the case and the map by reference; both live until the end of this iteration,
        // and so does the remover that runs it.
        r->run = [&] {
            for (const std::string& name : c.removed) {
                child->removeRectListener(byName[name]);
            }
        };
        child->setSize(CSize{1, 1});
        std::string order;
        for (const std::string& entry : heard) {
            order += entry.substr(0, 1);
        }
        EXPECT_EQ(order, c.expected) << c.name;
        // Empties the list for the next case, as the child is shared by all of them. Some entries
        // are already gone by now, so removing an absent listener has to be tolerated.
        for (const auto& [name, l] : byName) {
            child->removeRectListener(l);
        }
    }
}

TEST_F(Listeners, SettingTheSameRectangleStillNotifiesOnce) {
    const P<CNamedListener> a = listener("A");
    child->addRectListener(a.get());
    // The window does not compare old and new rectangles before notifying; a listener must expect
    // calls without a change.
    child->setRect(child->getRect());
    EXPECT_EQ(heard, (std::vector<std::string>{"A:rect"}));
    child->removeRectListener(a.get());
}

TEST_F(Listeners, AKeptEventStillReportsItsSource) {
    struct Keeper : CObject, IMouseButtonListener {
        void handleMouseButton(IMouseButtonEvent& event) override {
            // A click brings three events; the first is kept, and the reference taken here lets it
            // outlast the dispatch.
            if (!kept) {
                kept = &event;
            }
        }
        P<IMouseButtonEvent> kept;
    };
    const P<Keeper> keeper = newObject<Keeper>();
    child->addMouseButtonListener(keeper.get());
    frame->addChild(child.get(), nullptr);
    click();
    // An assertion that ends the test, because the next line dereferences the kept event.
    ASSERT_TRUE(keeper->kept);
    EXPECT_EQ(keeper->kept->getSource().get(),
              static_cast<IBase*>(static_cast<IWindow*>(child.get())));
    child->removeMouseButtonListener(keeper.get());
}

// Wheel and key handlers: walked from the head; a handler may unlink any node meanwhile.
TEST(HandlerLists, WalkFromTheHeadAndSurviveRemovals) {
    CKeyHandlerList list;
    std::vector<std::string> heard;
    struct Data {
        std::string name;
        std::vector<std::string>* heard;
        CKeyHandlerList* list;
        CKeyHandlerList::Node* victim = nullptr;
    };
    // Captures nothing and gets its state through the user pointer. The victim is cleared after
    // removal so that a later dispatch does not remove the same node again.
    const auto handler = [](void* user, IKeyEvent& event) {
        auto* data = static_cast<Data*>(user);
        data->heard->push_back(data->name + std::to_string(event.getKeyCode()));
        if (data->victim) {
            data->list->remove(data->victim);
            data->victim = nullptr;
        }
    };
    Data c{"c", &heard, &list}, b{"b", &heard, &list}, a{"a", &heard, &list};
    // push puts the new node at the head, so pushing c, b, a gives the walk a, b, c.
    CKeyHandlerList::Node* nodeC = list.push(nullptr, false, handler, &c);
    list.push(nullptr, false, handler, &b);
    CKeyHandlerList::Node* nodeA = list.push(nullptr, false, handler, &a);
    a.victim = nodeC;  // a, the head, unlinks the last node before it is reached
    CKeyEvent event(nullptr, kKeyPressed, 9);
    list.dispatch(event);
    EXPECT_EQ(heard, (std::vector<std::string>{"a9", "b9"}));
    heard.clear();
    a.victim = nodeA;  // and itself
    list.dispatch(event);
    list.dispatch(event);
    // The first dispatch still goes on to b after a has unlinked its own node, giving a9, b9; the
    // second finds b alone and adds the last b9.
    EXPECT_EQ(heard, (std::vector<std::string>{"a9", "b9", "b9"}));
}

TEST(HandlerLists, HeldObjectsAreReleasedWithTheList) {
    const P<CObject> object = newObject<CObject>();
    {
        CMouseWheelHandlerList list;
        list.push(
            object.get(), true, [](void*, IMouseWheelEvent&) {}, nullptr);
        // One reference is the local pointer's, the other the list's, taken because the second
        // argument asks for the object to be held.
        EXPECT_EQ(object->getRefCount(), 2);
    }
    EXPECT_EQ(object->getRefCount(), 1);
}

}  // namespace
}  // namespace vanto::gui::test
