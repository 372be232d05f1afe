// Finalizing a disc that holds sessions: the write of an empty data project with the finalizing
// write mode closes the disc's open session and adds nothing (no track, no session, no block
// written), and it succeeds only when the drive closed the disc.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "vorx/Objects.h"
#include "vorx/Writer.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/Writer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

namespace {

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;
using vorx::Ref;

constexpr std::uint8_t kCloseTrackSession = 0x5B;
constexpr std::uint8_t kWrite10 = 0x2A;
constexpr std::uint8_t kModeSelect10 = 0x55;

class FinalizeWriteTest : public FakeDriveFixture {
protected:
    // The finalize job as the program runs it: an empty data project, track at once with
    // finalizing, its image made by the writer for the disc in the drive and written.
    bool finalize(vorx::IDrive* drive) {
        m_writer = Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engine.get()));
        EXPECT_TRUE(m_writer->SetDrive(drive));
        const auto options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
        options->SetInt(vorx::kOptionWriteMode, vorx::kWriteTrackAtOnceFinalize);
        EXPECT_TRUE(m_writer->SetOptions(options.get()));
        const auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
            vorx::engine::CDataProject_Impl::create(m_engine.get()));
        const auto source = vorx::query<vorx::IDiscImageSource>(
            static_cast<vorx::IDataProject*>(project.get()), vorx::kIdDiscImageSource);
        if (!source || !m_writer->CreateDiscImage(source.get())) {
            return false;
        }
        return m_writer->Write();
    }
    std::vector<platform::scsi::fake::TraceEntry> commands(std::uint8_t opcode) const {
        std::vector<platform::scsi::fake::TraceEntry> found;
        for (const auto& entry : m_fake.trace()) {
            if (!entry.cdb.empty() && entry.cdb[0] == opcode) {
                found.push_back(entry);
            }
        }
        return found;
    }
    bool reported(std::int32_t messageId) const {
        const std::vector<std::int32_t> ids = m_feedback->messageIds();
        return std::find(ids.begin(), ids.end(), messageId) != ids.end();
    }

    Ref<vorx::IWriter> m_writer;
};

// The audio tracks of an open session stay as they are; the session is closed with no session
// allowed after it, and the disc is complete.
TEST_F(FinalizeWriteTest, AnOpenAudioCdRIsClosedAndGetsNothingAdded) {
    const FakeDisc open = FakeDisc::openAudioCdR({3000, 2250});
    auto drive = attachDrive(open, FakeDriveKind::cdWriter);
    m_fake.clearTrace();
    ASSERT_TRUE(finalize(drive.get()));
    const FakeDisc closed = m_fake.disc();
    EXPECT_EQ(closed.status, DiscStatus::complete);
    EXPECT_EQ(closed.sessions, 1);
    ASSERT_EQ(closed.tracks.size(), 2u);
    for (size_t i = 0; i < closed.tracks.size(); ++i) {
        EXPECT_EQ(closed.tracks[i].start, open.tracks[i].start);
        EXPECT_EQ(closed.tracks[i].length, open.tracks[i].length);
        EXPECT_TRUE(closed.tracks[i].audio);
    }
    EXPECT_TRUE(commands(kWrite10).empty()) << "no block is written";
    const auto closes = commands(kCloseTrackSession);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].cdb[2] & 0x07, 2) << "the session is closed";
    EXPECT_FALSE(commands(kModeSelect10).empty()) << "the write parameters say: no next session";
    EXPECT_TRUE(reported(38)) << "the engine's recorded message";
}

// The drive refuses to close the session: the job fails with the drive's answer, and the disc
// stays open with its tracks.
TEST_F(FinalizeWriteTest, AFailedCloseFailsTheJob) {
    auto drive = attachDrive(FakeDisc::openAudioCdR({3000}), FakeDriveKind::cdWriter);
    FakeFault refused;
    refused.opcode = kCloseTrackSession;
    refused.times = 4;
    refused.key = 0x03;
    refused.asc = 0x0C;
    m_fake.addFault(refused);
    m_feedback->clear();
    EXPECT_FALSE(finalize(drive.get()));
    EXPECT_EQ(m_fake.disc().status, DiscStatus::appendable);
    EXPECT_EQ(m_fake.disc().tracks.size(), 1u);
    EXPECT_TRUE(commands(kWrite10).empty());
    EXPECT_FALSE(reported(38)) << "nothing is reported as recorded";
}

}  // namespace
