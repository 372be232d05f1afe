/*
 * Tests threads made by the thread manager: joining, priorities, signal stacks, queued calls and
 * per-thread storage. A work object runs on the new thread and can be held at a signal, so that
 * the test decides when the thread may end. Atomic counters raised in destructors show when a
 * thread gave up its references, and join is the point after which a test may rely on the results.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"
#include "vanto/core/ThreadLocalStorage.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/SignalStack.h"
#include "vanto/win32/ThreadManager.h"

namespace vanto::win32 {
namespace {

using std::chrono::milliseconds;

// A thread body: waits for a release signal (or not at all), counting its runs.
class CWork : public CObject {
public:
    explicit CWork(std::atomic<int>* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~CWork() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }
    void run() {
        // A null gate lets the thread run straight through. With a gate, runs stays 0 until the
        // test sets the signal.
        if (gate) {
            gate->waitFor(-1);
        }
        ++runs;
    }
    // To be set before the thread is started, since run() reads it without a lock.
    P<ISignal> gate;
    std::atomic<int> runs{0};

private:
    std::atomic<int>* m_destroyed;
};

// With holdReference the callback keeps the work object alive, so the caller may drop its own
// reference.
P<IThread> start(CWork* work, bool holdReference = true) {
    return getThreadManager()->createThread(bindMethodCallback(work, &CWork::run, holdReference));
}

TEST(Thread, JoinWaitsForTheEntry) {
    P<CWork> work = newObject<CWork>();
    P<IThread> quick = start(work.get());
    // A time-out of 0 means no limit here, not an immediate return. A thread that has ended can be
    // joined again, as the next line does.
    EXPECT_TRUE(quick->join(0));
    EXPECT_TRUE(quick->join(10));
    EXPECT_EQ(work->runs.load(), 1);
}

TEST(Thread, JoinTimeoutRaisesAndTheThreadCanBeJoinedLater) {
    P<CWork> work = newObject<CWork>();
    work->gate = createSignal();
    P<IThread> slow = start(work.get());
    try {
        // The gate is still closed, so the thread cannot end within the 50 ms.
        slow->join(50);
        FAIL() << "no time-out";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "timeout for thread join reached");
    }
    work->gate->set();
    // A join that timed out leaves the thread running, and a later join still works.
    EXPECT_TRUE(slow->join(0));
    EXPECT_EQ(work->runs.load(), 1);
}

TEST(Thread, RunsToItsEndWhenTheCreatorDropsItsReference) {
    std::atomic<int> destroyed{0};
    P<ISignal> release = createSignal();
    {
        P<CWork> work = newObject<CWork>(&destroyed);
        work->gate = release;
        start(work.get(), true);  // the thread keeps the work alive through its start entry
    }
    // The thread is still held at its gate, and its callback has the only reference to the work.
    EXPECT_EQ(destroyed.load(), 0);
    release->set();
    // No thread object is left to join, so the test polls: up to 500 times 2 ms, about one second.
    for (int i = 0; i < 500 && destroyed.load() == 0; ++i) {
        std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(Thread, PrioritiesMapToNiceValues) {
    // Priorities run from 0 to 6, with 3 as the normal one at nice value 0. Values outside, such
    // as 7 and -1, are treated as normal. A lower nice value means more processor time, so 6 has
    // to lie below 4.
    EXPECT_EQ(niceValueOfPriority(0), 19);
    EXPECT_EQ(niceValueOfPriority(3), 0);
    EXPECT_EQ(niceValueOfPriority(7), 0);
    EXPECT_EQ(niceValueOfPriority(-1), 0);
    EXPECT_LT(niceValueOfPriority(6), niceValueOfPriority(4));

    P<CWork> work = newObject<CWork>();
    // The gate keeps the thread alive while the kernel is asked for its nice value.
    work->gate = createSignal();
    P<IThread> thread = start(work.get());
    auto* impl = dynamic_cast<CThreadImpl*>(thread.get());
    ASSERT_NE(impl, nullptr);
    const auto tid = static_cast<id_t>(impl->getThreadId());
    // Both steps lower the priority, from nice value 0 to 5 and then to 19. An ordinary user may
    // do that, while raising it again can be refused.
    thread->setPriority(2);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, tid), 5);
    thread->setPriority(0);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, tid), 19);
    work->gate->set();
    thread->join(0);
    thread->setPriority(3);  // an ended thread is left alone
}

// A fatal-signal handler runs on it also when the thread used up its own stack.
TEST(Thread, EveryThreadHasAnAlternateSignalStack) {
    stack_t alternate{};
    // Starts out as disabled, so the check below fails unless the thread really reported a stack.
    alternate.ss_flags = SS_DISABLE;
    std::atomic<bool> seen{false};
    const P<IThread> thread =
        getThreadManager()->createThread(MethodCallback{{}, [&] {
                                                            ::sigaltstack(nullptr, &alternate);
                                                            seen = true;
                                                        }});
    thread->join(0);
    ASSERT_TRUE(seen);
    EXPECT_EQ(alternate.ss_flags & SS_DISABLE, 0);
    EXPECT_EQ(alternate.ss_size, kSignalStackBytes);
    // A thread that has one keeps it.
    std::thread plain([] {
        // This thread was not made by the manager, so the first call has to install a stack. The
        // second has to keep it, which the equal addresses show.
        EXPECT_TRUE(ensureSignalStack());
        stack_t first{};
        ::sigaltstack(nullptr, &first);
        EXPECT_TRUE(ensureSignalStack());
        stack_t second{};
        ::sigaltstack(nullptr, &second);
        EXPECT_EQ(first.ss_sp, second.ss_sp);
    });
    plain.join();
}

TEST(Thread, MainThreadIsKnown) {
    P<IThreadManager> manager = getThreadManager();
    // gtest runs the tests on the process's main thread.
    EXPECT_TRUE(manager->isMainThread());
    bool onWorker = true;
    std::uint64_t workerId = 0;
    // A plain thread, not made by the manager, still has to be told apart from the main one.
    std::thread([&] {
        onWorker = manager->isMainThread();
        workerId = manager->getCurrentThreadId();
    }).join();
    EXPECT_FALSE(onWorker);
    EXPECT_NE(workerId, manager->getCurrentThreadId());
}

TEST(Thread, YieldRunsQueuedCallsAndSleepDoesNot) {
    P<IThreadManager> manager = getThreadManager();
    ensureAlertableQueue();
    int ran = 0;
    ASSERT_TRUE(queueAlertableCall(manager->getCurrentThreadId(), [&] { ++ran; }));
    // The queued call stays waiting through the sleep. It runs only in the yield below, on this
    // same thread.
    manager->sleep(2);
    EXPECT_EQ(ran, 0);
    manager->yield(true);
    EXPECT_EQ(ran, 1);
    // The id 0 names no thread, so the call is refused and reported as false.
    EXPECT_FALSE(queueAlertableCall(0, [] {}));
}

// Counts its destruction.
class CTracked : public CObject {
public:
    explicit CTracked(std::atomic<int>* destroyed) : m_destroyed(destroyed) {}
    ~CTracked() override { ++*m_destroyed; }

private:
    std::atomic<int>* m_destroyed;
};

// A thread body that leaves objects and a value in per-thread variables.
class CStoringWork : public CObject {
public:
    CStoringWork(std::vector<P<IThreadLocalStorage>> variables, std::atomic<int>* destroyed)
        : m_variables(std::move(variables)), m_destroyed(destroyed) {}
    void run() {
        for (const P<IThreadLocalStorage>& variable : m_variables) {
            // The local reference ends with each round, which leaves the object to the storage.
            const P<CTracked> tracked = newObject<CTracked>(m_destroyed);
            variable->setObject(tracked.get());
            variable->setValue(7);
            // Adds 1 only if both come back unchanged, so setting the value must not replace the
            // object. Two variables give 2.
            stored += variable->getObject() == tracked.get() && variable->getValue() == 7;
        }
    }
    std::atomic<int> stored{0};

private:
    std::vector<P<IThreadLocalStorage>> m_variables;
    std::atomic<int>* m_destroyed;
};

TEST(Thread, ItsStoredObjectsAreReleasedBeforeJoinReturns) {
    std::atomic<int> destroyed{0};
    // One variable is shared by the whole process and the other belongs to this test, so both
    // kinds are covered.
    const P<IThreadLocalStorage> shared = globalObject<CThreadLocalStorage>();
    const P<IThreadLocalStorage> own = newObject<CThreadLocalStorage>();
    P<CStoringWork> work =
        newObject<CStoringWork>(std::vector<P<IThreadLocalStorage>>{shared, own}, &destroyed);
    P<IThread> thread =
        getThreadManager()->createThread(bindMethodCallback(work.get(), &CStoringWork::run, true));
    EXPECT_TRUE(thread->join(0));
    EXPECT_EQ(work->stored.load(), 2);
    // Checked right after join without any waiting: the release is part of the thread's end.
    EXPECT_EQ(destroyed.load(), 2);
    // The variables live on; this thread never stored anything in them.
    EXPECT_EQ(own->getObject(), nullptr);
    EXPECT_EQ(shared->getValue(), 0);
}

}  // namespace
}  // namespace vanto::win32
