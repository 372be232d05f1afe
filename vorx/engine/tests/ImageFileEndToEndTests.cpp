// Projects written to image files through the serializer and read back by outside tools: WAV
// files as the tracks of a CUE/BIN pair, a mixed-mode CD in our own image file, and dumps of
// discs in a fake drive converted back by bchunk.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioProject.h"
#include "vorx/engine/AudioTrack.h"
#include "vorx/engine/CopyProject.h"
#include "vorx/engine/Serializer.h"
#include "vorx/engine/tests/FakeDriveFixture.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::text;
using vorx::Ref;
using namespace vorx::engine;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// One raw CD sector in bytes: 588 stereo frames of 4 bytes each. Sample counts written as 588 * n
// below therefore fill n whole sectors.
constexpr size_t kFrame = 2352;

// Appends the low bytes of value, lowest first, whatever the host's byte order: 44100 in 4 bytes
// becomes 44 AC 00 00. Higher bytes are dropped when bytes is small, and bytes must not exceed 4,
// since a wider shift of a 32-bit value is undefined.
void put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
}

// A 16-bit 44.1 kHz stereo WAV file of pcm.
std::string wave(const std::string& pcm) {
    std::string out = "RIFF";
    // The RIFF length leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36, then the samples.
    put(out, static_cast<uint32_t>(36 + pcm.size()), 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 2, 2);
    put(out, 44100, 4);
    // Bytes per second, then bytes per stereo frame: two channels of 2 bytes give 4, and 44100 * 4
    // is 176400. Both must agree with the channel count and sample width written around them.
    put(out, 44100 * 4, 4);
    put(out, 4, 2);
    put(out, 16, 2);
    out += "data";
    put(out, static_cast<uint32_t>(pcm.size()), 4);
    return out + pcm;
}

// Stereo frames of two tones.
std::string tone(size_t frames, int seed) {
    // Each channel is a rising ramp that wraps below 32768, so a sample stays positive as a signed
    // 16-bit value. With seed 1 the left channel steps by 41 and the right by 71; another seed
    // changes both steps, so tracks of different seeds can be told apart. The result holds frames
    // * 4 bytes.
    std::string pcm;
    for (size_t i = 0; i < frames; ++i) {
        put(pcm, static_cast<uint16_t>((i * (40 + seed)) % 20000), 2);
        put(pcm, static_cast<uint16_t>((i * (70 + seed)) % 30000), 2);
    }
    return pcm;
}

// The path is put behind the scheme as it stands, with no escaping, so it should hold no character
// that has a meaning in a URL.
Ref<vorx::IString> url(const stdfs::path& path) {
    return Ref<vorx::IString>::adopt(vorx::makeNarrowText(("file://" + path.string()).c_str(), -1));
}

// The returned Ref owns the format. Used as a temporary in a Save call, it lives until that whole
// call has ended, so the bare pointer from get() stays valid for it.
Ref<vorx::IFileFormat> format(vorx::IMultiUrlSerializer* serializer, const char* identifier) {
    return Ref<vorx::IFileFormat>::adopt(serializer->FindFileFormat(text(identifier).get()));
}

// Gives the ids in the order of the manager's recording sink. The tests print them when a Save
// fails, to show what the engine reported.
std::vector<int32_t> messageIds(vorx::IManager* manager) {
    std::vector<int32_t> ids;
    for (const auto& m : vorx::recordingSinkOf(manager)->messages()) {
        ids.push_back(m.id);
    }
    return ids;
}

// Runs bchunk on the pair in folder; its outputs are named "out" and the track number.
void runBchunk(const stdfs::path& folder, const std::string& stem, bool waves) {
    // The shell changes into the folder first, so the outputs and the log land beside the pair.
    // Only the folder is quoted: stem must be a plain word without spaces or shell characters.
    const std::string command = "cd " + tooltest::quote(folder) + " && bchunk " +
                                (waves ? "-w " : "") + stem + ".bin " + stem +
                                ".cue out > bchunk.log 2>&1";
    // A failed assertion leaves this helper but not its caller, which goes on and then fails on
    // the missing output as well.
    ASSERT_EQ(tooltest::run(command), 0) << tooltest::readFile<std::string>(folder / "bchunk.log");
}

std::string wavePcm(const stdfs::path& path) {
    const std::string bytes = tooltest::readFile<std::string>(path);
    EXPECT_GT(bytes.size(), 44u);
    // The header of 44 bytes is the layout wave() writes: 12 + 24 + 8. A shorter file has already
    // been counted as a failure, and the empty string avoids the exception substr would throw for
    // a start past the end.
    return bytes.size() > 44 ? bytes.substr(44) : std::string();
}

