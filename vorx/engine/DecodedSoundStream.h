#pragma once
// The engine's sound streams of audio files: the file decoded to a chosen sample layout, read
// as bytes of a size known before the first read.

#include <cstdint>

#include "kuv2/AudioChunk.h"
#include "vorx/SoundStream.h"
#include "vorx/engine/DecodedAudio.h"
#include "vorx/engine/SharedCount.h"

namespace vorx::engine {

// A constant-format sound stream (answers 12, 163, 10000 and 10004) over a decoded audio
// file. GetSize is the exact number of bytes the stream delivers: where decoding ends early
// (a file damaged after the first pass) the rest is silence, and nothing is read beyond it.
// Rewind decodes again from the start. A decoding error ends the stream as failed. One
// thread at a time; interlocked count.
class CDecodedSoundStream final : public IConstFormatSoundStream, private CSharedCount {
public:
    // One reference for the caller; none when the file's length cannot be known.
    static CDecodedSoundStream* create(CDecodedAudio audio);

    int32_t AddRef() override { return addRef(); }
    int32_t Release() override { return release(); }
    bool QueryInterface(int32_t id, void** out) override;

    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override { return m_failed || m_position >= m_size; }
    bool HasFailed() override { return m_failed; }
    uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, uint32_t length) override;
    bool Skip(uint32_t length) override;
    uint64_t GetSize() override { return m_size; }
    bool Rewind() override;
    bool GetFormat(int32_t* sampleRate, int32_t* channels, int32_t* bitsPerSample) override;

private:
    CDecodedSoundStream(CDecodedAudio audio, uint64_t size)
        : m_audio(std::move(audio)), m_size(size) {}
    ~CDecodedSoundStream() override = default;
    // Takes the next chunk of the source; false at its end.
    bool refill();

    CDecodedAudio m_audio;
    const uint64_t m_size;
    uint64_t m_position = 0;
    vanto::P<kuv2::audio::IAudioChunk> m_chunk;
    int32_t m_chunkOffset = 0;
    bool m_sourceEnded = false;
    bool m_failed = false;
};

}  // namespace vorx::engine
