// The streaming MP3 converter over a CD-audio source held in memory: the announced size is what
// every pass delivers, a rewind delivers the same bytes, the frames are valid MPEG audio of the
// source's length, and a source or codec that goes wrong fails the stream (reported) instead of
// hanging the reading thread or cutting the file.

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>

#include "kelvad/audio/CDAudioToMP3StreamConverter.h"
#include "kelvad/audio/tests/EncoderTestSupport.h"

using namespace encodertest;

namespace {

// Larger than any position in the test data, so a fault placed here never comes and its term in
// the minimum taken by Read never shortens a read.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// 44100 frames of two 16-bit samples, 4 bytes each frame; the fault cases use it to turn seconds
// into source positions.
constexpr std::uint32_t kCDBytesPerSecond = 176400;

// A sine of 440 Hz left and 660 Hz right as CD audio.
std::vector<std::uint8_t> sineCDAudio(double seconds) {
    // A fraction of a frame is dropped, so the result is always a whole number of 4-byte frames:
    // 0.5 s gives 22050 frames, 88200 bytes.
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    std::vector<std::uint8_t> bytes(frames * 4);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / 44100;
        const auto left =
            static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * M_PI * 440 * t)));
        const auto right =
            static_cast<std::int16_t>(std::lround(12000 * std::sin(2 * M_PI * 660 * t)));
        // Left goes to bytes 0 and 1 of the frame and right to bytes 2 and 3, in the host's byte
        // order.
        std::memcpy(&bytes[i * 4], &left, 2);
        std::memcpy(&bytes[i * 4 + 2], &right, 2);
    }
    return bytes;
}

// The engine's CD-audio stream of a track, from memory, with the troubles a real source can
// have: reads that fail from a position on, reads that answer nothing (never the end) from a
// position on, short reads, a rewind that fails.
class CMemoryCDAudioSource : public vorx::CInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    explicit CMemoryCDAudioSource(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    // Reads stop exactly here: one that would cross the position is cut short, and the next one
    // fails and sets m_failed.
    std::uint64_t failAt = kNever;
    // From here on Read answers 0 while HasFailed and, short of the last byte, IsEnd stay false,
    // so a caller that waits only for the end would loop for ever.
    std::uint64_t stallAt = kNever;
    // Caps every single read; a value that is no multiple of 4 splits sample frames between reads.
    std::uint32_t largestRead = std::numeric_limits<std::uint32_t>::max();
    bool rewindFails = false;
    // Reads asked for once the source had failed or stalled.
    int readsInTrouble = 0;

    std::uint32_t Read(void* buffer, std::uint32_t length) override {
        // The read that first meets failAt is not counted, as m_failed is still false then. The
        // first read at stallAt is counted, so a caller that stops at once leaves 0 after a
        // failure and 1 after a stall.
        if (m_failed || m_position >= stallAt) {
            ++readsInTrouble;
            return 0;
        }
        if (m_position >= failAt) {
            m_failed = true;
            return 0;
        }
        // None of the differences can wrap, because the checks above leave m_position below
        // stallAt and failAt, and it never passes the size. With failAt 441000, a read of 4096 at
        // 440000 gets 1000 bytes. At the end of the data n is 0 and nothing counts as trouble.
        const std::uint64_t n =
            std::min<std::uint64_t>({length, largestRead, m_bytes.size() - m_position,
                                     failAt - m_position, stallAt - m_position});
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(n));
        m_position += n;
        return static_cast<std::uint32_t>(n);
    }
    // A failure also reads as the end, so HasFailed is what tells a broken source from a finished
    // one.
    bool IsEnd() override { return m_failed || m_position >= m_bytes.size(); }
    bool HasFailed() override { return m_failed; }
    std::uint64_t GetPosition() override { return m_position; }
    // Makes a single Read, so a short answer returns false although its bytes are already
    // consumed.
    bool ReadExact(void* buffer, std::uint32_t length) override {
        return Read(buffer, length) == length;
    }
    bool Skip(std::uint32_t) override { return false; }
    std::uint64_t GetSize() override { return m_bytes.size(); }
    // Clears the failure but not failAt or stallAt, so the next pass runs into the same trouble
    // again; readsInTrouble keeps counting across passes. A refused rewind leaves position and
    // failure as they were.
    bool Rewind() override {
        if (rewindFails) {
            return false;
        }
        m_position = 0;
        m_failed = false;
        return true;
    }

