#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kelvad/backup/restore/RestoreQuestion.h"

namespace {

using namespace std::chrono_literals;

constexpr int kAbort = 1;

// Runs the bridge's waiting questions on this thread until count of them ran (or 10 s passed).
int runUntil(CRestoreQuestionBridge& bridge, int count) {
    int run = 0;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (run < count && std::chrono::steady_clock::now() < deadline) {
        run += bridge.RunWaiting();
        std::this_thread::sleep_for(1ms);
    }
    return run;
}

// The worker's questions run on the answering thread, in order, and their results come back
// as the answers; a question that raises answers abort.
TEST(RestoreQuestion, QuestionsRunOnTheAnsweringThreadAndTheirResultsAreTheAnswers) {
    std::atomic<int> notified{0};
    CRestoreQuestionBridge bridge(kAbort, [&] { ++notified; });
    const std::thread::id answering = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::vector<int> answers;
    std::thread worker([&] {
        answers.push_back(bridge.Ask([&] {
            ranOn.push_back(std::this_thread::get_id());
            return 4;
        }));
        answers.push_back(bridge.Ask([&]() -> int {
            ranOn.push_back(std::this_thread::get_id());
            throw std::runtime_error("dialog failed");
        }));
        answers.push_back(bridge.Ask([&] {
            ranOn.push_back(std::this_thread::get_id());
            return 0;
        }));
    });
    EXPECT_EQ(runUntil(bridge, 3), 3);
    worker.join();
    EXPECT_EQ(answers, (std::vector<int>{4, kAbort, 0}));
    ASSERT_EQ(ranOn.size(), 3u);
    for (const std::thread::id id : ranOn) {
        EXPECT_EQ(id, answering);
    }
    EXPECT_EQ(notified, 3);
}

// A page that leaves while a question waits answers it abort without running it; later
// questions get abort at once, until the bridge opens again.
TEST(RestoreQuestion, ClosingAnswersAbortWithoutRunningAndRefusesUntilOpened) {
    std::atomic<int> notified{0};
    CRestoreQuestionBridge bridge(kAbort, [&] { ++notified; });
    std::atomic<bool> ran{false};
    std::atomic<int> answer{-1};
    std::thread worker([&] {
        answer = bridge.Ask([&] {
            ran = true;
            return 0;
        });
    });
    while (notified == 0) {
        std::this_thread::sleep_for(1ms);
    }
    bridge.Close();
    worker.join();
    EXPECT_EQ(answer, kAbort);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(bridge.IsOpen());
    EXPECT_EQ(bridge.Ask([] { return 0; }), kAbort);
    EXPECT_EQ(notified, 1) << "a closed bridge tells nobody";
    EXPECT_EQ(bridge.RunWaiting(), 0);

    bridge.Open();
    std::thread again([&] { answer = bridge.Ask([] { return 2; }); });
    EXPECT_EQ(runUntil(bridge, 1), 1);
    again.join();
    EXPECT_EQ(answer, 2);
}

}  // namespace
