/*
 * Exercises the per-thread message queue: posting, waiting, peeking with filters, timers, the quit
 * message, alertable calls and the wake handler. A message goes into the queue of the thread that
 * created its window, is taken there by getMessage or peekMessage, and reaches the window's
 * procedure only through dispatchMessage. Timer ticks and the quit message come out of the same
 * two calls. Helper threads post or set timers from outside, and joining them fixes the order
 * where a test depends on it.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "vanto/win32/AlertableCalls.h"
#include "vanto/win32/MessageQueue.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono_literals;

// A window of the calling thread whose procedure logs the ids it receives.
class LoggingWindow {
public:
    // The procedure captures this, so the object must stay where it is; that is why copying is
    // deleted.
    LoggingWindow()
        : handle(createWindow(
              [this](std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
                  log += std::to_string(message) + ":" + std::to_string(wParam) + " ";
                  return std::intptr_t{0};
              },
              0)) {}
    // Runs before the members are destroyed, so the log still exists for as long as the window
    // does.
    ~LoggingWindow() { destroyWindow(handle); }
    LoggingWindow(const LoggingWindow&) = delete;
    LoggingWindow& operator=(const LoggingWindow&) = delete;

    // Declared before the handle and so constructed first: the procedure made for the handle
    // writes to it.
    std::string log;
    const WindowHandle handle;
};

// Handles every message of the thread that is pending now.
void dispatchPending() {
    Message message;
    // Zero for window and ids means no filter. The last argument removes the message; without it
    // the same one would be found forever.
    while (peekMessage(message, 0, 0, 0, true)) {
        dispatchMessage(message);
    }
}

TEST(MessageQueue, MessagesPostedFromAnyThreadArriveInOrderOnTheWindowsThread) {
    LoggingWindow window;
    ASSERT_NE(window.handle, 0u);
    std::thread poster([&] {
        for (std::uintptr_t i = 1; i <= 3; ++i) {
            EXPECT_TRUE(postMessage(window.handle, 2000, i, 0));
        }
    });
    // All three messages are queued once the poster has ended, so the getMessage calls below find
    // them without waiting.
    poster.join();
    for (int i = 0; i < 3; ++i) {
        Message message;
        // getMessage returns 1 for an ordinary message, 0 for the quit message and -1 on failure,
        // so its result must not be read as a plain yes or no.
        ASSERT_EQ(getMessage(message, 0), 1);
        EXPECT_EQ(message.window, window.handle);
        dispatchMessage(message);
    }
    EXPECT_EQ(window.log, "2000:1 2000:2 2000:3 ");
}

TEST(MessageQueue, ADestroyedWindowTakesItsMessagesAlongAndRefusesNewOnes) {
    LoggingWindow kept;
    WindowHandle gone = 0;
    {
        // The inner scope destroys this window while 2001 is still queued. Message 2002 was posted
        // later, so finding it first shows that 2001 went with its window.
        LoggingWindow window;
        gone = window.handle;
        postMessage(gone, 2001, 0, 0);
        postMessage(kept.handle, 2002, 0, 0);
    }
    EXPECT_FALSE(isWindow(gone));
    EXPECT_FALSE(postMessage(gone, 2003, 0, 0));
    Message message;
    ASSERT_TRUE(peekMessage(message, 0, 0, 0, true));
    EXPECT_EQ(message.message, 2002u);
    EXPECT_FALSE(peekMessage(message, 0, 0, 0, true));
}

TEST(MessageQueue, GetMessageWaitsForAMessageOfAnotherThread) {
    LoggingWindow window;
    std::thread poster([&] {
        // The pause makes it likely that getMessage is already blocked when the message is posted.
        // The test also holds if the post comes first.
        std::this_thread::sleep_for(30ms);
        postMessage(window.handle, 2010, 5, 0);
    });
    Message message;
    EXPECT_EQ(getMessage(message, 0), 1);
    EXPECT_EQ(message.message, 2010u);
    EXPECT_EQ(message.wParam, 5u);
    // Joined only now: joining before getMessage would queue the message beforehand and leave
    // nothing to wait for.
    poster.join();
}

TEST(MessageQueue, TheQuitMessageComesAfterTheMessagesPostedBeforeIt) {
    LoggingWindow window;
    postMessage(window.handle, 2020, 0, 0);
    postQuitMessage(7);
    Message message;
    // A wait for the window's own messages never takes the quit message.
    EXPECT_TRUE(peekMessage(message, window.handle, 0, 0, true));
    EXPECT_FALSE(peekMessage(message, window.handle, 0, 0, true));
    // Only a wait without a window filter gets the quit message. It belongs to no window and
    // carries the exit code 7 in wParam.
    ASSERT_EQ(getMessage(message, 0), 0);
    EXPECT_EQ(message.message, kQuitMessage);
    EXPECT_EQ(message.wParam, 7u);
    EXPECT_EQ(message.window, 0u);
    EXPECT_FALSE(peekMessage(message, 0, 0, 0, false)) << "the quit message is taken once";
}

TEST(MessageQueue, PeekFiltersByWindowAndIdRangeAndCanLeaveTheMessage) {
    LoggingWindow a;
    LoggingWindow b;
    postMessage(a.handle, 3000, 0, 0);
    postMessage(b.handle, 3001, 0, 0);
    postMessage(a.handle, 3002, 0, 0);
    Message message;
    // Looks without removing, so 3001 is still there for dispatchPending and ends up in the log of
    // b.
    ASSERT_TRUE(peekMessage(message, b.handle, 0, 0, false));
    EXPECT_EQ(message.message, 3001u);
    // The id range lets the call pass over the older 3000 and 3001 and take 3002 from behind them.
    ASSERT_TRUE(peekMessage(message, 0, 3002, 3005, true));
    EXPECT_EQ(message.message, 3002u);
    // Message 3000 of window a still waits, but it lies outside the range.
    EXPECT_FALSE(peekMessage(message, a.handle, 3002, 3005, true));
    dispatchPending();
    EXPECT_EQ(a.log, "3000:0 ");
    EXPECT_EQ(b.log, "3001:0 ");
}

TEST(MessageQueue, ExpiriesThatPiledUpComeAsOneTimerMessage) {
    LoggingWindow window;
    ASSERT_EQ(setTimer(window.handle, 4, 100), 4u);
    // The sleep ends about halfway between the fifth and the sixth expiry, which leaves some 50 ms
    // for both peeks before a new tick is due.
    std::this_thread::sleep_for(550ms);  // five periods and more, without looking
    Message message;
    ASSERT_TRUE(peekMessage(message, 0, kTimerMessage, kTimerMessage, true));
    EXPECT_EQ(message.window, window.handle);
    EXPECT_EQ(message.wParam, 4u);
    EXPECT_FALSE(peekMessage(message, 0, kTimerMessage, kTimerMessage, true));
    EXPECT_TRUE(killTimer(window.handle, 4));
    // The timer is already gone, and the result says so.
    EXPECT_FALSE(killTimer(window.handle, 4));
}

TEST(MessageQueue, GetMessageDeliversTimerMessagesAndKillTimerDropsAPendingOne) {
    LoggingWindow window;
    ASSERT_NE(setTimer(window.handle, 9, 1), 0u);  // raised to the shortest period
    Message message;
    ASSERT_EQ(getMessage(message, window.handle), 1);
    EXPECT_EQ(message.message, kTimerMessage);
    EXPECT_EQ(message.wParam, 9u);
    // Lets the timer expire again without anyone looking, so that killTimer has a tick to drop.
    std::this_thread::sleep_for(50ms);
    killTimer(window.handle, 9);
    EXPECT_FALSE(peekMessage(message, 0, 0, 0, true));
}

TEST(MessageQueue, ATimerSetFromAnotherThreadTicksOnTheWindowsThread) {
    LoggingWindow window;
    // The thread that sets the timer has ended before the wait begins, so the tick can only come
    // to the window's own thread.
    std::thread([&] { EXPECT_NE(setTimer(window.handle, 3, 10), 0u); }).join();
    Message message;
    ASSERT_EQ(getMessage(message, 0), 1);
    EXPECT_EQ(message.message, kTimerMessage);
    killTimer(window.handle, 3);
}

TEST(MessageQueue, AWaitForAWindowOfAnotherThreadFails) {
    WindowHandle foreign = 0;
    std::thread([&] { foreign = createWindow(nullptr, 0); }).join();
    Message message;
    // Messages of a foreign window never enter this thread's queue, so the call fails at once
    // where it could otherwise block forever. A number that is no window gets the same answer.
    EXPECT_EQ(getMessage(message, foreign), -1);
    EXPECT_EQ(getMessage(message, 123456789), -1);
    destroyWindow(foreign);
}

TEST(MessageQueue, TheBlockingWaitRunsTheThreadsAlertableCalls) {
    LoggingWindow window;
    const std::uint64_t self = currentThreadId();
    // Must come before the helper thread starts, so that this thread can already be the target of
    // queueAlertableCall.
    ensureAlertableQueue();
    std::atomic<bool> ran{false};
    std::thread caller([&] {
        std::this_thread::sleep_for(20ms);
        // The call runs on the waiting thread, inside getMessage. Running it doesn't end the wait;
        // the message it posts does.
        queueAlertableCall(self, [&] {
            ran = true;
            postMessage(window.handle, 5000, 0, 0);
        });
    });
    Message message;
    ASSERT_EQ(getMessage(message, 0), 1);
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(message.message, 5000u);
    caller.join();
}

TEST(MessageQueue, LookingWithoutWaitingRunsNoAlertableCall) {
    LoggingWindow window;
    ensureAlertableQueue();
    bool ran = false;
    ASSERT_TRUE(queueAlertableCall(currentThreadId(), [&] { ran = true; }));
    Message message;
    EXPECT_FALSE(peekMessage(message, 0, 0, 0, true));
    EXPECT_FALSE(ran);
    // The call stayed queued through the peek and runs only when asked for; the result is the
    // number of calls run.
    EXPECT_EQ(runAlertableCalls(), 1);
    EXPECT_TRUE(ran);
}

TEST(MessageQueue, AnotherLoopIsWokenAndToldWhenTheNextTimerIsDue) {
    LoggingWindow window;
    std::atomic<int> wakes{0};
    // The counter is atomic because the first wake is caused by a post from another thread.
    setMessageWakeHandler([&] { ++wakes; });
    EXPECT_FALSE(timeUntilNextTimer().has_value());

    std::thread([&] { postMessage(window.handle, 6000, 0, 0); }).join();
    EXPECT_EQ(wakes.load(), 1);
    dispatchPending();
    EXPECT_EQ(window.log, "6000:0 ");

    setTimer(window.handle, 1, 60000);
    // Setting a timer wakes too, even from the same thread, since an outer loop must shorten its
    // sleep to the new due time.
    EXPECT_EQ(wakes.load(), 2);
    const auto due = timeUntilNextTimer();
    ASSERT_TRUE(due.has_value());
    EXPECT_GT(*due, 50000ms);
    EXPECT_LE(*due, 60000ms);

    setTimer(window.handle, 2, 10);
    std::this_thread::sleep_for(30ms);
    // The nearest timer counts, so the overdue second one hides the minute-long first. Lateness is
    // given as zero, not as a negative time.
    EXPECT_EQ(timeUntilNextTimer(), 0ms) << "a due timer";

    killTimer(window.handle, 1);
    killTimer(window.handle, 2);
    EXPECT_FALSE(timeUntilNextTimer().has_value());
    // The handler refers to the local counter, so it has to be taken out before the counter goes
    // out of scope.
    setMessageWakeHandler(nullptr);
}

}  // namespace
}  // namespace vanto::win32
