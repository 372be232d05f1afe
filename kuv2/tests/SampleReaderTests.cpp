/*
 * Tests a reader that turns a source's chunks of any size into chunks of a requested number of
 * frames. A scripted source supplies the data; the reader joins or splits its chunks, keeps the
 * surplus queued for the next read, and computes each time from the frames already delivered. The
 * tests follow that queue past the end of the source and through an error, and check that the
 * sample format is learned at construction.
 */
#include <gtest/gtest.h>

#include "TestObjects.h"
#include "kuv2/Context.h"
#include "kuv2/SampleReader.h"

namespace kuv2::testing {
namespace {

struct SReadStep {
    std::int32_t size;
    double time;
};

// Reads until the reader gives nothing; each chunk's size and time, and whether the bytes run on
// from the previous chunk without a gap or a repeat.
std::vector<SReadStep> readAll(common::CSampleReader& reader, std::int32_t frames,
                               bool& continuous) {
    std::vector<SReadStep> steps;
    // An 8-bit counter that wraps from 255 to 0. It starts at 0 on each call, so the continuity
    // result is meaningful only when reading begins at the start of the stream.
    std::uint8_t expected = 0;
    continuous = true;
    // Ends on a null chunk, so the reader must signal the end with null; an endless run of empty
    // chunks would never leave this loop.
    while (const auto chunk = reader.readSamples(frames)) {
        steps.push_back({chunk->getSize(), chunk->getTime()});
        for (std::int32_t i = 0; i < chunk->getSize(); ++i) {
            // After the first mismatch the counter no longer advances, which does no harm because
            // the flag can then no longer become true.
            continuous = continuous && chunk->getData()[i] == expected++;
        }
    }
    return steps;
}

TEST(SampleReaderTest, ChunksOfTheAskedLengthWithComputedTimes) {
    // Three and a half seconds of 44100 Hz stereo in decoder-sized pieces.
    auto source = vanto::newObject<CScriptedSource>();
    // 44100 frames * 4 bytes are 176400 bytes a second, so the total is 617400. The last of the
    // 4608-byte pieces is shorter, 4536 bytes.
    const std::int32_t total = 176400 * 7 / 2;
    for (std::int32_t at = 0; at < total; at += 4608) {
        source->chunks.push_back(countingChunk(std::min(4608, total - at), at));
    }
    // Marked open by hand, so that the reader finds an open source when it is constructed.
    source->opened = true;
    common::CSampleReader reader(audio::createAudioContext(), P<common::IAudioSource>(source));
    bool continuous = false;
    // 88200 frames are 352800 bytes, two seconds. The second read finds only 264600 bytes left and
    // returns them as a short chunk instead of failing.
    const auto steps = readAll(reader, 88200, continuous);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].size, 352800);
    EXPECT_DOUBLE_EQ(steps[0].time, 0.0);
    EXPECT_EQ(steps[1].size, total - 352800);
    EXPECT_DOUBLE_EQ(steps[1].time, 2.0);
    EXPECT_TRUE(continuous);
    EXPECT_FALSE(reader.hasMoreSamples());
}

TEST(SampleReaderTest, LargeChunksLeaveTheirSurplusForTheNextRead) {
    auto source = vanto::newObject<CScriptedSource>();
    source->chunks = {countingChunk(1000, 0), countingChunk(24, 1000)};
    source->opened = true;
    common::CSampleReader reader(nullptr, P<common::IAudioSource>(source));
    // 100 stereo 16-bit frames are 400 bytes, so 600 of the first chunk's 1000 bytes stay queued.
    // The source still holds its second chunk, hence no end of file below.
    EXPECT_EQ(reader.readSamples(100)->getSize(), 400);
    EXPECT_TRUE(source->isEOF() == false);
    bool continuous = false;
    // The 600 queued bytes and the 24 from the second chunk make 624, delivered as 400 and 224.
    // The continuity flag is not checked, since 400 bytes were read before the count began.
    const auto steps = readAll(reader, 100, continuous);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].size, 400);
    EXPECT_DOUBLE_EQ(steps[0].time, 100.0 / 44100);
    EXPECT_EQ(steps[1].size, 224);
    EXPECT_TRUE(reader.readSamples(100) == nullptr);
}

TEST(SampleReaderTest, QueuedBytesCountAsMoreSamplesAfterTheSourceEnds) {
    auto source = vanto::newObject<CScriptedSource>();
    source->chunks = {countingChunk(400, 0)};
    source->opened = true;
    common::CSampleReader reader(audio::createAudioContext(), P<common::IAudioSource>(source));
    ASSERT_TRUE(reader.readSamples(50));
    // The source is finished after one fetch, but half of its 400 bytes are still queued, so
    // hasMoreSamples() cannot rely on the source's end alone.
    EXPECT_TRUE(source->isEOF());
    EXPECT_TRUE(reader.hasMoreSamples());
    ASSERT_TRUE(reader.readSamples(50));
    EXPECT_FALSE(reader.hasMoreSamples());
}

TEST(SampleReaderTest, SourceAtItsEndGivesNothingAndAMissingChunkIsAnError) {
    auto empty = vanto::newObject<CScriptedSource>();
    empty->opened = true;
    common::CSampleReader atEnd(nullptr, P<common::IAudioSource>(empty));
    EXPECT_TRUE(atEnd.readSamples(10) == nullptr);

    auto faulty = vanto::newObject<CScriptedSource>();
    faulty->chunks = {countingChunk(16, 0)};
    faulty->nullChunkBeforeEnd = true;
    faulty->opened = true;
    common::CSampleReader reader(nullptr, P<common::IAudioSource>(faulty));
    try {
        // The request needs 400 bytes and the first chunk gives 16, so the reader asks again and
        // receives null from a source that is not at its end. That is an error, unlike the null
        // for a finished source above.
        reader.readSamples(100);
        ADD_FAILURE() << "no error";
    } catch (const common::CKUVError& error) {
        EXPECT_EQ(text(error.getMessage()),
                  "CSampleReader: AudioChunk=NULL but Source is not EOF!");
    }
    // What was queued before the fault is still there.
    EXPECT_EQ(reader.readSamples(100)->getSize(), 16);
}

TEST(SampleReaderTest, ClosedSourceIsOpenedForItsFormatAndClosedAgain) {
    auto source = vanto::newObject<CScriptedSource>();
    std::vector<std::string> calls;
    source->journal = &calls;
    source->channels = 6;
    source->bytesPerSample = 3;
    source->chunks = {countingChunk(36, 0)};
    common::CSampleReader reader(nullptr, P<common::IAudioSource>(source));
    // The constructor opens a closed source to learn its format and then restores the closed
    // state.
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "close"}));
    EXPECT_FALSE(reader.hasMoreSamples());
    source->open();
    // One frame is 6 channels * 3 bytes = 18, so the format learned at construction still applies
    // after the caller reopens the source.
    EXPECT_EQ(reader.readSamples(1)->getSize(), 18);
}

}  // namespace
}  // namespace kuv2::testing
