#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "vanto/core/Mutex.h"
#include "vanto/core/ThreadLocalStorage.h"

namespace vanto {
namespace {

// Counts its destruction.
class CTracked : public CObject {
public:
    explicit CTracked(std::atomic<int>* destroyed = nullptr) : m_destroyed(destroyed) {}
    ~CTracked() override {
        if (m_destroyed) {
            ++*m_destroyed;
        }
    }

private:
    std::atomic<int>* m_destroyed;
};

// The id a thread of these tests claims; 0 keeps its real one.
thread_local std::uint64_t tClaimedId = 0;

// The registry's thread manager, except that a thread may claim an id, so that two threads
// can share one as when the system reuses the id of an ended thread.
class CClaimedIdThreadManager : public CObject, public IThreadManager {
public:
    P<IThread> createThread(const MethodCallback& start) override {
        return m_real->createThread(start);
    }
    void yield(bool oneMillisecond) override { m_real->yield(oneMillisecond); }
    void sleep(std::uint32_t milliseconds) override { m_real->sleep(milliseconds); }
    std::uint64_t getCurrentThreadId() override {
        return tClaimedId != 0 ? tClaimedId : m_real->getCurrentThreadId();
    }
    bool isMainThread() override { return m_real->isMainThread(); }

private:
    P<IThreadManager> m_real = getThreadManager();
};

// Runs body on a new thread (not a framework thread: its record is not removed when it ends).
void onOtherThread(const std::function<void()>& body, std::uint64_t claimedId = 0) {
    std::thread([&] {
        tClaimedId = claimedId;
        body();
    }).join();
}

// A manager of its own, so that indices start at 0.
struct OwnManager : ::testing::Test {
    P<CThreadLocalStorageManager> manager = newObject<CThreadLocalStorageManager>(
        globalObject<ISimpleThreadLocalStorageFactory>()->create(), createMutex(),
        newObject<CClaimedIdThreadManager>());