private:
    const std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_position = 0;
    bool m_failed = false;
};

// Ends the test program when the guarded block has not returned in time: a reading thread that
// loops for ever must show as a failure, not as a hung run.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              // The predicate covers spurious wake-ups and a flag set before the wait began; the
              // result is false only when the limit passes with the flag still unset.
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  std::fprintf(stderr, "the converter did not return within %lld s\n",
                               static_cast<long long>(limit.count()));
                  // A thread stuck inside Read cannot be interrupted from here, so the whole
                  // process ends.
                  std::abort();
              }
          }) {}
    // The flag is set under the mutex so that the waiting thread cannot miss it between its check
    // and its sleep. The join keeps the members alive until that thread is done with them.
    ~Watchdog() {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    // Must stay the last member: the thread starts in the initializer list and uses the mutex, the
    // condition and the flag, which have to be constructed before it.
    std::thread m_thread;
};

// Reads the stream to its end in reads of chunk bytes, as the engine does.
std::vector<std::uint8_t> readToEnd(vorx::IReadStream& stream, std::uint32_t chunk = 65536) {
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> block(chunk);
    while (!stream.IsEnd()) {
        const std::uint32_t got = stream.Read(block.data(), chunk);
        // Only the bytes of this read are appended; the rest of the block may still hold those of
        // an earlier one.
        all.insert(all.end(), block.begin(), block.begin() + got);
        // An empty read ends the loop even if the stream does not report its end, which would
        // otherwise spin here.
        if (got == 0) {
            break;
        }
    }
    return all;
}

// The frames at the start of a converted stream, checked header by header; what follows them
// must be zeros.
struct SFrameWalk {
    std::size_t frames = 0;
    // Where the frames stop and the padding begins, never more than the stream's size.
    std::size_t frameBytes = 0;
    // Cleared by a header that is not MPEG-1 or MPEG-2 layer III, or whose format differs from the
    // first frame's.
    bool headersValid = true;
    bool restIsZero = true;
    int sampleRate = 0;
    int channels = 0;
    int bitRate = 0;
    double Seconds() const {
        // A layer III frame holds 1152 samples per channel in MPEG-1 and 576 in MPEG-2. The rate
        // alone tells them apart, as the lowest MPEG-1 rate is 32000 and the highest MPEG-2 rate
        // 24000.
        const int samplesPerFrame = sampleRate >= 32000 ? 1152 : 576;
        return sampleRate ? static_cast<double>(frames) * samplesPerFrame / sampleRate : 0;
    }
};

// Hops from header to header by the length each one implies, so a single wrong length lands the
// walk off the next sync byte and shows up as an invalid header or a non-zero rest.
SFrameWalk walkFrames(const std::vector<std::uint8_t>& bytes) {
    // In kbit/s, by MPEG version and then by the header's 4-bit index. Index 0 (free format) and
    // 15 are refused before the lookup, so 15 columns are enough.
    static const int kBitRates[2][15] = {
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},       // MPEG-2
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};  // MPEG-1
    static const int kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};
    SFrameWalk walk;
    std::size_t at = 0;
    // A byte other than 0xFF ends the walk without marking a header invalid: zeros there are the
    // expected padding, and anything else is caught by restIsZero.
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const std::uint8_t b1 = bytes[at + 1];
        const std::uint8_t b2 = bytes[at + 2];
        const std::uint8_t b3 = bytes[at + 3];
        const int version = (b1 >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2
        const int layer = (b1 >> 1) & 3;    // 1 layer III
        const int bitIndex = b2 >> 4;
        const int rateIndex = (b2 >> 2) & 3;
        // The upper three bits of the second byte complete the 11-bit sync. Version 0, MPEG-2.5,
        // is refused along with the reserved one.
        if ((b1 & 0xE0) != 0xE0 || (version != 3 && version != 2) || layer != 1 || bitIndex == 0 ||
            bitIndex == 15 || rateIndex == 3) {
            walk.headersValid = false;
            break;
        }
        const int mpeg1 = version == 3 ? 1 : 0;
        const int bitRate = kBitRates[mpeg1][bitIndex] * 1000;
        const int rate = kRates[mpeg1][rateIndex];
        // Mode 3 is mono; the other three modes all carry two channels.
        const int channels = (b3 >> 6) == 3 ? 1 : 2;
        // The first frame sets the format and every later one must repeat it, as the stream is
        // constant bit rate.
        if (walk.frames == 0) {
            walk.sampleRate = rate;
            walk.channels = channels;
            walk.bitRate = bitRate;
        } else if (rate != walk.sampleRate || channels != walk.channels ||
                   bitRate != walk.bitRate) {
            walk.headersValid = false;
            break;
        }
        // The division rounds down and the padding bit adds one byte: 144 * 128000 / 44100 gives
        // 417, or 418 with padding; 72 * 64000 / 22050 gives 208.
        const std::size_t length =
            static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitRate / rate + ((b2 >> 1) & 1));
        at += length;
        ++walk.frames;
    }
    // A last frame that is cut short carries the position past the end; the limit keeps the
    // iterator below in range.
    walk.frameBytes = std::min(at, bytes.size());
    walk.restIsZero = std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(walk.frameBytes),
                                  bytes.end(), [](std::uint8_t b) { return b == 0; });
    return walk;
}

