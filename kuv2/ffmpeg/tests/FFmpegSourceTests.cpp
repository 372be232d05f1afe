/*
 * Checks the sound and picture sources that the FFmpeg plug-in creates against what the ffmpeg and
 * ffprobe tools make of the same fixture files. The fixture class holds a context and a plug-in;
 * create() asks the plug-in for a source by type bits, and audio() narrows the result to a sound
 * source. Sound is read to its end by readAll, which also checks chunk times, and is then compared
 * as 16-bit PCM. Pictures are compared as raw frames, after a seek, in another pixel format or
 * shrunk to a largest size.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "kuv2/Casts.h"
#include "kuv2/Context.h"
#include "kuv2/KUVError.h"
#include "kuv2/Picture.h"
#include "kuv2/PluginExtensions.h"
#include "kuv2/ffmpeg/FFmpegPlugin.h"
#include "kuv2/ffmpeg/tests/MediaFixtures.h"

namespace {

using kuv2::common::IAudioSource;
using kuv2::common::IVideoSource;
using kuv2test::fixture;
using tooltest::quote;

// GoogleTest builds a new object of this class for each test, so positions and settings of one
// test's sources do not reach the next.
class FFmpegSourceTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests can use fixture()
    // without checking for an empty folder.
    void SetUp() override { KUV2_REQUIRE_FIXTURES(); }

    // The type bits used here are 1 for pictures and 2 for sound. The default format is 44.1 kHz,
    // stereo, 2 bytes per sample, that is 4 bytes per frame and 176400 bytes per second.
    vanto::P<kuv2::common::ISource> create(const std::string& name, int types, int rate = 44100,
                                           int channels = 2, int bytes = 2) {
        kuv2::common::SSourceParams params;
        params.nSampleRate = rate;
        params.nChannelCount = channels;
        params.nBytesPerSample = bytes;
        return m_plugin->tryCreateSource(kuv2test::uriOf(fixture(name)), types, true, &params);
    }
    vanto::P<IAudioSource> audio(const std::string& name, int rate = 44100, int channels = 2,
                                 int bytes = 2) {
        vanto::P<kuv2::common::ISource> source = create(name, 2, rate, channels, bytes);
        // The cast works on the raw pointer, so the local source has to hold the object until the
        // result is built.
        return vanto::P<IAudioSource>(kuv2::common::castToAudioSource(source.get()));
    }

    // Must stay declared before m_plugin: members are initialised in order of declaration, and
    // createPlugin takes this context.
    vanto::P<kuv2::common::IKUVContext> m_context = kuv2::audio::createAudioContext();
    vanto::P<kuv2::common::IKUVPlugin> m_plugin = kuv2::ffmpeg::createPlugin(m_context);
};

// 44.1 kHz stereo files pass without conversion: the bytes are FFmpeg's own 16-bit output.
TEST_F(FFmpegSourceTest, CDRateStereoFilesEqualFFmpegOutput) {
    for (const char* name : {"wav16.wav", "wav24.wav", "flac.flac", "vorbis.ogg", "aac.m4a",
                             "alac.m4a", "wma.wma", "clip.mp4"}) {
        SCOPED_TRACE(name);
        vanto::P<IAudioSource> source = audio(name);
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->isOpened());
        EXPECT_EQ(source->getPluginName(), vanto::String("kuv2_ffmpeg"));
        const std::vector<uint8_t> ours = kuv2test::readAll(*source);
        // -vn leaves out the pictures, which matters for clip.mp4, so the reference holds samples
        // alone.
        const std::vector<uint8_t> theirs = kuv2test::ffmpegPcm(fixture(name), "-vn");
        // An empty reference means the tool gave nothing; without this stop, two empty streams
        // would count as equal.
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_TRUE(ours == theirs);
    }
}

// Other rates and layouts go through the converter and stay within 2 steps of FFmpeg's
// resampler with the same settings, at exactly its length. (Down-mixes follow the converter's
// own rule, not FFmpeg's: see the 5.1 case below.)
TEST_F(FFmpegSourceTest, ConvertedFilesFollowFFmpegResampler) {
    // The rate and channels are what the source is asked for, not what the file holds. The filters
    // are appended to the aresample filter and so begin with a comma.
    struct Case {
        const char* name;
        int rate;
        int channels;
        const char* filters;
    };
    // wav16.wav, which passes unconverted at 44100 in the test above, is asked for 48000 here to
    // bring in the converter. The mono case needs the pan filter, because the reference has to
    // copy the channel at full level.
    for (const Case& c : {Case{"opus.opus", 44100, 2, ""}, Case{"r22.wav", 44100, 2, ""},
                          Case{"r48.flac", 44100, 2, ""}, Case{"wav16.wav", 48000, 2, ""},
                          Case{"mono.wav", 44100, 2, kuv2test::kMonoToStereo.c_str()}}) {
        SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(c.rate));
        vanto::P<IAudioSource> source = audio(c.name, c.rate, c.channels);
        ASSERT_TRUE(source);
        const std::vector<uint8_t> ours = kuv2test::readAll(*source);
        // The command sets the rate but no channel count. The reference has the channels of the
        // file or of the filter, so a new case that changes the channels needs a filter for it.
        const std::vector<uint8_t> theirs =
            kuv2test::ffmpegPcm(fixture(c.name), kuv2test::resampleFilter(c.filters) + " -ar " +
                                                     std::to_string(c.rate));
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours.size(), theirs.size());
        // The comparison stops at the shorter stream, so missing samples show up in the size check
        // above and not here.
        const int largest = kuv2test::largestDifference(ours, theirs);
        std::printf("%s -> %d Hz, %d channels: largest difference %d\n", c.name, c.rate, c.channels,
                    largest);
        EXPECT_LE(largest, 2);
    }
}

// 5.1 to stereo is the converter's mix, sample for sample as the Python model computes it.
TEST_F(FFmpegSourceTest, SurroundToStereoEqualsMixModel) {
    vanto::P<IAudioSource> source = audio("s51.flac");
    ASSERT_TRUE(source);
    const std::vector<uint8_t> ours = kuv2test::readAll(*source);
    // ffmpeg gets neither a rate nor a channel option, so the script receives the file's own
    // channels and does the whole mix itself.
    const std::vector<uint8_t> model = kuv2test::toBytes(tooltest::capture(
        "ffmpeg -v error -nostdin -i " + quote(fixture("s51.flac")) + " -f s16le - | " +
        "/usr/bin/python3 " + quote(std::string(KUV2_TEST_SCRIPTS) + "/mix51.py")));
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(ours.size(), model.size());
    EXPECT_EQ(kuv2test::largestDifference(ours, model), 0);
}

// The first reading runs to the end, so both skips start from a source that has already reported
// its end.
TEST_F(FFmpegSourceTest, SkipToTimeStartsAtThatSample) {
    vanto::P<IAudioSource> source = audio("wav16.wav");
    ASSERT_TRUE(source);
    const std::vector<uint8_t> whole = kuv2test::readAll(*source);
    source->skipToTime(1.0);
    // The start of 1.0 makes readAll expect chunk times from one second on, not from zero.
    const std::vector<uint8_t> tail = kuv2test::readAll(*source, 1.0);
    // One second is 44100 frames of 4 bytes, 176400 bytes; the tail must lack exactly these, which
    // pins the skip to the sample.
    ASSERT_EQ(tail.size(), whole.size() - 44100 * 4);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), whole.begin() + 44100 * 4));
    // Back to the start reads everything again, as on the first reading.
    source->skipToTime(0.0);
    EXPECT_TRUE(kuv2test::readAll(*source) == whole);
}

TEST_F(FFmpegSourceTest, DurationsAgreeWithProbe) {
    for (const char* name :
         {"wav16.wav", "flac.flac", "vorbis.ogg", "aac.m4a", "wma.wma", "opus.opus", "clip.mp4"}) {
        SCOPED_TRACE(name);
        vanto::P<IAudioSource> source = audio(name);
        ASSERT_TRUE(source);
        // The probed value is the container's duration, while the source answers for its sound.
        // The tolerance of 0.05 s is 2205 frames at 44100 Hz.
        EXPECT_NEAR(source->getDuration(), kuv2test::probedDuration(fixture(name)), 0.05);
    }
}

// MPEG audio belongs to the other plug-in; files that are no sound give no audio source.
TEST_F(FFmpegSourceTest, RefusesMpegAudioAndFilesWithoutSound) {
    for (const char* name :
         {"cbr.mp3", "vbr.mp3", "text.wav", "noise.flac", "cut.flac", "silent.mp4"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(audio(name));
    }
    // A missing file has to give a null source too; an exception thrown on the way would fail the
    // test.
    EXPECT_FALSE(audio("missing.wav"));
    // The audio side needs a sample format.
    EXPECT_FALSE(audio("wav16.wav", 0, 2, 2));
}

TEST_F(FFmpegSourceTest, ExtensionsAndTypes) {
    EXPECT_EQ(m_plugin->getPluginName(), vanto::String("kuv2_ffmpeg"));
    // 3 is 1 | 2, the picture and sound bits that the tests pass to create().
    EXPECT_EQ(m_plugin->getValidTypes(), 3);
    auto audioList = m_plugin->getValidExtensions(2);
    // containsExtension is called on the concrete class, so the list is cast down; a list of
    // another class would become null and stop at the assertion.
    auto list = vanto::P<kuv2::common::CPluginExtensions>(
        dynamic_cast<kuv2::common::CPluginExtensions*>(audioList.get()));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->containsExtension(vanto::String("flac")));
    EXPECT_TRUE(list->containsExtension(vanto::String("opus")));
    EXPECT_FALSE(list->containsExtension(vanto::String("mp3")));
    // Type 8 lies outside the valid types 3. The answer must be an empty list, not null, since the
    // call goes straight through the pointer.
    EXPECT_EQ(m_plugin->getValidExtensions(8)->getCount(), 0);
    EXPECT_FALSE(m_plugin->tryCreateFormat(kuv2test::uriOf(fixture("out.wav")), 16, true, nullptr));
}

// A frame after a seek is FFmpeg's frame at that time, in YV12's plane order (Y, V, U).
TEST_F(FFmpegSourceTest, PictureEqualsFFmpegFrame) {
    vanto::P<kuv2::common::ISource> source = create("clip.mp4", 1);
    ASSERT_TRUE(source);
    vanto::P<IVideoSource> video(kuv2::common::castToVideoSource(source.get()));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->getWidth(), 320);
    EXPECT_EQ(video->getHeight(), 240);
    // The quotient is compared because the same rate can be written as different fractions, such
    // as 25/1 or 50/2. It is an integer division: 30000/1001 would give 29.
    EXPECT_EQ(video->getFrameRateNum() / video->getFrameRateDen(), 25);
    // At 25 pictures a second the times are 0.04 s apart, so 1.02 falls between 1.00 and 1.04. The
    // skip must land on the first picture not before it, 1.04.
    video->skipToTime(1.02);
    // Peeking must not take the picture: getNextPicture below has to return this same one.
    EXPECT_NEAR(video->peekNextPictureTimestamp(), 1.04, 1e-6);
    vanto::P<kuv2::common::IKUVPicture> picture = video->getNextPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getType(), kuv2::common::kPictureYV12);
    EXPECT_NEAR(picture->getTime(), 1.04, 1e-6);
    // With -ss before -i, ffmpeg also drops the frames before 1.02, so its first frame out is the
    // one at 1.04.
    const std::string frame =
        tooltest::capture("ffmpeg -v error -nostdin -ss 1.02 -i " + quote(fixture("clip.mp4")) +
                          " -frames:v 1 -pix_fmt yuv420p -f rawvideo -");
    // The luma plane has 76800 bytes and each chroma plane, half as wide and half as high, 19200:
    // 115200 in all.
    const size_t luma = 320 * 240;
    const size_t chroma = luma / 4;
    ASSERT_EQ(frame.size(), luma + 2 * chroma);
    vanto::P<vanto::IMemoryBlock> pixels = picture->getImagePlane(0, 0, 0, 320, 240);
    ASSERT_TRUE(pixels);
    // The block may be larger than the picture but not smaller, or the comparisons below would
    // read past its end.
    ASSERT_GE(static_cast<size_t>(pixels->getSize()), luma + 2 * chroma);
    const uint8_t* p = pixels->getData();
    EXPECT_EQ(0, std::memcmp(p, frame.data(), luma));
    // V starts at byte 76800 in the picture but at 96000 in ffmpeg's frame, which stores U first.
    EXPECT_EQ(0, std::memcmp(p + luma, frame.data() + luma + chroma, chroma));  // V
    EXPECT_EQ(0, std::memcmp(p + luma + chroma, frame.data() + luma, chroma));  // U
}

// The RGB picture is compared with ffmpeg's rgba output, so the fourth byte of each pixel has to
// agree as well: 160 * 120 * 4 = 76800 bytes.
TEST_F(FFmpegSourceTest, OtherPixelFormatsGiveRgbPictures) {
    vanto::P<kuv2::common::ISource> source = create("rgb.mkv", 1);
    ASSERT_TRUE(source);
    vanto::P<IVideoSource> video(kuv2::common::castToVideoSource(source.get()));
    vanto::P<kuv2::common::IKUVPicture> picture = video->getNextPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getType(), kuv2::common::kPictureRGB);
    const std::string frame =
        tooltest::capture("ffmpeg -v error -nostdin -i " + quote(fixture("rgb.mkv")) +
                          " -frames:v 1 -pix_fmt rgba -f rawvideo -");
    vanto::P<vanto::IMemoryBlock> rgb = picture->getRGB(0, 0, 160, 120);
    ASSERT_EQ(frame.size(), 160u * 120 * 4);
    ASSERT_EQ(static_cast<size_t>(rgb->getSize()), frame.size());
    EXPECT_EQ(0, std::memcmp(rgb->getData(), frame.data(), frame.size()));
    // Ten pictures a second for one second, then the end.
    int count = 1;
    // The count starts at 1 for the picture taken above. A null picture ends the loop, and isEOF
    // is asked after that.
    while (video->getNextPicture()) {
        ++count;
    }
    EXPECT_EQ(count, 10);
    EXPECT_TRUE(video->isEOF());
}

// Fitting 320x240 into 100x100 is limited by the width: 100/320 of 240 is 75. The expected height
// is the even 74, which lets the half-size chroma planes divide evenly.
TEST_F(FFmpegSourceTest, LargestSizeShrinksPictures) {
    kuv2::common::SSourceParams params;
    params.nMaxWidth = 100;
    params.nMaxHeight = 100;
    vanto::P<kuv2::common::ISource> source =
        m_plugin->tryCreateSource(kuv2test::uriOf(fixture("clip.mp4")), 1, true, &params);
    ASSERT_TRUE(source);
    vanto::P<IVideoSource> video(kuv2::common::castToVideoSource(source.get()));
    EXPECT_EQ(video->getWidth(), 100);
    EXPECT_EQ(video->getHeight(), 74);
    vanto::P<kuv2::common::IKUVPicture> picture = video->getNextPicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 100);
    EXPECT_EQ(picture->getHeight(), 74);
    EXPECT_EQ(picture->getType(), kuv2::common::kPictureYV12);
}

}  // namespace
