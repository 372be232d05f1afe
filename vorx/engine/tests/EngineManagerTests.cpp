#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/engine/EngineServices.h"
#include "vorx/EntryPoints.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

using vorx::Ref;
using Call = RecordingFeedback::Call;

namespace {

struct Relay {
    Ref<vorx::engine::CEngineManager> manager =
        Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
    Ref<RecordingFeedback> host = Ref<RecordingFeedback>::adopt(new RecordingFeedback);
    Ref<vorx::IMessageSink> sink =
        vorx::query<vorx::IMessageSink>(manager.get(), vorx::kIdMessageSink);
    Ref<vorx::IReportSink> reports =
        vorx::query<vorx::IReportSink>(sink.get(), vorx::kIdReportSink);
    ~Relay() { manager->Shutdown(); }
};

TEST(FeedbackRelay, ReportsReachTheHostInTheirOrder) {
    Relay r;
    ASSERT_TRUE(r.sink);
    ASSERT_TRUE(r.reports);
    r.manager->SetFeedback(r.host.get(), vorx::FeedbackParameters{0, false});
    r.sink->Report(0, 1, 37, nullptr);
    r.sink->Progress(1, 10);
    r.reports->BufferLevel(0, 88);
    r.reports->Speed(0, 1385.0);
    r.sink->Report(0, 0, -25, nullptr);
    r.sink->Progress(1, 55);
    r.host->stopAnswer = true;
    EXPECT_TRUE(r.sink->IsCancelled(1));
    r.host->stopAnswer = false;
    EXPECT_FALSE(r.reports->AskDecision(3));
    r.sink->Report(0, 2, 67, nullptr);
    const std::vector<Call> expected = {
        {"message", 37, -1},  {"progress", 1, 10},   {"buffer", 0, 88},
        {"speed", 0, 1385.0}, {"message", -25, -25}, {"progress", 1, 55},
        {"ask", 1, 1},        {"ask", 3, 0},         {"message", 67, -1},
    };
    EXPECT_EQ(r.host->calls(), expected);
}

TEST(FeedbackRelay, DebugLevelTwoIsLeftOutWhenTheParametersSaySo) {
    Relay r;
    r.manager->SetFeedback(r.host.get(), vorx::FeedbackParameters{0, true});
    r.sink->Report(0, 2, 67, nullptr);
    r.sink->Report(0, 1, 36, nullptr);
    r.sink->Report(0, 0, -43, nullptr);
    EXPECT_EQ(r.host->messageIds(), (std::vector<int32_t>{36, -43}));
}

TEST(FeedbackRelay, WithoutAHostNothingIsForwardedAndNothingIsCancelled) {
    Relay r;
    EXPECT_TRUE(r.sink->IsFiltered(36));
    EXPECT_FALSE(r.sink->IsCancelled(0));
    EXPECT_FALSE(r.reports->AskDecision(0));
    r.manager->SetFeedback(r.host.get(), {});
    EXPECT_FALSE(r.sink->IsFiltered(36));
    // The host set before is dropped with the manager's work.
    r.manager->Shutdown();
    r.sink->Report(0, 1, 36, nullptr);
    r.sink->Progress(1, 20);
    EXPECT_TRUE(r.host->calls().empty());
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(r.manager->GetFeedback(nullptr)));
}

TEST(FeedbackRelay, AHostThatIsNoFeedbackObjectHearsNothing) {
    Relay r;
    struct NotFeedback final : vorx::CInterface_Impl<vorx::IInterface, 20999> {};
    const auto other = Ref<vorx::IInterface>::adopt(new NotFeedback);
    r.manager->SetFeedback(other.get(), {});
    EXPECT_TRUE(r.sink->IsFiltered(1));
    r.sink->Report(0, 1, 36, nullptr);
}

TEST(FeedbackRelay, WriteJobProgressBecomesWriteThenClose) {
    Relay r;
    r.manager->SetFeedback(r.host.get(), {});
    vorx::engine::CWriteProgress progress(r.sink.get());
    for (const int32_t step : {0, 45, 90, 95, 100}) {
        progress.report(step);
    }
    const std::vector<Call> expected = {
        {"progress", vorx::kProgressWrite, 0},   {"progress", vorx::kProgressWrite, 50},
        {"progress", vorx::kProgressWrite, 100}, {"progress", vorx::kProgressWrite, 100},
        {"progress", vorx::kProgressReset, 0},   {"progress", vorx::kProgressClose, 50},
        {"progress", vorx::kProgressClose, 100},
    };
    EXPECT_EQ(r.host->calls(), expected);
}