TEST(ImageFileProjects, WaveFilesWrittenToCueBinComeBackThroughBchunk) {
    if (!tooltest::haveTools({"bchunk"})) {
        GTEST_SKIP() << "bchunk is not installed";
    }
    tooltest::TempDir dir("imagefile-e2e");
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const auto project = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager.get()));
    // The second track ends inside a frame: the rest of its last frame is silence.
    const std::vector<std::string> pcm = {tone(588 * 320, 1), tone(588 * 310 + 100, 2)};
    for (size_t i = 0; i < pcm.size(); ++i) {
        const stdfs::path path = dir.path / ("track" + std::to_string(i) + ".wav");
        tooltest::writeFile(path, wave(pcm[i]));
        const auto sound =
            Ref<vorx::IReadStream>::adopt(openWaveFile(manager.get(), path.string()));
        ASSERT_TRUE(sound);
        // Zero is accepted as a valid result; a negative one ends the test.
        ASSERT_GE(project->AddTrack(sound.get(), 150), 0);
    }
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(manager.get()));
    ASSERT_TRUE(serializer->Save(static_cast<vorx::IProject*>(project.get()),
                                 url(dir.path / "sound.cue").get(),
                                 format(serializer.get(), kFormatCueBin).get(), 0))
        << ::testing::PrintToString(messageIds(manager.get()));
    runBchunk(dir.path, "sound", true);
    for (size_t i = 0; i < pcm.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string got = wavePcm(dir.path / ("out0" + std::to_string(i + 1) + ".wav"));
        // Rounded up to whole sectors. The first track is exactly 320 sectors and keeps its 752640
        // bytes; the second has 729520 bytes, a little over 310 sectors, and comes back as 311
        // sectors or 731472 bytes.
        ASSERT_EQ(got.size(), (pcm[i].size() + kFrame - 1) / kFrame * kFrame);
        // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of kilobytes of
        // samples.
        EXPECT_TRUE(got.substr(0, pcm[i].size()) == pcm[i]);
        // For the second track this covers the 1952 bytes of padding. For the first the search
        // starts at the end of the string and finds nothing, which passes too.
        EXPECT_EQ(got.find_first_not_of('\0', pcm[i].size()), std::string::npos);
    }
}

TEST(ImageFileProjects, AMixedModeCdRoundTripsThroughOurOwnImageFile) {
    tooltest::TempDir dir("imagefile-e2e");
    const auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    const auto project = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager.get()));
    // The audio project also offers a data side through this query. The file added under its root
    // makes the data track, which with two sounds gives the three tracks expected below.
    const auto data = vorx::query<vorx::IDataComponent>(static_cast<vorx::IProject*>(project.get()),
                                                        vorx::kIdDataComponent);
    ASSERT_TRUE(data);
    const auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    const std::string readme(50000, 'r');
    const auto file = Ref<vorx::IReadStream>::adopt(
        manager->CreateMemoryStream(readme.data(), readme.size(), nullptr));
    ASSERT_TRUE(
        Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("readme.txt").get(), file.get())));
    const std::string pcm = tone(588 * 150, 3);
    for (int i = 0; i < 2; ++i) {
        const auto sound = Ref<vorx::IReadStream>::adopt(
            manager->CreateMemoryStream(pcm.data(), pcm.size(), nullptr));
        ASSERT_GE(project->AddTrack(sound.get(), 150), 0);
    }
    // The image is made once and kept, so the loaded copy is compared with the very object that
    // was saved and not with a second build of the project.
    const auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(manager.get()));
    const stdfs::path saved = dir.path / "mixed.zubdisc";
    ASSERT_TRUE(serializer->Save(image.get(), url(saved).get(), nullptr, 0))
        << ::testing::PrintToString(messageIds(manager.get()));
    // The cast is not checked at run time, so the interface id passed to Load and the type in the
    // cast must name the same interface.
    const auto back = Ref<vorx::ISessionedDiscImage>::adopt(static_cast<vorx::ISessionedDiscImage*>(
        serializer->Load(url(saved).get(), vorx::kIdSessionedDiscImage, nullptr, 0)));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetSessionCount(), 1);
    const auto a = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    const auto b = Ref<vorx::IDiscImageSession>::adopt(back->GetSession(0));
    ASSERT_EQ(b->GetTrackCount(), 3);
    for (int32_t t = 0; t < 3; ++t) {
        const vorx::DiscTrackInfo ia = Ref<vorx::IDiscImageTrack>::adopt(a->GetTrack(t))->GetInfo();
        const vorx::DiscTrackInfo ib = Ref<vorx::IDiscImageTrack>::adopt(b->GetTrack(t))->GetInfo();
        EXPECT_EQ(ib.kind, ia.kind) << t;
        EXPECT_EQ(ib.pregap, ia.pregap) << t;
        EXPECT_EQ(ib.blocks, ia.blocks) << t;
        EXPECT_EQ(ib.control, ia.control) << t;
    }
    // Equal track descriptions do not prove equal contents, so the bytes of both sessions are
    // compared as well.
    EXPECT_TRUE(projecttest::sessionBytes(b.get()) == projecttest::sessionBytes(a.get()));
}

