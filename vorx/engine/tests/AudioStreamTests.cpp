/*
 * Checks the engine's audio entry points on media files: CD audio streams, sound streams in a
 * chosen format, and the facts told about a source. The fixture turns a file path into a locator
 * text and hands it to the entry points; the streams that come back are read to their end and held
 * against their announced size, and the CD audio also against what mpg123 or FFmpeg decodes. SetUp
 * calls install() ahead of the test bodies. A null result stands for a refused source, so tests
 * assert on a returned interface before using it.
 */
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "kuv2/ffmpeg/tests/MediaFixtures.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/LocatorText.h"

namespace {

using kuv2test::fixture;
using vorx::Ref;

class AudioStreamTest : public ::testing::Test {
protected:
    // gtest calls this before each test of the fixture, so install() may run several times in one
    // process.
    void SetUp() override {
        KUV2_REQUIRE_FIXTURES();
        vorx::engine::install();
    }

    // The engine URL of a file, as a "file://" locator text.
    static Ref<vorx::IString> urlOfPath(const std::filesystem::path& path) {
        const std::string text = vorx::engine::fileLocatorOf(path.string());
        return Ref<vorx::IString>::adopt(vorx::makeNarrowText(text.c_str(), -1));
    }
    static Ref<vorx::IString> urlOf(const std::string& name) { return urlOfPath(fixture(name)); }

    static Ref<vorx::IReadStream> cdStreamOf(const std::filesystem::path& path) {
        // The locator is a temporary that may be gone once the call returns, so the stream has to
        // hold on to whatever it needs of it.
        return Ref<vorx::IReadStream>::adopt(
            VORX_Audio_CreateCDAudioStream(urlOfPath(path).get(), 0));
    }
    static Ref<vorx::IReadStream> cdStream(const std::string& name) {
        return cdStreamOf(fixture(name));
    }

    // Everything the stream delivers, in reads of an odd size.
    static std::vector<uint8_t> readAll(vorx::IReadStream& stream) {
        // Reading starts at the stream's current position, so a caller that has read before must
        // rewind first.
        std::vector<uint8_t> bytes;
        // 10007 is 2501 * 4 + 3, so reads end inside a four-byte CD frame and the next one has to
        // carry on from there.
        std::vector<uint8_t> buffer(10007);
        // A read of 0 ends the loop but does not tell a finished stream from a broken one; the two
        // checks after it do.
        while (const uint32_t n =
                   stream.Read(buffer.data(), static_cast<uint32_t>(buffer.size()))) {
            bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + n);
        }
        EXPECT_TRUE(stream.IsEnd());
        EXPECT_FALSE(stream.HasFailed());
        return bytes;
    }
};

// Each fixture's CD audio: its size is announced exactly before the first read, reading from
// the start again gives the same bytes, and they are the reference tool's CD audio of the file.
TEST_F(AudioStreamTest, CDAudioStreamsHaveExactSizes) {
    struct Case {
        const char* name;
        bool mpeg;       // mpg123 is the reference
        bool converted;  // another rate or layout: within 2 steps of the resampler
    };
    for (const Case& c : {Case{"wav16.wav", false, false}, Case{"wav24.wav", false, false},
                          Case{"flac.flac", false, false}, Case{"vorbis.ogg", false, false},
                          Case{"aac.m4a", false, false}, Case{"alac.m4a", false, false},
                          Case{"wma.wma", false, false}, Case{"cbr.mp3", true, false},
                          Case{"vbr.mp3", true, false}, Case{"opus.opus", false, true},
                          Case{"r22.wav", false, true}, Case{"r48.flac", false, true},
                          Case{"mono.wav", false, true}, Case{"s51.flac", false, true}}) {
        SCOPED_TRACE(c.name);
        Ref<vorx::IReadStream> stream = cdStream(c.name);
        ASSERT_TRUE(stream);
        const uint64_t size = stream->GetSize();
        const std::vector<uint8_t> first = readAll(*stream);
        EXPECT_EQ(first.size(), size);
        EXPECT_EQ(stream->GetPosition(), size);
        ASSERT_TRUE(stream->Rewind());
        EXPECT_EQ(stream->GetPosition(), 0u);
        EXPECT_TRUE(readAll(*stream) == first);

        std::vector<uint8_t> reference;
        // With -s mpg123 writes raw samples to its standard output, which capture() collects.
        if (c.mpeg) {
            reference = kuv2test::toBytes(
                tooltest::capture("mpg123 -q -s " + tooltest::quote(fixture(c.name))));
        } else if (std::string(c.name) == "mono.wav") {
            // The filter already turns mono into stereo by a given rule, so -ac 2 is left out
            // here.
            reference = kuv2test::ffmpegPcm(
                fixture(c.name), kuv2test::resampleFilter(kuv2test::kMonoToStereo) + " -ar 44100");
        } else {
            reference = kuv2test::ffmpegPcm(
                fixture(c.name),
                (c.converted ? kuv2test::resampleFilter() : std::string()) + " -ar 44100 -ac 2");
        }
        // Lengths must agree to the byte, for resampled files too.
        EXPECT_EQ(size, reference.size());
        if (!c.converted) {
            EXPECT_TRUE(first == reference);
        } else if (std::string(c.name) != "s51.flac") {
            // The 5.1 down-mix follows the suite's own rule; only its length is FFmpeg's.
            EXPECT_LE(kuv2test::largestDifference(first, reference), 2);
        }
    }
}

