#include <gtest/gtest.h>
#include <wx/button.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/tests/FakeFeedbackHost.h"
#include "kelvad/engine/feedback/tests/RecordingPage.h"
#include "kelvad/engine/feedback/tests/TestValues.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::yieldToEvents;

// How far the page has seen the progress: the engine thread keeps no more than a few percent
// ahead of it, as a drive slower than the GUI would (bounded, so a stuck page fails the test
// rather than hanging it).
struct SPace {
    std::atomic<int> seen{-1};

    void waitForPage(int percent) const {
        constexpr int kLead = 10;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (seen.load() < percent - kLead && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

// What an engine thread reports while it writes a disc of 200 block runs, 50 ms each on the
// sink's clock; it asks whether to stop between the runs and stops with -56.
void writeDisc(CFeedback_Impl& sink, std::atomic<uint32_t>& clock, const SPace& pace) {
    const auto report = [&sink](int32_t id, const std::vector<STestValue>& values = {}) {
        const vorx::Ref<vorx::IProperties> bag = makeValues(values);
        sink.OnMessage(0, -1, 0, id, bag.get());
    };
    report(37, {{"%_DT%", 1}});
    report(39);
    report(75);
    report(65, {{"%_SESSION%", 1}});
    report(66);
    constexpr int kRuns = 200;
    for (int run = 0; run < kRuns; ++run) {
        clock += 50;
        const int percent = std::min(100, run * 100 / (kRuns - 2));
        pace.waitForPage(percent);
        sink.OnProgress(0, 1, percent);
        sink.OnBufferLevel(0, 0, 90 - run % 10);
        if (sink.AskDecision(0, 1)) {
            report(-56);
            return;
        }
    }
    report(41);
    report(38);
}

std::vector<int64_t> lParams(const std::vector<SPosted>& posts, uint32_t message) {
    std::vector<int64_t> values;
    for (const SPosted& posted : posts) {
        if (posted.message == message) {
            values.push_back(posted.lParam);
        }
    }
    return values;
}

std::vector<std::string> texts(const std::vector<SPosted>& posts, uint32_t message) {
    std::vector<std::string> values;
    for (const SPosted& posted : posts) {
        if (posted.message == message) {
            values.push_back(posted.text);
        }
    }
    return values;
}

// Runs the write on an engine thread while the page takes its messages; onPost sees each
// message as the page receives it. Answers everything the page received, in order.
std::vector<SPosted> runWrite(CFeedback_Impl& sink, std::atomic<uint32_t>& clock,
                              CRecordingPage& page,
                              const std::function<void(const SPosted&)>& onPost) {
    SPace pace;
    std::atomic<bool> done{false};
    std::thread engine([&] {
        writeDisc(sink, clock, pace);
        done = true;
    });
    std::vector<SPosted> posts;
    const auto takeAll = [&] {
        for (const SPosted& posted : page.take()) {
            posts.push_back(posted);
            if (posted.message == kMsgProgress) {
                pace.seen = static_cast<int>(posted.lParam);
            }
            onPost(posted);
        }
    };
    while (!done) {
        takeAll();
    }
    engine.join();
    takeAll();
    return posts;
}

TEST(FeedbackThreads, AWriteOnAnEngineThreadReachesThePageInOrder) {
    CFakeFeedbackHost host;
    std::atomic<uint32_t> clock{1000};
    auto* sink = new CFeedback_Impl(host, [&clock] { return clock.load(); });
    CRecordingPage page("Write status");
    page.registerWith(*sink);
    sink->SetMessagePump(std::this_thread::get_id(), 300);
    const std::vector<SPosted> posts = runWrite(*sink, clock, page, [](const SPosted&) {});

    EXPECT_EQ(lParams(posts, kMsgDiscEvent), (std::vector<int64_t>{37, 39, 75, 65, 66, 41, 38}));
    EXPECT_EQ(texts(posts, kMsgStatusText),
              (std::vector<std::string>{"Recording the disc", "Prebuffering data...",
                                        "Prebuffering completed.", "Writing lead-in of session 1",
                                        "Writing data", "Writing lead-out",
                                        "the disc recording completed"}));
    const std::vector<int64_t> progress = lParams(posts, kMsgProgress);
    ASSERT_GE(progress.size(), 20u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 99), 1);
    // One post per 333 ms at most: 10 s of writing give about 30.
    EXPECT_LE(progress.size(), 10000u / 333 + 1);
    const std::vector<int64_t> buffer = lParams(posts, kMsgBufferLevel);
    EXPECT_GE(buffer.size(), 20u);
    EXPECT_LE(buffer.size(), 10000u / 333 + 1);
    EXPECT_EQ(sink->HasError(), 0);
    sink->Release();
}

TEST(FeedbackThreads, AStopConfirmedOnThePageEndsTheWriteWithTheFirstError) {
    CFakeFeedbackHost host;
    std::atomic<uint32_t> clock{1000};
    auto* sink = new CFeedback_Impl(host, [&clock] { return clock.load(); });
    CRecordingPage page("Write status");
    page.registerWith(*sink);
    // The page's stop button confirms the abort: answer A.
    auto* stop = new wxButton(page.window(), wxID_STOP, "Stop");
    stop->Bind(wxEVT_BUTTON, [sink](wxCommandEvent&) { sink->SetAnswerA(true); });
    sink->SetAnswerA(false);
    bool clicked = false;
    const std::vector<SPosted> posts = runWrite(*sink, clock, page, [&](const SPosted& posted) {
        if (!clicked && posted.message == kMsgProgress && posted.lParam >= 40) {
            wxCommandEvent click(wxEVT_BUTTON, stop->GetId());
            click.SetEventObject(stop);
            stop->GetEventHandler()->ProcessEvent(click);
            clicked = true;
        }
    });
    ASSERT_TRUE(clicked);
    EXPECT_EQ(sink->HasError(), -56);
    EXPECT_EQ(sink->GetLastErrorText(), u"User aborted process.\n");
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back(), (SPosted{kMsgStatusText, 0, 0, "User aborted process."}));
    const std::vector<int64_t> progress = lParams(posts, kMsgProgress);
    EXPECT_LT(progress.back(), 99);
    // The lead-out and the end of the recording never came.
    EXPECT_EQ(lParams(posts, kMsgDiscEvent), (std::vector<int64_t>{37, 39, 75, 65, 66}));
    sink->Release();
}

// A host whose %MEDIUMTYPE% asks the drive for its disc, as the program's does: it waits for
// the drive's lock, which an engine thread holds while it reads the disc and reports. A wait
// longer than three seconds gives up and counts.
class CDriveAskingHost : public CFakeFeedbackHost {
public:
    std::u16string ExpandString(const std::u16string& text, int32_t flags) override {
        if (flags == -1 && text.find(u"%MEDIUMTYPE%") != std::u16string::npos) {
            asking = true;
            if (drive.try_lock_for(std::chrono::seconds(3))) {
                drive.unlock();
            } else {
                ++gaveUp;
            }
        }
        return CFakeFeedbackHost::ExpandString(text, flags);
    }

