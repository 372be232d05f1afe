/*
 * Tests the window tree, the factories and workers of a window system, and the registry, against a
 * recording window system whose peers write their calls to a log. A window test attaches windows
 * to a frame that already has a peer, clears the log, makes a change and compares the new entries
 * or the peer's fields with what it expects. Clearing comes after the setup because attaching a
 * window logs calls too. The tests without the fixture work on a window system or the registry
 * directly and need no frame.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/SystemErrors.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/testsupport/RecordingWindowSystem.h"

namespace vanto::gui::test {
namespace {

// Every call of the log that starts with one of the operations, in order.
std::vector<std::string> calls(const CCallLog& log, const std::string& operation) {
    std::vector<std::string> result;
    for (const std::string& entry : log.entries) {
        // Entries read "name.operation arguments", so the comparison starts just after the first
        // dot: in "panel.create window" the dot is at 5 and "create" is compared from 6. It is a
        // prefix match, so "setPainter" would also pick "setPainterFrail". Without a dot, npos + 1
        // wraps to 0 and the entry is compared from its start.
        const auto dot = entry.find('.');
        if (entry.compare(dot + 1, operation.size(), operation) == 0) {
            result.push_back(entry);
        }
    }
    return result;
}

class WindowModel : public ::testing::Test {
protected:
    P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    // Must stay below system: members are initialised in the order they are declared, and this
    // initialiser dereferences it.
    P<CFrameWindow> frame = newTestFrame(*system);

    P<CTestWindow> window(const char16_t* id) { return newObject<CTestWindow>(String(id)); }
    CCallLog& log() { return *system->callLog; }
    // Runs before the members are destroyed, so windows still attached to the frame release their
    // peers while the window system and its log exist.
    void TearDown() override { frame->unrealize(); }
};

TEST_F(WindowModel, RealizesUnderARealizedParentChildrenLastAddedFirst) {
    const P<CTestWindow> panel = window(u"panel");
    const P<CTestWindow> a = window(u"a"), b = window(u"b");
    panel->addChild(a.get(), nullptr);
    panel->addChild(b.get(), nullptr);
    EXPECT_FALSE(panel->hasCoreWindow());
    EXPECT_FALSE(a->hasCoreWindow());

    log().entries.clear();
    // The panel got its children while it had no peer, so nothing was created then. Joining the
    // realized frame now realizes the whole subtree: the parent first, then its children from the
    // last added back.
    frame->addChild(panel.get(), nullptr);
    EXPECT_EQ(calls(log(), "create"), (std::vector<std::string>{
                                          "panel.create window",
                                          "b.create window",
                                          "a.create window",
                                      }));
    EXPECT_TRUE(a->hasCoreWindow());
    // The window was given no window system of its own and finds the frame's through its
    // ancestors. The cast makes both sides pointers to the same interface.
    EXPECT_EQ(a->getEffectiveWindowSystem().get(), static_cast<IWindowSystem*>(system.get()));

    log().entries.clear();
    panel->unrealize();
    // Releasing reads the text back: children go first, last added first.
    EXPECT_EQ(calls(log(), "getText"), (std::vector<std::string>{
                                           "b.getText",
                                           "a.getText",
                                           "panel.getText",
                                       }));
    EXPECT_FALSE(a->hasCoreWindow());
    // Unrealizing drops the peers but leaves the tree as it was, so the panel could be realized
    // again with its children.
    EXPECT_EQ(a->getParentWindow(), static_cast<IWindow*>(panel.get()));
}

TEST_F(WindowModel, ANewPeerStartsFromTheKeptState) {
    P<IValueList> properties = newObject<CValueList>();
    properties->setBool(String(u"visible"), false);
    properties->setBool(String(u"enabled"), false);
    const P<CTestWindow> child = newObject<CTestWindow>(String(u"child"), properties.get());
    EXPECT_FALSE(child->isVisible());
    EXPECT_FALSE(child->isEnabled());
    child->setText(String(u"Label"));
    // Up to here the window alone holds the hidden and disabled state and the text; the peer made
    // by this call has to pick up all three.
    frame->addChild(child.get(), nullptr);
    P<CRecordingCoreWindow> peer = system->peerOf("child");
    EXPECT_FALSE(peer->visible);
    EXPECT_FALSE(peer->enabled);
    EXPECT_EQ(peer->text.toStdString(), "Label");

    // What the user typed is read back, and survives the next peer.
    peer->text = String(u"typed");
    EXPECT_EQ(child->getText().toStdString(), "typed");
    // Changed while a peer exists, this must reach the window's own state as well: the next peer
    // is enabled although the creation properties said false, while visibility, never changed,
    // stays false.
    child->setEnabled(true);
    child->unrealize();
    child->realize();
    // Asked for again because realize made a new peer; the old pointer would still show the
    // released one.
    peer = system->peerOf("child");
    EXPECT_EQ(peer->text.toStdString(), "typed");
    EXPECT_TRUE(peer->enabled);
    EXPECT_FALSE(peer->visible);
}

TEST_F(WindowModel, SettingTheSameVisibilityCallsNoOne) {
    struct Counter : CObject, IWindowVisibilityListener {
        void visibilityChanged(IWindow&) override { ++count; }
        int count = 0;
    };
    const P<CTestWindow> child = window(u"child");
    frame->addChild(child.get(), nullptr);
    const P<Counter> counter = newObject<Counter>();
    child->addVisibilityListener(counter.get());
    log().entries.clear();
    // A window starts out visible, so this is no change, and neither the peer nor the listener may
    // hear of it.
    child->setVisible(true);
    EXPECT_TRUE(log().entries.empty());
    EXPECT_EQ(counter->count, 0);
    child->setVisible(false);
    EXPECT_EQ(log().entries, (std::vector<std::string>{"child.setVisible false"}));
    EXPECT_EQ(counter->count, 1);
    child->removeVisibilityListener(counter.get());
}

TEST_F(WindowModel, AMissingFactoryLeavesTheWindowUnrealized) {
    // The child brings a window system of its own that lacks the factory it needs. The frame's
    // system still has that factory, so the error also shows that there is no falling back to the
    // parent's.
    const P<CRecordingWindowSystem> other = newObject<CRecordingWindowSystem>();
    other->removeCoreWindowFactory(
        String(u"test.CoreTestWindowFactory"),
        other->findCoreWindowFactory(String(u"test.CoreTestWindowFactory")).get());
    const P<CTestWindow> child = newObject<CTestWindow>(String(u"child"), nullptr, other.get());
    try {
        frame->addChild(child.get(), nullptr);
        // Without this a call that throws nothing would pass the test, as the checks on the
        // message sit in the handler.
        FAIL() << "no error";
    } catch (const CNoSuchObjectError& error) {
        EXPECT_STREQ(error.what(),
                     "No core window factory of type test.CoreTestWindowFactory was found.");
    }
    EXPECT_FALSE(child->hasCoreWindow());
    // A plain lookup answers an unknown type with null; the exception belongs to realizing.
    EXPECT_FALSE(other->findCoreWindowFactory(String(u"nothing")));
}

TEST_F(WindowModel, SetWindowSystemRecreatesOnlyOnChange) {
    const P<CTestWindow> panel = window(u"panel");
    const P<CTestWindow> inherits = window(u"inherits"), own = window(u"own");
    own->setWindowSystem(system.get());
    panel->addChild(inherits.get(), nullptr);
    panel->addChild(own.get(), nullptr);
    frame->addChild(panel.get(), nullptr);

    log().entries.clear();
    panel->setWindowSystem(nullptr);  // unchanged
    EXPECT_TRUE(calls(log(), "create").empty());

    const P<CRecordingWindowSystem> second = newObject<CRecordingWindowSystem>();
    panel->setWindowSystem(second.get());
    EXPECT_EQ(calls(*second->callLog, "create"),
              (std::vector<std::string>{"panel.create window", "inherits.create window"}));
    // This window has to be made again because its parent's peer is new, but it keeps the window
    // system set on it, so the entry appears in the first log and not in the second.
    EXPECT_EQ(calls(log(), "create"), (std::vector<std::string>{"own.create window"}));

    // A child window system: only children without one of their own are re-created.
    second->callLog->entries.clear();
    log().entries.clear();
    const P<CRecordingWindowSystem> third = newObject<CRecordingWindowSystem>();
    panel->setChildWindowSystem(third.get());
    EXPECT_EQ(calls(*third->callLog, "create"),
              (std::vector<std::string>{"inherits.create window"}));
    EXPECT_TRUE(calls(log(), "create").empty());
    // The second and third window systems are locals and go out of scope before TearDown, so the
    // panel gives up its peers here, while both still exist.
    panel->unrealize();
}

TEST_F(WindowModel, ChildrenFindRemoveAndZOrder) {
    const P<CTestWindow> panel = window(u"panel"), a = window(u"a"), b = window(u"b");
    const P<CTestWindow> grandchild = window(u"deep");
    frame->addChild(panel.get(), nullptr);
    panel->addChild(a.get(), nullptr);
    panel->addChild(b.get(), nullptr);
    a->addChild(grandchild.get(), nullptr);
    // False looks at direct children, true goes down the tree. Removal below takes direct children
    // too, so the panel refuses its grandchild.
    EXPECT_FALSE(panel->findChild(String(u"deep"), false));
    EXPECT_EQ(panel->findChild(String(u"deep"), true).get(),
              static_cast<IWindow*>(grandchild.get()));
    EXPECT_FALSE(panel->removeChild(grandchild.get()));

    EXPECT_TRUE(panel->bringChildToFront(a.get()));
    const P<IEnum> top = panel->getChildrenInReverseZOrder();
    // The window b was added last, so a comes first here because it was brought to the front. The
    // double cast yields the IBase reached through IWindow, which is the pointer the enumeration
    // hands out.
    EXPECT_EQ(top->next().get(), static_cast<IBase*>(static_cast<IWindow*>(a.get())));

    EXPECT_TRUE(panel->removeChild(a.get()));
    EXPECT_FALSE(a->hasCoreWindow());
    EXPECT_FALSE(grandchild->hasCoreWindow());
    EXPECT_FALSE(a->getParent());
    EXPECT_EQ(panel->getItemCount(), 1);
}

TEST_F(WindowModel, ScreenRectanglesAddOffsetsUpToTheFrame) {
    // Set before the new frame is made, so that its peer and those of the panel and button get the
    // client offset of 4.
    system->configure = [](CRecordingCoreWindow& peer) { peer.frameWidth = 4; };
    const P<CFrameWindow> top = newTestFrame(*system, String(u"top"));
    top->setRect(CRect{100, 50, 300, 200});
    const P<CTestWindow> panel = window(u"panel"), button = window(u"button");
    top->addChild(panel.get(), nullptr);
    panel->addChild(button.get(), nullptr);
    panel->setRect(CRect{10, 20, 100, 100});
    // Across, the button's 3, the panel's offset 4 and position 10, and the frame's 4 and 100 make
    // 121; down, 5 + 4 + 20 + 4 + 50 make 83. The size stays 30 by 10.
    button->setRect(CRect{3, 5, 30, 10});
    // Each ancestor adds its client offset and its position; the frame is the last.
    EXPECT_EQ(button->getScreenRect(), (CRect{3 + 4 + 10 + 4 + 100, 5 + 4 + 20 + 4 + 50, 30, 10}));
    EXPECT_EQ(top->getScreenRect(), (CRect{100, 50, 300, 200}));
    // This frame is not the fixture's, so TearDown would not release it.
    top->unrealize();
}

TEST_F(WindowModel, PropertiesAndGeometryReachThePeer) {
    const P<CTestWindow> child = window(u"child");
    frame->addChild(child.get(), nullptr);
    log().entries.clear();
    // The list's set tells its listeners; its typed setters are silent.
    child->getProperties()->set(String(u"skinPart"), String(u"x").get());
    child->getProperties()->set(String(u"skinPart"), String(u"y").get());
    child->setRect(CRect{1, 2, 3, 4});
    EXPECT_EQ(log().entries, (std::vector<std::string>{
                                 "child.nameAdded skinPart",
                                 "child.valueReplaced skinPart",
                                 "child.setRect 1,2,3x4",
                             }));
}

TEST(WindowSystemBase, FactoriesByTypeInTheOrderAdded) {
    const P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    const P<CObject> first = newObject<CObject>(), second = newObject<CObject>();
    const String type(u"test.Twice");
    system->addCoreWindowFactory(type, first.get());
    system->addCoreWindowFactory(type, second.get());
    EXPECT_EQ(system->getCoreWindowFactory(type).get(), static_cast<IBase*>(first.get()));
    const P<IEnum> all = system->getCoreWindowFactories(type);
    EXPECT_EQ(all->next().get(), static_cast<IBase*>(first.get()));
    EXPECT_EQ(all->next().get(), static_cast<IBase*>(second.get()));
    // Type and object must both match: the factory is registered, but under another type, so
    // nothing is removed and the next call still finds it.
    EXPECT_FALSE(system->removeCoreWindowFactory(String(u"test.Other"), first.get()));
    EXPECT_TRUE(system->removeCoreWindowFactory(type, first.get()));
    EXPECT_EQ(system->getCoreWindowFactory(type).get(), static_cast<IBase*>(second.get()));
}

// Workers come and go on another thread while this one runs them: each pass sees the list
// either before or after a change, never half changed.
TEST(WindowSystemBase, WorkersAddedFromAnotherThreadWhileTheyRun) {
    struct Counter : CObject, IWorker {
        void doWork() override { ++runs; }
        std::int32_t getInterval() override { return 40; }
        void addManager(IWorkerManager*) override {}
        void removeManager(IWorkerManager*) override {}
        std::atomic<int> runs{0};
    };
    const P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    const P<Counter> steady = newObject<Counter>(), coming = newObject<Counter>();
    // Added before the thread starts and removed after it ends, so each pass runs this worker
    // exactly once. That is what lets its count be compared with the number of passes, even if the
    // thread finishes first and both are 0.
    system->addOwnedWorker(steady.get());
    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i < 2000; ++i) {
            system->addOwnedWorker(coming.get());
            system->removeWorker(coming.get());
        }
        done = true;
    });
    int passes = 0;
    while (!done) {
        system->doWork();
        ++passes;
    }
    // The thread uses the locals by reference and must end before they do. The other worker's
    // count has just an upper bound, since a pass may fall between its removal and the next
    // addition.
    other.join();
    EXPECT_EQ(steady->runs, passes);
    EXPECT_LE(coming->runs, passes);
    // The last step of the thread was a removal, so the steady worker's 40 is what remains.
    EXPECT_EQ(system->getInterval(), 40);
    system->removeWorker(steady.get());
}

TEST(WindowSystemRegistry, IdsAndTheDefaultWindowSystem) {
    const P<CWindowSystemRegistry> registry = getWindowSystemRegistry();
    const P<CRecordingWindowSystem> system = newObject<CRecordingWindowSystem>();
    EXPECT_FALSE(registry->get(String(u"test.unknown")));
    registry->put(String(u"default"), system);
    EXPECT_EQ(getWindowSystem().get(), static_cast<IWindowSystem*>(system.get()));
    // The registry is shared with getWindowSystem, so the entry is emptied here; otherwise later
    // tests would find this test's window system as the default.
    registry->put(String(u"default"), nullptr);
    EXPECT_FALSE(registry->get(String(u"default")));
}

}  // namespace
}  // namespace vanto::gui::test
