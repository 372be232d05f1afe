#pragma once
// A sound stream of the disc-writing engine read as a plain byte stream.

#include <atomic>
#include <cstdint>

#include "vorx/SoundStream.h"

// Offers the decoded sound of a sound stream (normally CD audio) as a read stream, counting
// the bytes handed out. The adapter holds no reference to the sound stream: its creator keeps
// the stream alive while the adapter is used. Interface queries are answered by the sound
// stream. Interlocked count from 1; one reader at a time.
class CSoundStream2ReadStream final : public vorx::IReadStream {
public:
    explicit CSoundStream2ReadStream(vorx::ISoundStream* sound) : m_sound(sound) {}

    int32_t AddRef() override { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Deletes the adapter at 0; the sound stream is not touched.
    int32_t Release() override;
    bool QueryInterface(int32_t id, void** out) override {
        return m_sound->QueryInterface(id, out);
    }

    // The sound stream's read: the bytes read, or all bits set when it fails (the position
    // then stays).
    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override { return m_sound->IsEnd(); }
    bool HasFailed() override { return m_sound->HasFailed(); }
    uint64_t GetPosition() override { return m_position; }
    // One read of the sound stream; the position grows by the bytes it reports whatever its
    // result, which is returned.
    bool ReadExact(void* buffer, uint32_t length) override;
    // Forward by length bytes: SeekTo from the start.
    bool Skip(uint32_t length) override;
    // Whole seconds of the sound stream's duration as bytes of CD audio.
    uint64_t GetSize() override;
    // The sound stream's reset; the position becomes 0 when it succeeds.
    bool Rewind() override;

    // Starts over and reads offset bytes (2048 at a time); false when the stream fails or
    // ends before.
    bool SeekTo(uint64_t offset);

private:
    ~CSoundStream2ReadStream() = default;

    vorx::ISoundStream* const m_sound;
    std::atomic<int32_t> m_count{1};
    uint64_t m_position = 0;
};
