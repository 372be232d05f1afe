// The audio writers against the outside tools: every writer takes the same PCM, and flac,
// ogginfo, opusinfo, ffprobe and Python's wave module judge the files.

#include <fstream>
#include <functional>
#include <memory>

#include "kuv2/AudioContext.h"
#include "kuv2/KUVError.h"
#include "kuv2/writers/ApeFormat.h"
#include "kuv2/writers/FLACFormat.h"
#include "kuv2/writers/OGGFormat.h"
#include "kuv2/writers/OpusFormat.h"
#include "kuv2/writers/WAVFormat.h"
#include "kuv2/writers/WMAFormat.h"
#include "kuv2/writers/tests/WriterTestSupport.h"
#include "vanto/data/FileErrors.h"

using namespace writertest;

namespace {

// Puts the audio writers through their whole life: built, given a bit rate or quality, opened, fed
// chunks, and closed or simply released. Most tests share one three-second stereo signal and a
// scratch folder, and compare the result with that signal through outside decoders or by its
// bytes. Refusals show in two ways: FLAC and Vorbis return from open() still closed and leave the
// reason in the context's log, while WMA and APE throw. Tests that look for a reason therefore
// keep the context and read its log afterwards.
constexpr std::int32_t kRate = 44100;
constexpr std::int32_t kSeconds = 3;

vanto::P<kuv2::common::IKUVContext> context() {
    return kuv2::audio::createAudioContext();
}

// A log that is still null becomes an empty string, so callers can search the result directly.
std::string logOf(const vanto::P<kuv2::common::IKUVContext>& ctx) {
    const vanto::String log = ctx->getLogManager()->getLog();
    return log.isNull() ? std::string() : log.toStdString();
}

// W cannot be deduced and must be named by the caller. The result keeps the concrete type, so
// tests can reach methods such as getChosenFormat() that a pointer to the common interface would
// hide.
template <class W>
vanto::P<W> makeWriter(const vanto::P<kuv2::common::IKUVContext>& ctx, const char16_t* name,
                       const stdfs::path& file, std::int32_t rate = kRate,
                       std::int32_t channels = 2) {
    return vanto::newObject<W>(ctx, vanto::String(name), uriOf(file), rate, channels, 2);
}

// The signal is computed once, but each call returns a copy. A pointer from input().data() is
// valid only until the end of the full expression, so use it at once, as the memcmp calls do, or
// keep the vector.
std::vector<std::int16_t> input() {
    static const std::vector<std::int16_t> pcm = musicPcm(kRate, 2, kRate * kSeconds);
    return pcm;
}

using WritersTest = ScratchTest;

}  // namespace

