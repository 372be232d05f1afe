// The encoders of the ripping thread: every format from the same PCM and tag map, judged by
// the outside tools and mutagen; failures that must fail the step and leave no file.

#include <functional>

#include "kelvad/audio/Mp3AcmEncoder.h"
#include "kelvad/audio/WriterEncoders.h"
#include "kelvad/audio/tests/EncoderTestSupport.h"
#include "kuv2/writers/OGGFormat.h"
#include "kuv2/writers/OpusFormat.h"

using namespace encodertest;

namespace {

// A row holds a factory rather than a sink, so each test gets a fresh one and the table can be
// shared.
struct Format {
    const char* name;
    const char* extension;
    std::function<std::unique_ptr<IAudioSink>()> make;
    int bitRate;
    double quality;
    // The peer's check: a command on the file that must exit with 0.
    std::string check;
};

// Built on first use, so the table is ready whether the name generator or a test body asks for it
// first.
const std::vector<Format>& formats() {
    static const std::vector<Format> rows{
        {"FLAC", ".flac", [] { return std::make_unique<CFLACEncoder>(); }, 0, 0, "flac -s -t"},
        {"Vorbis", ".ogg", [] { return std::make_unique<COGGEncoder>(); }, 160000, 0, "ogginfo"},
        {"Opus", ".opus", [] { return std::make_unique<COPUSEncoder>(); }, 128000, 0, "opusinfo"},
        {"WAV", ".wav", [] { return std::make_unique<CWAVEncoder>(); }, 0, 0, "sox --i"},
        {"WMA", ".wma", [] { return std::make_unique<CWMAEncoder>(); }, 0, 0, "ffprobe -v error"},
        {"MP3", ".mp3", [] { return std::make_unique<CMP3ACMEncoder>(); }, 192000, 0,
         "mpg123 -q -t"},
    };
    return rows;
}

// One format of the table per test.
class EncoderFormatTest : public EncoderTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

// The range stops before 6 and has to match the number of rows: a row added to the table is not
// tested until the bound is raised, and with fewer rows the index would run past the end.
INSTANTIATE_TEST_SUITE_P(Formats, EncoderFormatTest, ::testing::Range<std::size_t>(0, 6),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // The row's name becomes part of the test name, so it must be unique
                             // and hold only letters, digits or underscores, as gtest demands.
                             return std::string(formats()[info.param].name);
                         });

TEST_P(EncoderFormatTest, WritesThePcmWithItsTags) {
    const CTagMap tags = sampleTags();
    {
        const Format& format = formats()[GetParam()];
        const stdfs::path file = dir / (std::string("track") + format.extension);
        std::unique_ptr<IAudioSink> sink = format.make();
        ASSERT_TRUE(
            sink->Open(widePath(file), kRate, 2, false, format.quality, format.bitRate, &tags));
        ASSERT_TRUE(writeBlocks(*sink, stereoPcm(), 2));
        ASSERT_TRUE(sink->Close()) << report();
        // A repeated Close gives the first result again, so callers may close on more than one
        // path.
        EXPECT_TRUE(sink->Close());
        // The sink is destroyed before other programs read the file, so nothing can still be held
        // back in it.
        sink.reset();
        EXPECT_EQ(report().find("Could not open file tag"), std::string::npos) << report();
        int status = 0;
        const std::string checked =
            tooltest::captureAll(format.check + " " + tooltest::quote(file), &status);
        EXPECT_EQ(status, 0) << checked;
        // A tool can print a warning and still exit with 0, so its text is checked besides the
        // status.
        EXPECT_EQ(checked.find("WARNING"), std::string::npos) << checked;
        const std::string seen = mutagenTags(file);
        std::vector<std::string> lines{"title=Glasswing", "artist=The Lanterns", "genre=Folk",
                                       "date=1999"};
        // RIFF INFO has no album or track number.
        if (std::string(format.extension) != ".wav") {
            // The album line comes from the map's albumtitle key, so this also checks the
            // translation of key names.
            lines.insert(lines.end(), {"album=Harbour", "tracknumber=7"});
        }
        // The line end belongs to the search, so tracknumber=7 would not be satisfied by
        // tracknumber=70.
        for (const std::string& line : lines) {
            EXPECT_NE(seen.find(line + "\n"), std::string::npos) << line << "\n" << seen;
        }
        const double length = std::atof(seen.substr(seen.find("length=") + 7).c_str());
        // 0.07 s is about 3087 frames at 44100 Hz. Lossy formats work in whole blocks (an MP3
        // frame is 1152 samples, 26 ms), so their length need not be exactly 3 s.
        EXPECT_NEAR(length, kSeconds, 0.07) << seen;
    }
}