class MP3StreamConverterTest : public EncoderTest {
protected:
    vorx::Ref<CMemoryCDAudioSource> source(double seconds) {
        return vorx::Ref<CMemoryCDAudioSource>::adopt(
            new CMemoryCDAudioSource(sineCDAudio(seconds)));
    }
    // The seconds are the duration announced to the converter and need not match the source's real
    // length; the fault cases rely on that.
    vorx::Ref<ICDAudioStreamConverter> converter(CMemoryCDAudioSource* from, double seconds) {
        return CreateMP3StreamConverter(services(), from, seconds);
    }
    SConverterServices services() { return {nullptr, &app.report}; }
    // Init at 44100 Hz stereo, 128 kbit/s CBR.
    static std::int32_t initCD(ICDAudioStreamConverter& stream, std::int32_t rate = 44100,
                               std::int32_t channels = 2, std::int32_t bitRate = 128000,
                               bool vbr = false) {
        return stream.Init(2, rate, channels, vbr, 0.0, bitRate, -1.0, nullptr, nullptr, nullptr);
    }
};

// The codec fails on its nth conversion step.
class CFailingCodecConverter : public CCDAudioToMP3StreamConverter {
public:
    // Steps count from 1 over the converter's whole life, and a rewind does not restart them.
    CFailingCodecConverter(const SConverterServices& services, vorx::IReadStream* source,
                           double seconds, int failingStep)
        : CCDAudioToMP3StreamConverter(services, source, seconds), m_failingStep(failingStep) {}

protected:
    int ConvertStep(const std::uint8_t* source, std::uint32_t sourceBytes,
                    std::uint8_t* destination, std::uint32_t destinationBytes, std::uint32_t flags,
                    std::uint32_t& used, std::uint32_t& produced) override {
        // Reports no bytes used or produced along with the error, so the failed step looks like no
        // progress at all. The other steps go to the real codec.
        if (++m_steps == m_failingStep) {
            used = 0;
            produced = 0;
            return kAcmErrorNotPossible;
        }
        return CCDAudioToMP3StreamConverter::ConvertStep(source, sourceBytes, destination,
                                                         destinationBytes, flags, used, produced);
    }

private:
    const int m_failingStep;
    int m_steps = 0;
};

}  // namespace

TEST(MP3StreamConverterSize, IsTheCbrBoundOfTheWholeSeconds) {
    // Ten seconds and 2000 bit/s of margin over the whole seconds, plus 50 bytes.
    EXPECT_EQ(CCDAudioToMP3StreamConverter::announcedSize(128000, 180000), 3087550u);
    // Half a second has no whole second, so only the ten seconds of margin count.
    EXPECT_EQ(CCDAudioToMP3StreamConverter::announcedSize(128000, 500), 16250u * 10 + 50);
    // Milliseconds are cut, not rounded: 180999 counts as 180 s, the same as 180000.
    EXPECT_EQ(CCDAudioToMP3StreamConverter::announcedSize(128000, 180999), 3087550u);
    // A track of a few days does not wrap the size around.
    EXPECT_EQ(CCDAudioToMP3StreamConverter::announcedSize(320000, 400000000LL),
              40250ull * 400010 + 50);
}

struct SStreamCase {
    const char* name;
    double seconds;
    // The format asked of the MP3; the source stays 44100 Hz stereo in every case, so other rates
    // need resampling and one channel needs a mixdown.
    std::int32_t rate;
    std::int32_t channels;
    std::int32_t bitRate;
    std::uint32_t chunk;
    // Reads of the source never longer than this (the engine's streams may answer short).
    std::uint32_t largestSourceRead;
};