// A file whose container states no length is counted once and the count kept for the file;
// a file changed in place (another size and time) is counted again.
TEST_F(AudioStreamTest, KeptLengthFollowsTheFile) {
    const tooltest::TempDir folder("kuv2changing");
    const std::filesystem::path changing = folder.path / "changing.ogg";
    std::filesystem::copy_file(fixture("vorbis.ogg"), changing,
                               std::filesystem::copy_options::overwrite_existing);
    Ref<vorx::IReadStream> first = cdStreamOf(changing);
    ASSERT_TRUE(first);
    // 2.5 * 44100 = 110250 frames of 4 bytes make 441000 bytes.
    EXPECT_EQ(first->GetSize(), 110250u * 4);  // 2.5 seconds
    Ref<vorx::IReadStream> second = cdStreamOf(changing);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetSize(), first->GetSize());

    // Same path, other content: 2.2 * 44100 = 97020 frames. A length kept by path alone would
    // still answer 110250.
    std::filesystem::copy_file(fixture("vorbis-mono.ogg"), changing,
                               std::filesystem::copy_options::overwrite_existing);
    // Two copies made in quick succession can carry the same time where the file system stores it
    // coarsely; five seconds more keep them apart.
    std::filesystem::last_write_time(
        changing, std::filesystem::last_write_time(changing) + std::chrono::seconds(5));
    Ref<vorx::IReadStream> changed = cdStreamOf(changing);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->GetSize(), 97020u * 4);  // 2.2 seconds
    // Reading to the end shows that the new size is that of the sound delivered, not just a
    // different number.
    EXPECT_EQ(readAll(*changed).size(), changed->GetSize());
}

TEST_F(AudioStreamTest, FilesWithoutSoundGiveNoStream) {
    for (const char* name :
         {"text.wav", "noise.flac", "noise.mp3", "cut.flac", "silent.mp4", "missing.flac"}) {
        SCOPED_TRACE(name);
        // Both entry points are asked because they must agree: a file that gives no stream gets no
        // description either.
        EXPECT_FALSE(cdStream(name));
        EXPECT_FALSE(
            Ref<vorx::IInterface>::adopt(VORX_Audio_GetMediaSourceInfo(urlOf(name).get(), 0)));
    }
    EXPECT_FALSE(VORX_Audio_CreateCDAudioStream(nullptr, 0));
}

