// The cached MP3 and WMA converters and the plain WMA converter over CD audio in memory.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "kelvad/audio/CDAudioStreamConverterBase.h"
#include "kelvad/audio/NormalizeAnalysis.h"
#include "kelvad/audio/tests/CachedConverterTestSupport.h"

using namespace cachedtest;

namespace {

// Reads the file byte for byte. The two iterators select the vector's range constructor, since
// they can't form a list of bytes, and a file that doesn't open gives an empty vector.
std::vector<std::uint8_t> fileBytes(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With nk=1 ffprobe prints the bare value followed by a newline, so callers compare with "mp3\n"
// and not "mp3".
std::string ffprobeCodec(const stdfs::path& file) {
    return tooltest::captureAll(
        "ffprobe -v error -select_streams a:0 -show_entries "
        "stream=codec_name -of default=nw=1:nk=1 " +
        tooltest::quote(file));
}

using Maker = vorx::Ref<ICDAudioStreamConverter> (*)(const SConverterServices&, vorx::IReadStream*,
                                                     const std::u16string&, std::uint32_t);

// One converter kind under test. The name also picks the expected codec, extension and error code
// in the tests below, so renaming an entry changes which branch they take.
struct SKind {
    const char* name;
    Maker make;
};

const SKind kKinds[] = {{"mp3ex", &CreateMP3StreamConverterEx},
                        {"wmaex", &CreateWMAStreamConverterEx}};

class CachedConverterKindTest : public CachedConverterTest,
                                public ::testing::WithParamInterface<SKind> {
protected:
    // The url and the services stay the same from call to call, so two converters made with equal
    // ms and initialised alike ask for the same cached file.
    vorx::Ref<ICDAudioStreamConverter> make(vorx::IReadStream* stream, std::uint32_t ms) {
        return GetParam().make(services, stream, u"file:///music/track.flac", ms);
    }
    // Fixes 44100 Hz stereo at constant bit rate. The defaults stand for a plain encoding run:
    // mode 2 writes the file where mode 1 merely estimates, and level -1.0 leaves normalisation
    // out.
    std::int32_t init(ICDAudioStreamConverter& converter, std::int32_t bitRate, double level = -1.0,
                      vorx::IProgressHandler* progress = nullptr, std::int32_t mode = 2,
                      const CTagMap* tags = nullptr) {
        return converter.Init(mode, 44100, 2, false, 0.0, bitRate, level, tags, nullptr, progress);
    }
};

}  // namespace

TEST(CachedConverterKeyTest, KeyAndEstimateFollowTheirFormulas) {
    EXPECT_EQ(CCDAudioStreamConverterBase::MakeCacheKey(u"file:///a.flac", "mp3ex", 44100, 2, 0.0,
                                                        128000, -1.0, 215000),
              u"file:///a.flac_mp3ex_44100_2_0.00_128000_-1.00_215000");
    // (215 + 10) x 16250 + 50, and a half-second track: 10 x 16250 + 50.
    EXPECT_EQ(CCDAudioStreamConverterBase::EstimateSize(215000, 128000), 3656300u);
    // 500 ms counts as no second at all. Rounding it up to one would give 11 x 16250 + 50 =
    // 178800.
    EXPECT_EQ(CCDAudioStreamConverterBase::EstimateSize(500, 128000), 162550u);
}

TEST_P(CachedConverterKindTest, EqualParametersReuseTheFileAnotherBitRateEncodesAgain) {
    auto track = source(cdAudio(3));
    auto converter = make(track.get(), 3000);
    ASSERT_EQ(init(*converter, 128000), kConverterReady);
    // The counter runs on over passes and Rewind doesn't reset it, so an unchanged value later
    // proves that the source wasn't read again.
    const std::uint64_t firstPass = track->delivered;
    ASSERT_GT(firstPass, 0u);
    ASSERT_EQ(containerFiles().size(), 1u);
    const std::vector<std::uint8_t> served = readAll(*converter);
    EXPECT_EQ(served, fileBytes(containerFiles()[0]));
    EXPECT_TRUE(converter->IsEnd());
    EXPECT_TRUE(converter->Rewind());
    EXPECT_EQ(readAll(*converter), served);

    // Again on the same converter, and on a new one for the same source: nothing is read.
    EXPECT_EQ(init(*converter, 128000), kConverterReady);
    auto second = make(track.get(), 3000);
    EXPECT_EQ(init(*second, 128000), kConverterReady);
    EXPECT_EQ(track->delivered, firstPass);
    EXPECT_EQ(readAll(*second), served);
    EXPECT_EQ(containerFiles().size(), 1u);

    // Another bit rate is another file.
    EXPECT_EQ(init(*second, 192000), kConverterReady);
    // The new bit rate has to read the source again, while the first file stays beside the second.
    EXPECT_GT(track->delivered, firstPass);
    EXPECT_EQ(containerFiles().size(), 2u);
    EXPECT_GT(second->GetSize(), served.size());
}

TEST_P(CachedConverterKindTest, ModeOneWithoutAFileAnswersTheEstimateAndWritesNothing) {
    auto track = source(cdAudio(1));
    // The duration passed in is 215 s although the source holds one second, which shows that the
    // estimate comes from the argument and not from the stream.
    auto converter = make(track.get(), 215000);
    EXPECT_EQ(init(*converter, 128000, -1.0, nullptr, 1), kConverterReady);
    EXPECT_EQ(converter->GetSize(), 3656300u);
    // Without a file the converter has a size but no bytes: it stands at its end at once, and
    // Rewind has nothing to go back to.
    EXPECT_TRUE(converter->IsEnd());
    char byte = 0;
    EXPECT_EQ(converter->Read(&byte, 1), 0u);
    EXPECT_FALSE(converter->Rewind());
    EXPECT_TRUE(containerFiles().empty());
    EXPECT_EQ(track->delivered, 0u);
}

TEST_P(CachedConverterKindTest, ProgressRunsToOneOrFromTheAnalysisHalfToOne) {
    const auto pcm = cdAudio(45);
    {
        auto track = source(pcm);
        CRecordingProgress progress;
        // The converter is a temporary that is gone after this statement; the progress values
        // outlive it in the handler.
        ASSERT_EQ(init(*make(track.get(), 45000), 128000, -1.0, &progress), kConverterReady);
        ASSERT_GE(progress.values.size(), 3u);
        EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
        EXPECT_GT(progress.values.front(), 0.0);
        EXPECT_LT(progress.values.front(), 0.5);
        EXPECT_DOUBLE_EQ(progress.values.back(), 1.0);
    }
    auto track = source(pcm);
    CRecordingProgress progress;
    ASSERT_EQ(init(*make(track.get(), 45000), 128000, 89.0, &progress), kConverterReady);
    // The exact comparison works because 0.5 has an exact binary form. The analysis fills the
    // range up to 0.5 and the encoding goes on from there to 1.0.
    const auto half = std::find(progress.values.begin(), progress.values.end(), 0.5);
    ASSERT_NE(half, progress.values.end());
    EXPECT_GT(half - progress.values.begin(), 1);
    EXPECT_TRUE(std::all_of(progress.values.begin(), half, [](double v) { return v < 0.5; }));
    // Strictly above 0.5, so the half is reported once and not repeated when the encoding starts.
    EXPECT_TRUE(std::all_of(half + 1, progress.values.end(), [](double v) { return v > 0.5; }));
    // The distance counts the half itself, so more than 2 means at least two reports from the
    // encoding pass.
    EXPECT_GT(progress.values.end() - half, 2);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_DOUBLE_EQ(progress.values.back(), 1.0);
}

TEST_P(CachedConverterKindTest, ALevelOutsideTheScaleFailsTheNormalisation) {
    auto track = source(cdAudio(1));
    // One value above and one below the 89.0 that the progress test normalises to with success.
    // Both are refused with the normalisation's own code, and no file is left behind.
    for (const double level : {95.0, 74.0}) {
        EXPECT_EQ(init(*make(track.get(), 1000), 128000, level), kConverterNormalizeFailed);
    }
    EXPECT_TRUE(containerFiles().empty());
}

TEST_P(CachedConverterKindTest, CancelFromTheProgressHandlerRemovesTheHalfWrittenFile) {
    auto track = source(cdAudio(45));
    CRecordingProgress progress;
    // The handler stores the value before it compares, so the first call sees 1 > 0 and cancels at
    // once.
    progress.cancelAt = 0;
    auto converter = make(track.get(), 45000);
    EXPECT_EQ(init(*converter, 128000, -1.0, &progress), kConverterCancelled);
    // One second is 44100 x 2 channels x 2 bytes = 176400 bytes, so the whole track is 7938000.
    // Staying below that shows the run stopped early instead of reading on to the end.
    EXPECT_LT(track->delivered, 45u * 176400u);
    EXPECT_TRUE(containerFiles().empty());
    EXPECT_TRUE(converter->IsEnd());
    // The cancelled key is gone: the next run encodes.
    EXPECT_EQ(init(*converter, 128000), kConverterReady);
    EXPECT_EQ(containerFiles().size(), 1u);
}

TEST_P(CachedConverterKindTest, ASourceThatFailsOrStallsEndsTheRunNamingTheFile) {
    for (const bool stall : {false, true}) {
        // The source breaks off after 2 x 176400 = 352800 bytes, two of its five seconds. When it
        // stalls, Read returns 0 while IsEnd stays false, so a loop that waits for the end alone
        // would never finish.
        auto track = source(cdAudio(5));
        (stall ? track->stallAt : track->failAt) = 2 * 176400;
        const auto started = std::chrono::steady_clock::now();
        const std::int32_t result = init(*make(track.get(), 5000), 128000);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        // The kinds answer the same broken source with different codes: mp3ex reports a failed
        // conversion, wmaex a failed source.
        EXPECT_EQ(result, std::string(GetParam().name) == "mp3ex" ? kConverterConversionFailed
                                                                  : kConverterSourceFailed);
        EXPECT_TRUE(containerFiles().empty());
    }
    const std::string text = report.ToString();
    EXPECT_NE(text.find("the source failed while being read: file:///music/track.flac"),
              std::string::npos)
        << text;
}

TEST_P(CachedConverterKindTest, AWriteFailureGoesToTheRunReport) {
    auto track = source(cdAudio(20));
    std::int32_t result = 0;
    {
        // 20 s at 128000 bit/s come to about 320000 bytes, far beyond 4096, so the limit strikes
        // in mid-encoding. The block ends the limit's lifetime before the report and the folder
        // are checked.
        encodertest::FileSizeLimit limit(4096);
        result = init(*make(track.get(), 20000), 128000);
    }
    EXPECT_NE(result, kConverterReady);
    EXPECT_TRUE(containerFiles().empty());
    EXPECT_NE(report.ToString().find("StreamConverterEx::Init - "), std::string::npos)
        << report.ToString();
}

TEST_P(CachedConverterKindTest, TheFileDecodesLastsAsItsSourceAndCarriesTheTags) {
    auto track = source(cdAudio(4));
    const CTagMap tags = encodertest::sampleTags();
    ASSERT_EQ(init(*make(track.get(), 4000), 128000, -1.0, nullptr, 2, &tags), kConverterReady);
    ASSERT_EQ(containerFiles().size(), 1u);
    // The copy lands in the folder the container itself uses, so containerFiles() would count two
    // files from here on. The count above and the choice of entry 0 must therefore come before the
    // copy.
    const stdfs::path file =
        dir / (std::string("track.") + (std::string(GetParam().name) == "mp3ex" ? "mp3" : "wma"));
    stdfs::copy_file(containerFiles()[0], file);
    const std::string seen = encodertest::mutagenTags(file);
    // Skips the 7 characters of "length="; stod stops at the first character that isn't part of
    // the number.
    const double length = std::stod(seen.substr(seen.find("length=") + 7));
    // Encoders work in whole frames, an MP3 frame being 1152 samples or about 26 ms at 44100 Hz,
    // so the length can't match exactly.
    EXPECT_NEAR(length, 4.0, 0.1) << seen;
    for (const char* line : {"title=Glasswing", "artist=The Lanterns", "album=Harbour",
                             "albumartist=The Lanterns", "genre=Folk", "date=1999"}) {
        EXPECT_NE(seen.find(line), std::string::npos) << line << "\n" << seen;
    }
    if (std::string(GetParam().name) == "mp3ex") {
        EXPECT_EQ(ffprobeCodec(file), "mp3\n");
        const std::string check = tooltest::captureAll("mp3val " + tooltest::quote(file));
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    } else {
        EXPECT_EQ(ffprobeCodec(file), "wmav2\n");
    }
}

// The kind's name becomes the end of each test's name, which gtest requires to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, CachedConverterKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CachedConverterTest, TheConverterAnswersItsInterfacesAndCountsItsReferences) {
    auto track = source(cdAudio(1));
    auto converter = CreateMP3StreamConverterEx(services, track.get(), u"t", 1000);
    for (const std::int32_t id : {0, 12, 163, 187}) {
        void* out = nullptr;
        ASSERT_TRUE(converter->QueryInterface(id, &out)) << id;
        EXPECT_EQ(out, static_cast<ICDAudioStreamConverter*>(converter.get()));
        // Each successful query adds a reference for the caller. Release answering 1 shows that
        // the query added exactly one and that the Ref's own is what remains.
        EXPECT_EQ(converter->Release(), 1);
    }
    void* out = nullptr;
    EXPECT_FALSE(converter->QueryInterface(15, &out));
    EXPECT_EQ(out, nullptr);
    // The fourth argument asks for a variable bit rate, which is refused with a code of its own.
    EXPECT_EQ(CreateMP3StreamConverterEx(services, track.get(), u"t", 1000)
                  ->Init(2, 44100, 2, true, 0.0, 128000, -1.0, nullptr, nullptr, nullptr),
              kConverterVbrRequested);
}