TEST_F(WritersTest, PluginNameIsTheCreatorsAndEstimatesFollowEachFormat) {
    const auto ctx = context();
    const stdfs::path f = dir / "x";
    struct Row {
        vanto::P<kuv2::common::IAudioFormat> writer;
        double seconds;
        std::int64_t estimate;
    };
    auto flacMono = makeWriter<kuv2::flac::CFLACFormat>(ctx, u"any name", f, 44100, 1);
    auto flacStereo = makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", f);
    auto flac96 = makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", f, 96000, 6);
    auto flac16 = makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", f, 16000, 2);
    auto ogg = makeWriter<kuv2::vorbis::COGGFormat>(ctx, u"kuv2_vorbis", f);
    auto oggQuality = makeWriter<kuv2::vorbis::COGGFormat>(ctx, u"kuv2_vorbis", f);
    // Only this Vorbis writer gets a bit rate; its twin below stays without one and estimates 0.
    ogg->setAudioBitRate(128000, -1, -1);
    auto wav = makeWriter<kuv2::wav::CWAVFormat>(ctx, u"kuv2_wav", f);
    auto wma = makeWriter<kuv2::wmf::CWMAFormat>(ctx, u"kuv2_wmf", f);
    auto opus = makeWriter<kuv2::opus::COpusFormat>(ctx, u"kuv2_opus", f);
    auto ape = makeWriter<kuv2::ape::CApeFormat>(ctx, u"kuv2_ape", f);
    // Part seconds are cut off: 10.7 s at 128000 bit/s counts as 10 * 16000 = 160000 bytes, and
    // the mono FLAC's 60.9 s as 60 * 51250 = 3075000. WAV adds 1024 to one second's 176400 bytes.
    // APE answers -1.
    const std::vector<Row> rows{
        {flacMono, 60.9, 3075000}, {flacStereo, 60.0, 5887500}, {flac96, 10.0, 1000000},
        {flac16, 1.0, 43750},      {ogg, 10.7, 160000},         {oggQuality, 100.0, 0},
        {wav, 1.0, 177424},        {wma, 60.0, 1245000},        {opus, 600.0, 0},
        {ape, 600.0, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.writer->getEstimatedSizeBytes(row.seconds), row.estimate)
            << row.writer->getPluginName().toStdString() << " " << row.seconds;
    }
    // The name is what the creator passed in, not one fixed by the class.
    EXPECT_EQ(flacMono->getPluginName().toStdString(), "any name");
    EXPECT_EQ(ape->getPluginName().toStdString(), "kuv2_ape");
    // Building a writer and asking for estimates must not create the file; that is left to open().
    EXPECT_FALSE(stdfs::exists(f));
}

TEST_F(WritersTest, WriteBeforeOpenRaisesTheWritersText) {
    const auto ctx = context();
    const stdfs::path f = dir / "never";
    const std::vector<std::pair<vanto::P<kuv2::common::IAudioFormat>, std::string>> rows{
        {makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", f), "error during FLAC encoding"},
        {makeWriter<kuv2::vorbis::COGGFormat>(ctx, u"kuv2_vorbis", f),
         "COGGFormat: writeAudioChunk failed (format not open)"},
        {makeWriter<kuv2::wav::CWAVFormat>(ctx, u"kuv2_wav", f),
         "CWAVFormat: writeAudioChunk failed (format not open)"},
        {makeWriter<kuv2::wmf::CWMAFormat>(ctx, u"kuv2_wmf", f),
         "CWMAFormat: writeAudioChunk failed (format not open)"},
        {makeWriter<kuv2::opus::COpusFormat>(ctx, u"kuv2_opus", f),
         "COpusFormat: writeAudioChunk failed (format not open)"},
        {makeWriter<kuv2::ape::CApeFormat>(ctx, u"kuv2_ape", f), "error during APE encoding"},
    };
    const std::int16_t samples[4]{};
    for (const auto& [writer, text] : rows) {
        try {
            writer->writeAudioChunk(chunkOf(samples, sizeof samples));
            // Not fatal, so the remaining writers are still tried when one fails to throw.
            ADD_FAILURE() << text;
        } catch (const kuv2::common::CKUVError& error) {
            EXPECT_EQ(error.getMessage().toStdString(), text);
        }
        // Closing a writer that was never opened must do no harm, and the check below shows it
        // creates no file either.
        writer->close();
    }
    EXPECT_FALSE(stdfs::exists(f));
}

TEST_F(WritersTest, WavFileEqualsTheInputAndItsHeaderIsPatched) {
    const auto ctx = context();
    const stdfs::path file = dir / "out.wav";
    auto writer = makeWriter<kuv2::wav::CWAVFormat>(ctx, u"kuv2_wav", file);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    writeAll(*writer, input(), 2);
    writer->close();
    EXPECT_FALSE(writer->isOpened());
    // A second close() must leave the finished file as it is; the comparison below runs after it.
    writer->close();
    // The script prints one line of facts and then the raw frames on the same stream. The flush is
    // needed because print goes through Python's text layer while the frames go straight to the
    // buffer beneath it; without it the frames could come out before the line.
    const std::string script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1])\n"
        "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes())\n"
        "sys.stdout.flush()\n"
        "sys.stdout.buffer.write(w.readframes(w.getnframes()))\n";
    const std::string out =
        tooltest::capture(vanto::testing::systemPython() + " -c " + tooltest::quote(script) + " " +
                          tooltest::quote(file));
    const std::string facts = "2 2 44100 " + std::to_string(kRate * kSeconds) + "\n";
    // Makes sure the line is there in full before the output is cut behind it.
    ASSERT_GE(out.size(), facts.size());
    EXPECT_EQ(out.substr(0, facts.size()), facts);
    const std::string frames = out.substr(facts.size());
    // 132300 frames of two 16-bit samples are 529200 bytes.
    ASSERT_EQ(frames.size(), input().size() * 2);
    EXPECT_EQ(std::memcmp(frames.data(), input().data(), frames.size()), 0);
    const auto bytes = tooltest::readFile<std::string>(file);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The "data" mark at byte 36 means a plain 44-byte header with no other chunk before the
    // samples.
    EXPECT_EQ(bytes.substr(36, 4), "data");
}

