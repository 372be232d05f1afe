/*
 * Exercises a listener list whose strong entries hold a reference and whose frail entries merely
 * point to a listener, which must therefore be removed before it dies. The test listener writes
 * its letter before and after its action and "~" plus the letter on destruction, so one log string
 * shows call order, changes made during a call and lifetimes. Notification walks from the newest
 * entry to the oldest and has to cope with listeners that edit the list meanwhile; enumerations
 * show the entries and their kind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Enum.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {
namespace {

// The virtual base leaves a listener with a single IBase although it also derives from CObject;
// the casts to IBase in these tests need that to be unambiguous.
class IPingListener : public virtual IBase {
public:
    virtual void onPing() = 0;
};

// A listener that records its calls in a shared log and runs an optional action while it is
// told. Its destruction is logged too.
class CListener : public CObject, public IPingListener {
public:
    CListener(char name, std::string* log) : m_name(name), m_log(log) {}
    ~CListener() override { *m_log += std::string("~") + m_name; }

    void onPing() override {
        *m_log += m_name;
        if (m_action) {
            m_action();
        }
        *m_log += m_name;  // still alive after the action
    }
    std::function<void()> m_action;

private:
    char m_name;
    std::string* m_log;
};

// A listener object that does not offer the listener interface to casts.
class CRefusing : public CListener {
public:
    using CListener::CListener;
    // Refuses exactly one type. In C++ the object still is an IPingListener, so it can be added,
    // but a framework cast to that interface fails.
    bool queryCast(const std::type_info& type, IBase*&, const CDelegateNode*&) const override {
        return type != typeid(IPingListener);
    }
};

class FrailArrayTest : public ::testing::Test {
protected:
    P<CListener> listener(char name) { return newObject<CListener>(name, &log); }

    // Declared before the list, so it is destroyed after it: strong entries that die with the list
    // still write to the log.
    std::string log;
    TFrailArray<IPingListener> listeners;
};

TEST_F(FrailArrayTest, AStrongEntryKeepsItsListenerAliveAFrailOneDoesNot) {
    P<CListener> strong = listener('s');
    P<CListener> frail = listener('f');
    listeners.add(strong.get(), true);
    listeners.add(frail.get(), false);
    strong = nullptr;
    EXPECT_EQ(log, "");
    EXPECT_TRUE(listeners.remove(frail.get())) << "a frail listener unregisters before it dies";
    frail = nullptr;
    EXPECT_EQ(log, "~f");
    EXPECT_EQ(listeners.getCount(), 1);
    // get() returns a temporary that holds a reference. The entry goes first, then the temporary
    // at the end of the statement, so "~s" is logged before the next line.
    EXPECT_TRUE(listeners.remove(listeners.get(0).get()));
    EXPECT_EQ(log, "~f~s");
}

TEST_F(FrailArrayTest, RemoveTakesTheFirstEntryOfAListenerAddedTwice) {
    P<CListener> l = listener('l');
    listeners.add(l.get(), true);
    frailArrayAddStrong(listeners, l.get());
    listeners.add(l.get(), false);
    // Taken after all three adds, so each strong entry removed lowers it by one, while removing
    // the frail entry would leave it unchanged.
    const std::int32_t held = l->getRefCount();
    EXPECT_TRUE(listeners.remove(l.get()));
    EXPECT_EQ(l->getRefCount(), held - 1);
    EXPECT_EQ(listeners.getCount(), 2);
    EXPECT_TRUE(listeners.remove(l.get()));
    EXPECT_EQ(l->getRefCount(), held - 2) << "the second strong entry went next";
    P<IFrailEnum> rest = listeners.createEnum();
    EXPECT_FALSE(rest->next().isStrong());
    EXPECT_TRUE(listeners.remove(l.get()));
    EXPECT_FALSE(listeners.remove(l.get()));
}

TEST_F(FrailArrayTest, GetHoldsTheListenerAndIsNullForAnObjectThatIsNoListener) {
    P<CListener> l = listener('l');
    P<CListener> refusing = newObject<CRefusing>('r', &log);
    listeners.add(l.get(), false);
    listeners.add(refusing.get(), false);
    listeners.add(nullptr, false);

    const std::int32_t before = l->getRefCount();
    // Even for a frail entry the returned pointer takes a reference, which protects the listener
    // while the caller uses it.
    PFrail<IPingListener> held = listeners.get(0);
    EXPECT_EQ(held.get(), static_cast<IPingListener*>(l.get()));
    EXPECT_EQ(l->getRefCount(), before + 1);
    releaseFrailItemRef(held);
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(l->getRefCount(), before);

    EXPECT_EQ(listeners.get(1).get(), nullptr) << "the object does not offer the interface";
    EXPECT_EQ(listeners.get(2).get(), nullptr);
    // Two of the three entries yield no listener and are passed over; "ll" is the one call that
    // remains.
    listeners.notify([](IPingListener& x) { x.onPing(); });
    EXPECT_EQ(log, "ll");
}

TEST_F(FrailArrayTest, NotificationGoesFromTheLastRegisteredToTheFirst) {
    P<CListener> a = listener('a'), b = listener('b'), c = listener('c');
    for (CListener* l : {a.get(), b.get(), c.get()}) {
        listeners.add(l, false);
    }
    listeners.notify([](IPingListener& l) { l.onPing(); });
    EXPECT_EQ(log, "ccbbaa");
}

TEST_F(FrailArrayTest, ListenersMayChangeTheListWhileTheyAreTold) {
    struct Case {
        const char* what;
        char actor;  // the listener that acts while it is told
        std::vector<char> removes;
        bool addsD;
        const char* expected;      // the calls of this walk
        const char* expectedNext;  // the calls of the walk after it
    };
    // Example: with a, b, c registered, c is told first. If it removes itself and b, just a is
    // left, giving "ccaa" now and "aa" in the next walk.
    const Case cases[] = {
        {"removes itself", 'b', {'b'}, false, "ccbbaa", "ccaa"},
        {"removes one already told", 'b', {'c'}, false, "ccbbaa", "bbaa"},
        {"removes one still to be told", 'c', {'a'}, false, "ccbb", "ccbb"},
        {"removes itself and the next", 'c', {'c', 'b'}, false, "ccaa", "aa"},
        {"removes everyone", 'b', {'a', 'b', 'c'}, false, "ccbb", ""},
        {"adds a listener", 'b', {}, true, "ccbbaa", "ddccbbaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The listeners of the previous round logged their destruction when that round's scope
        // ended.
        log.clear();
        TFrailArray<IPingListener> list;
        P<CListener> d = listener('d');
        std::vector<P<CListener>> all;
        for (const char name : {'a', 'b', 'c'}) {
            all.push_back(listener(name));
            list.add(all.back().get(), false);
        }
        CListener& actor = *all[static_cast<std::size_t>(c.actor - 'a')];
        actor.m_action = [&, c] {
            for (const char name : c.removes) {
                list.remove(all[static_cast<std::size_t>(name - 'a')].get());
            }
            if (c.addsD) {
                // The new entry goes to the end, which a walk towards the front has already
                // passed. So d is left out now and told first next time.
                list.add(d.get(), false);
            }
        };
        list.notify([](IPingListener& l) { l.onPing(); });
        EXPECT_EQ(log, c.expected);
        // Without the action the second walk shows the list as the first one left it.
        actor.m_action = nullptr;
        log.clear();
        list.notify([](IPingListener& l) { l.onPing(); });
        EXPECT_EQ(log, c.expectedNext);
    }
}

// Removing an entry already told, itself and one still to come shortens the list below the
// walk's position: the walk must neither tell an entry twice nor read past the end.
TEST_F(FrailArrayTest, RemovalsAroundTheWalkTellNobodyTwice) {
    TFrailArray<IPingListener> list;
    std::vector<P<CListener>> all;
    for (const char name : {'a', 'b', 'c', 'd', 'e'}) {
        all.push_back(listener(name));
        list.add(all.back().get(), false);
    }
    all[2]->m_action = [&] {
        // When c is told at index 2, this removes d, c and a and leaves b, e. Simply stepping down
        // to index 1 would tell e again; the walk has to find b, now at index 0.
        for (const std::size_t index : {3, 2, 0}) {
            list.remove(all[index].get());
        }
    };
    list.notify([](IPingListener& l) { l.onPing(); });
    EXPECT_EQ(log, "eeddccbb");
    log.clear();
    list.notify([](IPingListener& l) { l.onPing(); });
    EXPECT_EQ(log, "eebb");
}

TEST_F(FrailArrayTest, AListenerThatDropsItsLastReferenceWhileToldLivesUntilItsCallEnds) {
    {
        P<CListener> l = listener('l');
        listeners.add(l.get(), true);
        // A raw pointer on purpose: the action is stored in the listener, and a counted pointer in
        // it would make the listener keep itself alive.
        IPingListener* const raw = l.get();
        l->m_action = [this, raw] { listeners.remove(raw); };
    }
    EXPECT_EQ(log, "");
    listeners.notify([](IPingListener& l) { l.onPing(); });
    // The second "l" comes after the removal of the last strong entry, so the walk itself must
    // hold a reference during the call. The destruction follows when that is released.
    EXPECT_EQ(log, "ll~l");
    EXPECT_EQ(listeners.getCount(), 0);
}

TEST_F(FrailArrayTest, TheEnumerationYieldsTheEntriesAsStored) {
    P<CListener> strong = listener('s');
    P<CListener> frail = listener('f');
    listeners.add(strong.get(), true);
    listeners.add(frail.get(), false);
    P<IFrailEnum> entries = listeners.createEnum();
    EXPECT_EQ(entries->getCount(), 2);

    const std::int32_t before = strong->getRefCount();
    // The enumeration passes on the kind of entry: a strong one arrives with its own reference,
    // the frail one below leaves the count as it was.
    PFrail<IBase> first = entries->next();
    EXPECT_TRUE(first.holdsReference());
    EXPECT_EQ(strong->getRefCount(), before + 1);
    EXPECT_EQ(first.get(), static_cast<IBase*>(strong.get()));

    const std::int32_t frailBefore = frail->getRefCount();
    PFrail<IBase> second = entries->next();
    EXPECT_FALSE(second.holdsReference());
    EXPECT_EQ(frail->getRefCount(), frailBefore);
    EXPECT_EQ(second.get(), static_cast<IBase*>(frail.get()));

    EXPECT_FALSE(entries->hasMore());
    EXPECT_THROW(entries->next(), CEndOfEnumError);
    entries->reset();
    EXPECT_TRUE(entries->hasMore());

    // The enumeration keeps the entries, and so the strong listener, after the array is gone.
    listeners.remove(frail.get());
    strong = nullptr;
    first = PFrail<IBase>();
    {
        TFrailArray<IPingListener> gone;
        // The temporary pointer ends with this statement, which leaves the strong entry as the
        // sole owner of g.
        gone.add(listener('g').get(), true);
        entries = gone.createEnum();
    }
    // Neither listener has died: s is held by the fixture's list, g by the new enumeration.
    // Releasing that enumeration below ends g.
    EXPECT_EQ(log, "");
    EXPECT_EQ(entries->getCount(), 1);
    entries = nullptr;
    EXPECT_EQ(log, "~g");
}

}  // namespace
}  // namespace vanto
