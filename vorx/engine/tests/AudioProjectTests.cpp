/*
 * Tests the audio side of the disc engine, from WAV bytes up to finished disc images and the
 * creators that measure them against a disc. Small helpers build WAV files and samples in memory;
 * projects take these in as tracks or files, CreateDiscImage turns them into sessions and tracks,
 * and the tests read the blocks back. Failures are judged by the message ids gathered in the
 * manager's recording sink, so the sink is cleared where earlier messages would blur the result.
 * The creator test calls install() and sets a global manager before it makes projects through the
 * exported functions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/Component.h"
#include "vorx/DiscTypes.h"
#include "vorx/Drive.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioProject.h"
#include "vorx/engine/AudioTrack.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/ProjectImageCreator.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/SessionedDiscImage.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

namespace {

namespace stdfs = std::filesystem;
using projecttest::text;
using vorx::Ref;
using vorx::engine::CAudioProject_Impl;

// RIFF fields and PCM samples are little-endian, so the low byte goes first whatever the machine's
// own order: 0x1234 becomes 34 12.
void put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
// Low half first, which keeps all four bytes little-endian: 44100 (0x0000AC44) becomes 44 AC 00
// 00.
void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A WAV file: an optional chunk before the format, the format, then the data.
std::string wave(const std::string& pcm, uint16_t channels = 2, uint32_t rate = 44100,
                 uint16_t bits = 16, const std::string& extra = {}, uint32_t claimedData = 0) {
    // The body is built first because the RIFF size counts what follows it: the WAVE mark is
    // included, the eight bytes of "RIFF" and the size itself are not.
    std::string body = "WAVE";
    if (!extra.empty()) {
        body += "LIST";
        put32(body, static_cast<uint32_t>(extra.size()));
        body += extra;
        // RIFF chunks start at even offsets. The pad byte is not counted in the chunk's size, so
        // "abc" is announced as 3 bytes and takes 4.
        if (extra.size() % 2) {
            body.push_back('\0');
        }
    }
    body += "fmt ";
    put32(body, 16);
    // Format tag 1 is plain PCM.
    put16(body, 1);
    put16(body, channels);
    put32(body, rate);
    // Bytes per second, then bytes per frame: the defaults give 44100 * 2 * 16 / 8 = 176400 and 2
    // * 16 / 8 = 4.
    put32(body, rate * channels * bits / 8);
    put16(body, static_cast<uint16_t>(channels * bits / 8));
    put16(body, bits);
    body += "data";
    // A claimedData of 0 stands for the true size, so this helper cannot make a file that holds
    // sound but claims none.
    put32(body, claimedData ? claimedData : static_cast<uint32_t>(pcm.size()));
    body += pcm;
    std::string file = "RIFF";
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// frames of a tone, 4 bytes each; seed tells tracks apart.
std::string tone(size_t frames, int seed) {
    std::string pcm;
    for (size_t i = 0; i < frames; ++i) {
        // Both sums wrap at 16 bits. The first channel starts at seed * 1000 and climbs by 97 a
        // frame, the second starts at seed and climbs by 13, so swapped channels, a shifted frame
        // or another track's sound show up as a difference.
        put16(pcm, static_cast<uint16_t>((i * 97 + static_cast<size_t>(seed) * 1000) & 0xFFFF));
        put16(pcm, static_cast<uint16_t>((i * 13 + static_cast<size_t>(seed)) & 0xFFFF));
    }
    return pcm;
}

// Gives the ids in the order the sink holds them. Nothing is cleared here, so the list reaches
// back to the last clear() or to the manager's creation.
std::vector<int32_t> messageIds(vorx::IManager* manager) {
    std::vector<int32_t> ids;
    for (const auto& m : vorx::recordingSinkOf(manager)->messages()) {
        ids.push_back(m.id);
    }
    return ids;
}

// Reads a whole track in one call. Read takes a count of blocks but returns bytes, so the buffer
// is sized by GetSize() and the helper serves tracks of 2048 and of 2352 bytes a block. After a
// short read the test is marked failed, yet the string still comes back at full size.
std::string trackBytes(vorx::IDiscImageSession* session, int32_t index) {
    auto track = Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(index));
    auto blocks = Ref<vorx::IBlockReadStream>::adopt(track->CreateStream());
    std::string bytes(blocks->GetSize(), '\0');
    EXPECT_EQ(blocks->Read(bytes.data(), blocks->GetBlockCount()), bytes.size());
    return bytes;
}

TEST(WaveFile, LayoutsAndFormats) {
    struct Case {
        const char* what;
        std::string file;
        bool ok;
        uint64_t offset;
        uint64_t bytes;
    };
    const std::string pcm = tone(10, 1);
    // The plain header is 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data header, so
    // sound starts at 44. A LIST header, "abc" and the pad byte add 8 + 3 + 1 = 12, giving 56. Ten
    // frames are 40 bytes, and a claim of 1000 must be cut down to them. The cut at byte 30 falls
    // inside the format chunk, which ends at 36.
    const Case cases[] = {
        {"plain", wave(pcm), true, 44, 40},
        {"a chunk of odd length before the format", wave(pcm, 2, 44100, 16, "abc"), true, 56, 40},
        {"data claimed longer than the file", wave(pcm, 2, 44100, 16, {}, 1000), true, 44, 40},
        {"mono", wave(pcm, 1), false, 0, 0},
        {"22 kHz", wave(pcm, 2, 22050), false, 0, 0},
        {"8 bit", wave(pcm, 2, 44100, 8), false, 0, 0},
        {"not RIFF", "RIFX" + wave(pcm).substr(4), false, 0, 0},
        {"cut in the header", wave(pcm).substr(0, 30), false, 0, 0},
    };
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stream = Ref<vorx::IReadStream>::adopt(
            manager->CreateMemoryStream(c.file.data(), c.file.size(), nullptr));
        // Fresh for each case, so values left by an earlier file cannot satisfy the checks.
        vorx::engine::WaveLayout layout;
        std::string error;
        ASSERT_EQ(vorx::engine::readWaveLayout(stream.get(), layout, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(layout.dataOffset, c.offset);
            EXPECT_EQ(layout.dataBytes, c.bytes);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(AudioProjectImage, WaveTracksGiveTheirPcmBackFromTheTrackStreams) {
    tooltest::TempDir dir("audioproject");
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto project = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager.get()));
    // A short track (padded to four seconds), one of an odd length and one with a pause.
    const std::vector<std::string> pcm = {tone(100 * 588, 1), tone(400 * 588 + 17, 2),
                                          tone(301 * 588, 3)};
    // Pauses are in blocks, 75 to the second. With 588 frames to a 2352-byte block the three
    // tracks fill 100, 401 (400 and a rest of 17 frames) and 301 blocks.
    const std::vector<int32_t> pauses = {0, 0, 75};
    for (size_t i = 0; i < pcm.size(); ++i) {
        const stdfs::path path = dir.path / ("track" + std::to_string(i) + ".wav");
        tooltest::writeFile(path, wave(pcm[i]));
        auto stream =
            Ref<vorx::IReadStream>::adopt(vorx::engine::openWaveFile(manager.get(), path.string()));
        ASSERT_TRUE(stream) << path;
        EXPECT_EQ(project->AddTrack(stream.get(), pauses[i]), static_cast<int32_t>(i));
    }
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->IsClosed());  // disc at once finalizes
    EXPECT_EQ(vorx::engine::CSessionedDiscImage_Impl::from(image.get())->GetMode(), 1);
    // The sink has not been cleared since the manager was made, so opening the files and adding
    // the tracks must not have left further messages either.
    EXPECT_EQ(messageIds(manager.get()), std::vector<int32_t>{53});
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    ASSERT_EQ(session->GetTrackCount(), 3);
    // The first track gets 150 blocks, two seconds, although its pause was given as 0; the other
    // two keep the pause they were added with.
    const int32_t pregaps[] = {150, 0, 75};
    // The 100 blocks of the first track are raised to the minimum of 300; 401 and 301 lie above it
    // and stay.
    const int64_t blocks[] = {300, 401, 301};
    for (int32_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        auto track = Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(t));
        const vorx::DiscTrackInfo info = track->GetInfo();
        EXPECT_EQ(info.kind, vorx::kTrackAudio);
        EXPECT_EQ(info.control, 0);
        EXPECT_EQ(info.pregap, pregaps[t]);
        EXPECT_EQ(info.blocks, blocks[t]);
        const std::string bytes = trackBytes(session.get(), t);
        // A wrong length has to stop the test here: if the padding were missing, the search for a
        // non-zero byte below would start at the end of the string, find nothing and pass.
        ASSERT_EQ(bytes.size(), static_cast<size_t>(blocks[t]) * 2352);
        const std::string& source = pcm[static_cast<size_t>(t)];
        // Testing the result of compare() keeps a mismatch from printing the hundreds of kilobytes
        // of a track.
        EXPECT_TRUE(bytes.compare(0, source.size(), source) == 0);
        // Whatever follows the sound must be silence. In the second track that is 2352 - 17 * 4 =
        // 2284 bytes.
        EXPECT_EQ(bytes.find_first_not_of('\0', source.size()), std::string::npos);
    }
    // Track at once leaves the decision on finalizing to the user.
    project->SetWriteMode(1);
    project->SetValue(0);
    // This is a second image from the same project, so the first build must have left the tracks
    // in place. With closeDisc false the image stays open, and its mode is 0 where it was 1
    // before.
    image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({.closeDisc = false}));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->IsClosed());
    EXPECT_EQ(vorx::engine::CSessionedDiscImage_Impl::from(image.get())->GetMode(), 0);
}

TEST(AudioProjectImage, BadInputFailsWithAnEngineMessage) {
    tooltest::TempDir dir("audioproject");
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    struct Case {
        const char* what;
        std::string file;  // empty: no file at all
        int32_t message;
    };
    const Case cases[] = {
        {"a missing file", {}, vorx::engine::kMessageFileError},
        {"mono sound", wave(tone(10, 1), 1), vorx::engine::kMessageFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so the expected list holds this case's message alone.
        vorx::recordingSinkOf(manager.get())->clear();
        const stdfs::path path = dir.path / "sound.wav";
        // Both cases share one path. Removing the file first makes an empty Case::file really mean
        // that nothing is there; remove() accepts a path that does not exist.
        stdfs::remove(path);
        if (!c.file.empty()) {
            tooltest::writeFile(path, c.file);
        }
        EXPECT_FALSE(Ref<vorx::IReadStream>::adopt(
            vorx::engine::openWaveFile(manager.get(), path.string())));
        EXPECT_EQ(messageIds(manager.get()), std::vector<int32_t>{c.message});
    }
    auto project = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager.get()));
    // The sink is next cleared after the comparison of three ids below, so their order is checked
    // too: the project without tracks, the hundredth track, then the image that is too large.
    vorx::recordingSinkOf(manager.get())->clear();
    EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({})));
    const std::string pcm = tone(44100 * 60, 4);  // one minute
    auto stream =
        Ref<vorx::IReadStream>::adopt(manager->CreateMemoryStream(pcm.data(), pcm.size(), nullptr));
    // One stream is added 99 times, so it must be able to back many tracks at once.
    for (int i = 0; i < 99; ++i) {
        ASSERT_EQ(project->AddTrack(stream.get(), 0), i);
    }
    // 99 is the highest track number on a CD. AddTrack answers -1 for one more, and -28 goes to
    // the sink.
    EXPECT_EQ(project->AddTrack(stream.get(), 0), -1);
    // 99 minutes are 99 * 60 * 75 = 445500 blocks even without a pregap, against the 360000
    // allowed here.
    EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(
        project->CreateDiscImage({.discType = 1, .capacityBlocks = 80 * 60 * 75})));
    EXPECT_EQ(messageIds(manager.get()),
              (std::vector<int32_t>{vorx::engine::kMessageFailure, -28,
                                    vorx::engine::kMessageCapacityExceeded}));
    // Files go in beyond the disc's 99 tracks; the disc image refuses them.
    {
        const std::filesystem::path wav =
            std::filesystem::path(::testing::TempDir()) / "hundredth-track.wav";
        tooltest::writeFile(wav, wave(tone(588 * 300, 6)));
        auto files = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager.get()));
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(Ref<vorx::IAudioTrack>::adopt(
                files->InsertTrack(-1, text(wav.string().c_str()).get())))
                << i;
        }
        // Drops whatever the insertions reported, so the -28 is known to come from building the
        // image.
        vorx::recordingSinkOf(manager.get())->clear();
        EXPECT_FALSE(
            Ref<vorx::ISessionedDiscImage>::adopt(files->CreateDiscImage({.discType = 1})));
        EXPECT_EQ(messageIds(manager.get()), std::vector<int32_t>{-28});
    }
}

TEST(AudioProjectImage, FilesInTheDataComponentMakeAMixedModeDisc) {
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto project = Ref<CAudioProject_Impl>::adopt(CAudioProject_Impl::create(manager.get()));
    // The data component is reached by query from the audio project itself, so files added under
    // its root go into the same image as the tracks.
    auto data = vorx::query<vorx::IDataComponent>(static_cast<vorx::IProject*>(project.get()),
                                                  vorx::kIdDataComponent);
    ASSERT_TRUE(data);
    auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    const std::string readme = "about the disc\n";
    auto file = Ref<vorx::IReadStream>::adopt(
        manager->CreateMemoryStream(readme.data(), readme.size(), nullptr));
    ASSERT_TRUE(
        Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("readme.txt").get(), file.get())));
    const std::string pcm = tone(588 * 300, 5);
    auto sound =
        Ref<vorx::IReadStream>::adopt(manager->CreateMemoryStream(pcm.data(), pcm.size(), nullptr));
    project->AddTrack(sound.get(), 0);
    auto image = Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({}));
    ASSERT_TRUE(image);
    auto session = Ref<vorx::IDiscImageSession>::adopt(image->GetSession(0));
    auto kinds = vorx::query<vorx::ITrackList>(session.get(), vorx::kIdTrackList);
    ASSERT_EQ(kinds->GetTrackCount(), 2);
    // The files come first as a Mode 1 track, which moves the project's track 0 to index 1 of the
    // session.
    EXPECT_EQ(kinds->GetTrackKind(0), vorx::kTrackMode1);
    EXPECT_EQ(kinds->GetTrackKind(1), vorx::kTrackAudio);
    auto audio = Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(1));
    // The sound gets 150 blocks of pregap after the data track, although its pause was 0.
    EXPECT_EQ(audio->GetInfo().pregap, 150);
    const std::string dataTrack = trackBytes(session.get(), 0);
    // ISO 9660 puts its first volume descriptor in sector 16, a type byte followed by the mark
    // CD001, hence byte 16 * 2048 + 1 = 32769. The offset holds only if the track stream delivers
    // 2048-byte user data without sector headers.
    EXPECT_EQ(dataTrack.substr(16 * 2048 + 1, 5), "CD001");
    EXPECT_NE(dataTrack.find(readme), std::string::npos);
}

// A disc as the drive layer describes it; with typeCapacity one written from its start whose
// size the drive did not tell.
class FakeDiscInfo final : public vorx::CInterface_Impl<vorx::IDiscInfo, vorx::kIdDiscInfo> {
public:
    FakeDiscInfo(int32_t type, bool empty, int64_t capacity, int64_t free,
                 bool typeCapacity = false)
        : type_(type),
          empty_(empty),
          capacity_(capacity),
          free_(free),
          typeCapacity_(typeCapacity) {}
    int32_t GetDiscType() override { return type_; }
    int64_t GetCapacity() override { return capacity_; }
    int64_t GetFreeCapacity() override { return free_; }
    int64_t GetTotalCapacity() override { return capacity_; }
    vorx::IEnum* GetWriteSpeeds() override { return nullptr; }
    bool IsEmpty() override { return empty_; }
    // True for a blank disc and also for a written one of unknown size, which is treated as if
    // erased first.
    bool UsesWholeCapacity() override { return empty_ || typeCapacity_; }
    bool UsesTypeCapacity() override { return typeCapacity_; }
    bool IsErasable() override { return vorx::isDiscTypeRewriteable(type_); }
    bool IsFinalized() override { return false; }
    bool IsMultisession() override { return !empty_; }
    int32_t GetLayerCount() override { return 1; }
    // Used blocks follow from the two capacities: the written discs below have 359847 - 100000 =
    // 259847, a blank one 0.
    int64_t GetBlockCount() override { return capacity_ - free_; }
    int32_t GetSessionCount() override { return empty_ ? 0 : 1; }
    // The facts are withheld even when GetSessionCount() says 1, and the record is left untouched,
    // so a caller has to look at the result first.
    bool GetSession(int32_t, vorx::DiscSessionFacts*) override { return false; }
    bool GetTrack(int32_t, int32_t, vorx::DiscTrackFacts*) override { return false; }

private:
    int32_t type_;
    bool empty_;
    int64_t capacity_;
    int64_t free_;
    bool typeCapacity_;
};

TEST(ProjectImageCreator, TheGlobalFactoryAnswersCreatorsForDataAndAudioProjects) {
    vorx::engine::install();
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    // The global manager is set while the factory and both projects are obtained and withdrawn
    // before the first creator is made, so the creators have to work without it.
    VORX_Project_SetManager(manager.get());
    vorx::IDiscImageCreatorFactory* rawFactory = nullptr;
    ASSERT_TRUE(VORX_Project_GetGlobalDiscImageCreatorFactory(vorx::kIdDiscImageCreatorFactory,
                                                              &rawFactory));
    auto global = Ref<vorx::IDiscImageCreatorFactory>::adopt(rawFactory);
    using Create = bool (*)(int32_t, vorx::IInterface**);
    // The exports are looked up by name, and the cast checks nothing, so Create must match their
    // real signature: an interface id in, an owned interface out.
    auto createData = reinterpret_cast<Create>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_Project_CreateDataProject"));
    auto createAudio = reinterpret_cast<Create>(
        vorx::findExportedName(vorx::exportedNames(), "VORX_Project_CreateAudioProject"));
    vorx::IInterface* out = nullptr;
    ASSERT_TRUE(createData(vorx::kIdDataProject, &out));
    // Takes ownership before the next call writes to out, or the first project's reference would
    // be lost.
    auto dataProject = Ref<vorx::IInterface>::adopt(out);
    ASSERT_TRUE(createAudio(vorx::kIdProject, &out));
    auto audioProject = Ref<vorx::IInterface>::adopt(out);
    VORX_Project_SetManager(nullptr);

    // The data project holds a 1 MiB file; the audio project one minute of sound.
    auto data = vorx::query<vorx::IDataComponent>(dataProject.get(), vorx::kIdDataComponent);
    auto root = Ref<vorx::IDataDirectory>::adopt(data->GetRootDirectory());
    auto zeros = Ref<vorx::IReadStream>::adopt(manager->CreatePaddingStream(1 << 20, nullptr));
    ASSERT_TRUE(
        Ref<vorx::IDataNode>::adopt(root->AddStreamFile(text("zeros.bin").get(), zeros.get())));
    auto audio = vorx::query<vorx::IAudioComponent>(audioProject.get(), vorx::kIdAudioComponent);
    // One second of CD sound is 176400 bytes, so the minute is 10584000 bytes or 4500 blocks of
    // 2352.
    auto minute = Ref<vorx::IReadStream>::adopt(manager->CreatePaddingStream(60 * 176400, nullptr));
    ASSERT_EQ(audio->AddTrack(minute.get(), 0), 0);

    struct Case {
        const char* what;
        vorx::IInterface* project;
        int64_t blockBytes;
        bool onBlankCdR, onBlankDvdR, onWrittenCdRw, onWrittenCdR;
    };
    // Sound needs a CD, so it is refused on the DVD-R. On a written disc it is accepted if the
    // disc is rewriteable, while data may go onto a written CD-R as well.
    const Case cases[] = {
        {"data", dataProject.get(), 2048, true, true, true, true},
        {"audio", audioProject.get(), 2352, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The factory's reference sits in a temporary that ends with this statement, so query has
        // to give back a reference of its own.
        auto creator = vorx::query<vorx::IDiscImageCreator>(
            Ref<vorx::IInterface>::adopt(global->CreateDiscImageCreator(c.project, 0)).get(),
            vorx::kIdDiscImageCreator);
        ASSERT_TRUE(creator);
        EXPECT_EQ(Ref<vorx::IInterface>::adopt(creator->GetProject()).get(), c.project);
        EXPECT_EQ(creator->ConvertBlocksToBytes(10), 10 * c.blockBytes);
        const int64_t size = creator->GetEstimatedSize();
        // Data may take less than 200 blocks beyond the 1 MiB of its file. Sound must come to 150
        // pregap blocks plus 4500, with less than one block of leeway.
        EXPECT_GE(size, c.blockBytes == 2048 ? (1 << 20) : (150 + 4500) * 2352);
        EXPECT_LT(size, c.blockBytes == 2048 ? (1 << 20) + 200 * 2048 : (150 + 4501) * 2352);
        // Sectors have 2048 bytes for sound too, rounded up: 4650 * 2352 = 10936800 bytes give
        // 5341.
        EXPECT_EQ(creator->GetSizeSectors(), (size + 2047) / 2048);

        auto blankCdR = Ref<FakeDiscInfo>::adopt(new FakeDiscInfo(1, true, 359847, 359847));
        auto blankDvdR = Ref<FakeDiscInfo>::adopt(new FakeDiscInfo(5, true, 2298496, 2298496));
        auto writtenCdRw = Ref<FakeDiscInfo>::adopt(new FakeDiscInfo(2, false, 359847, 100000));
        auto writtenCdR = Ref<FakeDiscInfo>::adopt(new FakeDiscInfo(1, false, 359847, 100000));
        auto tinyCdR = Ref<FakeDiscInfo>::adopt(new FakeDiscInfo(1, true, 100, 100));
        // Both capacities are 0 and UsesTypeCapacity() is true, so judging by the numbers alone
        // would find no room.
        auto closedCdRw = Ref<FakeDiscInfo>::adopt(new FakeDiscInfo(2, false, 0, 0, true));
        EXPECT_EQ(creator->CanWriteOnto(blankCdR.get()), c.onBlankCdR);
        EXPECT_EQ(creator->CanWriteOnto(blankDvdR.get()), c.onBlankDvdR);
        EXPECT_EQ(creator->CanWriteOnto(writtenCdRw.get()), c.onWrittenCdRw);
        EXPECT_EQ(creator->CanWriteOnto(writtenCdR.get()), c.onWrittenCdR);
        EXPECT_EQ(creator->CanWriteOnto(tinyCdR.get()), c.onBlankCdR)
            << "a disc too small suits the image; its room is the caller's comparison";
        EXPECT_EQ(creator->CanWriteOnto(closedCdRw.get()), c.onWrittenCdRw);
        auto requirements = Ref<vorx::IMediumRequirements>::adopt(creator->GetRequirements());
        EXPECT_EQ(requirements->AcceptsDiscType(text("DVD-R").get(), true), c.onBlankDvdR);
        EXPECT_TRUE(requirements->AcceptsDiscType(text("CD-R").get(), true));

        auto target = vorx::query<vorx::IDiscImageTarget>(creator.get(), vorx::kIdDiscImageTarget);
        ASSERT_TRUE(target);
        // Without a target the space counts as unlimited.
        EXPECT_EQ(target->GetFreeSpace(0, 0), std::numeric_limits<int64_t>::max());
        EXPECT_FALSE(target->SetTarget(zeros.get()));  // not a disc
        ASSERT_TRUE(target->SetTarget(tinyCdR.get()));
        // 100 blocks are at most 235200 bytes, less than either image needs; the answer stops at 0
        // and does not go negative.
        EXPECT_EQ(target->GetFreeSpace(0, 0), 0) << "no room on the small disc";
        ASSERT_TRUE(target->SetTarget(closedCdRw.get()));
        EXPECT_EQ(target->GetFreeSpace(0, 0),
                  vorx::maximumDiscCapacity(2, -1) * c.blockBytes - size)
            << "the type's capacity counts for a disc erased first";
        ASSERT_TRUE(target->SetTarget(blankCdR.get()));
        EXPECT_EQ(target->GetFreeSpace(0, 0), 359847 * c.blockBytes - size);
        // Both arguments count 2048-byte sectors, for sound too: 10 + 2 take off 24576 bytes.
        EXPECT_EQ(target->GetFreeSpace(10, 2), 359847 * c.blockBytes - size - 12 * 2048);

        auto image = Ref<vorx::ISessionedDiscImage>::adopt(creator->CreateDiscImage({}));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetSessionCount(), 1);
    }
    // A creator of one kind refuses a project of the other.
    auto iso =
        Ref<vorx::IDiscImageCreatorFactory>::adopt(vorx::engine::makeIsoImageCreatorFactory());
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(iso->CreateDiscImageCreator(audioProject.get(), 0)));
    // A stream is no project at all, and the factory answers null for it just as for the wrong
    // kind of project.
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(iso->CreateDiscImageCreator(zeros.get(), 0)));
}

}  // namespace
