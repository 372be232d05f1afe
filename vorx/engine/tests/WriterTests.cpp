/*
 * Tests the writer on a fake drive with images made in memory, so that each block on the medium
 * can be compared with its source. A test attaches a disc, gets a writer for the drive, hands it
 * an image with SetDiscImage or has one built with CreateDiscImage, and then writes, simulates,
 * erases or verifies. The outcome is read from two sides: the fake's disc state and command
 * counts, and the messages, progress and questions that reached the feedback object. Many checks
 * depend on order, because counts and messages add up until a test clears them or takes a new
 * baseline. Later parts run tables of failures, option filters and simulations through shared test
 * bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Writer.h"
#include "vorx/engine/Writer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/MemoryDiscImage.h"

namespace {

namespace stdfs = std::filesystem;
using enginetest::Bytes;
using enginetest::MemoryDiscImage;
using enginetest::patternBytes;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;
using vorx::Ref;

// User data bytes in one data block. Sizes in the data tests are given as multiples of it, so
// block counts and byte counts convert without a remainder.
constexpr uint32_t kBlock = 2048;
// Raw bytes in one audio block: 588 stereo samples of 4 bytes.
constexpr uint32_t kFrame = 2352;

// An ISO 9660 + Joliet image of a small tree made by genisoimage, built once; empty when the
// tool is missing.
const Bytes& isoImage() {
    // The lambda runs on the first call only, and its result is kept for the whole process,
    // including the empty result. A caller has to test for empty and skip. The image is returned
    // as bytes, so nothing depends on the temporary directory afterwards.
    static const Bytes image = [] {
        if (!tooltest::haveTools({"genisoimage"})) {
            return Bytes{};
        }
        tooltest::TempDir dir{"writer-iso"};
        const stdfs::path source = dir.path / "source";
        stdfs::create_directories(source / "docs");
        const Bytes big = patternBytes(700000, 3);
        tooltest::writeFile(source / "docs" / "big.bin", big.data(), big.size());
        // 22 is the length of the text without its terminating null.
        tooltest::writeFile(source / "readme.txt", "written by the engine\n", 22);
        const stdfs::path output = dir.path / "image.iso";
        int status = 0;
        const std::string out =
            tooltest::captureAll("genisoimage -quiet -J -R -V ENGINE_WRITE -o " +
                                     tooltest::quote(output) + " " + tooltest::quote(source),
                                 &status);
        // A failure here is recorded but does not stop the lambda, since a fatal ASSERT cannot be
        // used where a value is returned.
        EXPECT_EQ(status, 0) << out;
        std::ifstream in(output, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }();
    return image;
}

// Answers the stop question (or only the question of the kind) yes from its nth asking on;
// records what it hears.
class StoppingFeedback final
    : public vorx::CThreadSafeInterface_Impl<vorx::IFeedback, vorx::kIdFeedback> {
public:
    // stopAt counts the questions of all kinds, while onlyKind limits which of them may get a yes;
    // below zero it admits every kind. With (3) the answers are no, no, yes. With (1, 2) a
    // question of kind 1 gets no and the first of kind 2 gets yes.
    explicit StoppingFeedback(int stopAt, int32_t onlyKind = -1)
        : stopAt_(stopAt), onlyKind_(onlyKind) {}
    // Keeps the id of every message, and the text of those that carry one. The lock covers the
    // lists during callbacks; the tests read them without it, after the engine call has returned.
    bool OnMessage(int32_t, int32_t, int32_t, int32_t id, vorx::IProperties* values) override {
        std::lock_guard guard(lock_);
        ids.push_back(id);
        vorx::IInterface* text = nullptr;
        if (values && values->GetInterface("MESSAGE", &text) && text) {
            texts += static_cast<vorx::IString*>(text)->GetText();
            texts += "\n";
            // Gives back the reference that GetInterface handed out with the value.
            text->Release();
        }
        return true;
    }
    std::string texts;
    bool OnProgress(int32_t, int32_t, int32_t) override { return true; }
    bool OnBufferLevel(int32_t, int32_t, int32_t) override { return true; }
    bool AskDecision(int32_t, int32_t kind) override {
        std::lock_guard guard(lock_);
        asked.push_back(kind);
        // The question is recorded before the answer is worked out, so the size already includes
        // it and stopAt counts from 1. Once the count is reached, later questions that match get a
        // yes too.
        return static_cast<int>(asked.size()) >= stopAt_ && (onlyKind_ < 0 || kind == onlyKind_);
    }
    bool OnSpeed(int32_t, int32_t, double) override { return true; }
    std::vector<int32_t> ids;
    std::vector<int32_t> asked;

private:
    std::mutex lock_;
    const int stopAt_;
    const int32_t onlyKind_;
};

// A project that builds its image for the target it is given: one data track at the target's
// first block, after the sessions the disc holds.
class TargetedSource final
    : public vorx::CSharedObject_Impl<vorx::IDiscImageSource, vorx::kIdDiscImageSource> {
public:
    explicit TargetedSource(Bytes data) : data_(std::move(data)) {}
    // Stores the target first, so that a test can check what the writer asked for. The new
    // object's initial reference goes to the caller, who has to adopt or release it.
    vorx::ISessionedDiscImage* CreateDiscImage(const vorx::DiscImageTarget& target) override {
        seen = target;
        auto* image = new MemoryDiscImage(target.discType, target.closeDisc);
        // A start above 0 means the disc already holds data, so one placeholder session comes
        // first and the new one counts as the second. Start 0 gives a single session; start 12000
        // gives two, the data lying at 12000.
        if (target.startBlock > 0) {
            image->addSession(0, true);
        }
        image->addSession(target.startBlock).addData(data_);
        return image;
    }
    vorx::DiscImageTarget seen;

private:
    // Private, so that the object can only live on the heap and end through its reference count.
    ~TargetedSource() override = default;
    Bytes data_;
};

// Shared helpers for the writer tests. progress() and firstError() read m_feedback, the listener
// of the base fixture, whereas texts() reads host_, which exists only after listen() has been
// called. A test that installs its own listener has to look at that listener's lists.
class WriterTest : public FakeDriveFixture {
protected:
    // A writer of the drive with the write options (option id, value).
    Ref<vorx::IWriter> writerFor(vorx::IDrive* drive,
                                 std::initializer_list<std::pair<int32_t, int32_t>> options) {
        auto writer = Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engine.get()));
        EXPECT_TRUE(writer->SetDrive(drive));
        auto values = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
        // Only the listed options are set; a test that passes none runs on the writer's defaults.
        for (const auto& [id, value] : options) {
            values->SetInt(id, value);
        }
        EXPECT_TRUE(writer->SetOptions(values.get()));
        return writer;
    }
    // The disc type has to suit the disc in the drive. These tests pair 1 with cdR, 2 with cdRw, 5
    // with dvdR and 6 with dvdPlusR. Pass closed as false for a disc that is to take another
    // session.
    static Ref<MemoryDiscImage> dataImage(int32_t discType, const Bytes& data, bool closed = true) {
        auto image = Ref<MemoryDiscImage>::adopt(new MemoryDiscImage(discType, closed));
        image->addSession().addData(data);
        return image;
    }
    // The progress percents of kind 1 the host heard, in order.
    std::vector<int> progress() const {
        std::vector<int> out;
        for (const auto& call : m_feedback->calls()) {
            if (call.what == "progress" && call.kind == 1) {
                out.push_back(static_cast<int>(call.value));
            }
        }
        return out;
    }
    // The first error message (id 0 or below) the host heard, 1 for none.
    int32_t firstError() const {
        for (const int32_t id : m_feedback->messageIds()) {
            if (id <= 0) {
                return id;
            }
        }
        // Errors have ids of 0 or below, so 1 cannot be mistaken for one.
        return 1;
    }
    std::string texts() { return host_ ? host_->texts : std::string(); }
    // The default is far beyond the number of questions a test brings about, so the host only
    // listens and answers no.
    void listen(int stopAt = 1 << 30) {
        host_ = Ref<StoppingFeedback>::adopt(new StoppingFeedback(stopAt));
        m_engine->SetFeedback(host_.get(), vorx::FeedbackParameters{0, false});
    }
    Ref<StoppingFeedback> host_;
    static bool contains(const std::vector<int32_t>& ids, int32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
};

TEST_F(WriterTest, IsoImageGoesToDvdPlusRAndIsVerified) {
    const Bytes& iso = isoImage();
    if (iso.empty()) {
        GTEST_SKIP() << "genisoimage is not installed";
    }
    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    const auto writer =
        writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}, {vorx::kOptionVerify, 1}});
    const auto image = dataImage(6, iso);
    ASSERT_TRUE(writer->SetDiscImage(image.get()));
    EXPECT_FALSE(writer->NeedsErase());
    // Drops what the setup reported, so that the progress and message checks below see only the
    // write and the comparison.
    m_feedback->clear();

    ASSERT_TRUE(writer->Write());
    const auto device = vorx::query<vorx::IDriveDevice>(drive.get(), vorx::kIdDriveDevice);
    const auto disc = Ref<vorx::IDisc>::adopt(device->GetDisc());
    ASSERT_TRUE(disc);
    EXPECT_TRUE(writer->Verify(disc.get()));

    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);
    const uint32_t blocks = static_cast<uint32_t>(iso.size() / kBlock);
    EXPECT_TRUE(m_fake.readBlocks(0, blocks) == iso) << "the medium holds the image";
    // The write's progress, then the comparison's, each rising to 100.
    const auto percents = progress();
    // The first 100 ends the write's part of the list. For 0, 50, 100, 10, 100 the split falls
    // after the third value, and each part rises by itself. A second 100 from the write would land
    // in the comparison's part and break its order.
    const auto written = std::find(percents.begin(), percents.end(), 100);
    ASSERT_NE(written, percents.end());
    EXPECT_TRUE(std::is_sorted(percents.begin(), written + 1)) << "the write's progress";
    EXPECT_TRUE(std::is_sorted(written + 1, percents.end())) << "the comparison's progress";
    EXPECT_EQ(percents.back(), 100);
    const auto ids = m_feedback->messageIds();
    EXPECT_TRUE(contains(ids, 37)) << "recording started";
    EXPECT_TRUE(contains(ids, 38)) << "recording completed";
    EXPECT_EQ(firstError(), 1) << "no error";
    EXPECT_EQ(Ref<vorx::ISessionedDiscImage>::adopt(writer->GetDiscImage()).get(), image.get());
}

TEST_F(WriterTest, SimulationLeavesTheDiscBlank) {
    const auto drive =
        attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter, "CDD2600");
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}, {1, 1}});
    // The temporary Ref is gone after this statement, so the writer has to hold a reference of its
    // own to the image.
    writer->SetDiscImage(dataImage(1, patternBytes(200 * kBlock, 3)).get());
    ASSERT_TRUE(writer->Simulate());
    EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
    EXPECT_TRUE(m_fake.testWrite()) << "the drive was told to keep the laser off";
    // This check must come before the real write, which would give the comparison something to
    // read.
    EXPECT_FALSE(writer->Verify(nullptr)) << "a simulation leaves nothing to compare";
    // Option 1 is still set from the simulation, so this also shows that Write() records for real
    // despite it.
    EXPECT_TRUE(writer->Write()) << "the real write follows";
    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);
}

TEST_F(WriterTest, TheExpectedMediumIsOneThatTakesTheImage) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    auto writer = writerFor(drive.get(), {});
    const auto discWriter = vorx::query<vorx::IDiscWriter>(writer.get(), vorx::kIdDiscWriter);
    ASSERT_TRUE(discWriter);
    EXPECT_FALSE(Ref<vorx::IMedium>::adopt(discWriter->GetExpectedMedium())) << "no image yet";
    EXPECT_FALSE(discWriter->GetCopySource());
    const auto image = dataImage(6, patternBytes(500 * kBlock, 1));
    writer->SetDiscImage(image.get());
    const auto expected = Ref<vorx::IMedium>::adopt(discWriter->GetExpectedMedium());
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected->GetDiscType(), 6);
    const auto copySource = Ref<vorx::IInterface>::adopt(discWriter->GetCopySource());
    EXPECT_TRUE(vorx::query<vorx::ISessionedDiscImage>(copySource.get(), 85))
        << "the copy source lists the image's sessions";

    const auto blankDvd = discOf<vorx::IMedium>(drive.get(), vorx::kIdMedium);
    ASSERT_TRUE(blankDvd);
    EXPECT_TRUE(discWriter->IsExpectedMedium(blankDvd.get()));
    // The same blank disc is asked about again; only the image's disc type has changed, from 6 to
    // 1.
    writer->SetDiscImage(dataImage(1, patternBytes(500 * kBlock, 1)).get());
    EXPECT_FALSE(discWriter->IsExpectedMedium(blankDvd.get())) << "a CD image on a DVD";
}

TEST_F(WriterTest, AfterTheWriteTheExpectedMediumIsTheDiscThatHoldsTheImage) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    const auto discWriter = vorx::query<vorx::IDiscWriter>(writer.get(), vorx::kIdDiscWriter);
    ASSERT_TRUE(discWriter);
    // The answer to IsExpectedMedium depends on the writer's state. Before the write it is a disc
    // with room for the image, after it the disc that holds the image, and a new SetDiscImage
    // returns to the first meaning.
    writer->SetDiscImage(dataImage(6, patternBytes(300 * kBlock, 4)).get());
    ASSERT_TRUE(writer->Write());
    ASSERT_EQ(m_fake.disc().status, DiscStatus::complete);

    // The closed disc has no room left, and it is the one the comparison reads.
    const auto written = discOf<vorx::IMedium>(drive.get(), vorx::kIdMedium);
    ASSERT_TRUE(written);
    EXPECT_EQ(vorx::query<vorx::IDiscInfo>(written.get(), vorx::kIdDiscInfo)->GetFreeCapacity(), 0);
    EXPECT_TRUE(discWriter->IsExpectedMedium(written.get()));

    // A blank disc, or one holding less than the session, is not.
    const auto expects = [&](const FakeDisc& disc) {
        // settle() has to follow the change of disc, so that the medium fetched next belongs to
        // the inserted one.
        m_fake.insertDisc(disc);
        settle();
        return discWriter->IsExpectedMedium(
            discOf<vorx::IMedium>(drive.get(), vorx::kIdMedium).get());
    };
    EXPECT_FALSE(expects(FakeDisc::blank(Profile::dvdPlusR)));
    // 100 recorded blocks are fewer than the 300 of the session. The status is set to complete, as
    // on the written disc, so that the refusal rests on the amount of data.
    FakeDisc shorter = FakeDisc::recorded(Profile::dvdPlusR, 100);
    shorter.status = DiscStatus::complete;
    EXPECT_FALSE(expects(shorter));

    // A new image is expected on a disc that takes it again.
    writer->SetDiscImage(dataImage(6, patternBytes(300 * kBlock, 5)).get());
    // The same kind of blank disc was refused a few lines above; the new image alone makes it
    // acceptable.
    EXPECT_TRUE(expects(FakeDisc::blank(Profile::dvdPlusR)));
}

TEST_F(WriterTest, ComparisonFindsABlockThatDiffers) {
    const Bytes data = patternBytes(400 * kBlock, 9);
    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    const auto image = dataImage(6, data);
    writer->SetDiscImage(image.get());
    EXPECT_FALSE(writer->Verify(nullptr)) << "nothing written yet";
    ASSERT_TRUE(writer->Write());
    Bytes spoiled(kBlock, 0xEE);
    // Changes the medium behind the writer's back. Block 321 lies inside the 400 written ones, so
    // the comparison has to come across it.
    m_fake.writeBlocks(321, spoiled);
    // The refused Verify above may have left an error of its own, and firstError() would return
    // that one instead.
    m_feedback->clear();
    EXPECT_FALSE(writer->Verify(nullptr));
    EXPECT_EQ(firstError(), -87);
}

TEST_F(WriterTest, SecondSessionIsAppendedToCdR) {
    const Bytes first = patternBytes(300 * kBlock, 1);
    const Bytes second = patternBytes(200 * kBlock, 2);
    const auto drive = attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    // Track at once, the disc left open.
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 1}});
    // The image is marked as not closed. A closed one would finish the disc, and there would be no
    // second session to append.
    writer->SetDiscImage(dataImage(1, first, false).get());
    ASSERT_TRUE(writer->Write());
    ASSERT_EQ(m_fake.disc().status, DiscStatus::appendable);

    const auto source = Ref<TargetedSource>::adopt(new TargetedSource(second));
    // Unlike SetDiscImage, this lets the source build for the disc in the drive: the writer passes
    // the disc type, the next free track start and whether to close. It has to come after the
    // first Write, or the start would be that of a blank disc.
    ASSERT_TRUE(writer->CreateDiscImage(source.get()));
    EXPECT_EQ(source->seen.discType, 1);
    EXPECT_EQ(source->seen.startBlock, m_fake.disc().nextTrackStart);
    EXPECT_FALSE(source->seen.closeDisc);
    EXPECT_FALSE(writer->NeedsErase());
    ASSERT_TRUE(writer->Write());

    const auto disc = m_fake.disc();
    EXPECT_EQ(disc.sessions, 2);
    ASSERT_EQ(disc.tracks.size(), 2u);
    EXPECT_EQ(disc.tracks[1].start, source->seen.startBlock);
    EXPECT_TRUE(m_fake.readBlocks(disc.tracks[1].start, 200) == second);
    // Appending must not touch the 300 blocks that were there before.
    EXPECT_TRUE(m_fake.readBlocks(0, 300) == first) << "the first session stays";
    EXPECT_TRUE(writer->Verify(nullptr)) << "the second session compares";
}

TEST_F(WriterTest, AudioTracksDiscAtOnceGiveThePcmBack) {
    const Bytes one = patternBytes(300 * kFrame, 5);
    const Bytes two = patternBytes(180 * kFrame, 77);
    const auto drive =
        attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter, "CDD2600");
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    // Installed before the write so that a failure can print the message texts as well as the ids.
    listen();
    auto image = Ref<MemoryDiscImage>::adopt(new MemoryDiscImage(1));
    auto& session = image->addSession();
    session.addAudio(one);
    session.addAudio(two, 150);
    writer->SetDiscImage(image.get());
    ASSERT_TRUE(writer->Write()) << ::testing::PrintToString(m_feedback->messageIds()) << texts();

    const auto disc = m_fake.disc();
    EXPECT_EQ(disc.status, DiscStatus::complete);
    ASSERT_EQ(disc.tracks.size(), 2u);
    EXPECT_TRUE(m_fake.readRawBlocks(disc.tracks[0].start, 300) == one) << "track 1";
    EXPECT_TRUE(m_fake.readRawBlocks(disc.tracks[1].start, 180) == two) << "track 2";
    // The second track starts 150 blocks after the first one's end: if track 1 starts at 0 and has
    // 300 blocks, track 2 starts at 450.
    EXPECT_EQ(disc.tracks[1].start - (disc.tracks[0].start + 300), 150u) << "the pause";
}

TEST_F(WriterTest, StopAnswerEndsTheWriteWithinOneRun) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    // The host says no twice and yes to the third question. The image of 3000 blocks is large
    // enough that the write is still going on by then.
    const auto host = Ref<StoppingFeedback>::adopt(new StoppingFeedback(3));
    m_engine->SetFeedback(host.get(), vorx::FeedbackParameters{0, false});
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    writer->SetDiscImage(dataImage(6, patternBytes(3000 * kBlock, 4)).get());
    // 0x2A is the SCSI WRITE (10) command. The count is taken as a baseline, because the fake
    // counts from the time it was set up.
    const int writesBefore = m_fake.callCount(0x2A);

    EXPECT_FALSE(writer->Write());
    EXPECT_EQ(host->asked.size(), 3u)
        << "no question after the yes" << ::testing::PrintToString(host->asked);
    EXPECT_TRUE(std::all_of(host->asked.begin(), host->asked.end(), [](int32_t kind) {
        return kind == 1;
    })) << ::testing::PrintToString(host->asked);
    // Three questions go with three writes: the run that the yes falls into is completed, and a
    // fourth is not sent.
    EXPECT_EQ(m_fake.callCount(0x2A) - writesBefore, 3) << "the run under way ends, no other";
    EXPECT_NE(m_fake.disc().status, DiscStatus::complete);
    const auto error =
        std::find_if(host->ids.begin(), host->ids.end(), [](int32_t id) { return id <= 0; });
    ASSERT_NE(error, host->ids.end());
    // Only the first error is fixed; others may follow it as the write winds up.
    EXPECT_EQ(*error, -56) << "the stop is the first error";
}

TEST_F(WriterTest, FinishingAWriteLeavesTheReadingBackToTheVerification) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    writer->SetDiscImage(dataImage(6, patternBytes(1000 * kBlock, 6)).get());
    EXPECT_FALSE(writer->FinishDisc(nullptr)) << "nothing written yet";
    ASSERT_TRUE(writer->Write());

    // The written disc is there: the write ends without reading a block back, once.
    const int readsAfterWrite = m_fake.callCount(0x28);
    EXPECT_TRUE(writer->FinishDisc(nullptr));
    EXPECT_EQ(m_fake.callCount(0x28), readsAfterWrite);
    EXPECT_TRUE(writer->Verify(nullptr));
    // 1000 / 256 is 3 in integer division, a lower limit: at 256 blocks a read, 1000 blocks take
    // four reads.
    EXPECT_GE(m_fake.callCount(0x28) - readsAfterWrite, 1000 / 256)
        << "the verification reads the session back";
}

TEST_F(WriterTest, TheVerificationsStopEndsTheComparison) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    writer->SetDiscImage(dataImage(6, patternBytes(1000 * kBlock, 6)).get());
    ASSERT_TRUE(writer->Write());

    // The host answers only the verification's question, and that with yes.
    const auto host = Ref<StoppingFeedback>::adopt(new StoppingFeedback(1, 2));
    m_engine->SetFeedback(host.get(), vorx::FeedbackParameters{0, false});
    const int readsBefore = m_fake.callCount(0x28);
    EXPECT_FALSE(writer->Verify(nullptr));
    EXPECT_EQ(m_fake.callCount(0x28), readsBefore) << "nothing was read back after the yes";
    EXPECT_NE(std::find(host->asked.begin(), host->asked.end(), 2), host->asked.end())
        << ::testing::PrintToString(host->asked);
    const auto error =
        std::find_if(host->ids.begin(), host->ids.end(), [](int32_t id) { return id <= 0; });
    ASSERT_NE(error, host->ids.end());
    EXPECT_EQ(*error, -56) << "the stop is the first error";
}

TEST_F(WriterTest, RewritableDiscIsErasedFirst) {
    const auto drive =
        attachDrive(FakeDisc::recorded(Profile::cdRw, 500), FakeDriveKind::cdWriter, "CDD2600");
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    writer->SetDiscImage(dataImage(2, patternBytes(100 * kBlock, 8)).get());
    EXPECT_TRUE(writer->NeedsErase()) << "a finished CD-RW";
    bool changed = false;
    // Erase changes only the disc. The image stays set, which is why NeedsErase() can be asked
    // again and Write() called without another SetDiscImage.
    ASSERT_TRUE(writer->Erase(vorx::kEraseQuick, &changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
    EXPECT_FALSE(writer->NeedsErase());
    listen();
    EXPECT_TRUE(writer->Write()) << ::testing::PrintToString(m_feedback->messageIds()) << texts();
    EXPECT_TRUE(writer->Verify(nullptr));
}

TEST_F(WriterTest, AnOpenRewritableIsKeptOnlyForAJobThatContinuesIt) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::cdRw), FakeDriveKind::cdWriter);
    // Track at once, the disc left open with a first session.
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 1}});
    writer->SetDiscImage(dataImage(2, patternBytes(300 * kBlock, 1), false).get());
    ASSERT_TRUE(writer->Write());
    ASSERT_EQ(m_fake.disc().status, DiscStatus::appendable);
    // Taking the image away leaves the writer with no session that could continue the disc, so an
    // open disc counts as one to be erased.
    writer->SetDiscImage(nullptr);
    EXPECT_TRUE(writer->NeedsErase()) << "no job built yet: the data is in the way";
    // An image built for another disc, whose session starts beyond this disc's free part.
    auto stale = Ref<MemoryDiscImage>::adopt(new MemoryDiscImage(2, false));
    // The first session is a placeholder for data on the other disc. The new one starts at 20000,
    // which does not match where this disc goes on.
    stale->addSession(0, true);
    stale->addSession(20000).addData(patternBytes(50 * kBlock, 2));
    writer->SetDiscImage(stale.get());
    EXPECT_TRUE(writer->NeedsErase()) << "an image made for another disc does not continue it";
    const auto source =
        Ref<TargetedSource>::adopt(new TargetedSource(patternBytes(80 * kBlock, 5)));
    ASSERT_TRUE(writer->CreateDiscImage(source.get()));
    // A start of 0 would mean an image for an empty disc, and the check below would then prove
    // nothing about continuing one.
    ASSERT_GT(source->seen.startBlock, 0);
    EXPECT_FALSE(writer->NeedsErase()) << "the session built to continue the disc keeps it";
}

TEST_F(WriterTest, EraseBlanksQuicklyOrTheWholeDiscWithProgress) {
    struct Case {
        const char* name;
        int32_t mode;
        uint8_t blankByte1;  // immediate bit and blanking type
        // What block 0 must hold afterwards, having been filled with 0xAB: a quick blank leaves
        // the byte as it was, a full one clears it.
        uint8_t firstByteAfter;
    };
    // In the second byte of the command, 0x10 is the immediate bit, which lets the drive return
    // while it is still blanking. The low bits are the type: 1 for the minimal blank and 0 for the
    // whole disc, hence 0x11 and 0x10.
    const Case cases[] = {
        {"quick", vorx::kEraseQuick, 0x11, 0xAB},
        {"full", vorx::kEraseFull, 0x10, 0x00},
    };
    const auto drive =
        attachDrive(FakeDisc::recorded(Profile::cdRw, 500), FakeDriveKind::cdWriter, "CDD2600");
    const auto writer = writerFor(drive.get(), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the disc blank, so each one starts with a freshly recorded disc.
        m_fake.insertDisc(FakeDisc::recorded(Profile::cdRw, 500));
        settle();
        m_fake.writeBlocks(0, std::vector<uint8_t>(kBlock, 0xAB));
        // The command log runs on over both cases. The count taken here shows that exactly one
        // more blank was sent, and that back() is the one from this case.
        const size_t blanksBefore = commandsWith(0xA1).size();
        m_feedback->clear();
        bool changed = false;
        ASSERT_TRUE(writer->Erase(c.mode, &changed))
            << ::testing::PrintToString(m_feedback->messageIds());
        EXPECT_TRUE(changed);
        const auto blanks = commandsWith(0xA1);
        ASSERT_EQ(blanks.size(), blanksBefore + 1);
        EXPECT_EQ(blanks.back()[1], c.blankByte1);
        EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
        EXPECT_EQ(m_fake.readBlocks(0, 1)[0], c.firstByteAfter)
            << "only a full blank overwrites the data area";
        const auto percents = progress();
        // One value could be a lone 100 at the end. Two or more show that the progress was also
        // reported on the way.
        ASSERT_GE(percents.size(), 2u) << "progress while the drive blanks";
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_EQ(percents.back(), 100);
    }
}

// One way for a write to fail. The flags are applied after the writer and the image are set up,
// and firstError is the id of the first error that the host must hear.
struct FailureCase {
    const char* name;
    FakeDisc disc;
    uint32_t blocks;  // of the image, 0 for none
    bool removeDisc;
    bool refuseWrites;
    int32_t firstError;
};

// 150 blocks of room, fewer than the 200 of the image that the table pairs with it.
FakeDisc smallDisc() {
    FakeDisc disc = FakeDisc::blank(Profile::dvdPlusR);
    disc.capacity = 150;
    return disc;
}

class WriterFailureTest : public WriterTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WriterFailureTest, AnswersFalseWithItsEngineMessage) {
    const FailureCase& c = GetParam();
    const auto drive = attachDrive(c.disc, FakeDriveKind::dvdWriter);
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}});
    if (c.blocks > 0) {
        writer->SetDiscImage(dataImage(6, patternBytes(c.blocks * kBlock, 6)).get());
    }
    // The disc is taken out only after the image was set, so the failure is met by Write and not
    // by the setup.
    if (c.removeDisc) {
        m_fake.removeDisc();
    }
    if (c.refuseWrites) {
        // Makes the WRITE (10) commands fail with sense key 3, a medium error, and additional code
        // 0x0C, a write error. The setup succeeds, and the failure comes from the drive once
        // blocks are sent.
        m_fake.addFault(FakeFault{0x2A, 1, 1000, FakeFault::sense, 0x03, 0x0C, 0x00});
    }
    m_feedback->clear();
    EXPECT_FALSE(writer->Write());
    EXPECT_EQ(firstError(), c.firstError);
    EXPECT_FALSE(writer->Verify(nullptr)) << "nothing was written";
}

// Each row changes one thing against a write that would work. DiscTooSmall, for example, offers
// 200 blocks to a disc of 150, and NoImage uses a block count of 0 so that SetDiscImage is not
// called.
const FailureCase kFailures[] = {
    {"NoDisc", FakeDisc::blank(Profile::dvdPlusR), 50, true, false, -89},
    {"DiscTooSmall", smallDisc(), 200, false, false, -34},
    {"ClosedDisc", FakeDisc::recorded(Profile::dvdPlusR, 300), 50, false, false, -44},
    {"NoImage", FakeDisc::blank(Profile::dvdPlusR), 0, false, false, -29},
    {"DriveRefusesTheBlocks", FakeDisc::blank(Profile::dvdPlusR), 50, false, true, -25},
};

// The row's name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must not occur twice in the table.
INSTANTIATE_TEST_SUITE_P(Writes, WriterFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Counts the provider's notices.
class FilterListener final
    : public vorx::CInterface_Impl<vorx::IOptionsFilterProviderListener, 155> {
public:
    // The notices in the order of arrival, since the test compares the whole list and not just the
    // number.
    std::vector<std::string> calls;
    void OnAttach(vorx::IInterface*) override { calls.push_back("attached"); }
    void OnDetach(vorx::IInterface*) override { calls.push_back("detached"); }
    void OnFilterChanged(vorx::IOptionsFilterProvider*) override { calls.push_back("changed"); }
};

// Adds nothing to WriterTest; it gives the test without a table a suite of its own.
class WriterFilterTest : public WriterTest {};

// A drive with a blank disc and a question about one option: whether the value is allowed, and
// which default the filter gives. The default belongs to the option and does not depend on the
// value.
struct FilterCase {
    const char* name;
    Profile profile;
    FakeDriveKind kind;
    const char* product;
    int32_t option;
    int32_t value;
    bool allowed;
    int32_t def;
};

class WriterFilterCaseTest : public WriterTest, public ::testing::WithParamInterface<FilterCase> {};

// The filter is created after the drive has been set, because the provider gives none without a
// drive or a disc.
TEST_P(WriterFilterCaseTest, TheDiscDecidesWhatTheOptionsMayTake) {
    const FilterCase& c = GetParam();
    const auto drive = attachDrive(FakeDisc::blank(c.profile), c.kind, c.product);
    const auto writer = writerFor(drive.get(), {});
    const auto provider =
        Ref<vorx::IOptionsFilterProvider>::adopt(writer->GetOptionsFilterProvider());
    const auto filter = Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter());
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->IsValueAllowed(c.option, c.value), c.allowed);
    EXPECT_EQ(filter->GetDefault(c.option), c.def);
}

// The rows show the medium and the drive both having a say. Option 1 with value 1 is allowed on
// the first CD-R but not on the DVD+R, and option 5 refuses 0 on a CD-R in the drive of the second
// row, where its default is 1.
const FilterCase kFilterCases[] = {
    {"SimulationOnCdR", Profile::cdR, FakeDriveKind::cdWriter, "CDD2600", 1, 1, true, 0},
    {"NoSessionAtOnceWithoutTheDrivesSupport", Profile::cdR, FakeDriveKind::cdWriter, "FAKE WRITER",
     5, 0, false, 1},
    {"NoFormattingOfCdR", Profile::cdR, FakeDriveKind::cdWriter, "CDD2600", 17, 1, false, 0},
    {"NoSimulationOnDvdPlusR", Profile::dvdPlusR, FakeDriveKind::dvdWriter, "FAKE WRITER", 1, 1,
     false, 0},
    {"HighestSpeed", Profile::dvdPlusR, FakeDriveKind::dvdWriter, "FAKE WRITER", 14, 0, true, 0},
    {"NoNegativeSpeed", Profile::dvdPlusR, FakeDriveKind::dvdWriter, "FAKE WRITER", 14, -5, false,
     0},
    {"Verification", Profile::dvdPlusR, FakeDriveKind::dvdWriter, "FAKE WRITER", 4, 1, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Media, WriterFilterCaseTest, ::testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriterFilterTest, ListenersHearTheDriveChangeAndTheWritersEnd) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    auto writer = Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engine.get()));
    const auto provider =
        Ref<vorx::IOptionsFilterProvider>::adopt(writer->GetOptionsFilterProvider());
    EXPECT_FALSE(Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter())) << "no drive yet";
    const auto listener = Ref<FilterListener>::adopt(new FilterListener);
    // Registered before SetDrive, so that the change of drive is heard as a notice after the
    // attachment.
    ASSERT_TRUE(provider->AddListener(listener.get()));
    writer->SetDrive(drive.get());
    EXPECT_TRUE(Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter()));
    m_fake.removeDisc();
    EXPECT_FALSE(Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter())) << "no disc";
    // The provider is held by a reference of its own and outlives the writer. Its listeners are
    // told of the writer's end, and it still has to accept RemoveListener afterwards.
    writer.reset();
    // Three notices in all: taking the disc out makes CreateFilter return nothing but does not
    // send a notice.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"attached", "changed", "detached"}));
    EXPECT_TRUE(provider->RemoveListener(listener.get()));
}

}  // namespace

namespace {

// A medium without a test-write mode cannot be simulated on: the simulation ends at once with
// the engine's error and sends no block, while the media that have one keep their laser off.
struct SimulationCase {
    const char* name;
    Profile profile;
    FakeDriveKind kind;
    const char* product;
    int32_t discType;
    // The result expected from Simulate(), which also selects the branch of checks in the test
    // body.
    bool simulates;
};

class WriterSimulationTest : public WriterTest,
                             public ::testing::WithParamInterface<SimulationCase> {};

TEST_P(WriterSimulationTest, ASimulationEndsCleanlyAndLeavesTheDiscBlank) {
    const SimulationCase& c = GetParam();
    const auto drive = attachDrive(FakeDisc::blank(c.profile), c.kind, c.product);
    const auto writer = writerFor(drive.get(), {{vorx::kOptionWriteMode, 2}, {1, 1}});
    writer->SetDiscImage(dataImage(c.discType, patternBytes(300 * kBlock, 6)).get());
    // Called after the setup, so that the list holds only what is reported from the simulation on.
    listen();
    const int writesBefore = m_fake.callCount(0x2A);
    EXPECT_EQ(writer->Simulate(), c.simulates) << texts();
    EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
    const auto error =
        std::find_if(host_->ids.begin(), host_->ids.end(), [](int32_t id) { return id <= 0; });
    // A drive that can simulate has to be sent write commands, or the test would pass without any
    // work done. One that cannot must give its error before the first block goes out.
    if (c.simulates) {
        EXPECT_EQ(error, host_->ids.end()) << texts();
        EXPECT_GT(m_fake.callCount(0x2A), writesBefore);
    } else {
        ASSERT_NE(error, host_->ids.end());
        EXPECT_EQ(*error, -46) << texts();
        EXPECT_NE(texts().find("test-write"), std::string::npos) << texts();
        EXPECT_EQ(m_fake.callCount(0x2A), writesBefore) << "no block is sent";
    }
    // True for both branches: a simulation that succeeded leaves nothing to compare either.
    EXPECT_FALSE(writer->Verify(nullptr)) << "nothing was written";
}

// DVD-R and DVD+R differ here with the same drive kind and product name, so the medium alone
// decides whether a simulation is possible.
const SimulationCase kSimulationCases[] = {
    {"CdR", Profile::cdR, FakeDriveKind::cdWriter, "CDD2600", 1, true},
    {"DvdMinusR", Profile::dvdR, FakeDriveKind::dvdWriter, "FAKE WRITER", 5, true},
    {"DvdPlusR", Profile::dvdPlusR, FakeDriveKind::dvdWriter, "FAKE WRITER", 6, false},
};

INSTANTIATE_TEST_SUITE_P(Media, WriterSimulationTest, ::testing::ValuesIn(kSimulationCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
