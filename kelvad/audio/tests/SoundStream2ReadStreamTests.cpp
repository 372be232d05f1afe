/*
 * Checks the adapter that presents a CD sound stream as a plain byte stream. Each test lays the
 * adapter over a sound held in memory and compares the adapter's position, and in places the
 * sound's own, after reads, seeks and resets. Failures are brought about by switches on the sound,
 * so a test must set them before the call that is to fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kelvad/audio/SoundStream2ReadStream.h"
#include "vorx/tests/MemorySound.h"

namespace {

using MemorySound = vorxtest::MemorySound<>;
using vorx::Ref;

// The content is one repeated byte because the tests look at counts, positions and answers, not at
// the data.
Ref<MemorySound> cdSound(size_t bytes) {
    return Ref<MemorySound>::adopt(new MemorySound(std::vector<uint8_t>(bytes, 0x11)));
}

// A second is 44100 frames of 4 bytes, or 176400 bytes. One frame less counts as 0, and 687960
// bytes (3.9 s) count as 3 * 176400 = 529200.
TEST(SoundStream2ReadStream, LengthCountsWholeSecondsOfCDAudio) {
    struct Case {
        size_t bytes;
        uint64_t length;
    };
    // 3.9 s (3900 ms) count 3 whole seconds.
    const Case cases[] = {{0, 0}, {176400 - 4, 0}, {176400, 176400}, {3900 * 1764 / 10, 529200}};
    for (const Case& c : cases) {
        auto sound = cdSound(c.bytes);
        auto adapter =
            Ref<CSoundStream2ReadStream>::adopt(new CSoundStream2ReadStream(sound.get()));
        EXPECT_EQ(adapter->GetSize(), c.length) << c.bytes;
    }
}

TEST(SoundStream2ReadStream, ReadsSeeksAndResets) {
    auto sound = cdSound(4096);
    auto adapter = Ref<CSoundStream2ReadStream>::adopt(new CSoundStream2ReadStream(sound.get()));
    uint8_t buffer[1000];
    EXPECT_EQ(adapter->Read(buffer, 1000), 1000u);
    EXPECT_EQ(adapter->GetPosition(), 1000u);

    // Seeking starts over and reads to the offset; past the end it stops there.
    EXPECT_TRUE(adapter->SeekTo(3000));
    EXPECT_EQ(adapter->GetPosition(), 3000u);
    // Reading on from 1000 without starting over would have left the sound at 4000.
    EXPECT_EQ(sound->GetPosition(), 3000u);
    EXPECT_FALSE(adapter->SeekTo(5000));
    EXPECT_EQ(adapter->GetPosition(), 4096u);
    EXPECT_TRUE(adapter->IsEnd());

    // A failing reset leaves the position.
    sound->rewindFails = true;
    EXPECT_FALSE(adapter->Rewind());
    EXPECT_EQ(adapter->GetPosition(), 4096u);
    sound->rewindFails = false;
    EXPECT_TRUE(adapter->Rewind());
    EXPECT_EQ(adapter->GetPosition(), 0u);
    EXPECT_TRUE(adapter->Skip(100));
    EXPECT_EQ(adapter->GetPosition(), 100u);
}

TEST(SoundStream2ReadStream, FailuresAndBlockReads) {
    auto sound = cdSound(4096);
    auto adapter = Ref<CSoundStream2ReadStream>::adopt(new CSoundStream2ReadStream(sound.get()));
    uint8_t buffer[1000];
    // A block read counts what the sound stream reports even when it answers false.
    sound->failAfter = 1500;
    // The limit of 1500 falls inside the second block, which still counts in full; the third gets
    // nothing and fails.
    EXPECT_TRUE(adapter->ReadExact(buffer, 1000));
    EXPECT_EQ(adapter->GetPosition(), 1000u);
    EXPECT_TRUE(adapter->ReadExact(buffer, 1000));  // reads 1000 more, up to 2000
    EXPECT_EQ(adapter->GetPosition(), 2000u);
    EXPECT_FALSE(adapter->ReadExact(buffer, 1000));
    EXPECT_EQ(adapter->GetPosition(), 2000u);
    // A failing byte read answers all bits set and leaves the position.
    EXPECT_EQ(adapter->Read(buffer, 1000), UINT32_MAX);
    EXPECT_EQ(adapter->GetPosition(), 2000u);
    EXPECT_TRUE(adapter->HasFailed());
    // After the failure even an offset that was already passed can't be reached.
    EXPECT_FALSE(adapter->SeekTo(100));
}

TEST(SoundStream2ReadStream, QueriesGoToTheSoundStreamWhichItNeverReleases) {
    auto sound = cdSound(100);
    // Held as a bare pointer because the test counts the adapter's references down to 0 itself.
    auto* adapter = new CSoundStream2ReadStream(sound.get());
    void* out = nullptr;
    ASSERT_TRUE(adapter->QueryInterface(vorx::kIdSoundStream, &out));
    EXPECT_EQ(out, static_cast<vorx::IConstFormatSoundStream*>(sound.get()));
    // Gives back the reference that the query took on the sound, leaving the one held by the test.
    sound->Release();
    EXPECT_EQ(sound->refCount(), 1);
    EXPECT_EQ(adapter->AddRef(), 2);
    EXPECT_EQ(adapter->Release(), 1);
    EXPECT_EQ(adapter->Release(), 0);
    EXPECT_EQ(sound->refCount(), 1);
}

}  // namespace