TEST_F(EncoderTest, LosslessFilesHoldTheInputExactly) {
    const CTagMap tags = sampleTags();
    for (const auto& [make, extension] :
         std::vector<std::pair<std::function<std::unique_ptr<IAudioSink>()>, std::string>>{
             {[] { return std::make_unique<CFLACEncoder>(); }, ".flac"},
             {[] { return std::make_unique<CWAVEncoder>(); }, ".wav"}}) {
        const stdfs::path file = dir / ("exact" + extension);
        auto sink = make();
        // The last three settings before the tags differ from those in the format table; lossless
        // output must hold the same samples regardless.
        ASSERT_TRUE(sink->Open(widePath(file), kRate, 2, true, 0.3, 128000, &tags));
        ASSERT_TRUE(writeBlocks(*sink, stereoPcm(), 2));
        ASSERT_TRUE(sink->Close());
        EXPECT_EQ(writertest::decodeWithFfmpeg(file), stereoPcm()) << extension;
    }
    // Python's wave reads the tagged WAV file and its frames are the input.
    const std::string script =
        "import sys, wave\n"
        "w = wave.open(sys.argv[1])\n"
        "sys.stdout.buffer.write(w.readframes(w.getnframes()))\n";
    const std::string frames =
        tooltest::capture(vanto::testing::systemPython() + " -c " + tooltest::quote(script) + " " +
                          tooltest::quote(dir / "exact.wav"));
    // 3 s * 44100 frames * 2 channels * 2 bytes = 529200 bytes. The comparison below reads that
    // many from both sides, so a size mismatch has to stop the test here.
    ASSERT_EQ(frames.size(), stereoPcm().size() * 2);
    EXPECT_EQ(std::memcmp(frames.data(), stereoPcm().data(), frames.size()), 0);
}

TEST_F(EncoderTest, WmaIsWmav2AndMp3PassesMp3val) {
    const CTagMap tags = sampleTags();
    CWMAEncoder wma;
    // The flag after the channel count is true here, while the format table's test opens WMA with
    // false, so both settings are covered.
    ASSERT_TRUE(wma.Open(widePath(dir / "t.wma"), kRate, 2, true, 0.0, 0, &tags));
    ASSERT_TRUE(writeBlocks(wma, stereoPcm(), 2));
    ASSERT_TRUE(wma.Close());
    const std::string facts = writertest::probe(dir / "t.wma");
    EXPECT_NE(facts.find("codec_name=wmav2"), std::string::npos) << facts;
    EXPECT_NE(facts.find("TAG:title=Glasswing"), std::string::npos) << facts;
    EXPECT_NE(facts.find("TAG:artist=The Lanterns"), std::string::npos) << facts;

    CMP3ACMEncoder mp3;
    ASSERT_TRUE(mp3.Open(widePath(dir / "t.mp3"), kRate, 2, false, 0.0, 192000, &tags));
    ASSERT_TRUE(writeBlocks(mp3, stereoPcm(), 2));
    ASSERT_TRUE(mp3.Close());
    const std::string checked = tooltest::captureAll("mp3val " + tooltest::quote(dir / "t.mp3"));
    EXPECT_EQ(checked.find("WARNING"), std::string::npos) << checked;
    EXPECT_EQ(checked.find("ERROR"), std::string::npos) << checked;
    // Without this check the two searches above would also pass if mp3val had not run at all,
    // since empty output has no warnings.
    EXPECT_NE(checked.find("Done!"), std::string::npos) << checked;
    // Raw frames: no Xing or Info frame at the start.
    const std::string bytes = tooltest::readFile<std::string>(dir / "t.mp3");
    // The search covers the whole file, tags included, so the sample tags must not contain either
    // word.
    EXPECT_EQ(bytes.find("Xing"), std::string::npos);
    EXPECT_EQ(bytes.find("Info"), std::string::npos);
}

