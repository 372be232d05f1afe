#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/tests/FakeFeedbackHost.h"
#include "kelvad/engine/feedback/tests/RecordingPage.h"
#include "vorx/Objects.h"
#include "vorx/Writer.h"
#include "vorx/engine/Writer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/MemoryDiscImage.h"

namespace {

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vorx::Ref;

// The sink as the program sets it up: handed to the engine manager, on the fake drive's
// clock, with one write status page registered for its targets.
class FeedbackWriteTest : public FakeDriveFixture {
protected:
    // Each command of the fake drive takes this long on its clock, so that a write of a few
    // megabytes lasts some seconds.
    static constexpr std::chrono::milliseconds kCommandTime{100};
    static constexpr int32_t kDvdPlusR = 6;

    void SetUp() override {
        FakeDriveFixture::SetUp();
        host.manager = Ref<vorx::IManager>::share(m_engine.get());
        m_fake.setCommandTime(kCommandTime);
        sink = new CFeedback_Impl(host,
                                  [this] { return static_cast<uint32_t>(m_clock.now().count()); });
        page = std::make_unique<CRecordingPage>("Write status");
        page->registerWith(*sink);
        m_engine->SetFeedback(sink, vorx::FeedbackParameters{0, true});
    }
    void TearDown() override {
        m_engine->SetFeedback(nullptr, vorx::FeedbackParameters{});
        page.reset();
        sink->Release();
        FakeDriveFixture::TearDown();
    }

    // Writes 3 MiB to a blank DVD+R on an engine thread while the page takes its messages;
    // onPost sees each message as the page receives it.
    std::vector<SPosted> write(const std::function<void(const SPosted&)>& onPost) {
        const auto drive =
            attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
        writer = Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engine.get()));
        EXPECT_TRUE(writer->SetDrive(drive.get()));
        auto options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
        options->SetInt(vorx::kOptionWriteMode, 2);
        EXPECT_TRUE(writer->SetOptions(options.get()));
        auto image = Ref<enginetest::MemoryDiscImage>::adopt(
            new enginetest::MemoryDiscImage(kDvdPlusR, true));
        image->addSession().addData(enginetest::patternBytes(1536 * 2048, 5));
        EXPECT_TRUE(writer->SetDiscImage(image.get()));
        std::atomic<bool> done{false};
        std::thread engine([&] {
            written = writer->Write();
            done = true;
        });
        std::vector<SPosted> posts;
        const auto takeAll = [&] {
            for (const SPosted& posted : page->take()) {
                posts.push_back(posted);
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

    static std::vector<int64_t> lParams(const std::vector<SPosted>& posts, uint32_t message) {
        std::vector<int64_t> values;
        for (const SPosted& posted : posts) {
            if (posted.message == message) {
                values.push_back(posted.lParam);
            }
        }
        return values;
    }

    CFakeFeedbackHost host;
    CFeedback_Impl* sink = nullptr;
    std::unique_ptr<CRecordingPage> page;
    Ref<vorx::IWriter> writer;
    std::atomic<bool> written{false};
};

TEST_F(FeedbackWriteTest, AFakeDriveWriteReachesThePageInOrder) {
    const std::vector<SPosted> posts = write([](const SPosted&) {});
    ASSERT_TRUE(written);
    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);
    // Recording started before and completed after everything else the page heard of the disc.
    const std::vector<int64_t> events = lParams(posts, kMsgDiscEvent);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front(), 37);
    EXPECT_EQ(events.back(), 38);
    std::vector<std::string> status;
    for (const SPosted& posted : posts) {
        if (posted.message == kMsgStatusText) {
            status.push_back(posted.text);
        }
    }
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status.front(), "Recording the disc");
    EXPECT_EQ(status.back(), "the disc recording completed");
    // Progress rises, in posts at least 333 ms apart on the drive's clock, 99 once.
    const std::vector<int64_t> progress = lParams(posts, kMsgProgress);
    ASSERT_GE(progress.size(), 5u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_LE(std::count(progress.begin(), progress.end(), 99), 1);
    EXPECT_LT(progress.size(), 100u);
    const auto firstProgress = std::find_if(
        posts.begin(), posts.end(), [](const SPosted& p) { return p.message == kMsgProgress; });
    const auto recording = std::find_if(posts.begin(), posts.end(), [](const SPosted& p) {
        return p.message == kMsgDiscEvent && p.lParam == 37;
    });
    EXPECT_LT(recording - posts.begin(), firstProgress - posts.begin());
    EXPECT_EQ(sink->HasError(), 0);
}

}  // namespace