    P<CThreadLocalStorage> newVariable() { return newObject<CThreadLocalStorage>(manager); }
};

TEST_F(OwnManager, VariableKeepsAValueAndAnObjectPerThread) {
    P<CThreadLocalStorage> first = newVariable();
    P<CThreadLocalStorage> second = newVariable();
    EXPECT_EQ(first->getValue(), 0);
    EXPECT_EQ(first->getObject(), nullptr);

    first->setValue(-5);
    second->setValue(12);
    EXPECT_EQ(first->getValue(), -5);
    EXPECT_EQ(second->getValue(), 12);
    EXPECT_EQ(second->getObject(), nullptr);

    std::atomic<int> destroyed{0};
    P<CTracked> a = newObject<CTracked>(&destroyed);
    first->setObject(a.get());
    EXPECT_EQ(first->getObject(), a.get());
    EXPECT_EQ(a->getRefCount(), 2);  // one held by the variable, none added by getObject
    first->setObject(a.get());       // storing it again keeps one reference
    EXPECT_EQ(a->getRefCount(), 2);
    first->setObject(newObject<CTracked>(&destroyed).get());
    EXPECT_EQ(a->getRefCount(), 1);
    first->setObject(nullptr);
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(first->getObject(), nullptr);
    EXPECT_EQ(first->getValue(), -5);  // value and object are independent

    std::int32_t seenValue = -1;
    IBase* seenObject = a.get();
    onOtherThread([&] {
        seenValue = first->getValue();
        second->setObject(a.get());
        first->setValue(99);
        seenObject = first->getObject();
    });
    EXPECT_EQ(seenValue, 0);
    EXPECT_EQ(seenObject, nullptr);
    EXPECT_EQ(first->getValue(), -5);
    EXPECT_EQ(second->getObject(), nullptr);
    EXPECT_EQ(a->getRefCount(), 2);  // still held by the ended thread's record
}

TEST_F(OwnManager, FreedIndicesAreMarkedUntilTheHighestIsFreed) {
    P<CThreadLocalStorage> v0 = newVariable();
    P<CThreadLocalStorage> v1 = newVariable();
    P<CThreadLocalStorage> v2 = newVariable();
    ASSERT_EQ(v0->getIndex(), 0);
    ASSERT_EQ(v1->getIndex(), 1);
    ASSERT_EQ(v2->getIndex(), 2);

    v1 = nullptr;  // below the highest: marked, the count stays
    EXPECT_EQ(newVariable()->getIndex(), 3);
    // That variable gave 3 back at once. Freeing 2 drops the count past the marked 1.
    v2 = nullptr;
    P<CThreadLocalStorage> again1 = newVariable();
    EXPECT_EQ(again1->getIndex(), 1);
    // The mark of 1 was cleared on the way down: freeing 2 now stops at the live 1.
    P<CThreadLocalStorage> again2 = newVariable();
    EXPECT_EQ(again2->getIndex(), 2);
    again2 = nullptr;
    P<CThreadLocalStorage> next = newVariable();
    EXPECT_EQ(next->getIndex(), 2);

    // Freeing every index from the lowest up brings the count back to 0.
    v0 = nullptr;
    again1 = nullptr;
    next = nullptr;
    EXPECT_EQ(newVariable()->getIndex(), 0);
}

TEST_F(OwnManager, DestroyingAVariableReleasesWhatEveryThreadStoredInIt) {
    std::atomic<int> destroyed{0};
    P<CThreadLocalStorage> keep = newVariable();
    P<CThreadLocalStorage> doomed = newVariable();
    doomed->setObject(newObject<CTracked>(&destroyed).get());
    doomed->setValue(3);
    onOtherThread([&] { doomed->setObject(newObject<CTracked>(&destroyed).get()); });
    onOtherThread([&] { keep->setObject(newObject<CTracked>(&destroyed).get()); });  // no entry
    EXPECT_EQ(destroyed.load(), 0);
    const std::int32_t index = doomed->getIndex();

    doomed = nullptr;
    EXPECT_EQ(destroyed.load(), 2);

    // The index comes back cleared.
    P<CThreadLocalStorage> reused = newVariable();
    ASSERT_EQ(reused->getIndex(), index);
    EXPECT_EQ(reused->getValue(), 0);
    EXPECT_EQ(reused->getObject(), nullptr);
}

TEST_F(OwnManager, RemovingAThreadReleasesItsObjects) {
    std::atomic<int> destroyed{0};
    P<CThreadLocalStorage> variable = newVariable();

    // The calling thread: its values are gone, and it can store again afterwards.
    onOtherThread([&] {
        variable->setObject(newObject<CTracked>(&destroyed).get());
        variable->setValue(4);
        manager->removeThread(CThreadLocalStorageManager::kCallingThread);
        EXPECT_EQ(destroyed.load(), 1);
        EXPECT_EQ(variable->getValue(), 0);
        EXPECT_EQ(variable->getObject(), nullptr);
        variable->setValue(6);
        EXPECT_EQ(variable->getValue(), 6);
        manager->removeThread(CThreadLocalStorageManager::kCallingThread);
    });

    // Another thread, by its id; unknown ids change nothing.
    onOtherThread(
        [&] {
            variable->setObject(newObject<CTracked>(&destroyed).get());
            variable->setValue(8);
        },
        4711);
    variable->setValue(1);
    manager->removeThread(4712);
    EXPECT_EQ(destroyed.load(), 1);
    manager->removeThread(4711);
    EXPECT_EQ(destroyed.load(), 2);
    EXPECT_EQ(variable->getValue(), 1);  // the caller's record was not touched
}

TEST_F(OwnManager, ThreadReusingAnIdSeesNoStaleValues) {
    std::atomic<int> destroyed{0};
    P<CThreadLocalStorage> first = newVariable();
    P<CThreadLocalStorage> second = newVariable();
    onOtherThread(
        [&] {
            first->setValue(21);
            first->setObject(newObject<CTracked>(&destroyed).get());
            second->setValue(22);
        },
        77);

    onOtherThread(
        [&] {
            // Reading makes no record, so the ended thread's record stays for now.
            EXPECT_EQ(first->getValue(), 0);
            EXPECT_EQ(first->getObject(), nullptr);
            EXPECT_EQ(destroyed.load(), 0);
            // The first write replaces it.
            first->setValue(1);
            EXPECT_EQ(destroyed.load(), 1);
            EXPECT_EQ(second->getValue(), 0);
            EXPECT_EQ(first->getObject(), nullptr);
        },
        77);
}

TEST_F(OwnManager, DestroyingTheManagerReleasesEveryRecord) {
    // Entries of an index that no variable frees stay in the records until the manager dies.
    std::atomic<int> destroyed{0};
    const std::int32_t index = manager->allocateIndex();
    manager->setObject(index, newObject<CTracked>(&destroyed).get());
    onOtherThread([&] { manager->setObject(index, newObject<CTracked>(&destroyed).get()); });
    onOtherThread([&] { manager->setObject(index, newObject<CTracked>(&destroyed).get()); }, 31);
    EXPECT_EQ(destroyed.load(), 0);

    // A variable keeps the manager alive.
    P<CThreadLocalStorage> variable = newVariable();
    manager = nullptr;
    EXPECT_EQ(destroyed.load(), 0);
    variable = nullptr;
    EXPECT_EQ(destroyed.load(), 3);
}

TEST_F(OwnManager, ThreadsWorkConcurrently) {
    P<CThreadLocalStorage> shared = newVariable();
    std::atomic<int> destroyed{0};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            shared->setValue(t + 1);
            for (int round = 0; round < kRounds; ++round) {
                // Variables come and go on every thread while the others grow their records.
                P<CThreadLocalStorage> own = newVariable();
                own->setValue(t * kRounds + round);
                P<CTracked> tracked = newObject<CTracked>(&destroyed);
                own->setObject(tracked.get());
                mismatches += own->getValue() != t * kRounds + round;
                mismatches += own->getObject() != tracked.get();
                mismatches += shared->getValue() != t + 1;
            }
            manager->removeThread(CThreadLocalStorageManager::kCallingThread);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(destroyed.load(), kThreads * kRounds);
}

TEST(ThreadLocalStorageRegistry, SharedVariableAndManagerComeFromTheRegistry) {
    P<CThreadLocalStorage>& shared = globalObject<CThreadLocalStorage>();
    ASSERT_TRUE(shared);
    EXPECT_EQ(globalObject<CThreadLocalStorage>().get(), shared.get());
    ASSERT_TRUE(globalObject<CThreadLocalStorageManager>());

    // Variables made without a manager share the registry's indices.
    P<CThreadLocalStorage> own = newObject<CThreadLocalStorage>();
    EXPECT_NE(own->getIndex(), shared->getIndex());
    shared->setValue(3);
    own->setValue(4);
    EXPECT_EQ(shared->getValue(), 3);
    EXPECT_EQ(own->getValue(), 4);
}

TEST(ThreadLocalStorageRegistry, SimpleSlotsArePerThreadAndIndependent) {
    const P<ISimpleThreadLocalStorageFactory> factory =
        globalObject<ISimpleThreadLocalStorageFactory>();
    ASSERT_TRUE(factory);
    P<ISimpleThreadLocalStorage> a = factory->create();
    P<ISimpleThreadLocalStorage> b = factory->create();
    int x = 0, y = 0;
    EXPECT_EQ(a->get(), nullptr);
    a->set(&x);
    b->set(&y);
    EXPECT_EQ(a->get(), &x);
    EXPECT_EQ(b->get(), &y);
    void* seen = &x;
    onOtherThread([&] {
        seen = a->get();
        a->set(&y);
    });
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(a->get(), &x);
}

}  // namespace
}  // namespace vanto