TEST_F(EncoderTest, ApeGivesItsTextAndWritesNothing) {
    const CTagMap tags = sampleTags();
    CAPEEncoder ape;
    EXPECT_FALSE(ape.Open(widePath(dir / "t.ape"), kRate, 2, false, 0, 0, &tags));
    // After a refused Open, Write and Close must report failure too, so a caller cannot take the
    // step for a success.
    EXPECT_FALSE(ape.Write(stereoPcm().data(), 100));
    EXPECT_FALSE(ape.Close());
    EXPECT_FALSE(stdfs::exists(dir / "t.ape"));
    // The report is escaped text, so the apostrophe is looked for as an entity and not as the
    // plain character.
    EXPECT_NE(report().find("Monkey&apos;s Audio (APE) files cannot be written on this system."),
              std::string::npos)
        << report();
}

TEST_F(EncoderTest, WritersThatCannotStartFailOpenAndLeaveNoFile) {
    const CTagMap tags = sampleTags();
    struct Row {
        const char* name;
        std::unique_ptr<IAudioSink> sink;
        int rate;
        int bitRate;
    };
    // Filled by push_back because a row owns its sink through unique_ptr and cannot be copied out
    // of an initializer list.
    std::vector<Row> rows;
    rows.push_back({"FLAC at 0 Hz", std::make_unique<CFLACEncoder>(), 0, 0});
    rows.push_back({"Vorbis at 2 Mbit/s", std::make_unique<COGGEncoder>(), kRate, 2000000});
    rows.push_back({"MP3 at 100 kbit/s", std::make_unique<CMP3ACMEncoder>(), kRate, 100000});
    for (Row& row : rows) {
        const stdfs::path file = dir / (std::string(row.name) + ".out");
        EXPECT_FALSE(row.sink->Open(widePath(file), row.rate, 2, false, 0, row.bitRate, &tags))
            << row.name;
        // A sink whose Open failed has to refuse sound and fail its Close, and Close must not
        // leave an empty file behind.
        EXPECT_FALSE(row.sink->Write(stereoPcm().data(), 10)) << row.name;
        EXPECT_FALSE(row.sink->Close()) << row.name;
        EXPECT_FALSE(stdfs::exists(file)) << row.name;
    }
    EXPECT_NE(report().find("COGGEncoder - Open: the writer could not open"), std::string::npos)
        << report();
    CMP3ACMEncoder vbr;
    // Rate, channels and bit rate equal those of an MP3 that opens elsewhere in these tests; only
    // the flag set to true makes this Open fail.
    EXPECT_FALSE(vbr.Open(widePath(dir / "vbr.mp3"), kRate, 2, true, 0, 192000, &tags));
    EXPECT_FALSE(stdfs::exists(dir / "vbr.mp3"));
    // Abort must be harmless on a sink that never opened, and again when repeated.
    vbr.Abort();
    vbr.Abort();
}

// With an extension that has no tag class the sound is still complete, so Close succeeds and the
// lack of tags shows only in the report. A tag that was tried but could not be saved makes Close
// fail instead.
TEST_F(EncoderTest, AFileWithoutTagClassStaysUntaggedAndIsReported) {
    const CTagMap tags = sampleTags();
    const stdfs::path file = dir / "track.pcmwave";
    CWAVEncoder wav;
    ASSERT_TRUE(wav.Open(widePath(file), kRate, 2, false, 0, 0, &tags));
    ASSERT_TRUE(writeBlocks(wav, stereoPcm(), 2));
    EXPECT_TRUE(wav.Close());
    EXPECT_TRUE(stdfs::exists(file));
    EXPECT_NE(report().find("Could not open file tag: file://" + file.string()), std::string::npos)
        << report();
}

TEST_P(EncoderFormatTest, AWritePastTheFileSizeLimitFailsAndLeavesNoFile) {
    const CTagMap tags = sampleTags();
    {
        const Format& format = formats()[GetParam()];
        const stdfs::path file = dir / (std::string("limited") + format.extension);
        std::unique_ptr<IAudioSink> sink = format.make();
        bool written = false;
        bool closed = false;
        {
            // The inner scope lifts the limit before the checks, which may themselves write
            // output. The limit is process-wide, so it must not outlive the sink's work.
            const FileSizeLimit limit(48 * 1024);
            // For the formats that follow the bit rate, 320000 bit/s over 3 s makes about 120000
            // bytes, well past the limit of 49152. At 128000 bit/s it would be about 48000 and
            // could fit.
            ASSERT_TRUE(sink->Open(widePath(file), kRate, 2, false, 0, 320000, &tags));
            written = writeBlocks(*sink, stereoPcm(), 2);
            closed = sink->Close();
        }
        // An encoder may buffer, so the error can show in a Write or not before Close. Either
        // counts, but both must not succeed.
        EXPECT_FALSE(written && closed);
        // The failure sticks: closing again must not turn it into a success.
        EXPECT_FALSE(sink->Close());
        EXPECT_FALSE(stdfs::exists(file));
        EXPECT_NE(report().find(std::string("the file is removed")), std::string::npos);
    }
}