TEST_F(WritersTest, WavSizesAfterAThousandBytes) {
    const auto ctx = context();
    const stdfs::path file = dir / "small.wav";
    auto writer = makeWriter<kuv2::wav::CWAVFormat>(ctx, u"kuv2_wav", file);
    writer->open();
    const std::vector<std::uint8_t> data(1000, 7);
    writer->writeAudioChunk(chunkOf(data.data(), 1000));
    writer->close();
    const auto bytes = tooltest::readFile<std::string>(file);
    ASSERT_EQ(bytes.size(), 1044u);
    // Each char goes through uint8_t first: where char is signed, a byte such as 0xAC in the rate
    // 44100 would otherwise widen to a negative number and spoil the upper bits.
    auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
    };
    // The outer size leaves out its own first 8 bytes: 1044 - 8 = 1036. The data size at byte 40
    // is the 1000 bytes written.
    EXPECT_EQ(le32(4), 1036u);
    EXPECT_EQ(le32(40), 1000u);
    EXPECT_EQ(le32(24), 44100u);
    // 44100 frames of 4 bytes each are 176400 bytes per second.
    EXPECT_EQ(le32(28), 176400u);
}

TEST(WavSizes, FilesPastWhatTheSizeFieldsHoldAreRefused) {
    struct Row {
        std::uint64_t data;
        std::uint64_t add;
        bool fits;
    };
    // Held in 64 bits, so that max + 1 in the last row is a real 2^32 and does not wrap to 0.
    const std::uint64_t max = 0xFFFFFFFFu;
    // The outer size is the tighter limit: with a 44-byte header it is 36 more than the data. Data
    // of max - 40 plus 4 gives exactly max and fits; plus 8 gives max + 4 and does not.
    for (const Row& row : std::vector<Row>{{0, 1000, true},
                                           {max - 36 - 4, 4, true},
                                           {max - 36 - 4, 8, false},
                                           {max - 36, 0, true},
                                           {max, 4, false},
                                           {0, max + 1, false}}) {
        EXPECT_EQ(kuv2::wav::fitsRiffSizes(44, row.data, row.add), row.fits)
            << row.data << " + " << row.add;
    }
}

TEST_F(WritersTest, FlacPassesFlacTestAndDecodesBitExact) {
    const auto ctx = context();
    const stdfs::path file = dir / "out.flac";
    auto writer = makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", file);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    // Chunks of 4099 frames do not divide the input evenly: 32 full ones make 131168 frames and
    // the last carries the other 1132, so a short final chunk is covered too.
    writeAll(*writer, input(), 2, 4099);
    writer->close();
    writer->close();
    int status = 0;
    const std::string report = tooltest::captureAll("flac -t " + tooltest::quote(file), &status);
    EXPECT_EQ(status, 0) << report;
    const stdfs::path raw = dir / "back.raw";
    // Little-endian signed samples without a header match the layout of the input in memory, so
    // the bytes can be compared directly.
    ASSERT_EQ(tooltest::run("flac -s -d --force-raw-format --endian=little --sign=signed -o " +
                            tooltest::quote(raw) + " " + tooltest::quote(file)),
              0);
    const auto back = tooltest::readFile<std::string>(raw);
    ASSERT_EQ(back.size(), input().size() * 2);
    EXPECT_EQ(std::memcmp(back.data(), input().data(), back.size()), 0);
}

