/*
 * Runs data, audio and image-file projects through the writer from end to end. The fixture
 * supplies a configured writer, data projects filled from memory and a temporary directory, while
 * the engine and the fake drive come from its base. A test passes its project to CreateDiscImage,
 * which builds the image for the disc as it is at that moment, and Write then records it. That
 * order matters for a second session, whose image can only be built once the first is on the disc.
 * Results are read from the fake medium itself, with Verify or an external tool as a further check
 * in some tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Writer.h"
#include "vorx/engine/AudioProject.h"
#include "vorx/engine/AudioTrack.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/DiscImageProject.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/Writer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/MemoryDiscImage.h"

// The writer with the engine's own projects: each builds its image for the disc in the fake
// drive, the writer writes it, and what the medium holds is compared with the sources.

namespace {

namespace stdfs = std::filesystem;
using enginetest::Bytes;
using enginetest::patternBytes;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vorx::Ref;

// adopt() takes over the reference that makeNarrowText returns, so the text is released together
// with the Ref. A temporary made inside a call lasts until that call is over.
Ref<vorx::IString> text(const std::string& narrow) {
    return Ref<vorx::IString>::adopt(vorx::makeNarrowText(narrow.c_str(), -1));
}

// Appends the low 16 bits, low byte first as WAV fields need, whatever the host's byte order:
// 0x1234 becomes 34 12. put32 sends its low half first, so 44100 (0xAC44) becomes 44 AC 00 00.
void put16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A 16-bit 44.1 kHz stereo WAV file of the PCM.
std::string waveFile(const Bytes& pcm) {
    // The body starts right after the RIFF size field, so its length is the value that field
    // needs: 36 bytes of headers plus the PCM. No pad byte is added, so the PCM has to be an even
    // number of bytes.
    std::string body = "WAVEfmt ";
    put32(body, 16);
    put16(body, 1);
    put16(body, 2);
    put32(body, 44100);
    // Bytes per second: 44100 sample pairs of 4 bytes give 176400. The two fields after it, 4
    // bytes per pair and 16 bits per sample, must agree with this rate.
    put32(body, 44100 * 4);
    put16(body, 4);
    put16(body, 16);
    body += "data";
    put32(body, static_cast<uint32_t>(pcm.size()));
    body.append(pcm.begin(), pcm.end());
    std::string file = "RIFF";
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

class WriterProjectTest : public FakeDriveFixture {
protected:
    Ref<vorx::IWriter> writerFor(vorx::IDrive* drive, int32_t writeMode, int32_t verify = 0) {
        auto writer = Ref<vorx::IWriter>::adopt(vorx::engine::CreateWriter(m_engine.get()));
        writer->SetDrive(drive);
        auto options = Ref<vorx::IOptions>::adopt(vorx::makeOptions());
        options->SetInt(vorx::kOptionWriteMode, writeMode);
        options->SetInt(vorx::kOptionVerify, verify);
        writer->SetOptions(options.get());
        return writer;
    }
    // A data project of named files (their contents kept by the test).
    Ref<vorx::engine::CDataProject_Impl> dataProject(
        const std::vector<std::pair<std::string, const Bytes*>>& files) {
        auto project = Ref<vorx::engine::CDataProject_Impl>::adopt(
            vorx::engine::CDataProject_Impl::create(m_engine.get()));
        project->AddFileSystem(text("Joliet").get());
        auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
        for (const auto& [name, bytes] : files) {
            auto stream = Ref<vorx::IReadStream>::adopt(
                m_engine->CreateMemoryStream(bytes->data(), bytes->size(), nullptr));
            // The returned node is adopted only to check it and to drop its reference. EXPECT is
            // used because a fatal ASSERT does not compile in a function that returns a value.
            EXPECT_TRUE(
                Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text(name).get(), stream.get())));
        }
        return project;
    }
    tooltest::TempDir m_dir{"writer-projects"};
};

TEST_F(WriterProjectTest, DataProjectContinuesTheLastSessionOfACdR) {
    if (!tooltest::haveTools({"xorriso"})) {
        GTEST_SKIP() << "xorriso is not installed";
    }
    const Bytes old = patternBytes(90000, 1);
    const Bytes added = patternBytes(50000, 2);
    const auto drive = attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    const auto writer = writerFor(drive.get(), vorx::kWriteTrackAtOnce);

    const auto first = dataProject({{"old.bin", &old}});
    ASSERT_TRUE(writer->CreateDiscImage(first.get()));
    ASSERT_TRUE(writer->Write());
    ASSERT_EQ(m_fake.disc().status, DiscStatus::appendable);

    // This project names only the new file. The earlier one has to be taken over from the disc
    // while the image is built, so CreateDiscImage must run after the first Write.
    const auto second = dataProject({{"added.bin", &added}});
    ASSERT_TRUE(writer->CreateDiscImage(second.get()));
    const auto image = Ref<vorx::ISessionedDiscImage>::adopt(writer->GetDiscImage());
    ASSERT_EQ(image->GetSessionCount(), 2) << "the disc's session and the new one";
    ASSERT_TRUE(writer->Write());
    EXPECT_TRUE(writer->Verify(nullptr));

    const auto disc = m_fake.disc();
    ASSERT_EQ(disc.sessions, 2);
    const auto& last = disc.tracks.back();
    // Reading from block 0, not from the new session, keeps every block of the saved file at its
    // disc address. The new tree can then point back to the old file's blocks, and last.start
    // works as the superblock sector for xorriso.
    const Bytes medium = m_fake.readBlocks(0, last.start + last.length);
    const stdfs::path saved = m_dir.path / "disc.iso";
    tooltest::writeFile(saved, medium.data(), medium.size());
    // The new session's tree holds the earlier file beside the new one.
    int status = 0;
    const std::string listing =
        tooltest::captureAll("xorriso -indev stdio:" + tooltest::quote(saved) + " -load sbsector " +
                                 std::to_string(last.start) + " -ls / 2>&1",
                             &status);
    EXPECT_EQ(status, 0) << listing;
    EXPECT_NE(listing.find("old.bin"), std::string::npos) << listing;
    EXPECT_NE(listing.find("added.bin"), std::string::npos) << listing;
    const stdfs::path out = m_dir.path / "old.out";
    // Without -osirrox on, xorriso refuses to copy files out to the disk. The status is not
    // checked here: a failed extraction leaves nothing to read, and the comparison with the 90000
    // source bytes fails.
    tooltest::captureAll("xorriso -indev stdio:" + tooltest::quote(saved) + " -load sbsector " +
                             std::to_string(last.start) + " -osirrox on -extract /old.bin " +
                             tooltest::quote(out) + " 2>&1",
                         &status);
    std::ifstream in(out, std::ios::binary);
    EXPECT_TRUE(Bytes(std::istreambuf_iterator<char>(in), {}) == old) << "the earlier file";
}

// A disc whose first session used most of it: the next session still fits into the blocks
// left, although it starts far beyond the number of blocks left.
TEST_F(WriterProjectTest, ANewSessionFitsIntoTheRoomLeftOnANearlyFullCdR) {
    const Bytes old = patternBytes(90000, 3);
    const Bytes added = patternBytes(20000, 4);
    FakeDisc small = FakeDisc::blank(Profile::cdR);
    small.capacity = 15000;
    const auto drive = attachDrive(small, FakeDriveKind::cdWriter);
    const auto writer = writerFor(drive.get(), vorx::kWriteTrackAtOnce);

    const auto first = dataProject({{"old.bin", &old}});
    ASSERT_TRUE(writer->CreateDiscImage(first.get()));
    ASSERT_TRUE(writer->Write());
    ASSERT_EQ(m_fake.disc().status, DiscStatus::appendable);
    // Twice the start exceeding the capacity means that the start exceeds what is left: a start at
    // 8000 of 15000 leaves 7000. Without this the test would pass even if start and room were
    // mixed up.
    ASSERT_GT(m_fake.disc().nextTrackStart * 2, small.capacity)
        << "the second session must start beyond the room left";

    const auto second = dataProject({{"added.bin", &added}});
    ASSERT_TRUE(writer->CreateDiscImage(second.get()));
    ASSERT_TRUE(writer->Write());
    EXPECT_EQ(m_fake.disc().sessions, 2);
}

TEST_F(WriterProjectTest, WaveFilesDiscAtOnceGiveTheirPcmBack) {
    const Bytes one = patternBytes(441 * 2352, 11);
    // 236200 bytes fill 100 blocks of 2352 and 1000 bytes of another, so the track takes 101
    // blocks.
    const Bytes two = patternBytes(100 * 2352 + 1000, 22);  // not whole frames: padded
    const auto drive =
        attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter, "CDD2600");
    const auto writer = writerFor(drive.get(), vorx::kWriteDiscAtOnceFinalize);
    auto project = Ref<vorx::engine::CAudioProject_Impl>::adopt(
        vorx::engine::CAudioProject_Impl::create(m_engine.get()));
    int index = 0;
    for (const Bytes* pcm : {&one, &two}) {
        const stdfs::path path = m_dir.path / ("track" + std::to_string(++index) + ".wav");
        const std::string wav = waveFile(*pcm);
        tooltest::writeFile(path, wav.data(), wav.size());
        auto stream = Ref<vorx::IReadStream>::adopt(
            vorx::engine::openWaveFile(m_engine.get(), path.string()));
        ASSERT_TRUE(stream);
        ASSERT_GE(project->AddTrack(stream.get(), 150), 0);
    }
    ASSERT_TRUE(writer->CreateDiscImage(project.get()));
    ASSERT_TRUE(writer->Write());

    const auto disc = m_fake.disc();
    EXPECT_EQ(disc.status, DiscStatus::complete);
    ASSERT_EQ(disc.tracks.size(), 2u);
    EXPECT_TRUE(m_fake.readRawBlocks(disc.tracks[0].start, 441) == one) << "track 1";
    // Block 101 holds the last 1000 PCM bytes, followed by 1352 bytes of padding that must be
    // zero. The track is found by its recorded start, so the check does not depend on where the
    // pause was put.
    const Bytes back = m_fake.readRawBlocks(disc.tracks[1].start, 101);
    EXPECT_TRUE(std::equal(two.begin(), two.end(), back.begin())) << "track 2";
    EXPECT_TRUE(std::all_of(back.begin() + static_cast<long>(two.size()), back.end(),
                            [](uint8_t b) { return b == 0; }))
        << "the last frame is padded with silence";
}

TEST_F(WriterProjectTest, IsoFileIsCopiedToADiscAndReadBackTheSame) {
    // An image file of our own: a data project's session saved to disk.
    const Bytes content = patternBytes(300000, 9);
    const auto source = dataProject({{"payload.bin", &content}});
    // An empty target stands for no particular disc, so the session is built without a drive.
    const auto built = Ref<vorx::ISessionedDiscImage>::adopt(source->CreateDiscImage({}));
    ASSERT_TRUE(built);
    const auto session = Ref<vorx::IDiscImageSession>::adopt(built->GetSession(0));
    const auto track = Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(0));
    const auto blocks = Ref<vorx::IBlockReadStream>::adopt(track->CreateStream());
    Bytes iso(blocks->GetSize());
    // Read takes a count of blocks but returns a count of bytes, hence the comparison with the
    // buffer's size.
    ASSERT_EQ(blocks->Read(iso.data(), blocks->GetBlockCount()), iso.size());
    const stdfs::path file = m_dir.path / "copy.iso";
    tooltest::writeFile(file, iso.data(), iso.size());

    const auto drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR), FakeDriveKind::dvdWriter);
    const auto writer = writerFor(drive.get(), vorx::kWriteDiscAtOnceFinalize, 1);
    auto project = Ref<vorx::engine::CDiscImageProject_Impl>::adopt(
        vorx::engine::CDiscImageProject_Impl::create(m_engine.get()));
    const std::u16string locator = vorx::engine::fileLocatorOf(file.string());
    ASSERT_TRUE(project->SetSourceFile(
        Ref<vorx::IString>::adopt(
            vorx::makeWideText(locator.c_str(), static_cast<int32_t>(locator.size())))
            .get()));
    ASSERT_TRUE(writer->CreateDiscImage(project.get()));
    ASSERT_TRUE(writer->Write());
    EXPECT_TRUE(writer->Verify(nullptr));
    // The division drops a partial block, so an image that is not a multiple of 2048 bytes would
    // fail here by its length.
    EXPECT_TRUE(m_fake.readBlocks(0, static_cast<uint32_t>(iso.size() / 2048)) == iso);
}

}  // namespace
