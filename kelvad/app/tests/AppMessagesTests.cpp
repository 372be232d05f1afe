/*
 * Exercises the application's message router, which holds posted messages until its loop is
 * started and then delivers them to the handlers in posting order. The fixture's handler appends
 * each wParam to a plain vector, so that handler and the checks must run on one thread even when a
 * worker does the posting. Payload objects count themselves in a shared atomic, which shows when
 * the router lets go of them. Delivery needs events to run, so the tests wait before looking at
 * results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kelvad/app/AppMessages.h"
#include "kelvad/app/tests/CountedEngineObject.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::uint32_t kTestMessage = 1300;

class AppMessagesTest : public ::testing::Test {
protected:
    AppMessagesTest() {
        router.setHandler(kTestMessage, [this](CAppMessageEvent& event) {
            received.push_back(event.getWParam());
        });
    }
    // The Ref takes over the reference the new object starts with, so alive falls again once the
    // last holder lets go.
    vorx::Ref<vorx::IInterface> counted() {
        return vorx::Ref<vorx::IInterface>::adopt(new CCountedEngineObject(alive));
    }

    CAppMessageRouter router;
    std::vector<int> received;
    std::atomic<int> alive{0};
};

TEST_F(AppMessagesTest, WorkerPostsBeforeTheFirstIdleArriveAfterItInOrder) {
    std::thread worker([this] {
        for (int i = 0; i < 100; ++i) {
            router.post(kTestMessage, i, 0);
        }
    });
    worker.join();
    // Events get their chance to run here, so the empty vector shows messages being held, not
    // merely undelivered.
    yieldToEvents();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(router.getHeldCount(), 100u);
    EXPECT_FALSE(router.isLoopRunning());

    EXPECT_TRUE(router.startLoop());
    // Only the first call starts the loop; a repeated one answers false.
    EXPECT_FALSE(router.startLoop());
    ASSERT_TRUE(waitFor([this] { return received.size() == 100; }));
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(received[i], i);
    }
    EXPECT_EQ(router.getHeldCount(), 0u);
}

TEST_F(AppMessagesTest, PostsRacingTheFirstIdleKeepTheirOrder) {
    constexpr int kPosts = 20000;
    std::atomic<int> posted{0};
    std::thread worker([&] {
        for (int i = 0; i < kPosts; ++i) {
            router.post(kTestMessage, i, 0);
            // Set after post returns, so once the main thread reads 5000 (20000 / 4), at least
            // that many messages are in the router.
            posted = i + 1;
        }
    });
    // The loop starts while the worker is in the middle of its posts.
    while (posted < kPosts / 4) {
        std::this_thread::yield();
    }
    router.startLoop();
    worker.join();
    ASSERT_TRUE(waitFor([&] { return received.size() == kPosts; }));
    for (int i = 0; i < kPosts; ++i) {
        // ASSERT stops at the first misplaced message instead of reporting thousands that follow
        // from it.
        ASSERT_EQ(received[i], i) << "at " << i;
    }
}

TEST_F(AppMessagesTest, NewProjectCommandsBeforeTheRequestIsHandledGiveOneStartRequest) {
    int requests = 0;
    router.setHandler(kAppMsgStartRequestedProject, [&](CAppMessageEvent&) { ++requests; });
    router.newProjectCommand();
    router.newProjectCommand();
    EXPECT_EQ(router.getHeldCount(), 1u);
    router.startLoop();
    router.newProjectCommand();
    ASSERT_TRUE(waitFor([&] { return requests == 1; }));
    // waitFor returns as soon as the count is 1, so a surplus request would only show after more
    // events have run.
    yieldToEvents();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(router.isRequestPending());
    // Once handled, the next command asks again.
    router.newProjectCommand();
    router.newProjectCommand();
    ASSERT_TRUE(waitFor([&] { return requests == 2; }));
    yieldToEvents();
    EXPECT_EQ(requests, 2);
}

TEST_F(AppMessagesTest, PayloadsAreReleasedWhetherOrNotAHandlerTakesThem) {
    vorx::Ref<vorx::IInterface> kept;
    router.setHandler(kTestMessage + 1,
                      [&](CAppMessageEvent& event) { kept = event.takePayload(); });
    router.setHandler(kTestMessage + 2, [&](CAppMessageEvent&) {});
    router.post(kTestMessage + 1, 0, 0, counted());  // taken by its handler
    router.post(kTestMessage + 2, 0, 0, counted());  // handled, left with the event
    router.post(kTestMessage + 3, 0, 0, counted());  // no handler at all
    EXPECT_EQ(alive, 3);
    router.startLoop();
    // Of the three payloads only the one moved into kept survives its dispatch.
    ASSERT_TRUE(waitFor([&] { return alive == 1; }));
    EXPECT_TRUE(kept);
    kept.reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(AppMessagesTest, MessagesStillHeldOrQueuedWhenTheRouterEndsAreReleased) {
    {
        CAppMessageRouter shortLived;
        shortLived.post(kTestMessage, 0, 0, counted());
        shortLived.startLoop();
        // No events run before the scope ends, so neither message is handled: one was posted
        // before the start, one after it.
        shortLived.post(kTestMessage, 1, 0, counted());
    }
    {
        CAppMessageRouter neverStarted;
        neverStarted.post(kTestMessage, 0, 0, counted());
    }
    EXPECT_EQ(alive, 0);
    // An event left behind for a destroyed router would run here.
    yieldToEvents();
}

}  // namespace