// A disc in the fake drive dumped to CUE/BIN; bchunk gives back what the disc holds.
class ImageFileDumpTest : public FakeDriveFixture {
protected:
    // The disc must already hold content: 2048 bytes a sector for data, 2352 for audio. An audio
    // disc must have exactly two tracks, as two outputs are joined. A skip or failed assertion in
    // here returns only from this helper, so callers make it their last step.
    void dumpAndConvert(const Ref<vorx::IDrive>& drive, const std::vector<uint8_t>& content,
                        bool audio) {
        if (!tooltest::haveTools({"bchunk"})) {
            GTEST_SKIP() << "bchunk is not installed";
        }
        tooltest::TempDir dir("imagefile-dump");
        const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
        ASSERT_TRUE(disc);
        const auto project = Ref<CCopyProject_Impl>::adopt(
            CCopyProject_Impl::create(m_engine.get(), vorx::kProjectDump));
        ASSERT_TRUE(project->SetSourceMedium(disc.get()));
        const auto serializer =
            Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(m_engine.get()));
        ASSERT_TRUE(serializer->Save(static_cast<vorx::IProject*>(project.get()),
                                     url(dir.path / "dump.cue").get(),
                                     format(serializer.get(), kFormatCueBin).get(), 0));
        runBchunk(dir.path, "dump", audio);
        const std::string got =
            audio ? wavePcm(dir.path / "out01.wav") + wavePcm(dir.path / "out02.wav")
                  : tooltest::readFile<std::string>(dir.path / "out01.iso");
        // The sizes must match before memcmp, which reads content.size() bytes from both buffers.
        ASSERT_EQ(got.size(), content.size());
        EXPECT_TRUE(std::memcmp(got.data(), content.data(), content.size()) == 0);
        // The host heard the progress of the write and was asked whether to stop.
        bool asked = false;
        // Starting at -1 makes a dump without any progress call of kind 1 fail the check for 100.
        // Later calls overwrite earlier ones, so the final value counts.
        int32_t last = -1;
        for (const RecordingFeedback::Call& call : m_feedback->calls()) {
            asked = asked || call.what == "ask";
            if (call.what == "progress" && call.kind == 1) {
                last = static_cast<int32_t>(call.value);
            }
        }
        EXPECT_TRUE(asked);
        EXPECT_EQ(last, 100);
    }
};

// The host's yes to the stop question ends the dump with -56 and leaves no file.
TEST_F(ImageFileDumpTest, AStopFromTheHostLeavesNoImage) {
    auto drive = attachDrive(FakeDisc::recorded(Profile::cdRom, 500), FakeDriveKind::cdWriter);
    const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    const auto project = Ref<CCopyProject_Impl>::adopt(
        CCopyProject_Impl::create(m_engine.get(), vorx::kProjectDump));
    ASSERT_TRUE(project->SetSourceMedium(disc.get()));
    tooltest::TempDir dir("imagefile-dump");
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(m_engine.get()));
    // Set after the source is in place, so the yes meets the questions asked during Save; it is
    // taken back right afterwards.
    m_feedback->stopAnswer = true;
    EXPECT_FALSE(serializer->Save(static_cast<vorx::IProject*>(project.get()),
                                  url(dir.path / "dump.zubdisc").get(), nullptr, 0));
    m_feedback->stopAnswer = false;
    // Checking the whole folder also catches a partial file left under some other name.
    EXPECT_TRUE(stdfs::is_empty(dir.path));
    const std::vector<int32_t> ids = m_feedback->messageIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), -56), ids.end());
}

