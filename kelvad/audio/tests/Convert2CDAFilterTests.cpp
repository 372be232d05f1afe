/*
 * Checks a filter stream that turns any supported PCM source into 44.1 kHz, 16-bit stereo. The
 * tests put synthetic sound into an in-memory source, wrap it with converting() and drain the
 * result through readAll(), which also checks the reported format on each read. Expected output
 * comes from hand-worked samples, frame counts or a converter built directly from the library. The
 * in-memory source records its read sizes and reference count and can be told to fail, which lets
 * the tests see how the stream treats its source.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelvad/audio/Convert2CDAFilter.h"
#include "kuv2/SampleRateConverter.h"
#include "vorx/tests/MemorySound.h"

namespace {

using MemorySound = vorxtest::MemorySound<>;
using vorx::Ref;
using vorx::SoundFormatRecord;
using vorxtest::tone16;
using CStream = CConvert2CDA_Filter_Impl_irr::CSoundStream_Impl;

// The local filter reference ends on return, so the stream has to work without the caller holding
// the filter. The source stays owned by the caller as well.
Ref<vorx::ISoundStream> converting(vorx::ISoundStream* source, bool strict = false) {
    auto filter =
        Ref<CConvert2CDA_Filter_Impl_irr>::adopt(new CConvert2CDA_Filter_Impl_irr(strict));
    return Ref<vorx::ISoundStream>::adopt(filter->CreateStream(source));
}

// Everything the stream gives through its sound reads of chunk bytes, to its end.
std::vector<uint8_t> readAll(vorx::ISoundStream* stream, uint32_t chunk) {
    // A successful read may give zero bytes while the converter is still filling. A hundred such
    // reads in a row end the loop, so a stuck stream fails the IsEnd check below instead of
    // hanging the test.
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(chunk);
    int idle = 0;
    while (!stream->IsEnd() && idle < 100) {
        uint32_t n = 0;
        SoundFormatRecord format;
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns a vector.
        EXPECT_TRUE(stream->ReadSound(buffer.data(), chunk, &n, &format));
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.bytesPerSample, 2);
        EXPECT_EQ(format.sampleRate, 44100);
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        idle = n ? 0 : idle + 1;
    }
    EXPECT_TRUE(stream->IsEnd());
    return out;
}

// Copies in the machine's byte order, and an odd last byte is dropped: 5 bytes give 2 samples.
std::vector<int16_t> samplesOf(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

TEST(Convert2CDAFilter, NamesInterfacesAndReferences) {
    for (const bool strict : {false, true}) {
        auto filter =
            Ref<CConvert2CDA_Filter_Impl_irr>::adopt(new CConvert2CDA_Filter_Impl_irr(strict));
        EXPECT_STREQ(filter->GetName(), strict ? "STRICTCONVERT2CDA" : "CONVERT2CDA");
        void* out = nullptr;
        EXPECT_TRUE(filter->QueryInterface(vorx::kIdFilter, &out));
        EXPECT_EQ(out, static_cast<vorx::IFilter*>(filter.get()));
        // Pairs with the successful query above, leaving the adopted reference as the only one
        // this test holds.
        filter->Release();
        // out still holds the filter's address from the first query, so the null check proves that
        // a refused query clears it.
        EXPECT_FALSE(filter->QueryInterface(vorx::kIdSoundStream, &out));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(filter->CreateStream(nullptr), nullptr);
    }
    auto source = Ref<MemorySound>::adopt(new MemorySound(tone16(100, 2)));
    auto stream = converting(source.get());
    for (const int32_t id : {0, 12, 163, 10000, 10004}) {
        void* out = nullptr;
        ASSERT_TRUE(stream->QueryInterface(id, &out)) << id;
        // A reference left over here would keep the stream alive past its reset below, and the
        // source's count would then stay at 2.
        static_cast<vorx::IInterface*>(out)->Release();
    }
    void* out = nullptr;
    EXPECT_FALSE(stream->QueryInterface(10001, &out));
    EXPECT_EQ(source->refCount(), 2);  // the stream keeps the source
    stream = nullptr;
    EXPECT_EQ(source->refCount(), 1);
}

TEST(Convert2CDAFilter, CDAudioPassesStraightThrough) {
    const std::vector<uint8_t> pcm = tone16(20000, 2);
    auto source = Ref<MemorySound>::adopt(new MemorySound(pcm));
    auto stream = converting(source.get());
    // Forgets reads made while the stream was being created, so that the loop below judges only
    // those caused by readAll.
    source->reads.clear();
    // The 20000 frames are 80000 bytes: 13 full reads of 6000 and a rest of 2000. The source must
    // be asked for 6000 even for that rest.
    EXPECT_EQ(readAll(stream.get(), 6000), pcm);
    // Read in the caller's sizes, never in blocks.
    for (const uint32_t size : source->reads) {
        EXPECT_EQ(size, 6000u);
    }
    EXPECT_EQ(stream->GetSize(), pcm.size());
}

TEST(Convert2CDAFilter, SampleWidthsAreWidenedToSixteenBits) {
    struct Case {
        const char* name;
        std::vector<uint8_t> samples;  // mono samples of the given width
        int32_t width;
        std::vector<int16_t> expected;
    };
    // 8-bit samples are unsigned around 0x80, so 0xFF becomes (255 - 128) * 256 = 32512 and 0x00
    // becomes -32768. Wider samples are little-endian and keep their two high bytes: 11 22 33
    // gives 0x3322. FF FF 7F gives 0x7FFF, which shows that the low byte is cut off and not
    // rounded up.
    const Case cases[] = {
        {"8-bit", {0x80, 0xFF, 0x00}, 1, {0, 32512, -32768}},
        {"24-bit", {0x11, 0x22, 0x33, 0xFF, 0xFF, 0x7F}, 3, {0x3322, 0x7FFF}},
        {"32-bit", {0x11, 0x22, 0x33, 0x44, 0, 0, 0, 0x80}, 4, {0x4433, -32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At one rate the resampler hands the samples through; mono becomes both channels.
        auto source = Ref<MemorySound>::adopt(new MemorySound(c.samples, 44100, 1, c.width * 8));
        auto stream = converting(source.get());
        const std::vector<int16_t> out = samplesOf(readAll(stream.get(), 1 << 16));
        // The sound and nothing after it: the padding of the last block gives no output.
        ASSERT_EQ(out.size(), 2 * c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out[2 * i], c.expected[i]) << i;
            EXPECT_EQ(out[2 * i + 1], c.expected[i]) << i;
        }
    }
}

TEST(Convert2CDAFilter, SkipCountsTheOutputOfEachBlock) {
    struct Case {
        int32_t rate;
        std::vector<uint32_t> frames;  // output frames of three blocks of 8192 input frames
    };
    // Each count is 8192 * 44100 / rate. At 96000 Hz that is 3763.2, so the fraction has to carry
    // from block to block: the running totals 3763.2, 7526.4 and 11289.6 round up to 3764, 7527
    // and 11290, whose steps are 3764, 3763 and 3763.
    const Case cases[] = {
        {22050, {16384, 16384, 16384}},
        {44100, {8192, 8192, 8192}},
        {88200, {4096, 4096, 4096}},
        {96000, {3764, 3763, 3763}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto source = Ref<MemorySound>::adopt(new MemorySound(tone16(3 * 8192, 2), c.rate));
        auto stream = converting(source.get());
        for (const uint32_t frames : c.frames) {
            uint32_t bytes = 0;
            SoundFormatRecord format;
            ASSERT_TRUE(stream->SkipSound(&bytes, &format));
            // An output frame is two 16-bit channels, 4 bytes, whatever the source's rate.
            EXPECT_EQ(bytes, frames * 4);
        }
        EXPECT_TRUE(stream->IsEnd());
    }
}

TEST(Convert2CDAFilter, TheTailIsDeliveredAndAResetStartsClean) {
    // 22.05 kHz mono doubles in rate: little reads leave converted sound in the queue after
    // the source has ended.
    const std::vector<uint8_t> pcm = tone16(10000, 1);
    auto source = Ref<MemorySound>::adopt(new MemorySound(pcm, 22050, 1));
    auto stream = converting(source.get());
    const std::vector<uint8_t> whole = readAll(stream.get(), 1 << 20);
    // The 10,000 frames doubled, what the resampler held at the end included; the padding of
    // the last block adds nothing.
    EXPECT_EQ(whole.size() / 4, 20000u);

    // Rewinding after the end must clear the end state too, or the loop below would not run at
    // all.
    ASSERT_TRUE(stream->Rewind());
    std::vector<uint8_t> small;
    std::vector<uint8_t> buffer(4096);
    bool sawQueuedTail = false;
    while (!stream->IsEnd()) {
        uint32_t n = 0;
        ASSERT_TRUE(stream->ReadSound(buffer.data(), 4096, &n, nullptr));
        small.insert(small.end(), buffer.begin(), buffer.begin() + n);
        sawQueuedTail = sawQueuedTail || source->IsEnd();
        // Bounds the loop if the stream keeps giving sound without ending; a correct pass stays at
        // 80000 bytes, half of this limit.
        ASSERT_LT(small.size(), 2 * whole.size());
    }
    EXPECT_TRUE(sawQueuedTail);
    // The size of the reads must not change a single byte of the output.
    EXPECT_EQ(small, whole);

    // A reset in the middle drops what was queued: the next pass is the same sound again.
    ASSERT_TRUE(stream->Rewind());
    // Takes only 1024 output frames, so converted sound is left behind for the reset to drop. Both
    // out pointers are null: the count and the format are optional.
    ASSERT_TRUE(stream->ReadSound(buffer.data(), 4096, nullptr, nullptr));
    ASSERT_TRUE(stream->Rewind());
    EXPECT_EQ(readAll(stream.get(), 1 << 20), whole);
}

TEST(Convert2CDAFilter, SurroundIsMixedDownByTheFrameworksRule) {
    const std::vector<uint8_t> pcm = tone16(8192, 6);
    auto source = Ref<MemorySound>::adopt(new MemorySound(pcm, 44100, 6));
    auto stream = converting(source.get());
    const std::vector<uint8_t> out = readAll(stream.get(), 1 << 20);
    // The reference runs the whole sound through the library's converter in one call, so no mixing
    // factors are repeated here. The 8192 frames fill exactly one input block.
    const auto reference =
        kuv2::samplerateconverter::createSampleRateConverter(44100, 6, 2, 44100, 2, 2);
    const auto chunk = reference->convert(pcm.data(), static_cast<int32_t>(pcm.size()));
    // Sizes must agree before memcmp, which reads out.size() bytes from both buffers.
    ASSERT_EQ(out.size(), static_cast<size_t>(chunk->getSize()));
    EXPECT_EQ(0, std::memcmp(out.data(), chunk->getData(), out.size()));
}

TEST(Convert2CDAFilter, UnusableSourcesFailForGood) {
    struct Case {
        const char* name;
        SoundFormatRecord format;
        size_t failAfter;
    };
    // SIZE_MAX leaves the source itself working, so the first two rows fail by their format alone.
    // In the third, 40000 lies beyond the first block of 8192 stereo frames (32768 bytes) but
    // short of the full 98304, so the source breaks partway through.
    const Case cases[] = {
        {"seven channels", {7, 2, 44100}, SIZE_MAX},
        {"rate too high", {2, 2, 192000}, SIZE_MAX},
        {"source fails", {2, 2, 22050}, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = Ref<MemorySound>::adopt(
            new MemorySound(tone16(3 * 8192, c.format.channels), c.format.sampleRate,
                            c.format.channels, c.format.bytesPerSample * 8));
        source->failAfter = c.failAfter;
        auto stream = converting(source.get());
        std::vector<uint8_t> buffer(1 << 16);
        bool failed = false;
        // Allows several good reads first, since a failing source may only show after some sound
        // was delivered.
        for (int i = 0; i < 20 && !failed; ++i) {
            // Starts at a nonzero value so that the zero check proves the failing call wrote the
            // count.
            uint32_t n = 7;
            failed = !stream->ReadSound(buffer.data(), 1 << 16, &n, nullptr);
            if (failed) {
                EXPECT_EQ(n, 0u);
            }
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(stream->HasFailed());
        uint32_t n = 7;
        // The failure is lasting: a further read is refused as well and again reports zero bytes.
        EXPECT_FALSE(stream->ReadSound(buffer.data(), 1 << 16, &n, nullptr));
        EXPECT_EQ(n, 0u);
    }
}

}  // namespace