TEST_F(AudioStreamTest, PlayingTimesAgreeWithProbe) {
    for (const char* name : {"wav16.wav", "flac.flac", "vorbis.ogg", "aac.m4a", "wma.wma",
                             "opus.opus", "cbr.mp3", "vbr.mp3", "r22.wav"}) {
        SCOPED_TRACE(name);
        Ref<vorx::IInterface> info =
            Ref<vorx::IInterface>::adopt(VORX_Audio_GetMediaSourceInfo(urlOf(name).get(), 0));
        ASSERT_TRUE(info);
        Ref<vorx::IMediaSourceInfo> media =
            vorx::query<vorx::IMediaSourceInfo>(info.get(), vorx::kIdMediaSourceInfo);
        ASSERT_TRUE(media);
        // The allowance of 0.05 s leaves room for rounding in a stated length. A sample rate
        // misread by a factor of two would halve or double the time and fall far outside it.
        EXPECT_NEAR(media->GetPlayingTime(), kuv2test::probedDuration(fixture(name)), 0.05);
    }
}

// The engine manager describes a source exactly when the entry point does, with its facts.
TEST_F(AudioStreamTest, TheManagerDescribesWhatTheEntryDescribes) {
    const Ref<vorx::IManager> manager =
        Ref<vorx::IManager>::adopt(vorx::engine::CEngineManager::create());
    for (const char* name : {"flac.flac", "r22.wav", "text.wav", "missing.flac"}) {
        SCOPED_TRACE(name);
        const Ref<vorx::IString> url = urlOf(name);
        // For a refused source the inner Ref is empty and query is given a null pointer, which
        // must lead to an empty Ref again.
        const Ref<vorx::IMediaSourceInfo> entry = vorx::query<vorx::IMediaSourceInfo>(
            Ref<vorx::IInterface>::adopt(VORX_Audio_GetMediaSourceInfo(url.get(), 0)).get(),
            vorx::kIdMediaSourceInfo);
        const Ref<vorx::IMediaSourceInfo> described = vorx::query<vorx::IMediaSourceInfo>(
            Ref<vorx::IInterface>::adopt(manager->GetMediaSourceInfo(url.get())).get(),
            vorx::kIdMediaSourceInfo);
        // Stops the test if one side describes a source and the other does not. Past this line
        // entry is set whenever described is, so the comparisons may go through both.
        ASSERT_EQ(bool(described), bool(entry));
        if (described) {
            EXPECT_EQ(described->GetSampleRate(), entry->GetSampleRate());
            EXPECT_EQ(described->GetChannelCount(), entry->GetChannelCount());
            EXPECT_DOUBLE_EQ(described->GetPlayingTime(), entry->GetPlayingTime());
        }
    }
    EXPECT_FALSE(Ref<vorx::IInterface>::adopt(manager->GetMediaSourceInfo(nullptr)));
}

// A constant-format sound stream in another layout: 22,050 Hz mono 16-bit, its format told,
// its size exact.
TEST_F(AudioStreamTest, ConstFormatStreamInAnotherLayout) {
    // One channel, 2 bytes a sample, 22050 Hz. GetFormat tells the middle value in bits, so 2
    // comes back as 16.
    const vorx::SoundFormatRecord format{1, 2, 22050};
    Ref<vorx::ISoundStream> stream = Ref<vorx::ISoundStream>::adopt(
        VORX_Audio_CreateConstFormatSoundStream(urlOf("flac.flac").get(), &format, 0, 0));
    ASSERT_TRUE(stream);
    // The outputs start at 0, which none of the expected values is, so one left unwritten would be
    // noticed.
    int32_t rate = 0;
    int32_t channels = 0;
    int32_t bits = 0;
    ASSERT_TRUE(stream->GetFormat(&rate, &channels, &bits));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(bits, 16);
    // 22050 * 2.5 = 55125 mono frames of 2 bytes make 110250 bytes.
    EXPECT_EQ(stream->GetSize(), 55125u * 2);  // 2.5 seconds
    EXPECT_EQ(readAll(*stream).size(), stream->GetSize());
    EXPECT_TRUE(vorx::query<vorx::IInterface>(stream.get(), vorx::kIdConstFormatSoundStream));
    // Skipping stays inside the stream.
    ASSERT_TRUE(stream->Rewind());
    EXPECT_TRUE(stream->Skip(1000));
    EXPECT_EQ(stream->GetPosition(), 1000u);
    // From byte 1000 a skip by the full 110250 would land at 111250, past the end, so it must be
    // refused.
    EXPECT_FALSE(stream->Skip(static_cast<uint32_t>(stream->GetSize())));
}

}  // namespace