TEST_F(ImageFileDumpTest, ADataCdDumpConvertsBackWithBchunk) {
    auto drive = attachDrive(FakeDisc::recorded(Profile::cdRom, 500), FakeDriveKind::cdWriter);
    std::vector<uint8_t> content(500 * 2048);
    for (size_t i = 0; i < content.size(); ++i) {
        // i * 13 alone repeats every 256 bytes and would make all sectors alike. Adding the sector
        // number sets neighbours apart: sector 0 starts with 0 and sector 1 with 1, so a shifted
        // or repeated sector shows.
        content[i] = static_cast<uint8_t>(i * 13 + i / 2048);
    }
    m_fake.writeBlocks(0, std::span(content.data(), content.size()));
    dumpAndConvert(drive, content, false);
}

TEST_F(ImageFileDumpTest, AnAudioCdDumpConvertsBackWithBchunk) {
    auto drive = attachDrive(FakeDisc::audioCd({300, 420}), FakeDriveKind::cdWriter);
    // The 720 sectors are the two tracks together, 300 + 420, in the order in which their outputs
    // are joined.
    std::vector<uint8_t> content(720 * kFrame);
    for (size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<uint8_t>(i * 7 + i / kFrame);
    }
    m_fake.writeRawBlocks(0, content);
    dumpAndConvert(drive, content, true);
}

}  // namespace

// Tracks that stand apart on the disc stand as far apart in the image: the gap before a track
// becomes its pregap, so the data sectors carry the addresses they have on the disc and a disc
// written from the image has its tracks where the original had them.
TEST_F(ImageFileDumpTest, TheGapsBetweenTracksStayInTheImage) {
    FakeDisc source = FakeDisc::audioCd({300});
    // The audio ends at block 300 and the data track starts at 450, which leaves a gap of 150
    // blocks. Its 100 blocks end at 550, the next start set below.
    source.tracks.push_back({450, 100, 1, false, false});
    source.nextTrackStart = 550;
    auto drive = attachDrive(source, FakeDriveKind::cdWriter);
    m_fake.writeRawBlocks(0, std::vector<uint8_t>(300 * kFrame, 0x11));
    m_fake.writeBlocks(450, std::vector<uint8_t>(100 * 2048, 0x22));
    const auto disc = discOf<vorx::IDisc>(drive.get(), vorx::kIdDisc);
    ASSERT_TRUE(disc);
    const auto project = Ref<CCopyProject_Impl>::adopt(
        CCopyProject_Impl::create(m_engine.get(), vorx::kProjectDump));
    ASSERT_TRUE(project->SetSourceMedium(disc.get()));
    tooltest::TempDir dir("imagefile-gaps");
    const auto serializer =
        Ref<vorx::IMultiUrlSerializer>::adopt(makeMultiUrlSerializer(m_engine.get()));
    ASSERT_TRUE(serializer->Save(static_cast<vorx::IProject*>(project.get()),
                                 url(dir.path / "gaps.cue").get(),
                                 format(serializer.get(), kFormatCueBin).get(), 0));
    // At 75 sectors a second the gap of 150 is 00:02:00. INDEX 01 counts sectors in the BIN file,
    // where the gap is not stored, so the 300 audio sectors before it give 00:04:00.
    EXPECT_EQ(tooltest::readFile<std::string>(dir.path / "gaps.cue"),
              "FILE \"gaps.bin\" BINARY\r\n"
              "  TRACK 01 AUDIO\r\n"
              "    INDEX 01 00:00:00\r\n"
              "  TRACK 02 MODE1/2352\r\n"
              "    PREGAP 00:02:00\r\n"
              "    INDEX 01 00:04:00\r\n");
    const auto bin = tooltest::readFile<std::string>(dir.path / "gaps.bin");
    // 300 audio and 100 data sectors; with the gap stored there would be 550.
    ASSERT_EQ(bin.size(), 400 * kFrame);
    // The data track's first sector is block 450 of the disc: 00:08:00 with the lead-in's two
    // seconds, mode 1.
    const auto* header = reinterpret_cast<const uint8_t*>(bin.data()) + 300 * kFrame + 12;
    EXPECT_EQ(header[0], 0x00);
    // Block 450 plus 150 is 600 sectors, or 8 seconds. Had the gap been lost, the track would
    // start at block 300 and this byte would be 6.
    EXPECT_EQ(header[1], 0x08);
    EXPECT_EQ(header[2], 0x00);
    EXPECT_EQ(header[3], 1);
}