// Two files are made from the same sound and tags with opposite settings and compared byte for
// byte. This also requires that nothing that varies between runs, such as a time or a random
// number, is written into them.
TEST_F(EncoderTest, LosslessFilesIgnoreQualityBitRateAndTheWmaFlag) {
    const CTagMap tags = sampleTags();
    for (const std::string extension : {".flac", ".wav"}) {
        std::string bytes[2];
        for (int i = 0; i < 2; ++i) {
            const stdfs::path file = dir / ("same" + std::to_string(i) + extension);
            std::unique_ptr<IAudioSink> sink;
            if (extension == ".flac") {
                sink = std::make_unique<CFLACEncoder>();
            } else {
                sink = std::make_unique<CWAVEncoder>();
            }
            ASSERT_TRUE(sink->Open(widePath(file), kRate, 2, i == 0, i == 0 ? 0.1 : 0.9,
                                   i == 0 ? 64000 : 320000, &tags));
            ASSERT_TRUE(writeBlocks(*sink, stereoPcm(), 2));
            ASSERT_TRUE(sink->Close());
            bytes[i] = tooltest::readFile<std::string>(file);
        }
        EXPECT_EQ(bytes[0], bytes[1]) << extension;
    }
}

TEST_F(EncoderTest, VorbisAndOpusSinksSetTheBitRateAndWmaIsOffered) {
    const CTagMap tags = sampleTags();
    COGGEncoder ogg;
    ASSERT_TRUE(ogg.Open(widePath(dir / "rate.ogg"), kRate, 2, false, 0.7, 192000, &tags));
    // The writer is borrowed from the sink and examined while the sink is open; both sinks are
    // closed only after the last look at their writers.
    auto* vorbis = dynamic_cast<kuv2::vorbis::COGGFormat*>(ogg.GetWriter().get());
    ASSERT_NE(vorbis, nullptr);
    EXPECT_EQ(vorbis->getNominalBitRate(), 192000);
    // 192000 bit/s / 8 * 10 s = 240000 bytes, so the estimate follows the bit rate and not the
    // quality of 0.7 given alongside it.
    EXPECT_EQ(vorbis->getEstimatedSizeBytes(10.0), 240000);
    COPUSEncoder opus;
    ASSERT_TRUE(opus.Open(widePath(dir / "rate.opus"), kRate, 2, false, 0.7, 600000, &tags));
    const auto* writer = dynamic_cast<kuv2::opus::COpusFormat*>(opus.GetWriter().get());
    ASSERT_NE(writer, nullptr);
    // The requested 600000 is brought down to 510000, the highest bit rate of Opus, instead of
    // failing the Open.
    EXPECT_EQ(writer->getBitRate(), 510000);
    EXPECT_TRUE(ogg.Close());
    EXPECT_TRUE(opus.Close());
    EXPECT_TRUE(isWmaWriterAvailable());
}

TEST_F(EncoderTest, ATagThatCannotBeSavedFailsCloseAndIsReported) {
    const CTagMap tags = sampleTags();
    const stdfs::path file = dir / "untagged.wav";
    const auto pcm = writertest::musicPcm(kRate, 2, kRate);
    // Room for the sound but not for the tag list after it.
    const rlim_t soundBytes = 44 + pcm.size() * 2;
    CWAVEncoder wav;
    // Starts as true so that the check below can only pass through a Close that returned false.
    bool closed = true;
    {
        // Four spare bytes let all the sound through but cannot hold even the 8-byte header of
        // another RIFF chunk, so saving the tags is the step that fails.
        const FileSizeLimit limit(soundBytes + 4);
        ASSERT_TRUE(wav.Open(widePath(file), kRate, 2, false, 0, 0, &tags));
        ASSERT_TRUE(writeBlocks(wav, pcm, 2));
        closed = wav.Close();
    }
    EXPECT_FALSE(closed);
    // Unlike a failed sound write, a failed tag leaves the file in place: the sound in it is
    // complete, as the decode below proves.
    EXPECT_TRUE(stdfs::exists(file));
    EXPECT_NE(report().find("VANTOEXCEPTION"), std::string::npos) << report();
    EXPECT_EQ(writertest::decodeWithFfmpeg(file), pcm);
}