class MP3StreamConverterCases : public MP3StreamConverterTest,
                                public ::testing::WithParamInterface<SStreamCase> {};

// The odd read sizes 4097 and 1001 split frames on both sides of the converter, and 1 << 20
// exceeds the 171550 bytes of its whole stream.
INSTANTIATE_TEST_SUITE_P(
    Formats, MP3StreamConverterCases,
    ::testing::Values(SStreamCase{"CD128", 3.0, 44100, 2, 128000, 65536, 0xFFFFFFFF},
                      SStreamCase{"HalfSecond192", 0.5, 44100, 2, 192000, 1000, 0xFFFFFFFF},
                      SStreamCase{"Mono22050ShortReads", 2.25, 22050, 1, 64000, 4097, 1001},
                      SStreamCase{"Stereo32000BigReads", 4.0, 32000, 2, 96000, 1 << 20,
                                  0xFFFFFFFF}),
    [](const ::testing::TestParamInfo<SStreamCase>& info) { return info.param.name; });

TEST_P(MP3StreamConverterCases, DeliversTheAnnouncedSizeOfValidFramesThenZeros) {
    const SStreamCase& c = GetParam();
    const auto from = source(c.seconds);
    from->largestRead = c.largestSourceRead;
    const auto stream = converter(from.get(), c.seconds);
    ASSERT_EQ(initCD(*stream, c.rate, c.channels, c.bitRate), kConverterReady);
    // Worked out apart from announcedSize: for 2.25 s at 64000 bit/s it is 8250 * (2 + 10) + 50 =
    // 99050 bytes.
    const std::uint64_t expected = static_cast<std::uint64_t>((c.bitRate + 2000) >> 3) *
                                       (static_cast<std::uint64_t>(c.seconds * 1000) / 1000 + 10) +
                                   50;
    EXPECT_EQ(stream->GetSize(), expected);

    const std::vector<std::uint8_t> bytes = readToEnd(*stream, c.chunk);
    EXPECT_FALSE(stream->HasFailed()) << report();
    EXPECT_TRUE(stream->IsEnd());
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(stream->GetPosition(), expected);
    std::uint8_t byte = 0;
    // Past the end a read answers 0 instead of more padding.
    EXPECT_EQ(stream->Read(&byte, 1), 0u);

    const SFrameWalk walk = walkFrames(bytes);
    EXPECT_TRUE(walk.headersValid);
    EXPECT_TRUE(walk.restIsZero) << "frame bytes " << walk.frameBytes;
    EXPECT_EQ(walk.sampleRate, c.rate);
    EXPECT_EQ(walk.channels, c.channels);
    EXPECT_EQ(walk.bitRate, c.bitRate);
    // The codec adds its delay and fills the last frame.
    EXPECT_GE(walk.Seconds(), c.seconds);
    EXPECT_LE(walk.Seconds(), c.seconds + 0.15);

    // A decoder takes the frames as they stand.
    const stdfs::path file = dir / "frames.mp3";
    // Only the frames are written, without the zeros, so that the decoders judge nothing but the
    // codec's output.
    tooltest::writeFile(file, bytes.data(), walk.frameBytes);
    int status = 0;
    const std::string checked =
        tooltest::captureAll("mpg123 -q -t " + tooltest::quote(file), &status);
    EXPECT_EQ(status, 0) << checked;
    const std::vector<std::int16_t> decoded = writertest::decodeWithFfmpeg(file);
    // The decoded samples are interleaved, hence the division by the channels as well as the rate.
    const double decodedSeconds = static_cast<double>(decoded.size()) / c.channels / c.rate;
    EXPECT_GE(decodedSeconds, c.seconds);
    EXPECT_LE(decodedSeconds, c.seconds + 0.15);
    EXPECT_EQ(report().find("CCDAudioToMP3StreamConverter"), std::string::npos) << report();
}

