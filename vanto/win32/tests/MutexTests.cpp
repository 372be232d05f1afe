/*
 * Checks three synchronisation types: the mutex used between threads, the named mutex that also
 * excludes other processes, and the signal that stays set until it is reset. Exclusion is probed
 * from a second thread or a forked child, because the owner may lock again and would learn
 * nothing. Pipes order the steps between processes, and timed checks compare a steady clock with a
 * bound a little under the requested timeout.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "vanto/core/Exception.h"
#include "vanto/core/SystemLayer.h"
#include "vanto/win32/GlobalMutex.h"
#include "vanto/win32/RuntimePaths.h"
#include "vanto/win32/Signal.h"

namespace vanto::win32 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

long elapsedMs(Clock::time_point since) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - since).count();
}

// Runs the body on another thread and waits for it.
template <class F>
void onOtherThread(F body) {
    // Joining before returning lets bodies capture the caller's locals by reference, and the
    // caller reads their results without a race.
    std::thread(body).join();
}

TEST(Mutex, IsReentrantForItsOwner) {
    P<IMutex> mutex = newMutexFactory()->createMutex();
    mutex->lock();
    mutex->lock();
    // This is the third level of ownership. Two unlocks leave one level, so the other thread is
    // refused until the third unlock.
    EXPECT_TRUE(mutex->tryLock());
    mutex->unlock();
    mutex->unlock();
    bool taken = true;
    onOtherThread([&] { taken = mutex->tryLock(); });
    EXPECT_FALSE(taken);
    mutex->unlock();
    onOtherThread([&] {
        taken = mutex->tryLock();
        // Ownership belongs to a thread, so the thread that took the lock also gives it back.
        mutex->unlock();
    });
    EXPECT_TRUE(taken);
}

TEST(Mutex, TryLockHonoursItsTimeout) {
    P<IMutex> mutex = newMutexFactory()->createMutex();
    mutex->lock();
    bool taken = true;
    long waited = 0;
    onOtherThread([&] {
        const auto start = Clock::now();
        taken = mutex->tryLock(60);
        waited = elapsedMs(start);
    });
    EXPECT_FALSE(taken);
    // The wait asks for 60 ms, and elapsedMs cuts fractions off, so the bound leaves 5 ms of
    // slack.
    EXPECT_GE(waited, 55);

    // Released while the other thread waits: it gets the lock.
    std::thread waiter([&] {
        taken = mutex->tryLock(5000);
        if (taken) {
            mutex->unlock();
        }
    });
    // Gives the waiter time to block first. If it starts later, it finds the lock free and the
    // test still passes.
    std::this_thread::sleep_for(milliseconds(30));
    mutex->unlock();
    waiter.join();
    EXPECT_TRUE(taken);
}

std::string uniqueName(const char* what) {
    // The process id keeps test runs going on at the same time from sharing a lock.
    return std::string("Global\\tw-test-") + what + "-" + std::to_string(::getpid());
}

// A child process that takes the named lock, reports through a pipe, and then either
// unlocks or ends while holding it.
pid_t lockInChild(const std::string& name, int reportFd, int releaseFd, bool unlockBeforeExit) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Built after the fork, so the child has a mutex object of its own and shares only the
        // name with the parent.
        CGlobalMutexImpl mutex(String(name.c_str()));
        mutex.lock();
        // Sent only once the lock is held, so the parent's read proves ownership. The child then
        // blocks on the release pipe and keeps the lock meanwhile.
        char byte = 1;
        (void)!::write(reportFd, &byte, 1);
        (void)!::read(releaseFd, &byte, 1);
        if (unlockBeforeExit) {
            mutex.unlock();
        }
        ::_exit(0);
    }
    return child;
}

TEST(GlobalMutex, ExcludesOtherProcessesAndSurvivesAnOwnerThatDied) {
    for (const bool ownerUnlocks : {true, false}) {
        const std::string name = uniqueName(ownerUnlocks ? "unlock" : "abandon");
        int report[2], release[2];
        ASSERT_EQ(::pipe(report), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t child = lockInChild(name, report[1], release[0], ownerUnlocks);
        char byte = 0;
        ASSERT_EQ(::read(report[0], &byte, 1), 1);

        CGlobalMutexImpl mutex{String(name.c_str())};
        EXPECT_FALSE(mutex.tryLock(0));
        const auto start = Clock::now();
        EXPECT_FALSE(mutex.tryLock(50));
        EXPECT_GE(elapsedMs(start), 45);

        // Lets the child go on; the value of the byte is not looked at. Waiting for the child's
        // end makes sure that it has unlocked or died before the parent locks.
        ASSERT_EQ(::write(release[1], &byte, 1), 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        mutex.lock();  // free again, also when the owner ended holding it
        mutex.lock();
        EXPECT_TRUE(mutex.tryLock(0));
        mutex.unlock();
        mutex.unlock();
        mutex.unlock();
        for (int fd : {report[0], report[1], release[0], release[1]}) {
            ::close(fd);
        }
    }
}

TEST(GlobalMutex, ExcludesOtherThreadsOfTheSameProcess) {
    CGlobalMutexImpl mutex{String(uniqueName("threads").c_str())};
    mutex.lock();
    bool taken = true;
    onOtherThread([&] { taken = mutex.tryLock(20); });
    EXPECT_FALSE(taken);
    mutex.unlock();
    onOtherThread([&] {
        taken = mutex.tryLock(20);
        mutex.unlock();
    });
    EXPECT_TRUE(taken);
}

TEST(GlobalMutex, NamesBecomeSingleSafeFileNames) {
    EXPECT_EQ(encodeFileName("Global\\a/b c.d"), "Global%5Ca%2Fb%20c.d");
    // Encoding the first dot is enough to stop the name from meaning the parent folder.
    EXPECT_EQ(encodeFileName(".."), "%2E.");
    EXPECT_EQ(encodeFileName("plain-name_1"), "plain-name_1");
}

TEST(Signal, IsManualResetAndHonoursTimeouts) {
    P<ISignal> signal = newObject<CSignalImpl>();
    EXPECT_FALSE(signal->isSet());
    const auto start = Clock::now();
    EXPECT_FALSE(signal->waitFor(100));
    EXPECT_GE(elapsedMs(start), 95);

    signal->set();
    EXPECT_TRUE(signal->isSet());
    EXPECT_TRUE(signal->isSet());
    // A timeout of 0 only polls, and neither polling nor waiting clears the signal. A timeout of
    // -1 waits without limit.
    EXPECT_EQ(signal->waitFor(0), signal->isSet());
    EXPECT_TRUE(signal->waitFor(-1));
    bool seen = false;
    onOtherThread([&] { seen = signal->waitFor(-1); });
    EXPECT_TRUE(seen);

    signal->reset();
    EXPECT_FALSE(signal->isSet());
    std::thread setter([&] {
        std::this_thread::sleep_for(milliseconds(20));
        signal->set();
    });
    EXPECT_TRUE(signal->waitFor(-1));
    setter.join();
}

}  // namespace
}  // namespace vanto::win32