TEST_F(WritersTest, FlacChunkOfPartialFrameEncodesTheWholeFrames) {
    const auto ctx = context();
    const stdfs::path file = dir / "partial.flac";
    auto writer = makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", file);
    writer->open();
    const auto pcm = musicPcm(kRate, 2, 1025);
    // 4099 bytes are 1024 frames of 4 bytes and 3 bytes over. The PCM holds 1025 frames, 4100
    // bytes, so the copy stays inside it.
    writer->writeAudioChunk(chunkOf(pcm.data(), 4099));
    writer->close();
    EXPECT_EQ(tooltest::capture("metaflac --show-total-samples " + tooltest::quote(file)),
              "1024\n");
}

TEST_F(WritersTest, FlacThatCannotStartIsNotOpenAndLeavesNoFile) {
    const auto ctx = context();
    const stdfs::path file = dir / "bad.flac";
    // FLAC has no 0 Hz stream: the encoder refuses to start.
    auto writer = makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", file, 0, 2);
    writer->open();
    // open() returns normally here, so callers must ask isOpened() before they write.
    EXPECT_FALSE(writer->isOpened());
    EXPECT_FALSE(stdfs::exists(file));
    EXPECT_NE(logOf(ctx).find("CFLACFormat: error init stream"), std::string::npos);
}

TEST_F(WritersTest, VorbisPassesOggInfoWithTheInputsLength) {
    const auto ctx = context();
    const stdfs::path file = dir / "out.ogg";
    auto writer = makeWriter<kuv2::vorbis::COGGFormat>(ctx, u"kuv2_vorbis", file);
    writer->setAudioQuality(0.5);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    writeAll(*writer, input(), 2);
    writer->close();
    int status = 0;
    const std::string report = tooltest::captureAll("ogginfo " + tooltest::quote(file), &status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("WARNING"), std::string::npos) << report;
    // The sample count must match exactly, with no allowance for padding at the end of the last
    // block.
    EXPECT_EQ(decodeWithFfmpeg(file).size(), input().size());
}

TEST(VorbisManagedLimits, NominalBitRateIsRaisedToFifteenThousandPerChannel) {
    struct Row {
        std::int32_t nominal;
        std::int32_t channels;
        std::int32_t managed;
    };
    // The floor is 15000 times the channels, so five channels lift 64000 to 75000. A value on the
    // floor stays, 0 is raised like other low values, but -1 passes through unchanged.
    for (const Row& row : std::vector<Row>{{64000, 5, 75000},
                                           {0, 2, 30000},
                                           {128000, 2, 128000},
                                           {29999, 2, 30000},
                                           {15000, 1, 15000},
                                           {-1, 2, -1}}) {
        EXPECT_EQ(kuv2::vorbis::COGGFormat::managedBitRate(row.nominal, row.channels), row.managed)
            << row.nominal << " " << row.channels;
    }
}