TEST_F(MP3StreamConverterTest, EveryPassDeliversTheSameBytes) {
    const auto from = source(2.5);
    const auto stream = converter(from.get(), 2.5);
    ASSERT_EQ(initCD(*stream), kConverterReady);
    const std::vector<std::uint8_t> first = readToEnd(*stream);
    ASSERT_EQ(first.size(), stream->GetSize());

    // Rewound at the end and in the middle of a pass.
    ASSERT_TRUE(stream->Rewind());
    EXPECT_EQ(stream->GetPosition(), 0u);
    // Holds only if a rewind also resets the codec and the resampler; anything carried over from
    // the last pass would alter the first frames.
    EXPECT_EQ(readToEnd(*stream), first);
    ASSERT_TRUE(stream->Rewind());
    std::vector<std::uint8_t> part(30000);
    ASSERT_TRUE(stream->ReadExact(part.data(), 30000));
    EXPECT_TRUE(std::equal(part.begin(), part.end(), first.begin()));
    ASSERT_TRUE(stream->Rewind());
    // A different read size must not shift a byte, so the output cannot depend on how the caller
    // slices it.
    EXPECT_EQ(readToEnd(*stream, 777), first);

    // Skipping reads past as many bytes.
    ASSERT_TRUE(stream->Rewind());
    ASSERT_TRUE(stream->Skip(100000));
    EXPECT_EQ(stream->GetPosition(), 100000u);
    const std::vector<std::uint8_t> tail = readToEnd(*stream);
    // Given both ends, std::equal also compares the lengths.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), first.begin() + 100000, first.end()));
    EXPECT_EQ(tail.size(), first.size() - 100000);
    EXPECT_FALSE(stream->Skip(1));
    EXPECT_FALSE(stream->ReadExact(part.data(), 1));

    // A second converter of the same source makes the same frames.
    const auto again = converter(from.get(), 2.5);
    // The first converter has left the shared source at its end, so this one must rewind it before
    // its own pass.
    ASSERT_EQ(initCD(*again), kConverterReady);
    EXPECT_EQ(readToEnd(*again), first);
}

TEST_F(MP3StreamConverterTest, InitRefusesWhatTheCodecCannotMake) {
    struct Row {
        std::int32_t rate;
        std::int32_t channels;
        std::int32_t bitRate;
        bool vbr;
        std::int32_t result;
    };
    // 8000 bit/s lies below the lowest MPEG-1 layer III rate and 320000 above the highest of
    // MPEG-2, while 11025 Hz exists only in MPEG-2.5. The first row's format is fine apart from
    // the VBR flag, which has its own result.
    for (const Row& row : {Row{44100, 2, 128000, true, kConverterVbrRequested},
                           Row{44100, 2, 8000, false, kConverterNoCodecFormat},
                           Row{22050, 2, 320000, false, kConverterNoCodecFormat},
                           Row{11025, 1, 32000, false, kConverterNoCodecFormat},
                           // The resampler makes no rate above CD audio's.
                           Row{48000, 2, 128000, false, kConverterNoCodecFormat}}) {
        const auto from = source(1.0);
        const auto stream = converter(from.get(), 1.0);
        EXPECT_EQ(initCD(*stream, row.rate, row.channels, row.bitRate, row.vbr), row.result)
            << row.rate << " " << row.bitRate;
        // Unusable: nothing is delivered and the stream reads as failed.
        std::vector<std::uint8_t> block(4096);
        EXPECT_EQ(stream->Read(block.data(), 4096), 0u);
        EXPECT_TRUE(stream->HasFailed());
        EXPECT_TRUE(stream->IsEnd());
    }
}

struct SFaultCase {
    const char* name;
    std::uint64_t failAt;
    std::uint64_t stallAt;
    bool rewindFails;
    double announcedSeconds;
    // 0 selects the ordinary converter; any other value is the step that CFailingCodecConverter
    // fails.
    int failingCodecStep;
    const char* reported;
};

class MP3StreamConverterFaults : public MP3StreamConverterTest,
                                 public ::testing::WithParamInterface<SFaultCase> {};

// The faults fall at 2.5 s (byte 441000) and 1.5 s (byte 264600) of the source, past the start, so
// that good frames come first.
INSTANTIATE_TEST_SUITE_P(
    Sources, MP3StreamConverterFaults,
    ::testing::Values(
        SFaultCase{"FailsMidStream", kCDBytesPerSecond * 5 / 2, kNever, false, 5.0, 0,
                   "CCDAudioToMP3StreamConverter::Read - the source failed while being read"},
        SFaultCase{"ReturnsNothingBeforeItsEnd", kNever, kCDBytesPerSecond * 3 / 2, false, 5.0, 0,
                   "CCDAudioToMP3StreamConverter::Read - the source delivered nothing before its "
                   "end"},
        SFaultCase{"CannotRewind", kNever, kNever, true, 5.0, 0,
                   "CCDAudioToMP3StreamConverter::Read - the source could not be rewound"},
        SFaultCase{"LongerThanAnnounced", kNever, kNever, false, 1.0, 0,
                   "CCDAudioToMP3StreamConverter::Read - the MP3 frames pass the announced size"},
        SFaultCase{"CodecError", kNever, kNever, false, 5.0, 9,
                   "CCDAudioToMP3StreamConverter::Read - the MP3 codec failed with the code 512"}),
    [](const ::testing::TestParamInfo<SFaultCase>& info) { return info.param.name; });

