/*
 * Runs whole write jobs through CWriteJobRunner on a fake drive and judges them by the disc that
 * results. A job describes the tracks, a TrackDataSource callback supplies their blocks on
 * request, and the runner reports progress, errors and the data read back. The main test repeats
 * one ISO image over a table of media and has outside tools open the result. The others cover
 * simulation, erasing and formatting, refusals, medium errors, aborting, mixed tracks and a second
 * session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/tests/harness/ImageHarness.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/WriteJobRunner.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

namespace stdfs = std::filesystem;
using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

// User data bytes in one block; the audio track further down uses raw sectors of 2352 bytes
// instead.
constexpr uint32_t kBlock = 2048;
// A recorder class that ends a session written at once with a cache flush (the MMC default
// class has no disc-at-once of its own).
constexpr float kCueSheetRecorder = 61;

// A small tree of files (about 3 MB) and its ISO 9660 + Joliet + UDF image, built once.
struct SourceImage {
    tooltest::TempDir dir{"writejob"};
    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<uint8_t> image;

    SourceImage() {
        const stdfs::path source = dir.path / "source";
        // The fixed seed gives the same file contents in every run, as long as the order of the
        // entries stays the same.
        std::mt19937 random(31);
        // The sizes cover the edges of block handling: under one block, many blocks with a partly
        // filled last one, and a file with no data at all. The names add nested folders and
        // spaces.
        const std::pair<const char*, size_t> entries[] = {
            {"readme.txt", 1200},
            {"data/big.bin", 2500000},
            {"data/nested/small.bin", 70000},
            {"Long file name with spaces.dat", 300001},
            {"empty.txt", 0}};
        for (const auto& [name, size] : entries) {
            std::vector<uint8_t> bytes(size);
            for (auto& b : bytes) {
                b = static_cast<uint8_t>(random());
            }
            stdfs::create_directories((source / name).parent_path());
            tooltest::writeFile(source / name, bytes.data(), bytes.size());
            files[name] = std::move(bytes);
        }
        isoharness::Options options;
        options.joliet = true;
        options.level = 2;
        // The write test looks for this label in isoinfo's output, so both places must change
        // together.
        options.label = "TARNWELL_JOB";
        options.udf = "2.01";
        options.source = source;
        options.output = dir.path / "image.iso";
        std::ostringstream log, err;
        if (isoharness::BuildImageFile(options, log, err) != isoharness::kOk) {
            throw std::runtime_error("image build failed: " + err.str());
        }
        std::ifstream in(options.output, std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Counts whole blocks only; bytes beyond the last full block would not be written or compared.
    uint32_t blocks() const { return static_cast<uint32_t>(image.size() / kBlock); }
};

const SourceImage& sourceImage() {
    // Built on first use and shared by the tests, which saves one image build per medium. If the
    // constructor throws, the next call tries again.
    static const SourceImage built;
    return built;
}

// Describes one track starting at block 0. For a CD written at once the 150 block pregap is part
// of the job, so writing begins at -150. With last set to false the layout counts two sessions,
// which leaves the disc open for another.
WriteJob imageJob(uint32_t blocks, bool cdAtOnce, bool last = true) {
    WriteJob job;
    WriteTrack track;
    track.length = static_cast<int32_t>(blocks);
    if (cdAtOnce) {
        job.kind = 1;
        job.startOffset = -150;
        track.pregap = 150;
    }
    job.tracks = {track};
    job.layoutSessions = last ? 1 : 2;
    return job;
}

TrackDataSource imageSource(const std::vector<uint8_t>& image) {
    // The callback keeps a reference to the vector, not a copy, so the vector has to outlive the
    // write; do not pass a temporary.
    return [&image](size_t, int64_t first, uint32_t count, uint8_t* out) {
        const size_t at = static_cast<size_t>(first) * kBlock;
        // Refuses a request that runs past the end instead of reading beyond the vector: with 64
        // blocks held, 8 blocks from block 60 would end at 68 and return false.
        if (at + size_t{count} * kBlock > image.size()) {
            return false;
        }
        std::memcpy(out, image.data() + at, size_t{count} * kBlock);
        return true;
    };
}

// One row of the media table: what to open, how to write it, and the disc status expected
// afterwards.
struct MediumCase {
    const char* name;
    Profile profile;
    int discType;
    const DriverDescriptor* driver;
    WriteMethod method;
    DiscStatus after;
};

class WriteJobTest : public ContextFixture, public ::testing::WithParamInterface<MediumCase> {
protected:
};

TEST_P(WriteJobTest, ImageWrittenReadBackAndOpenedByTheTools) {
    const MediumCase& c = GetParam();
    const SourceImage& source = sourceImage();
    open(FakeDisc::blank(c.profile), *c.driver, c.discType <= 2 ? kCueSheetRecorder : kMmcRecorder);
    CWriteJobRunner runner(*m_ctx, c.discType);
    std::vector<int> progress;
    runner.setProgress([&](int percent) { progress.push_back(percent); });
    // Only the CD types, 1 and 2, need the pregap and write mode 4; other media written at once
    // start at block 0 with mode 0.
    const bool cdAtOnce = c.discType <= 2 && c.method == WriteMethod::atOnce;
    WriteOptions options;
    options.writeMode = cdAtOnce ? 4 : 0;
    if (c.profile == Profile::dvdPlusRDualLayer) {
        // The files alone fill about 1400 blocks, so a first layer of 1024 makes the image run
        // across the layer break.
        options.layer0Blocks = 1024;
    }
    ASSERT_TRUE(runner.write(imageJob(source.blocks(), cdAtOnce), options,
                             imageSource(source.image), c.method))
        << runner.error();
    EXPECT_EQ(m_fake.disc().status, c.after);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    // Progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    if (c.profile == Profile::dvdPlusRDualLayer) {
        EXPECT_EQ(m_fake.layer0Blocks(), 1024u) << "the layer break";
    }

    // The readback goes into a zeroed buffer of the image's size and is compared in one piece;
    // verify() then makes the same comparison through the runner.
    std::vector<uint8_t> back(source.image.size());
    ASSERT_TRUE(runner.readBack(0, source.blocks(), back.data())) << runner.error();
    ASSERT_TRUE(back == source.image) << "read back differs";
    EXPECT_TRUE(runner.verify(0, source.blocks(), source.image.data())) << runner.error();

    // The saved medium opens with the outside tools.
    tooltest::TempDir dir{"medium"};
    const stdfs::path saved = dir.path / "medium.iso";
    // Saves the bytes read back rather than the source image, so the tools judge what the disc
    // really holds.
    tooltest::writeFile(saved, back.data(), back.size());
    int status = 0;
    const std::string info =
        tooltest::captureAll("isoinfo -d -i " + tooltest::quote(saved), &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find("TARNWELL_JOB"), std::string::npos) << info;
    const std::string toc =
        tooltest::captureAll("xorriso -indev stdio:" + tooltest::quote(saved) + " -toc", &status);
    EXPECT_EQ(status, 0) << toc;
    const stdfs::path extracted = dir.path / "x";
    const std::string unpack = tooltest::captureAll(
        "7z x -y -o" + tooltest::quote(extracted) + " " + tooltest::quote(saved), &status);
    ASSERT_EQ(status, 0) << unpack;
    for (const auto& [name, bytes] : source.files) {
        std::ifstream in(extracted / name, std::ios::binary);
        const std::vector<uint8_t> got{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(in.good() || bytes.empty() || !got.empty()) << name << " missing";
        // Comparing the extracted files with the generated bytes checks the contents without
        // relying on the image builder's own view of them.
        EXPECT_TRUE(got == bytes) << name << " differs";
    }
}

constexpr auto kAtOnce = WriteMethod::atOnce;
constexpr auto kTracks = WriteMethod::trackAtOnce;

// The CD-R rows share one medium and differ in driver or method. Each row expects a complete disc,
// because imageJob by default describes the last session.
const MediumCase kMedia[] = {
    {"CdRSessionAtOnce", Profile::cdR, 1, &kMmcWriterDriver, kAtOnce, DiscStatus::complete},
    {"CdRTrackAtOnce", Profile::cdR, 1, &kMmcWriterDriver, kTracks, DiscStatus::complete},
    {"CdRWriterDeviceDiscAtOnce", Profile::cdR, 1, &kCwDriver, kAtOnce, DiscStatus::complete},
    {"CdRw", Profile::cdRw, 2, &kMmcWriterDriver, kAtOnce, DiscStatus::complete},
    {"DvdMinusRDiscAtOnce", Profile::dvdR, 5, &kMmcDvdDriver, kAtOnce, DiscStatus::complete},
    {"DvdMinusRIncremental", Profile::dvdR, 5, &kMmcDvdDriver, kTracks, DiscStatus::complete},
    {"DvdMinusRwRestrictedOverwrite", Profile::dvdRwRestricted, 10, &kMmcDvdDriver, kTracks,
     DiscStatus::complete},
    {"DvdPlusR", Profile::dvdPlusR, 6, &kMmcDvdDriver, kAtOnce, DiscStatus::complete},
    {"DvdPlusRDoubleLayer", Profile::dvdPlusRDualLayer, 9, &kMmcDvdDriver, kAtOnce,
     DiscStatus::complete},
    {"DvdPlusRw", Profile::dvdPlusRw, 8, &kMmcDvdDriver, kTracks, DiscStatus::complete},
    {"DvdRam", Profile::dvdRam, 4, &kMmcDvdDriver, kTracks, DiscStatus::complete},
    {"BdR", Profile::bdR, 14, &kMmcDvdDriver, kAtOnce, DiscStatus::complete},
    {"BdRe", Profile::bdRe, 16, &kMmcDvdDriver, kTracks, DiscStatus::complete},
};

// The row name becomes part of the test name, so it may hold only letters, digits and underscores
// and must be unique.
INSTANTIATE_TEST_SUITE_P(Media, WriteJobTest, ::testing::ValuesIn(kMedia),
                         [](const auto& info) { return std::string(info.param.name); });

class WriteJobFaultTest : public ContextFixture {};

TEST_F(WriteJobFaultTest, SimulationLeavesTheMediumBlank) {
    struct Case {
        const char* name;
        Profile profile;
        int discType;
        const DriverDescriptor* driver;
        bool cdAtOnce;
        WriteMethod method;
    } const cases[] = {
        {"DVD-R disc at once", Profile::dvdR, 5, &kMmcDvdDriver, false, WriteMethod::atOnce},
        {"CD-R session at once", Profile::cdR, 1, &kMmcWriterDriver, true, WriteMethod::atOnce},
        {"CD-R track at once", Profile::cdR, 1, &kMmcWriterDriver, false, WriteMethod::trackAtOnce},
    };
    // The filler is not zero, so the check that block 0 still reads as zeros would notice a real
    // write.
    const std::vector<uint8_t> data(64 * kBlock, 0x5A);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.reset();
        open(FakeDisc::blank(c.profile), *c.driver, c.cdAtOnce ? kCueSheetRecorder : kMmcRecorder);
        CWriteJobRunner runner(*m_ctx, c.discType);
        WriteOptions options;
        options.testWrite = true;
        options.writeMode = c.cdAtOnce ? 4 : 0;
        ASSERT_TRUE(runner.write(imageJob(64, c.cdAtOnce), options, imageSource(data), c.method))
            << runner.error();
        // Bit 0x10 in byte 2 of the write parameters page is the test write flag. The write has to
        // succeed as usual while the disc keeps its blank status and gets no tracks.
        EXPECT_NE(m_fake.page05()[2] & 0x10, 0) << "the drive was told to simulate";
        EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
        EXPECT_TRUE(m_fake.disc().tracks.empty());
        EXPECT_EQ(m_fake.readBlocks(0, 1), std::vector<uint8_t>(kBlock, 0));
    }
}

// Erasing and formatting through the runner make a used or new medium ready for the write
// that follows; progress climbs to 100.
TEST_F(WriteJobFaultTest, ErasedAndFormattedMediaTakeANewSession) {
    struct Case {
        const char* name;
        FakeDisc disc;
        int discType;
        const DriverDescriptor* driver;
        enum { eraseQuick, eraseFull, format } step;
        WriteMethod method;
    };
    // Each row starts from a medium that cannot simply take the job as it is: recorded discs are
    // erased, unformatted ones are formatted.
    const Case cases[] = {
        {"CD-RW quick erase", FakeDisc::recorded(Profile::cdRw, 4000), 2, &kMmcWriterDriver,
         Case::eraseQuick, WriteMethod::trackAtOnce},
        {"DVD-RW full erase", FakeDisc::recorded(Profile::dvdRwSequential, 4000), 7, &kMmcDvdDriver,
         Case::eraseFull, WriteMethod::atOnce},
        {"DVD+RW format", FakeDisc::unformatted(Profile::dvdPlusRw), 8, &kMmcDvdDriver,
         Case::format, WriteMethod::trackAtOnce},
        {"BD-RE format", FakeDisc::unformatted(Profile::bdRe), 16, &kMmcDvdDriver, Case::format,
         WriteMethod::trackAtOnce},
    };
    const std::vector<uint8_t> data(300 * kBlock, 0x6C);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.reset();
        open(c.disc, *c.driver);
        // Blanking takes minutes and each command a little time on the drive's side, so the runner
        // has to ask repeatedly. That is what yields the more than three progress values expected
        // below.
        m_fake.setBlankTime(std::chrono::minutes(5));
        m_fake.setCommandTime(std::chrono::milliseconds(20));
        CWriteJobRunner runner(*m_ctx, c.discType);
        std::vector<int> progress;
        runner.setProgress([&](int percent) { progress.push_back(percent); });
        const bool done =
            c.step == Case::format ? runner.format() : runner.erase(c.step == Case::eraseQuick);
        ASSERT_TRUE(done) << runner.error();
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.front(), 0);
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_GT(progress.size(), 3u) << "the wait reported its progress";
        if (c.step != Case::format) {
            EXPECT_EQ(m_fake.disc().status, DiscStatus::blank);
        } else {
            EXPECT_TRUE(m_fake.disc().formatted);
        }

        // The erased or formatted state alone proves little; a write that reads back correctly
        // shows the medium is usable. This goes through the same runner, so it must also be fit
        // for a new job after the erase or format.
        ASSERT_TRUE(runner.write(imageJob(300, false), WriteOptions{}, imageSource(data), c.method))
            << runner.error();
        std::vector<uint8_t> back(data.size());
        ASSERT_TRUE(runner.readBack(0, 300, back.data())) << runner.error();
        EXPECT_EQ(back, data);
    }
}

TEST_F(WriteJobFaultTest, MediaThatCannotBeErasedOrFormattedAreRefused) {
    open(FakeDisc::recorded(Profile::cdR, 1000), kMmcWriterDriver);
    CWriteJobRunner cdR(*m_ctx, 1);
    // A recorded CD-R can be neither erased nor formatted. The refusal must come with an error
    // text, send no format command and leave the disc's status as it was.
    EXPECT_FALSE(cdR.erase(true));
    EXPECT_FALSE(cdR.error().empty());
    EXPECT_FALSE(cdR.format());
    EXPECT_EQ(calls(0x04), 0) << "nothing was formatted";
    EXPECT_EQ(m_fake.disc().status, DiscStatus::complete);
}

TEST_F(WriteJobFaultTest, MediumErrorMidTrackFailsWithItsSense) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    // The bad block lies well inside the 1024 block track, so the failure comes after earlier
    // blocks have gone out.
    m_fake.addMediumError(300);
    CWriteJobRunner runner(*m_ctx, 6);
    const std::vector<uint8_t> data(1024 * kBlock, 0x33);
    EXPECT_FALSE(runner.write(imageJob(1024, false), WriteOptions{}, imageSource(data)));
    // The error text gives the code in hex without a leading zero, so 0x0C reads as "ASC:c".
    EXPECT_NE(runner.error().find("ASC:c"), std::string::npos) << runner.error();
    EXPECT_NE(runner.error().find("WRITE ERROR"), std::string::npos) << runner.error();
    bool reported = false;
    // Other messages may surround the failure, so it is searched for by id and not by position.
    for (const auto& message : m_sink->messages()) {
        if (message.id == -25) {
            reported = true;
            EXPECT_EQ(number(message, "%_SENSEKEY%"), 3);
            EXPECT_EQ(number(message, "%_ASC%"), 0x0C);
        }
    }
    EXPECT_TRUE(reported);
}

TEST_F(WriteJobFaultTest, AbortStopsWithinOneBlockRun) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    CWriteJobRunner runner(*m_ctx, 6);
    // With 32 blocks in a run the 4096 block track would need 128 runs, so stopping at three is
    // clearly the abort's doing.
    runner.setRunBlocks(32);
    std::atomic<bool> abort{false};
    runner.setAbortFlag(&abort);
    const std::vector<uint8_t> data(4096 * kBlock, 0x44);
    int runs = 0;
    const TrackDataSource source = [&](size_t track, int64_t first, uint32_t count, uint8_t* out) {
        // The flag goes up while data for run 3 is being fetched. That run is still written, which
        // is why both the reads and the write commands end at 3.
        if (++runs == 3) {
            abort = true;  // set while the third run is being read
        }
        return imageSource(data)(track, first, count, out);
    };
    EXPECT_FALSE(runner.write(imageJob(4096, false), WriteOptions{}, source));
    EXPECT_EQ(runner.error(), "User aborted process.");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(calls(0x2A), 3) << "the run under way was the last";
}

}  // namespace

namespace {

// A data track of the image and an audio track after a two-second pause, session at once on
// the drive that takes raw sectors: the saved .bin/.cue gives both tracks back through bchunk.
TEST_F(WriteJobFaultTest, MixedAudioAndDataSessionReadsBackThroughBchunk) {
    if (!tooltest::haveTools({"bchunk"})) {
        GTEST_SKIP() << "bchunk is not installed";
    }
    const SourceImage& source = sourceImage();
    open(FakeDisc::blank(Profile::cdR), kMmcDvdDriver, kCueSheetRecorder);
    CWriteJobRunner runner(*m_ctx, 1);
    WriteJob job = imageJob(source.blocks(), true);
    WriteTrack audio;
    audio.kind = trackKindAudio;
    audio.number = 2;
    audio.control = 0;
    audio.trackMode = 15;
    audio.sectorType = -3;
    audio.pregap = 150;
    // The audio starts 150 blocks after the end of the image; the start does not include the
    // pause, so it must agree with the pregap set above.
    audio.start = static_cast<int32_t>(source.blocks()) + 150;
    audio.length = 300;
    job.tracks.push_back(audio);
    std::vector<uint8_t> samples(size_t{300} * 2352);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Adding the sector number makes neighbouring sectors differ: sector 0 begins with 0 and
        // sector 1 with 81, the low byte of 2352 * 7 + 1. Samples shifted by a sector would
        // therefore be noticed.
        samples[i] = static_cast<uint8_t>(i * 7 + i / 2352);
    }
    // The block number counts from the start of each track, so both tracks index their data from
    // 0. The block size depends on the track: 2048 bytes for the image and 2352 for the audio.
    const TrackDataSource data = [&](size_t track, int64_t first, uint32_t count, uint8_t* out) {
        if (track == 0) {
            return imageSource(source.image)(track, first, count, out);
        }
        std::memcpy(out, samples.data() + static_cast<size_t>(first) * 2352, size_t{count} * 2352);
        return true;
    };
    // Raw sectors from the host: the data track's are cut down to their user data.
    WriteOptions options;
    options.writeMode = 0;
    ASSERT_TRUE(runner.write(job, options, data)) << runner.error();
    EXPECT_EQ(m_fake.disc().tracks.size(), 2u);

    tooltest::TempDir dir{"mixed"};
    ASSERT_TRUE(
        m_fake.saveBinCue((dir.path / "disc.bin").string(), (dir.path / "disc.cue").string()));
    int status = 0;
    const std::string out = tooltest::captureAll(
        "cd " + tooltest::quote(dir.path) + " && bchunk disc.bin disc.cue track", &status);
    ASSERT_EQ(status, 0) << out;
    std::ifstream iso(dir.path / "track01.iso", std::ios::binary);
    const std::vector<uint8_t> data1{std::istreambuf_iterator<char>(iso), {}};
    // The data track runs up to the audio track's first block (its pause included).
    ASSERT_GE(data1.size(), source.image.size());
    // The size check above must come first, because mismatch walks the whole length of the image
    // in both vectors.
    const auto diff = std::mismatch(source.image.begin(), source.image.end(), data1.begin());
    EXPECT_TRUE(diff.first == source.image.end())
        << "data track differs from byte " << (diff.first - source.image.begin());
    std::ifstream cdr(dir.path / "track02.cdr", std::ios::binary);
    const std::vector<uint8_t> audio2{std::istreambuf_iterator<char>(cdr), {}};
    // The extracted track may be longer than the samples, but not shorter, since the comparison
    // reads as many bytes as there are samples.
    ASSERT_GE(audio2.size(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), audio2.begin())) << "audio track";
}

}  // namespace

namespace {

// Two sessions, the first leaving the disc open: the disc's session information names both.
TEST_F(WriteJobFaultTest, SecondSessionIsAppended) {
    // Each session has its own fill byte, so data read from the wrong session cannot pass.
    const std::vector<uint8_t> first(320 * kBlock, 0x21);
    const std::vector<uint8_t> second(160 * kBlock, 0x42);
    const std::tuple<Profile, int, const DriverDescriptor*> media[] = {
        {Profile::cdR, 1, &kMmcWriterDriver}, {Profile::dvdPlusR, 6, &kMmcDvdDriver}};
    for (const auto& [profile, type, driver] : media) {
        SCOPED_TRACE(type);
        open(FakeDisc::blank(profile), *driver);
        CWriteJobRunner runner(*m_ctx, type);
        // The last argument keeps the session from being the final one; the disc must come out
        // appendable, or the second write would have nowhere to go.
        WriteJob job = imageJob(320, false, false);
        ASSERT_TRUE(runner.write(job, WriteOptions{}, imageSource(first), WriteMethod::trackAtOnce))
            << runner.error();
        EXPECT_EQ(m_fake.disc().status, DiscStatus::appendable);

        WriteJob next = imageJob(160, false, true);
        next.sessionNumber = 2;
        next.layoutSessions = 2;
        next.tracks[0].number = 2;
        // The second session cannot simply start at block 320, because the border between sessions
        // takes up room of its own. The start therefore comes from the disc after the first write.
        // Track numbers run on across sessions, so this track is number 2.
        next.tracks[0].start = static_cast<int32_t>(m_fake.disc().nextTrackStart);
        ASSERT_TRUE(
            runner.write(next, WriteOptions{}, imageSource(second), WriteMethod::trackAtOnce))
            << runner.error();
        const auto disc = m_fake.disc();
        EXPECT_EQ(disc.status, DiscStatus::complete);
        EXPECT_EQ(disc.sessions, 2);
        // With one track in each session, bytes 2, 3 and 6 must read 1, 2 and 2.
        std::array<uint8_t, kSessionInformationSize> sessions{};
        ASSERT_TRUE(readSessionInformation(*m_ctx, sessions));
        EXPECT_EQ(sessions[2], 1) << "first session";
        EXPECT_EQ(sessions[3], 2) << "last session";
        EXPECT_EQ(sessions[6], 2) << "the last session's first track";
        std::vector<uint8_t> back(160 * kBlock);
        ASSERT_TRUE(runner.readBack(disc.tracks.back().start, 160, back.data())) << runner.error();
        EXPECT_TRUE(back == second);
        std::vector<uint8_t> earlier(320 * kBlock);
        // Reads the first session again to show that appending left its blocks untouched.
        ASSERT_TRUE(runner.readBack(0, 320, earlier.data())) << runner.error();
        EXPECT_TRUE(earlier == first);
    }
}

}  // namespace
