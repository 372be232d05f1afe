/*
 * Checks how a worker manager combines the intervals of its workers, runs them on a tick and
 * passes changes to the managers above it. Test workers and logging managers append short entries
 * to one string, so a test can compare the exact calls and their order. The tests of call order
 * register their workers first, clear the log to drop the setup's entries, then make the call and
 * compare. A manager is itself a worker, which is how the nested tests register one with another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/WorkerManager.h"

namespace vanto {
namespace {

// A worker that logs what it is told into a shared log, under its name.
class CTestWorker : public CObject, public IWorker {
public:
    // The log is only pointed to, so it must outlive the worker: removeManager may still write to
    // it while a manager is being destroyed.
    CTestWorker(std::string name, std::int32_t interval, std::string* log)
        : m_name(std::move(name)), m_interval(interval), m_log(log) {}

    void doWork() override {
        *m_log += "work:" + m_name + " ";
        // Calling an empty std::function throws, so a worker without a callback skips this.
        if (onWork) {
            onWork();
        }
    }
    std::int32_t getInterval() override {
        ++asked;
        return m_interval;
    }
    void addManager(IWorkerManager*) override { *m_log += "add:" + m_name + " "; }
    void removeManager(IWorkerManager*) override { *m_log += "remove:" + m_name + " "; }

    // Changes the value alone. A manager keeps its old result until workerChanged is called on it.
    void setInterval(std::int32_t interval) { m_interval = interval; }

    // Runs inside the manager's tick, after the log entry, so a test can change the registrations
    // in the middle of a tick.
    std::function<void()> onWork;
    // Counts the getInterval calls, which shows whether a recalculation reached this worker.
    int asked = 0;

private:
    std::string m_name;
    std::int32_t m_interval;
    std::string* m_log;
};

// A manager that logs the workerChanged calls it receives.
class CLoggingManager : public CWorkerManager {
public:
    CLoggingManager(std::string name, std::string* log) : m_name(std::move(name)), m_log(log) {}
    void workerChanged(IWorker* worker) override {
        *m_log += "changed:" + m_name + " ";
        // The base class recalculates and tells the managers above. As the entry is logged first,
        // a child's entry comes before its root's.
        CWorkerManager::workerChanged(worker);
    }

private:
    std::string m_name;
    std::string* m_log;
};

class WorkerManagerTest : public ::testing::Test {
protected:
    P<CTestWorker> worker(const char* name, std::int32_t interval) {
        return newObject<CTestWorker>(name, interval, &log);
    }

    // Declared before the manager and so destroyed after it, because the manager's destruction can
    // still make workers write here.
    std::string log;
    P<CWorkerManager> manager = newObject<CWorkerManager>();
};

TEST(WorkerIntervalGcd, EuclidWithOneForZero) {
    struct Case {
        std::int32_t a, b, gcd;
    };
    // A zero on either side gives 1, not the other number, and the sign is dropped: -50 and 30
    // give 10. For 250 and 100 the remainders are 50, then 0, so the result is 50.
    for (const Case& c : std::vector<Case>{{50, 30, 10},
                                           {30, 50, 10},
                                           {7, 5, 1},
                                           {250, 100, 50},
                                           {40, 40, 40},
                                           {0, 50, 1},
                                           {50, 0, 1},
                                           {-50, 30, 10}}) {
        EXPECT_EQ(workerIntervalGcd(c.a, c.b), c.gcd) << c.a << ", " << c.b;
    }
}

TEST_F(WorkerManagerTest, WithoutWorkersTheIntervalIsZeroAndATickDoesNothing) {
    EXPECT_EQ(manager->getInterval(), 0);
    manager->doWork();
    EXPECT_EQ(log, "");
}

TEST_F(WorkerManagerTest, TheIntervalIsTheGcdOfTheNonZeroIntervals) {
    struct Case {
        std::vector<std::int32_t> intervals;
        std::int32_t expected;
    };
    // Zero intervals have to be left out before the gcd is taken: workerIntervalGcd(50, 0) is 1,
    // yet the intervals 50 and 0 must give 50. With 100, 250 and 150 the result goes from 100 to
    // 50 and stays there.
    for (const Case& c : std::vector<Case>{{{50, 0}, 50},
                                           {{0, 0}, 0},
                                           {{50, 30}, 10},
                                           {{7, 5}, 1},
                                           {{250, 1, 100}, 1},
                                           {{100, 250, 150}, 50}}) {
        P<CWorkerManager> m = newObject<CWorkerManager>();
        // Keeps the workers alive while they are registered, since the manager is only given raw
        // pointers.
        std::vector<P<CTestWorker>> held;
        for (const std::int32_t interval : c.intervals) {
            held.push_back(worker("w", interval));
            m->addWorker(held.back().get());
        }
        EXPECT_EQ(m->getInterval(), c.expected) << ::testing::PrintToString(c.intervals);
        for (const P<CTestWorker>& w : held) {
            m->removeWorker(w.get());
        }
        // With the last worker gone the result falls back to 0 and does not keep the old gcd.
        EXPECT_EQ(m->getInterval(), 0);
    }
}

TEST_F(WorkerManagerTest, TheRecalculationStopsAtTheFirstResultOfOne) {
    P<CTestWorker> seven = worker("7", 7);
    P<CTestWorker> five = worker("5", 5);
    P<CTestWorker> behind = worker("b", 50);
    manager->addWorker(seven.get());
    manager->addWorker(five.get());
    manager->addWorker(behind.get());  // the recalculation for this one stops before it
    EXPECT_EQ(manager->getInterval(), 1);
    // The gcd of 7 and 5 is already 1 and no further interval can lower it, so the third worker is
    // not asked.
    EXPECT_EQ(behind->asked, 0);
    manager->removeWorker(seven.get());
    EXPECT_EQ(manager->getInterval(), 5);
    // Without the 7, the gcd starts at 5 and the 50 has to be asked once: gcd(5, 50) is 5.
    EXPECT_EQ(behind->asked, 1);
    manager->removeWorker(five.get());
    manager->removeWorker(behind.get());
}

TEST_F(WorkerManagerTest, ATickRunsTheWorkersFromTheLastRegisteredToTheFirst) {
    P<CTestWorker> a = worker("a", 0);
    P<CTestWorker> b = worker("b", 0);
    P<CTestWorker> c = worker("c", 0);
    manager->addWorker(a.get());
    manager->addWorker(b.get());
    manager->addWorker(c.get());
    log.clear();
    manager->doWork();
    EXPECT_EQ(log, "work:c work:b work:a ");
    // The fixture's manager outlives these local pointers and tells its remaining workers when it
    // is destroyed, so they are unregistered first.
    for (auto* w : {a.get(), b.get(), c.get()}) {
        manager->removeWorker(w);
    }
}

TEST_F(WorkerManagerTest, WorkersRemovedDuringATickAreSkippedAndNewOnesWaitForTheNext) {
    P<CTestWorker> a = worker("a", 0);
    P<CTestWorker> b = worker("b", 0);
    P<CTestWorker> c = worker("c", 0);
    P<CTestWorker> late = worker("late", 0);
    manager->addWorker(a.get());
    manager->addWorker(b.get());
    manager->addWorker(c.get());
    // Changes the list while the manager walks it: c removes itself and b, which has not run yet,
    // and adds a new worker.
    c->onWork = [&] {
        manager->removeWorker(c.get());
        manager->removeWorker(b.get());
        manager->addWorker(late.get());
    };
    log.clear();
    manager->doWork();
    // After c, the list is a, late: index 1 (late) is below the count and runs, index 0 is a.
    EXPECT_EQ(log, "work:c remove:c remove:b add:late work:late work:a ");
    c->onWork = nullptr;
    log.clear();
    manager->doWork();
    EXPECT_EQ(log, "work:late work:a ");
    manager->removeWorker(a.get());
    manager->removeWorker(late.get());
}

TEST_F(WorkerManagerTest, AWorkerRegisteredTwiceRunsTwiceAndIsRemovedOnceAtATime) {
    P<CTestWorker> a = worker("a", 0);
    manager->addWorker(a.get());
    manager->addWorker(a.get());
    log.clear();
    manager->doWork();
    // Each registration is an entry of its own, and removeWorker takes away one of them.
    EXPECT_EQ(log, "work:a work:a ");
    manager->removeWorker(a.get());
    log.clear();
    manager->doWork();
    EXPECT_EQ(log, "work:a ");
    manager->removeWorker(a.get());
}

TEST_F(WorkerManagerTest, RemovingAnUnknownWorkerStillTellsItAndTheManagers) {
    P<CLoggingManager> root = newObject<CLoggingManager>("root", &log);
    root->addWorker(manager.get());
    P<CTestWorker> stranger = worker("s", 40);
    log.clear();
    // The stranger was never added, yet it gets removeManager and the root gets workerChanged.
    manager->removeWorker(stranger.get());
    EXPECT_EQ(log, "remove:s changed:root ");
    root->removeWorker(manager.get());
}

TEST_F(WorkerManagerTest, AnOwnedWorkerIsHeldUntilItIsRemoved) {
    std::string destroyed;
    struct CCounted : CTestWorker {
        CCounted(std::string* log, std::string* destroyed)
            : CTestWorker("o", 0, log), m_destroyed(destroyed) {}
        ~CCounted() override { *m_destroyed = "yes"; }
        std::string* m_destroyed;
    };
    // Stays usable after the block below only because the manager holds a reference. It dangles
    // once removeWorker has returned.
    CCounted* raw = nullptr;
    {
        P<CCounted> owned = newObject<CCounted>(&log, &destroyed);
        raw = owned.get();
        manager->addOwnedWorker(raw);
    }
    EXPECT_EQ(destroyed, "");
    manager->doWork();
    EXPECT_NE(log.find("work:o"), std::string::npos);
    manager->removeWorker(raw);
    EXPECT_EQ(destroyed, "yes");
}

TEST_F(WorkerManagerTest, NestedManagersCarryAChangeUpToTheRoot) {
    P<CLoggingManager> root = newObject<CLoggingManager>("root", &log);
    P<CLoggingManager> child = newObject<CLoggingManager>("child", &log);
    root->addWorker(child.get());
    // A child without workers reports 0, so it adds nothing to the root's gcd.
    EXPECT_EQ(root->getInterval(), 0);
    P<CTestWorker> fifty = worker("50", 50);
    child->addWorker(fifty.get());
    EXPECT_EQ(child->getInterval(), 50);
    EXPECT_EQ(root->getInterval(), 50);

    // A worker whose interval changes tells its manager, which tells the root.
    fifty->setInterval(30);
    child->workerChanged(fifty.get());
    EXPECT_EQ(root->getInterval(), 30);

    // The root's tick reaches the worker through the child.
    log.clear();
    root->doWork();
    // The name is still "50", though the interval is now 30. The child itself logs nothing on a
    // tick.
    EXPECT_EQ(log, "work:50 ");

    child->removeWorker(fifty.get());
    EXPECT_EQ(root->getInterval(), 0);
    root->removeWorker(child.get());
}

TEST_F(WorkerManagerTest, EveryManagerIsToldTheLastRegisteredFirstEvenWithoutAChange) {
    P<CLoggingManager> first = newObject<CLoggingManager>("first", &log);
    P<CLoggingManager> second = newObject<CLoggingManager>("second", &log);
    first->addWorker(manager.get());
    second->addWorker(manager.get());
    log.clear();
    // No worker is named and the interval stays 0, but both managers are told all the same.
    manager->workerChanged(nullptr);
    EXPECT_EQ(log, "changed:second changed:first ");
    first->removeWorker(manager.get());
    second->removeWorker(manager.get());
}

TEST_F(WorkerManagerTest, DestroyingAManagerTellsItsWorkersTheLastRegisteredFirst) {
    P<CTestWorker> a = worker("a", 0);
    P<CTestWorker> b = worker("b", 0);
    manager->addWorker(a.get());
    manager->addOwnedWorker(b.get());
    log.clear();
    // Drops the fixture's reference, which destroys the manager here and not at the end of the
    // test.
    manager = nullptr;
    EXPECT_EQ(log, "remove:b remove:a ");
    // The one reference left is the test's own pointer.
    EXPECT_EQ(b->getRefCount(), 1) << "the owned entry's reference was dropped";
}

}  // namespace
}  // namespace vanto
