/*
 * Exercises interval timers whose expiries are queued as calls for the thread that started them.
 * The callbacks run when that thread waits alertably, through yield(true) or runAlertableCalls,
 * and not during a plain sleep. Tests that must catch an expiry before its delivery use
 * waitUntilACallIsQueued, which leaves the queue as it is, while yieldUntil runs callbacks until a
 * condition holds. Tests on the same thread share one queue, so a timer left running could disturb
 * the next one.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Thread.h"
#include "vanto/core/Timer.h"
#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/Timer.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono_literals;

// Waits, without running anything, until a call is queued for the calling thread.
bool waitUntilACallIsQueued(std::chrono::milliseconds limit = 10s) {
    // poll reports the descriptor as readable without reading from it, so the call stays queued
    // for the test to run or cancel. A timeout and a poll error both give false.
    pollfd entry{alertableCallsDescriptor(), POLLIN, 0};
    return ::poll(&entry, 1, static_cast<int>(limit.count())) == 1;
}

// Waits alertably until the condition holds or the limit passes.
template <class Condition>
bool yieldUntil(Condition condition, std::chrono::milliseconds limit = 10s) {
    // The steady clock keeps the limit right when the system time is changed. The condition is
    // tested before the deadline, so one that already holds returns true without running a call.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        getThreadManager()->yield(true);
    }
    return true;
}

P<ITimer> newTimer(std::int32_t interval) {
    P<ITimer> timer = getTimerManager()->createTimer();
    timer->setInterval(interval);
    return timer;
}

TEST(TimerManager, MakesStoppedTimersOfOneSecond) {
    const P<ITimer> timer = getTimerManager()->createTimer();
    EXPECT_NE(interfaceCast<CTimer>(timer), nullptr);
    EXPECT_EQ(timer->getInterval(), 1000);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_TRUE(timer->callbacks.isEmpty());
}

TEST(Timer, CallbacksRunInListOrderOnTheStartingThreadOnlyInAlertableWaits) {
    std::vector<std::string> calls;
    std::vector<std::uint64_t> threads;
    std::uint64_t starter = 0;
    // -1 marks a check that was never reached, so a 0 at the end must come from the count taken
    // after the sleep.
    std::atomic<int> runsWhileSleeping{-1};
    std::thread thread([&] {
        starter = currentThreadId();
        const P<ITimer> timer = newTimer(20);
        const std::int32_t first = timer->callbacks.add([&](ITimer&) {
            calls.push_back("first");
            threads.push_back(currentThreadId());
        });
        const std::int32_t second =
            timer->callbacks.add([&](ITimer&) { calls.push_back("second"); });
        EXPECT_LT(first, second);
        timer->start();
        EXPECT_TRUE(timer->isRunning());
        // A sleep that is not alertable lets the timer expire without a call.
        getThreadManager()->sleep(200);
        runsWhileSleeping = static_cast<int>(calls.size());
        // Six entries are three expiries with two callbacks each, enough to show the order
        // repeating.
        EXPECT_TRUE(yieldUntil([&] { return calls.size() >= 6; }));
        timer->stop();
    });
    // The vectors have no lock: the started thread alone writes them, and join orders those writes
    // before the reads below.
    thread.join();
    EXPECT_EQ(runsWhileSleeping.load(), 0);
    ASSERT_GE(calls.size(), 6u);
    for (std::size_t i = 0; i < 6; i += 2) {
        EXPECT_EQ(calls[i], "first");
        EXPECT_EQ(calls[i + 1], "second");
    }
    for (const std::uint64_t id : threads) {
        EXPECT_EQ(id, starter);
    }
}

TEST(Timer, ExpiriesWhileACallWaitsAreToldOnce) {
    const P<ITimer> timer = newTimer(10);
    int calls = 0;
    timer->callbacks.add([&](ITimer&) { ++calls; });
    timer->start();
    ASSERT_TRUE(waitUntilACallIsQueued());
    std::this_thread::sleep_for(100ms);  // ten more periods
    EXPECT_EQ(runAlertableCalls(), 1);
    EXPECT_EQ(calls, 1);
    timer->stop();
    // An expiry between the run and the stop may have queued another call; it is used up here so
    // that it does not reach the next test on this thread.
    runAlertableCalls();
}

TEST(Timer, NoCallbackRunsAfterStopEvenForAnExpiryAlreadyQueued) {
    const P<ITimer> timer = newTimer(10);
    int calls = 0;
    timer->callbacks.add([&](ITimer&) { ++calls; });
    timer->start();
    ASSERT_TRUE(waitUntilACallIsQueued());
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
    runAlertableCalls();
    EXPECT_EQ(calls, 0);
}

TEST(Timer, StartOnceCallsEachCallbackOnceAndEveryLaterStartToo) {
    const P<ITimer> timer = newTimer(10);
    std::string log;
    timer->callbacks.add([&](ITimer&) { log += "a"; });
    timer->callbacks.add([&](ITimer&) { log += "b"; });
    timer->startOnce();
    ASSERT_TRUE(yieldUntil([&] { return !timer->isRunning(); }));
    EXPECT_EQ(log, "ab");
    // startOnce leaves the timer in one-shot mode: this plain start also ends by itself after one
    // round, which turns the log from "ab" into "abab".
    timer->start();
    ASSERT_TRUE(yieldUntil([&] { return !timer->isRunning(); }));
    EXPECT_EQ(log, "abab");
    // Nothing more comes.
    getThreadManager()->sleep(50);
    runAlertableCalls();
    EXPECT_EQ(log, "abab");
}

TEST(Timer, StartingARunningTimerKeepsItsPeriod) {
    const P<ITimer> timer = newTimer(600000);
    int calls = 0;
    timer->callbacks.add([&](ITimer&) { ++calls; });
    timer->start();
    timer->setInterval(10);
    timer->start();  // still the ten-minute period
    EXPECT_EQ(timer->getInterval(), 10);
    for (int i = 0; i < 100; ++i) {
        getThreadManager()->yield(true);
    }
    EXPECT_EQ(calls, 0);
    timer->stop();
    timer->start();  // a new start takes the new interval
    EXPECT_TRUE(yieldUntil([&] { return calls > 0; }));
    timer->stop();
}

TEST(Timer, ACallbackMayRemoveEntriesOrLetGoOfTheTimer) {
    P<ITimer> timer = newTimer(10);
    std::string log;
    // Captured by reference, because the first callback is added before the second one's number is
    // known.
    std::int32_t second = 0;
    timer->callbacks.add([&](ITimer& self) {
        log += "1";
        self.callbacks.remove(second);
    });
    second = timer->callbacks.add([&](ITimer&) { log += "2"; });
    timer->callbacks.add([&](ITimer&) {
        log += "3";
        timer = nullptr;  // the last reference
    });
    timer->callbacks.add([&](ITimer&) { log += "4"; });
    timer->start();
    ASSERT_TRUE(yieldUntil([&] { return !timer; }));
    // The list of the expiry was taken before the first call; the destroyed timer calls no
    // further entry.
    EXPECT_EQ(log, "123");
}

TEST(Timer, AnEmptyCallbackRaisesTheStandardError) {
    const P<ITimer> timer = newTimer(10);
    timer->callbacks.add(nullptr);
    timer->start();
    ASSERT_TRUE(waitUntilACallIsQueued());
    // Calling an empty std::function throws, and the exception travels out of runAlertableCalls to
    // the waiting code.
    EXPECT_THROW(runAlertableCalls(), std::bad_function_call);
    timer->stop();
}

TEST(Timer, ANegativeIntervalRaisesInsteadOfLeavingTheTimerSilent) {
    const P<ITimer> timer = newTimer(-5);
    try {
        // setInterval accepted the -5 without an error; it is the start that reports it.
        timer->start();
        FAIL() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Error creating timer (Invalid argument).");
    }
    EXPECT_FALSE(timer->isRunning());
}

// Leaves the process without a free descriptor, then starts a timer: exits with 0 when the
// start raised the creation error.
[[noreturn]] void startWithoutDescriptors() {
    const P<ITimer> timer = newTimer(50);
    timer->start();  // the manager's own descriptors and thread exist from here on
    timer->stop();
    // dup returns the lowest free descriptor number. RLIMIT_NOFILE is one above the highest number
    // allowed, so setting it to that number leaves no room: if 7 is free, 0 to 6 stay within the
    // limit and the next descriptor is refused.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    try {
        timer->start();
    } catch (const CError& error) {
        // Exit code 2 means a wrong message or a timer that claims to run; 1 below means that no
        // error came.
        const bool named =
            error.getMessage().toStdString() == "Error creating timer (Too many open files).";
        ::_exit(named && !timer->isRunning() ? 0 : 2);
    }
    ::_exit(1);
}

TEST(TimerDeathTest, ATimerThatCannotBeCreatedRaises) {
    // The threadsafe style runs the test program anew for the child instead of relying on a plain
    // fork amid running threads. The lowered limit ends with that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(startWithoutDescriptors(), ::testing::ExitedWithCode(0), "");
}

TEST(Timer, ATimerOfAThreadThatEndedCallsNothing) {
    std::atomic<int> calls{0};
    P<ITimer> timer;
    std::thread([&] {
        timer = newTimer(10);
        timer->callbacks.add([&](ITimer&) { ++calls; });
        timer->start();
    }).join();
    // The starting thread ended without an alertable wait, so calls must stay 0 over these five
    // periods. The stop and the release then happen on a different thread.
    std::this_thread::sleep_for(50ms);
    timer->stop();
    timer = nullptr;
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace vanto::win32
