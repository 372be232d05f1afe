/*
 * Checks the equalizer stream from outside, comparing the bytes it delivers with the source's
 * bytes or with those of a second stream. The sources are in-memory sounds filled with repeatable
 * noise, so two streams over the same bytes can be compared exactly. Most tests build a stream
 * with filterOf and drain it with readAll. The rest covers streams that are not ready, reference
 * counts and settings changed from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "kelvad/engine/audio/EqualizerFilterSoundStream.h"
#include "vorx/tests/MemorySound.h"

using vorx::Ref;

namespace {

using Sound = vorxtest::MemorySound<vorx::kIdSoundStream>;
using PlainStream = vorxtest::MemorySound<vorx::kIdReadStream>;

// A linear congruential generator with a fixed seed: the same length gives the same bytes on each
// run, so results of separate streams are comparable. The byte is taken from bits 16 to 23, since
// the low bits of such a generator repeat after short periods.
std::vector<unsigned char> noise(size_t bytes) {
    std::vector<unsigned char> out(bytes);
    uint32_t x = 12345;
    for (unsigned char& b : out) {
        x = x * 1103515245u + 12345u;
        b = static_cast<unsigned char>(x >> 16);
    }
    return out;
}

// A read of 0 bytes is taken as the end. A stream that returned 0 too early would give a short
// result, which the callers notice by comparing contents or sizes.
std::vector<unsigned char> readAll(vorx::IReadStream* stream, uint32_t chunk) {
    std::vector<unsigned char> out;
    std::vector<unsigned char> buffer(chunk);
    while (const uint32_t n = stream->Read(buffer.data(), chunk)) {
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}

vanto::P<CEqualizerData> settings(int32_t preset) {
    return vanto::newObject<CEqualizerData>(preset, vanto::String("preset"));
}

// The constructor leaves a count of 1 for its creator; adopt takes that one over instead of adding
// another. Callers may pass temporaries as source and settings because the stream holds its own
// references to both.
Ref<CEqualizerFilterSoundStream> filterOf(vorx::IReadStream* source, CEqualizerData* data) {
    return Ref<CEqualizerFilterSoundStream>::adopt(new CEqualizerFilterSoundStream(source, data));
}

TEST(EqualizerFilterSoundStream, FlatOrNoSettingsPassTheSoundUnchanged) {
    const std::vector<unsigned char> pcm = noise(40000);
    for (const bool flat : {true, false}) {
        auto source = Ref<Sound>::adopt(new Sound(pcm));
        auto stream = filterOf(source.get(), flat ? settings(0).get() : nullptr);
        EXPECT_EQ(readAll(stream.get(), 4096), pcm) << flat;
    }
    // Settings cleared later: what follows passes unprocessed.
    auto source = Ref<Sound>::adopt(new Sound(pcm));
    auto stream = filterOf(source.get(), settings(6).get());
    std::vector<unsigned char> first(4000);
    // 4,000 bytes are exactly 1,000 frames of 4 bytes. No filtered remainder is pending when the
    // settings are cleared, so the comparison below can start at byte 4,000.
    ASSERT_EQ(stream->Read(first.data(), 4000), 4000u);
    EXPECT_NE(first, std::vector<unsigned char>(pcm.begin(), pcm.begin() + 4000));
    stream->SetEqualizerData(nullptr);
    EXPECT_EQ(stream->GetEqualizerData(), nullptr);
    EXPECT_EQ(readAll(stream.get(), 4096),
              std::vector<unsigned char>(pcm.begin() + 4000, pcm.end()));
}

TEST(EqualizerFilterSoundStream, ReadSizesSizeRewindAndEnd) {
    // An odd length: the source ends inside a frame.
    const std::vector<unsigned char> pcm = noise(30002);
    auto reference = filterOf(Ref<Sound>::adopt(new Sound(pcm)).get(), settings(13).get());
    EXPECT_EQ(reference->GetSize(), pcm.size());
    const std::vector<unsigned char> whole = readAll(reference.get(), 1 << 16);
    ASSERT_EQ(whole.size(), pcm.size());
    // Shows that preset 13 really alters this sound; otherwise the comparisons with whole below
    // would also hold for a stream that filters nothing.
    EXPECT_NE(whole, pcm);
    EXPECT_EQ(std::vector<unsigned char>(whole.end() - 2, whole.end()),
              std::vector<unsigned char>(pcm.end() - 2, pcm.end()));  // the partial frame
    EXPECT_TRUE(reference->IsEnd());
    EXPECT_EQ(reference->GetPosition(), pcm.size());
    EXPECT_TRUE(reference->Rewind());
    EXPECT_FALSE(reference->IsEnd());
    EXPECT_EQ(reference->GetPosition(), 0u);
    EXPECT_EQ(readAll(reference.get(), 4096), whole) << "after rewind";

    // Any read sizes, and a source that hands out three bytes at a time, give the same sound.
    for (const uint32_t chunk : {1u, 3u, 5u, 4098u}) {
        SCOPED_TRACE(chunk);
        // In the round with chunk 5 each source read yields at most 3 bytes, less than a frame, so
        // the stream has to gather a frame from several reads. In the other rounds the limit is
        // far above the length of the sound.
        auto source = Ref<Sound>::adopt(new Sound(pcm, 44100, 2, 16, chunk == 5 ? 3 : 1u << 30));
        auto stream = filterOf(source.get(), settings(13).get());
        std::vector<unsigned char> got;
        std::vector<unsigned char> buffer(chunk);
        // Looping on IsEnd rather than on an empty read checks that the stream does not report its
        // end while part of a filtered frame is still to be handed out.
        while (!stream->IsEnd()) {
            const uint64_t before = stream->GetPosition();
            const uint32_t n = stream->Read(buffer.data(), chunk);
            // Stops the test instead of looping forever if the stream gives nothing yet does not
            // report its end.
            ASSERT_GT(n, 0u);
            EXPECT_EQ(stream->GetPosition(), before + n);
            got.insert(got.end(), buffer.begin(), buffer.begin() + n);
        }
        EXPECT_EQ(got, whole);
        EXPECT_EQ(stream->Read(buffer.data(), chunk), 0u);
    }

    // Skipping into a frame hands out the rest of that frame next; a skip past the end fails.
    auto stream = filterOf(Ref<Sound>::adopt(new Sound(pcm)).get(), nullptr);
    // Six bytes are one frame and a half. Without settings the sound is unchanged, so the next two
    // bytes can be compared directly with bytes 6 and 7 of the source.
    EXPECT_TRUE(stream->Skip(6));
    EXPECT_EQ(stream->GetPosition(), 6u);
    unsigned char two[2];
    ASSERT_TRUE(stream->ReadExact(two, 2));
    EXPECT_EQ(two[0], pcm[6]);
    EXPECT_EQ(two[1], pcm[7]);
    EXPECT_FALSE(stream->Skip(static_cast<uint32_t>(pcm.size())));
}

TEST(EqualizerFilterSoundStream, NotReadyStreamIsAnEmptyTrack) {
    auto eightBit = Ref<Sound>::adopt(new Sound(noise(400), 44100, 2, 8));
    auto sixChannels = Ref<Sound>::adopt(new Sound(noise(400), 44100, 6, 16));
    vorx::IReadStream* sources[] = {nullptr, eightBit.get(), sixChannels.get()};
    for (vorx::IReadStream* source : sources) {
        auto stream = filterOf(source, settings(3).get());
        unsigned char buffer[16];
        EXPECT_TRUE(stream->IsEnd());
        EXPECT_EQ(stream->Read(buffer, sizeof buffer), 0u);
        EXPECT_FALSE(stream->ReadExact(buffer, sizeof buffer));
        EXPECT_EQ(stream->GetSize(), 0u);
        EXPECT_FALSE(stream->Rewind());
    }
    // A plain read stream is taken as CD audio.
    auto plain = Ref<PlainStream>::adopt(new PlainStream(noise(400), 8000, 1, 8));
    auto stream = filterOf(plain.get(), settings(3).get());
    int32_t rate = 0, channels = 0, bits = 0;
    ASSERT_TRUE(stream->GetFormat(&rate, &channels, &bits));
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 16);
    EXPECT_FALSE(stream->IsEnd());
    EXPECT_EQ(readAll(stream.get(), 64).size(), 400u);
}

TEST(EqualizerFilterSoundStream, SettingsOutsideThePresetsKeepThePreviousPreset) {
    const std::vector<unsigned char> pcm = noise(20000);
    const auto bass =
        readAll(filterOf(Ref<Sound>::adopt(new Sound(pcm)).get(), settings(4).get()).get(), 4096);
    // The nearest values on either side of the accepted range 0 to 18.
    for (const int32_t outside : {19, -1}) {
        auto stream = filterOf(Ref<Sound>::adopt(new Sound(pcm)).get(), settings(4).get());
        const auto data = settings(outside);
        stream->SetEqualizerData(data.get());
        // GetEqualizerData hands out a reference that the caller must give back; adopt takes it
        // without adding one, which makes the count of 3 below exact.
        auto kept = vanto::P<CEqualizerData>(stream->GetEqualizerData(), vanto::adopt);
        EXPECT_EQ(kept.get(), data.get());
        EXPECT_EQ(data->getRefCount(), 3);  // ours, the stream's and the one handed out
        EXPECT_EQ(readAll(stream.get(), 4096), bass) << outside;
    }
}

TEST(EqualizerFilterSoundStream, InterfacesAndReferences) {
    auto source = Ref<Sound>::adopt(new Sound(noise(40)));
    const int32_t before = source->refCount();
    {
        auto stream = filterOf(source.get(), nullptr);
        EXPECT_EQ(source->refCount(), before + 1);
        for (const int32_t id : {0, 12, 190, 10000, 10004}) {
            void* out = nullptr;
            EXPECT_TRUE(stream->QueryInterface(id, &out)) << id;
            // A void pointer carries no type, so it is cast to the stream's interface first and
            // only then to its base. Release gives back the reference that the successful query
            // added.
            static_cast<vorx::IInterface*>(static_cast<vorx::IEqualizerFilterSoundStream*>(out))
                ->Release();
        }
        // A non-null start value proves that a refused query clears the pointer rather than
        // leaving it untouched.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_FALSE(stream->QueryInterface(11, &out));
        EXPECT_EQ(out, nullptr);
        // A result of 2 also shows that the five queries above left no reference behind.
        EXPECT_EQ(stream->AddRef(), 2);
        EXPECT_EQ(stream->Release(), 1);
    }
    EXPECT_EQ(source->refCount(), before);
}

TEST(EqualizerFilterSoundStream, SettingsChangeWhileAnotherThreadReads) {
    const std::vector<unsigned char> pcm = noise(400000);
    auto stream = filterOf(Ref<Sound>::adopt(new Sound(pcm)).get(), settings(1).get());
    std::atomic<bool> done{false};
    std::thread changer([&] {
        // Runs through 0 to 20: the 19 presets, then 19 as a value outside them, then 20 standing
        // for no settings at all.
        for (int32_t i = 0; !done; i = (i + 1) % 21) {
            stream->SetEqualizerData(i == 20 ? nullptr : settings(i).get());
        }
    });
    const size_t read = readAll(stream.get(), 1000).size();
    // Must come before join, as the other thread loops until it sees the flag. Only the size is
    // compared afterwards, because which preset filtered which frame depends on timing.
    done = true;
    changer.join();
    EXPECT_EQ(read, pcm.size());
}

}  // namespace
