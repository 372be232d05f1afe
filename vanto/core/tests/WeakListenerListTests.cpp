/*
 * Checks a listener list that drops listeners derived from CWeakTarget by itself once they are
 * destroyed. Each listener appends its letter to a shared log, so the log shows who was called and
 * in which order. The tests let listeners go between two notifications, during one, and from
 * within their own destructor.
 */
#include <gtest/gtest.h>

#include <string>

#include "vanto/core/Object.h"
#include "vanto/core/WeakListenerList.h"

namespace vanto {
namespace {

class IChimeListener : public virtual IBase {
public:
    virtual void onChime() = 0;
};

// A listener that logs its calls; optionally a weak target.
class CChimeListener : public CObject, public IChimeListener {
public:
    CChimeListener(char name, std::string* log) : m_name(name), m_log(log) {}
    void onChime() override { *m_log += m_name; }

private:
    char m_name;
    std::string* m_log;
};

// Differs from its base only in being a weak target, which is what lets the list notice its end.
class CWeakChimeListener : public CChimeListener, public CWeakTarget {
public:
    using CChimeListener::CChimeListener;
};

TEST(WeakListenerList, AWeakTargetThatWentIsNeverCalledAgain) {
    std::string log;
    TWeakListenerList<IChimeListener> list;
    const P<CChimeListener> plain = newObject<CChimeListener>('p', &log);
    P<CWeakChimeListener> weak = newObject<CWeakChimeListener>('w', &log);
    list.add(plain.get());
    list.add(weak.get());
    list.notify([](IChimeListener& listener) { listener.onChime(); });
    EXPECT_EQ(log, "wp") << "the last added first";
    EXPECT_EQ(list.getCount(), 2);

    // It goes without removing itself.
    weak = nullptr;
    // The entry stops counting as soon as the last handle is dropped, with no call to remove.
    EXPECT_EQ(list.getCount(), 1);
    log.clear();
    list.notify([](IChimeListener& listener) { listener.onChime(); });
    EXPECT_EQ(log, "p");

    // A new listener, maybe at the gone one's address, is a new entry.
    const P<CWeakChimeListener> next = newObject<CWeakChimeListener>('n', &log);
    list.add(next.get());
    log.clear();
    list.notify([](IChimeListener& listener) { listener.onChime(); });
    EXPECT_EQ(log, "np");
    EXPECT_TRUE(list.remove(next.get()));
    // The first remove took the entry out, so a second one finds nothing and says so.
    EXPECT_FALSE(list.remove(next.get()));
}

TEST(WeakListenerList, ListenersRemovedOrGoneDuringAWalkAreSkipped) {
    std::string log;
    TWeakListenerList<IChimeListener> list;
    const P<CChimeListener> first = newObject<CChimeListener>('a', &log);
    P<CWeakChimeListener> second = newObject<CWeakChimeListener>('b', &log);
    const P<CChimeListener> third = newObject<CChimeListener>('c', &log);
    list.add(first.get());
    list.add(second.get());
    list.add(third.get());
    const P<CChimeListener> added = newObject<CChimeListener>('d', &log);
    // The walk goes from the last added to the first, so 'c' is called before the other two. Its
    // callback destroys 'b', removes 'a' and adds 'd' while the walk is still running.
    list.notify([&](IChimeListener& listener) {
        listener.onChime();
        if (&listener == third.get()) {
            second = nullptr;
            list.remove(first.get());
            list.add(added.get());
        }
    });
    // 'd' is missing as well: a listener added during a walk is first called by the next one.
    EXPECT_EQ(log, "c");
    log.clear();
    list.notify([](IChimeListener& listener) { listener.onChime(); });
    // 'd' was added last and so comes first; 'a' and 'b' stay gone.
    EXPECT_EQ(log, "dc");
}

TEST(WeakListenerList, AListenerBeingDestroyedIsNotReached) {
    std::string log;
    TWeakListenerList<IChimeListener> list;
    // Its destructor tells the list's owner, which notifies.
    class CNotifyingOnDestruction : public CWeakChimeListener {
    public:
        CNotifyingOnDestruction(std::string* log, TWeakListenerList<IChimeListener>& list)
            : CWeakChimeListener('x', log), m_list(list) {}
        ~CNotifyingOnDestruction() override {
            // While this body runs, the CWeakTarget base is still intact, as bases are destroyed
            // after it. The list must therefore treat the listener as gone before its destructor
            // starts, or onChime would run on a half-destroyed object and log 'x'.
            m_list.notify([](IChimeListener& listener) { listener.onChime(); });
        }

    private:
        TWeakListenerList<IChimeListener>& m_list;
    };
    P<CNotifyingOnDestruction> dying = newObject<CNotifyingOnDestruction>(&log, list);
    list.add(dying.get());
    // Drops the last handle, which runs the destructor and with it a notification while the entry
    // is still in the list.
    dying = nullptr;
    EXPECT_EQ(log, "");
    EXPECT_EQ(list.getCount(), 0);
}

}  // namespace
}  // namespace vanto
