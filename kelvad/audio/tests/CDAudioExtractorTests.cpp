// The preview's CD-audio extractors: chunks, their times and counts, seeking by seconds, a
// failing source, and the equalized extractor handing its preset to the filter stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kelvad/audio/CDAudioExtractor.h"
#include "kelvad/audio/EqualizedAudioExtractor.h"
#include "kelvad/audio/SoundStream2ReadStream.h"
#include "kelvad/engine/audio/EqualizerFilterSoundStream.h"
#include "vanto/data/MemoryManager.h"
#include "vorx/tests/MemorySound.h"

namespace {

using PlainSource = vorxtest::MemorySound<vorx::kIdReadStream>;
using vorx::Ref;

constexpr double kByteRate = 176400.0;

std::vector<uint8_t> pattern(size_t bytes) {
    std::vector<uint8_t> out(bytes);
    for (size_t i = 0; i < bytes; ++i) {
        out[i] = static_cast<uint8_t>(i % 251);
    }
    return out;
}

// A source of CD audio in memory and an extractor over it.
struct SExtractor {
    explicit SExtractor(size_t bytes)
        : data(pattern(bytes)),
          source(Ref<PlainSource>::adopt(new PlainSource(data))),
          extractor(vanto::newObject<CCDAudioExtractor>(
              source.get(), vanto::newObject<vanto::CMemoryManager>())) {}

    // The current chunk's bytes equal the source's at the current time.
    bool chunkMatchesSource() const {
        const auto chunk = extractor->getCurrentChunk();
        const auto offset = static_cast<size_t>(extractor->getCurrentTime() * kByteRate + 0.5);
        const auto count = static_cast<size_t>(chunk->getByteCount());
        return offset + count <= data.size() &&
               std::equal(chunk->getData(), chunk->getData() + count, data.begin() + offset);
    }

