#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "kelvad/backup/pages/BackupQuestion.h"

namespace {

using namespace std::chrono_literals;

// A worker's question waits until the GUI side takes and answers it; the answers come back in
// order, one question at a time.
TEST(BackupQuestion, TheWorkerWaitsForTheAnswerOfTheOtherThread) {
    std::atomic<int> notified{0};
    CBackupQuestionBridge bridge([&] { ++notified; });
    std::vector<int> answers;
    std::thread worker([&] {
        answers.push_back(bridge.Ask(u"/data/a.txt", true));
        answers.push_back(bridge.Ask(u"/backup/part.zubbak", false));
    });
    std::vector<std::shared_ptr<CBackupQuestion>> seen;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (seen.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        if (auto question = bridge.Take()) {
            seen.push_back(question);
            EXPECT_TRUE(question->Answer(seen.size() == 1 ? 2 : 1));
            EXPECT_FALSE(question->Answer(0)) << "the first answer counts";
        }
        std::this_thread::sleep_for(1ms);
    }
    worker.join();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0]->GetPath(), u"/data/a.txt");
    EXPECT_TRUE(seen[0]->IsIgnoreAllowed());
    EXPECT_EQ(seen[1]->GetPath(), u"/backup/part.zubbak");
    EXPECT_FALSE(seen[1]->IsIgnoreAllowed());
    EXPECT_EQ(answers, (std::vector<int>{2, 1}));
    EXPECT_EQ(notified, 2);
}

// A page that leaves (or goes) while a question waits answers it with abort; later questions
// are answered abort at once, until the bridge opens again.
TEST(BackupQuestion, ClosingAnswersAbortAndRefusesUntilOpenedAgain) {
    std::atomic<int> notified{0};
    CBackupQuestionBridge bridge([&] { ++notified; });
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = bridge.Ask(u"/data/b.txt", true); });
    while (notified == 0) {
        std::this_thread::sleep_for(1ms);
    }
    bridge.Close();
    worker.join();
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(bridge.IsOpen());
    EXPECT_EQ(bridge.Ask(u"/data/c.txt", true), 0);
    EXPECT_EQ(notified, 1) << "a closed bridge tells nobody";
    EXPECT_FALSE(bridge.Take());

    bridge.Open();
    std::thread again([&] { answer = bridge.Ask(u"/data/d.txt", true); });
    std::shared_ptr<CBackupQuestion> question;
    while (!(question = bridge.Take())) {
        std::this_thread::sleep_for(1ms);
    }
    question->Answer(1);
    again.join();
    EXPECT_EQ(answer, 1);
}

}  // namespace