TEST_F(CachedConverterTest, TheMp3BitRateTheCatalogueLacksTakesTheChosenEntry) {
    auto track = source(cdAudio(2));
    auto converter = CreateMP3StreamConverterEx(services, track.get(), u"t", 2000);
    // No 44100 Hz entry at 8000 bit/s: the entry chosen for the bit rate is 16000 Hz mono.
    ASSERT_EQ(converter->Init(2, 44100, 2, false, 0.0, 8000, -1.0, nullptr, nullptr, nullptr),
              kConverterReady);
    const stdfs::path file = dir / "chosen.mp3";
    stdfs::copy_file(containerFiles()[0], file);
    // Without nk=1 ffprobe keeps the keys, one per line. The file is 16000 Hz mono although Init
    // was asked for 44100 Hz stereo.
    EXPECT_EQ(
        tooltest::captureAll("ffprobe -v error -show_entries stream=sample_rate,channels,bit_rate "
                             "-of "
                             "default=nw=1 " +
                             tooltest::quote(file)),
        "sample_rate=16000\nchannels=1\nbit_rate=8000\n");
}

TEST(NormalizeGainTest, ALoudFixtureSaturatesInsteadOfWrapping) {
    // A full-scale square wave and its neighbours, doubled and halved.
    struct SCase {
        std::int16_t in;
        std::int32_t gain;
        std::int16_t out;
    };
    // 32767 doubled is 65534, which would wrap to -2 in 16 bits and must stay at 32767. Halves
    // round down and not towards zero: 32767 gives 16383, and -3 gives -2 where a truncating
    // division would give -1.
    const SCase cases[] = {{32767, 2 * kUnityGain, 32767}, {-32768, 2 * kUnityGain, -32768},
                           {20000, 2 * kUnityGain, 32767}, {-20000, 2 * kUnityGain, -32768},
                           {16000, 2 * kUnityGain, 32000}, {-16000, 2 * kUnityGain, -32000},
                           {32767, kUnityGain / 2, 16383}, {-32768, kUnityGain / 2, -16384},
                           {1234, kUnityGain, 1234},       {-3, kUnityGain / 2, -2}};
    for (const SCase& c : cases) {
        std::int16_t sample = c.in;
        applyNormalizeGain(&sample, 1, c.gain);
        EXPECT_EQ(sample, c.out) << c.in << " x " << c.gain;
    }
}

