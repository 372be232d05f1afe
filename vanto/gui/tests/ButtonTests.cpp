/*
 * Checks that a button and its native peer stay in step: listeners, callbacks and text set before
 * the peer exists must reach it, and they must survive losing one peer and gaining another. Tests
 * set up the button, realize it, and press its recording peer; listeners and callbacks then write
 * their names into the fixture's log, whose order is what gets compared. Listeners are told before
 * callbacks, and the newest comes first within either group. Other tests cover lists that change
 * during a press, and realizing without a usable factory.
 */
#include <gtest/gtest.h>

#include <map>

#include "vanto/core/SystemErrors.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/Button.h"
#include "vanto/gui/ControlPattern.h"
#include "vanto/gui/tests/ControlTestSupport.h"

namespace vanto::gui::test {
namespace {

class Buttons : public ::testing::Test, public ControlFixture {
protected:
    P<CButton> button = newButton(u"OK");

    static P<CButton> newButton(const char16_t* text) {
        P<CButton> made = newObject<CButton>(nullptr, true, 0, nullptr);
        made->setText(String(text));
        return made;
    }
    // The callback writes to the fixture's log through this, so it must not run after the fixture
    // is gone.
    void callback(const std::string& name) {
        button->getCallbacks().add([this, name](IButton&) { log.push_back(name); });
    }
    // Needs a realized button. The peer is looked up at each press, so after a realize cycle the
    // press goes to the new one.
    void press() { peerOf<CRecordingButtonPeer>(*button)->press(); }
};

TEST_F(Buttons, OnePressTellsListenersThenCallbacksNewestFirst) {
    const auto a = listener("A");
    const auto b = listener("B");
    button->addButtonListener(a.get());  // before the peer exists
    shown(button);
    button->addButtonListenerFrail(b.get());  // while it exists
    callback("C");
    callback("D");
    press();
    // A came before B and C before D, so each pair is heard in reverse, and the listeners as a
    // group come before the callbacks.
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A", "D", "C"}));
}

TEST_F(Buttons, ListenersAndCallbacksSurviveUnrealizeAndRealize) {
    const auto strong = listener("strong");
    const auto frail = listener("frail");
    button->addButtonListener(strong.get());
    button->addButtonListenerFrail(frail.get());
    callback("callback");
    shown(button);
    CRecordingButtonPeer* const first = peerOf<CRecordingButtonPeer>(*button);
    button->unrealize();
    EXPECT_FALSE(button->hasCoreWindow());
    button->realize();
    ASSERT_NE(peerOf<CRecordingButtonPeer>(*button), first);
    press();
    EXPECT_EQ(log, (std::vector<std::string>{"frail", "strong", "callback"}));
    // The new peer copied each entry with its own kind of hold.
    const P<IFrailEnum> entries = peerOf<CRecordingButtonPeer>(*button)->listeners.createEnum();
    // The enumeration runs in the order of adding, strong before frail, although a press tells
    // them the other way round.
    EXPECT_TRUE(entries->next().isStrong());
    EXPECT_FALSE(entries->next().isStrong());
    // A frail entry holds no reference, and the listener ends with this test while the button
    // lives on in the fixture, so the entry is taken out first.
    button->removeButtonListener(frail.get());
}

TEST_F(Buttons, RemovingReachesThePeerAndTheButtonsList) {
    const auto a = listener("A");
    shown(button);
    // Adding the same listener twice makes two entries, and a removal takes out just one of them.
    button->addButtonListener(a.get());
    button->addButtonListener(a.get());
    EXPECT_TRUE(button->removeButtonListener(a.get()));
    press();  // the second entry still tells it once
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(button->removeButtonListener(a.get()));
    EXPECT_FALSE(button->removeButtonListener(a.get()));
    press();
    EXPECT_EQ(log.size(), 1u);
    // Three calls, because the peer is asked even for the last removal, which finds nothing and
    // returns false.
    EXPECT_EQ(system->callLog->matching("OK.removeButtonListener").size(), 3u);
    EXPECT_EQ(button->getButtonListeners()->getCount(), 0);
}

// A listener that removes entries of the list it is being told from: the walk never reads
// past the shortened list and never tells an entry after it was removed.
TEST_F(Buttons, ListenerRemovingOthersDuringAPress) {
    struct Case {
        const char* name;
        std::vector<std::string> removedByB;
        std::vector<std::string> expected;
    };
    // With A, B, C added in that order, a press tells C, B, A. By the time B acts, C has already
    // been told, so removing C changes nothing in the log, while removing A keeps it from being
    // told.
    const Case cases[] = {
        {"itself", {"B"}, {"C", "B", "A"}},
        {"the next one", {"A"}, {"C", "B"}},
        {"all others", {"A", "C"}, {"C", "B"}},
        {"itself and the rest", {"A", "B", "C"}, {"C", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's log but get a new button and new listeners, so only the
        // log needs clearing.
        log.clear();
        const P<CButton> control = shown(newButton(u"Go"));
        std::map<std::string, P<CLoggingListener>> by;
        for (const char* name : {"A", "B", "C"}) {
            by[name] = listener(name);
            control->addButtonListener(by[name].get());
        }
        by["B"]->action = [&] {
            // The action refers to the loop's locals by reference; the press below happens while
            // they are still alive.
            for (const std::string& name : c.removedByB) {
                control->removeButtonListener(by[name].get());
            }
        };
        peerOf<CRecordingButtonPeer>(*control)->press();
        EXPECT_EQ(log, c.expected);
        by["B"]->action = nullptr;
    }
}

TEST_F(Buttons, AListenerAddedDuringAPressHearsOnlyTheNextOne) {
    const auto a = listener("A");
    const auto late = listener("late");
    a->action = [&] {
        button->addButtonListener(late.get());
        // Makes the action run once; otherwise the second press would add late again.
        a->action = nullptr;
    };
    button->addButtonListener(a.get());
    shown(button);
    press();
    press();
    // The first press gives only "A". The second gives "late", then "A", because the newest entry
    // is told first.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "late", "A"}));
}

TEST_F(Buttons, AThrowingListenerEndsThePressBeforeTheCallbacks) {
    const auto a = listener("A");
    const auto b = listener("B");
    // B was added last and is told first. It is logged before its action throws, and the exception
    // leaves press() before A or the callback is reached.
    b->action = [] { throw CException(String(u"refused"), String()); };
    button->addButtonListener(a.get());
    button->addButtonListener(b.get());
    callback("callback");
    shown(button);
    EXPECT_THROW(press(), CException);
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST_F(Buttons, RealizeFailsCleanlyWithoutARightFactory) {
    const String key(corefactory::kButton);
    // Holding the factory here lets the same object be registered again after its removal.
    const P<IBase> factory = system->getCoreWindowFactory(key);
    // No factory at all: the window system's error; the button stays without a peer.
    system->removeCoreWindowFactory(key, factory.get());
    // The failed call still leaves the button with its parent; without one, the realize() calls
    // below would do nothing instead of throwing or succeeding.
    EXPECT_THROW(frame->addChild(button.get(), nullptr), CNoSuchObjectError);
    EXPECT_FALSE(button->hasCoreWindow());
    // A factory of another kind under the key.
    const P<IBase> stranger = newObject<CValueList>();
    // An object is now found under the key, so the failure moves from the lookup to the cast.
    system->addCoreWindowFactory(key, stranger.get());
    EXPECT_THROW(button->realize(), CCastError);
    EXPECT_FALSE(button->hasCoreWindow());
    system->removeCoreWindowFactory(key, stranger.get());
    // Back again: the button realizes and keeps its text.
    system->addCoreWindowFactory(key, factory.get());
    button->realize();
    ASSERT_TRUE(button->hasCoreWindow());
    EXPECT_EQ(peerOf<CRecordingButtonPeer>(*button)->text, String(u"OK"));
}

TEST_F(Buttons, RealizeAndUnrealizeDoNothingWhereTheyCannot) {
    button->realize();  // no parent
    EXPECT_FALSE(button->hasCoreWindow());
    button->unrealize();
    shown(button);
    const P<ICoreWindow> peer = button->getCoreWindow();
    button->realize();
    EXPECT_EQ(button->getCoreWindow(), peer);
    // The second realize() must not create another peer, so a single create call is logged.
    EXPECT_EQ(system->callLog->matching("OK.create").size(), 1u);
}

TEST_F(Buttons, TextControlsCastToTheirDisplayInterface) {
    // Starting from IBase makes interfaceCast find the interfaces at run time.
    IWindow* const window = interfaceCast<IWindow>(static_cast<IBase*>(button.get()));
    ITextDisplay* const display = interfaceCast<ITextDisplay>(static_cast<IBase*>(button.get()));
    ASSERT_NE(display, nullptr);
    // Equal addresses show that the text interface leads to the same IWindow base and not to a
    // second one.
    EXPECT_EQ(static_cast<IWindow*>(display), window);
}

}  // namespace
}  // namespace vanto::gui::test