TEST_P(MP3StreamConverterFaults, FailTheStreamWithinOneRefillAndAreReported) {
    const SFaultCase& c = GetParam();
    // The source outlasts a short announced duration by far.
    const auto from = source(c.announcedSeconds < 5.0 ? 20.0 : 5.0);
    from->failAt = c.failAt;
    from->stallAt = c.stallAt;
    from->rewindFails = c.rewindFails;
    const vorx::Ref<ICDAudioStreamConverter> stream =
        c.failingCodecStep ? vorx::Ref<ICDAudioStreamConverter>::adopt(new CFailingCodecConverter(
                                 services(), from.get(), c.announcedSeconds, c.failingCodecStep))
                           : converter(from.get(), c.announcedSeconds);
    // Init succeeds in every case, even with a source that cannot rewind; the trouble only shows
    // once the stream is read.
    ASSERT_EQ(initCD(*stream), kConverterReady);

    std::vector<std::uint8_t> bytes;
    {
        // Guards just the reading: the end of the block stops it before the checks.
        const Watchdog watchdog(std::chrono::seconds(60));
        bytes = readToEnd(*stream, 4096);
    }
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_TRUE(stream->IsEnd());
    EXPECT_LT(bytes.size(), stream->GetSize());
    std::uint8_t byte = 0;
    EXPECT_EQ(stream->Read(&byte, 1), 0u);
    EXPECT_FALSE(stream->ReadExact(&byte, 1));
    // Noticed at the read that went wrong: the source was not asked again, and no more than
    // one second of frames past the trouble was delivered.
    EXPECT_LE(from->readsInTrouble, 1);
    const std::uint64_t trouble = std::min(c.failAt, c.stallAt);
    if (trouble != kNever) {
        const double secondsBefore = static_cast<double>(trouble) / kCDBytesPerSecond;
        // 128 kbit/s is 16000 bytes a second; for the stall at 1.5 s the limit is 2.5 * 16000 +
        // 2000 = 42000 bytes, far below the announced 243800. The cases without a source position
        // have no such limit.
        EXPECT_LE(static_cast<double>(bytes.size()), (secondsBefore + 1.0) * 16000 + 2000);
    }
    EXPECT_NE(report().find(c.reported), std::string::npos) << report();
}

TEST_F(MP3StreamConverterTest, AnswersItsInterfacesAndCountsAtomically) {
    const auto from = source(0.5);
    // After detach the test owns the one reference and has to release it by hand.
    ICDAudioStreamConverter* stream =
        CreateMP3StreamConverter(services(), from.get(), 0.5).detach();
    EXPECT_EQ(from->refCount(), 2);
    // Each accepted id answers the same pointer and adds a reference, which the Release takes back
    // to 1.
    for (const std::int32_t id : {0, 12, 163, 187}) {
        void* out = nullptr;
        ASSERT_TRUE(stream->QueryInterface(id, &out)) << id;
        EXPECT_EQ(out, static_cast<void*>(stream));
        EXPECT_EQ(stream->Release(), 1);
    }
    for (const std::int32_t id : {15, 17, 31, 47}) {
        // Starts as a non-null value to show that a refused query writes null instead of leaving
        // the pointer alone.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_FALSE(stream->QueryInterface(id, &out)) << id;
        EXPECT_EQ(out, nullptr);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread releases only what it added, so the count never falls below the test's own
        // reference and the object outlives the loop.
        threads.emplace_back([stream] {
            for (int i = 0; i < 20000; ++i) {
                stream->AddRef();
                stream->Release();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Exactly 2 only if none of the 80000 pairs lost an update.
    EXPECT_EQ(stream->AddRef(), 2);
    EXPECT_EQ(stream->Release(), 1);
    // This destroys the converter; the raw pointer must not be used after it.
    EXPECT_EQ(stream->Release(), 0);
    // The source's reference went with the converter.
    EXPECT_EQ(from->refCount(), 1);
}