TEST_F(WritersTest, VorbisRefusedSettingsLeaveTheWriterClosedWithTheReason) {
    const auto ctx = context();
    struct Row {
        std::int32_t rate;
        std::int32_t bitRate;
    };
    for (const Row& row : std::vector<Row>{{44100, 2000000}, {1000, 64000}}) {
        // The rate in the name gives each row its own file, so a leftover from one cannot affect
        // the other's check.
        const stdfs::path file = dir / ("refused" + std::to_string(row.rate) + ".ogg");
        auto writer = makeWriter<kuv2::vorbis::COGGFormat>(ctx, u"kuv2_vorbis", file, row.rate, 2);
        writer->setAudioBitRate(row.bitRate, -1, -1);
        writer->open();
        EXPECT_FALSE(writer->isOpened()) << row.rate;
        EXPECT_FALSE(stdfs::exists(file)) << row.rate;
    }
    // Both rows log into the same context, so the reason for the first must still be there after
    // the second.
    EXPECT_NE(
        logOf(ctx).find("COGGFormat: the encoder refused 2 channels at 44100 Hz, 2000000 bit/s"),
        std::string::npos)
        << logOf(ctx);
}

TEST_F(WritersTest, WmaIsWmav2InAsfWithTheInputsDuration) {
    const auto ctx = context();
    const stdfs::path file = dir / "out.wma";
    auto writer = makeWriter<kuv2::wmf::CWMAFormat>(ctx, u"kuv2_wmf", file);
    writer->setAudioBitRate(128000, -1, -1);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    EXPECT_EQ(writer->getChosenFormat().bitRate, 128000);
    writeAll(*writer, input(), 2);
    // Read before close(): 132300 / 44100 is exactly 3, so the position counts what was handed in,
    // not what the encoder has already put out.
    EXPECT_DOUBLE_EQ(writer->getTimePosition(), 3.0);
    writer->close();
    EXPECT_FALSE(writer->isOpened());
    const std::string facts = probe(file);
    EXPECT_NE(facts.find("codec_name=wmav2"), std::string::npos) << facts;
    EXPECT_NE(facts.find("sample_rate=44100"), std::string::npos) << facts;
    // The 9 skips "duration=", and atof stops at the line end.
    const double seconds = std::atof(facts.substr(facts.find("duration=") + 9).c_str());
    // The container's duration may differ a little from the input, unlike the position above.
    EXPECT_NEAR(seconds, 3.0, 0.1) << facts;
}

TEST_F(WritersTest, WmaTimePositionAfterTenChunksIsOneSecond) {
    const auto ctx = context();
    auto writer = makeWriter<kuv2::wmf::CWMAFormat>(ctx, u"kuv2_wmf", dir / "ten.wma");
    writer->open();
    const auto pcm = musicPcm(kRate, 2, 4410);
    for (int i = 0; i < 10; ++i) {
        // 17640 bytes are 4410 frames, a tenth of a second. The same chunk is sent ten times, as
        // only its length matters here.
        writer->writeAudioChunk(chunkOf(pcm.data(), 17640));
    }
    // The cast cuts off the fraction, so a position slightly under one second could show as
    // 9999999 and fail.
    EXPECT_EQ(static_cast<std::int64_t>(writer->getTimePosition() * 1e7), 10000000);
    writer->close();
}

TEST_F(WritersTest, WmaRefusedFileIsAccessDeniedAfterTheLoggedStep) {
    const auto ctx = context();
    // Nobody may create files in sysfs, not even the superuser.
    auto writer = makeWriter<kuv2::wmf::CWMAFormat>(ctx, u"kuv2_wmf", "/sys/kuv2-test.wma");
    // Unlike the FLAC and Vorbis refusals, this one throws, and the failed step must be in the log
    // as well. The log is matched literally, so the step's name, the result and the number after
    // "line:" are all part of what must stay the same.
    EXPECT_THROW(writer->open(), vanto::CFileAccessDeniedError);
    EXPECT_FALSE(writer->isOpened());
    EXPECT_NE(logOf(ctx).find("CWMAFormat: error SetOutputFilename (file:///sys/kuv2-test.wma) - "
                              "result: -2147024891 line: 225"),
              std::string::npos)
        << logOf(ctx);
}