    std::vector<uint8_t> data;
    Ref<PlainSource> source;
    vanto::P<CCDAudioExtractor> extractor;
};

TEST(CDAudioExtractor, ChunksTheirTimesAndCounts) {
    struct SChunk {
        int32_t bytes;
        double time;
    };
    struct SCase {
        size_t bytes;
        double duration;
        std::vector<SChunk> chunks;
    };
    const SCase cases[] = {
        {0, 0.0, {}},
        {10001, 0.0, {{10000, 0.0}, {1, 10000 / kByteRate}}},
        {176399, 0.0, {}},
        {176400, 1.0, {}},
        {20000, 0.0, {{10000, 0.0}, {10000, 10000 / kByteRate}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        SExtractor x(c.bytes);
        CCDAudioExtractor& e = *x.extractor;
        EXPECT_DOUBLE_EQ(e.getDuration(), c.duration);
        EXPECT_EQ(e.getSampleRate(), 44100);
        EXPECT_EQ(e.getChannelCount(), 2);
        // Nothing is current before the first read.
        EXPECT_FALSE(e.getCurrentChunk());
        EXPECT_EQ(e.getChunkByteCount(), 0);
        EXPECT_EQ(e.getChunkFrameCount(), 0);
        EXPECT_EQ(e.getChunkSeconds(), 0.0);
        for (const SChunk& expected : c.chunks) {
            ASSERT_TRUE(e.readNextChunk());
            EXPECT_DOUBLE_EQ(e.getCurrentTime(), expected.time);
            EXPECT_EQ(e.getChunkByteCount(), expected.bytes);
            EXPECT_EQ(e.getChunkFrameCount(), expected.bytes / 4);
            // Seconds of a chunk are fractional: 10,000 bytes are about 0.0567 s, not 0.
            EXPECT_DOUBLE_EQ(e.getChunkSeconds(), expected.bytes / kByteRate);
            const auto chunk = e.getCurrentChunk();
            ASSERT_TRUE(chunk);
            EXPECT_EQ(chunk->getFrameCount(), expected.bytes / 4);
            EXPECT_EQ(chunk->getSampleRate(), 44100);
            EXPECT_EQ(chunk->getChannelCount(), 2);
            EXPECT_TRUE(x.chunkMatchesSource());
        }
        if (c.chunks.empty() && c.bytes > 0) {
            continue;  // only the duration of these
        }
        // The end leaves the last chunk and its time current.
        EXPECT_FALSE(e.readNextChunk());
        if (!c.chunks.empty()) {
            EXPECT_EQ(e.getChunkByteCount(), c.chunks.back().bytes);
            EXPECT_DOUBLE_EQ(e.getCurrentTime(), c.chunks.back().time);
        } else {
            EXPECT_FALSE(e.getCurrentChunk());
        }
    }
}

TEST(CDAudioExtractor, SeeksToWholeAndFractionalSecondsAndBeyondTheEnd) {
    // Three seconds and 5,000 bytes.
    constexpr size_t kBytes = 3 * 176400 + 5000;
    struct SCase {
        double from;  // where the extractor stands first (seeked there), -1 for the start
        double seconds;
        bool result;
        double time;  // the current chunk's time afterwards
        int32_t bytes;
    };
    const SCase cases[] = {
        {-1, 0.0, true, 0.0, 10000},
        {-1, 2.0, true, 2.0, 10000},
        // From 2 s on until a chunk starts at or after 2.5 s: 2 s + 9 x 10,000 bytes.
        {-1, 2.5, true, (352800 + 90000) / kByteRate, 10000},
        {2.5, 1.0, true, 1.0, 10000},
        {-1, 3.0, true, 3.0, 5000},
        {-1, -1.0, true, 0.0, 10000},
        // The whole second lies inside, the fraction after the last chunk's start.
        {-1, 3.01, false, 3.0, 5000},
        // Beyond the end: reading on from where it stands (0 after the first chunk, in
        // chunks of 10,000 bytes) to the last chunk, then false.
        {0.0, 10.0, false, 530000 / kByteRate, 4200},
        {0.0, 1e300, false, 530000 / kByteRate, 4200},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.seconds);
        SExtractor x(kBytes);
        if (c.from >= 0) {
            ASSERT_TRUE(x.extractor->seekTo(c.from));
        }
        EXPECT_EQ(x.extractor->seekTo(c.seconds), c.result);
        EXPECT_DOUBLE_EQ(x.extractor->getCurrentTime(), c.time);
        EXPECT_EQ(x.extractor->getChunkByteCount(), c.bytes);
        EXPECT_TRUE(x.chunkMatchesSource());
    }
}

TEST(CDAudioExtractor, FailingSourcesKeepTheCurrentChunkAndRewindPassesThrough) {
    SExtractor x(50000);
    ASSERT_TRUE(x.extractor->readNextChunk());
    const auto first = x.extractor->getCurrentChunk();
    x.source->failAfter = 10000;
    EXPECT_FALSE(x.extractor->readNextChunk());
    EXPECT_EQ(x.extractor->getCurrentChunk().get(), first.get());
    EXPECT_EQ(x.extractor->getCurrentTime(), 0.0);

    x.source->rewindFails = true;
    EXPECT_FALSE(x.extractor->rewind());
    x.source->rewindFails = false;
    x.source->failAfter = SIZE_MAX;
    EXPECT_TRUE(x.extractor->rewind());
    // The chunk and time stay until the next read; a kept chunk outlives the extractor.
    EXPECT_EQ(x.extractor->getCurrentChunk().get(), first.get());
    x.extractor = nullptr;
    EXPECT_EQ(first->getData()[250], 250 % 251);

    // A sound adapter fails a read with all bits set: no chunk of that.
    auto sound = Ref<vorxtest::MemorySound<>>::adopt(new vorxtest::MemorySound<>(pattern(352800)));
    auto adapter = Ref<CSoundStream2ReadStream>::adopt(new CSoundStream2ReadStream(sound.get()));
    auto extractor = vanto::newObject<CCDAudioExtractor>(adapter.get(),
                                                         vanto::newObject<vanto::CMemoryManager>());
    EXPECT_DOUBLE_EQ(extractor->getDuration(), 2.0);
    sound->failAfter = 0;
    EXPECT_FALSE(extractor->readNextChunk());
    EXPECT_FALSE(extractor->getCurrentChunk());
}

TEST(EqualizedAudioExtractor, PlaysThroughTheFilterWithThePresetItIsGiven) {
    const std::vector<uint8_t> tone = vorxtest::tone16(44100, 2);
    const auto source = [&tone] {
        return Ref<vorxtest::MemorySound<>>::adopt(new vorxtest::MemorySound<>(tone));
    };
    auto plain = source();
    auto filter = Ref<CEqualizerFilterSoundStream>::adopt(
        new CEqualizerFilterSoundStream(plain.get(), nullptr));
    auto extractor = vanto::newObject<CEqualizedAudioExtractor>(
        filter.get(), vanto::newObject<vanto::CMemoryManager>());
    EXPECT_DOUBLE_EQ(extractor->getDuration(), 1.0);

    const auto bass = vanto::newObject<CEqualizerData>(1, vanto::String(u"Increase Bass"));
    extractor->setEqualizer(bass.get());
    const vanto::P<CEqualizerData> given(filter->GetEqualizerData(), vanto::adopt);
    EXPECT_EQ(given.get(), bass.get());

    // The chunk holds the sound as the filter with that preset makes it, not the source's.
    ASSERT_TRUE(extractor->readNextChunk());
    const auto chunk = extractor->getCurrentChunk();
    ASSERT_EQ(chunk->getByteCount(), 10000);
    auto reference = source();
    auto referenceFilter = Ref<CEqualizerFilterSoundStream>::adopt(
        new CEqualizerFilterSoundStream(reference.get(), bass.get()));
    std::vector<uint8_t> expected(10000);
    ASSERT_EQ(referenceFilter->Read(expected.data(), 10000), 10000u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), chunk->getData()));
    EXPECT_FALSE(std::equal(tone.begin(), tone.begin() + 10000, chunk->getData()));

    // None switches the equalizer off.
    extractor->setEqualizer(nullptr);
    EXPECT_EQ(filter->GetEqualizerData(), nullptr);
    // The extractor keeps the filter stream alive.
    CEqualizerFilterSoundStream* const raw = filter.get();
    filter = {};
    EXPECT_TRUE(extractor->rewind());
    EXPECT_TRUE(extractor->readNextChunk());
    EXPECT_EQ(raw->GetPosition(), 10000u);
}

}  // namespace