TEST(EngineManagerMessages, ClassesAndTextsComeFromTheEnginesCatalogue) {
    Relay r;
    EXPECT_TRUE(r.manager->IsErrorMessage(-56));
    EXPECT_FALSE(r.manager->IsInfoMessage(-56));
    EXPECT_FALSE(r.manager->IsErrorMessage(9999));
    const auto aborted = Ref<vorx::IString>::adopt(r.manager->GetMessageText(-56, nullptr));
    ASSERT_TRUE(aborted);
    EXPECT_STREQ(aborted->GetText(), "User aborted process.");
    EXPECT_FALSE(Ref<vorx::IString>::adopt(r.manager->GetMessageText(9999, nullptr)));

    const auto values = Ref<vorx::IProperties>::adopt(r.sink->CreateProperties());
    values->Set("DT", 9, vorx::kPropertyUInt32);
    const auto text = Ref<vorx::IString>::adopt(r.manager->CreateStringA("DT %d_DT% %s_NONE%", -1));
    const auto filled =
        Ref<vorx::IString>::adopt(r.manager->FormatMessageText(text.get(), values.get()));
    ASSERT_TRUE(filled);
    EXPECT_STREQ(filled->GetText(), "DT 9 %s_NONE%");
    EXPECT_FALSE(Ref<vorx::IString>::adopt(r.manager->FormatMessageText(nullptr, values.get())));
}

class EngineManagerTest : public FakeDriveFixture {};

TEST_F(EngineManagerTest, DriveContextsReportToTheHostThroughTheManagersSink) {
    using platform::scsi::fake::FakeDisc;
    using platform::scsi::fake::Profile;
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::recorded(Profile::dvdPlusR, 300));
    m_feedback->clear();
    const auto medium = Ref<vorx::IMedium>::adopt(drive->GetMedium(nullptr));
    ASSERT_TRUE(medium);
    // Reading the medium says it looks for the disc and what it found.
    const auto ids = m_feedback->messageIds();
    const auto detecting = std::find(ids.begin(), ids.end(), 6);
    ASSERT_NE(detecting, ids.end());
    EXPECT_NE(std::find(detecting, ids.end(), 7), ids.end());
}

TEST_F(EngineManagerTest, OutOfRangeDrivesAreNone) {
    using platform::scsi::fake::FakeDisc;
    using platform::scsi::fake::Profile;
    attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdReader);
    EXPECT_FALSE(Ref<vorx::IDrive>::adopt(m_engine->GetDrive(1)));
    EXPECT_FALSE(Ref<vorx::IDrive>::adopt(m_engine->GetDrive(-1)));
    EXPECT_FALSE(Ref<vorx::IRecorder>::adopt(m_engine->GetRecorder(0)));
    // After the manager's work ended it lists nothing more.
    m_engine->Shutdown();
    EXPECT_EQ(m_engine->GetDriveCount(), 0);
}

TEST(EngineEntryPoints, DirectAndBoundCallsReachTheOneManager) {
    vorx::engine::install();
    const auto create = reinterpret_cast<decltype(&VORX_CreateManagerEx)>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_CreateManagerEx"));
    const auto getMan = reinterpret_cast<decltype(&VORX_GetMan)>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_GetMan"));
    ASSERT_TRUE(create);
    ASSERT_TRUE(getMan);
    vorx::IManager* raw = nullptr;
    ASSERT_TRUE(create(1, &raw, nullptr));
    const auto made = Ref<vorx::IManager>::adopt(raw);
    EXPECT_EQ(Ref<vorx::IManager>::adopt(getMan()), made);
    EXPECT_EQ(Ref<vorx::IManager>::adopt(VORX_GetMan()), made);
    // The legacy layers work for the same manager.
    EXPECT_EQ(Ref<vorx::IManager>::adopt(GetLegacyManager()), made);
    // The direct C call of the creation makes an engine manager too.
    ASSERT_TRUE(VORX_CreateManager(1, &raw));
    const auto second = Ref<vorx::IManager>::adopt(raw);
    EXPECT_TRUE(vorx::query<vorx::IReportSink>(
        vorx::query<vorx::IMessageSink>(second.get(), vorx::kIdMessageSink).get(),
        vorx::kIdReportSink));
    EXPECT_EQ(Ref<vorx::IManager>::adopt(VORX_GetMan()), second);
    EXPECT_FALSE(create(2, &raw, nullptr));
    EXPECT_EQ(raw, nullptr);
    SetLegacyManager(nullptr);
    made->Shutdown();
    second->Shutdown();
}

}  // namespace

// What the program's own parts raise on the engine's default status device (the backup's file
// and archive errors) reaches the feedback the host set on the current manager, as the
// engine's own messages do, so that its pages can show the last one.
TEST(FeedbackRelay, TheDefaultStatusDeviceRaisesOnTheCurrentManagersFeedback) {
    vorx::engine::install();
    vorx::IManager* made = nullptr;
    ASSERT_TRUE(VORX_CreateManager(1, &made));
    const auto manager = Ref<vorx::IManager>::adopt(made);
    const auto host = Ref<RecordingFeedback>::adopt(new RecordingFeedback);
    manager->SetFeedback(host.get(), {});
    const auto device = Ref<vorx::IInterface>::adopt(VORX_GetDefaultStatusDevice());
    const auto sink = vorx::query<vorx::IMessageSink>(device.get(), vorx::kIdMessageSink);
    ASSERT_TRUE(sink);
    const auto values = Ref<vorx::IProperties>::adopt(sink->CreateProperties());
    ASSERT_TRUE(values);
    sink->Report(19, 19, -88, values.get());
    EXPECT_EQ(host->messageIds(), std::vector<int32_t>{-88});
    manager->Shutdown();
}