TEST_F(WritersTest, ApeGivesItsTextAndWritesNothing) {
    const auto ctx = context();
    const stdfs::path file = dir / "out.ape";
    auto writer = makeWriter<kuv2::ape::CApeFormat>(ctx, u"kuv2_ape", file);
    try {
        writer->open();
        ADD_FAILURE() << "open went through";
    } catch (const kuv2::common::CKUVError& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Monkey's Audio (APE) files cannot be written on this system.");
    }
    EXPECT_FALSE(writer->isOpened());
    // close() must be harmless after an open() that threw.
    writer->close();
    EXPECT_FALSE(stdfs::exists(file));
}

TEST_F(WritersTest, AWriterReleasedWhileOpenFinishesItsFile) {
    const auto ctx = context();
    const auto pcm = musicPcm(kRate, 2, kRate);
    struct Row {
        const char* name;
        std::function<vanto::P<kuv2::common::IAudioFormat>(const stdfs::path&)> make;
    };
    // Each lambda turns its concrete pointer into one to the common interface, so the rows fit one
    // function type. APE is left out because its open() throws.
    const std::vector<Row> rows{
        {"released.flac",
         [&](const stdfs::path& f) {
             return vanto::P<kuv2::common::IAudioFormat>(
                 makeWriter<kuv2::flac::CFLACFormat>(ctx, u"kuv2_flac", f));
         }},
        {"released.ogg",
         [&](const stdfs::path& f) {
             return vanto::P<kuv2::common::IAudioFormat>(
                 makeWriter<kuv2::vorbis::COGGFormat>(ctx, u"kuv2_vorbis", f));
         }},
        {"released.wav",
         [&](const stdfs::path& f) {
             return vanto::P<kuv2::common::IAudioFormat>(
                 makeWriter<kuv2::wav::CWAVFormat>(ctx, u"kuv2_wav", f));
         }},
        {"released.opus",
         [&](const stdfs::path& f) {
             return vanto::P<kuv2::common::IAudioFormat>(
                 makeWriter<kuv2::opus::COpusFormat>(ctx, u"kuv2_opus", f));
         }},
        {"released.wma",
         [&](const stdfs::path& f) {
             return vanto::P<kuv2::common::IAudioFormat>(
                 makeWriter<kuv2::wmf::CWMAFormat>(ctx, u"kuv2_wmf", f));
         }},
    };
    for (const Row& row : rows) {
        const stdfs::path file = dir / row.name;
        {
            // The inner block holds the writer's pointer and close() is never called: leaving the
            // block releases the writer, which must finish the file before ffmpeg reads it below.
            vanto::P<kuv2::common::IAudioFormat> writer = row.make(file);
            writer->open();
            ASSERT_TRUE(writer->isOpened()) << row.name;
            writeAll(*writer, pcm, 2);
        }
        // ffmpeg decodes Opus at 48 kHz.
        const double rate = stdfs::path(row.name).extension() == ".opus" ? 48000.0 : kRate;
        // The decoded count covers both channels, hence the 2.0.
        const double seconds = static_cast<double>(decodeWithFfmpeg(file).size()) / (2.0 * rate);
        EXPECT_NEAR(seconds, 1.0, 0.1) << row.name;
    }
}

TEST_F(WritersTest, WmaQualityPicksTheQualityFormat) {
    const auto ctx = context();
    auto writer = makeWriter<kuv2::wmf::CWMAFormat>(ctx, u"kuv2_wmf", dir / "quality.wma");
    // Set before open(), since the chosen format is read right after it.
    writer->setAudioQuality(0.9);
    writer->open();
    ASSERT_TRUE(writer->isOpened());
    EXPECT_TRUE(writer->getChosenFormat().quality);
    // The quality sits in the low byte of the average: 23898 % 256 = 90, the 0.9 asked for.
    EXPECT_EQ(writer->getChosenFormat().avgBytesPerSec % 256, 90);
    EXPECT_EQ(writer->getChosenFormat().bitRate, 192000);
    writer->close();
    EXPECT_NE(probe(dir / "quality.wma").find("codec_name=wmav2"), std::string::npos);
}