TEST(NormalizeGainTest, TheAnalysisBringsAQuietTrackUpAndALoudOneDown) {
    auto quiet = cdAudio(3);
    for (auto& s : quiet) {
        // Dividing by 8 lowers the track by about 18 dB, enough to put it below the 89.0 asked
        // for.
        s = static_cast<std::int16_t>(s / 8);
    }
    auto quietStream = vorx::Ref<CMemoryCDAudioStream>::adopt(new CMemoryCDAudioStream(quiet));
    const SNormalizeAnalysis up = analyseNormalizeGain(*quietStream, 89.0, nullptr);
    ASSERT_TRUE(up.succeeded);
    EXPECT_GT(up.gain, kUnityGain);
    // The analysis leaves the stream at its start, so the encoding pass that follows reads the
    // track from the beginning.
    EXPECT_EQ(quietStream->GetPosition(), 0u);
    auto loudStream = vorx::Ref<CMemoryCDAudioStream>::adopt(new CMemoryCDAudioStream(cdAudio(3)));
    const SNormalizeAnalysis down = analyseNormalizeGain(*loudStream, 80.0, nullptr);
    ASSERT_TRUE(down.succeeded);
    EXPECT_LT(down.gain, kUnityGain);
    auto stalled = vorx::Ref<CMemoryCDAudioStream>::adopt(new CMemoryCDAudioStream(cdAudio(3)));
    // The stream dries up after one of three seconds without ending. The analysis must fail here,
    // as a gain taken from part of the track would be wrong for the rest.
    stalled->stallAt = 176400;
    EXPECT_FALSE(analyseNormalizeGain(*stalled, 89.0, nullptr).succeeded);
}