    std::recursive_timed_mutex drive;
    std::atomic<bool> asking{false};
    std::atomic<int> gaveUp{0};
};

// The preparation's worker reports "not enough space on the %MEDIUMTYPE%" while the GUI thread
// reads the disc, holding the drive, and the engine reports from inside that read: the sink's
// report of the GUI thread does not wait for the worker's text, nor the worker's text for it.
TEST(FeedbackThreads, AMessageWhoseTextAsksABusyDriveHoldsNoOtherReportBack) {
    CDriveAskingHost host;
    auto* sink = new CFeedback_Impl(host);
    std::unique_lock reading(host.drive);
    std::thread worker([sink] { sink->OnMessage(0, -1, 0, -34, nullptr); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!host.asking && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(host.asking);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // "Locking tray", reported by the read that holds the drive.
    const auto start = std::chrono::steady_clock::now();
    const vorx::Ref<vorx::IProperties> count = makeValues({{"%_COUNT%", 1}});
    sink->OnMessage(0, -1, 0, 13, count.get());
    const auto took = std::chrono::steady_clock::now() - start;
    reading.unlock();
    worker.join();
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_EQ(host.gaveUp, 0);
    EXPECT_EQ(sink->HasError(), -34);
    EXPECT_EQ(sink->GetLastErrorText(), u"There is not enough space on the the disc.\n");
    sink->Release();
}

}  // namespace
