#pragma once
// The sound of an audio project's file track as the CD audio that is written.

#include <cstdint>

#include "vorx/Manager.h"
#include "vorx/SoundStream.h"
#include "vorx/engine/ProjectAudioTrack.h"
#include "vorx/engine/SharedCount.h"

namespace vorx::engine {

// The name of the filter the host registers with the audio area's manager that brings any
// sound to CD audio.
inline constexpr const char* kConvertToCDAudioFilter = "CONVERT2CDA";

// The track's file decoded through the media framework in its own sample layout; through the
// host's "CONVERT2CDA" filter when that is not CD audio; then its normaliser and its
// equalizer (in this order, whatever order they were added in). The stream is sized: a first
// pass counts the bytes, and reading delivers exactly that many (silence where a later pass
// ends early). One reference for the caller; none after reporting the reason to manager's
// message sink (a file no plug-in decodes, no conversion filter, a failing pass).
IReadStream* openTrackSound(IManager* manager, CAudioTrack_Impl& track);

// A read stream of a fixed size over a sound stream, for the writer (answers 12, 163, 10000
// and 10004). One thread at a time; interlocked count.
class CSizedSoundStream final : public IConstFormatSoundStream, private CSharedCount {
public:
    // Counts the source's bytes in a pass and rewinds it; none when that fails.
    static CSizedSoundStream* create(ISoundStream* source);

    int32_t AddRef() override { return addRef(); }
    int32_t Release() override { return release(); }
    bool QueryInterface(int32_t id, void** out) override;

    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override { return m_failed || m_position >= m_size; }
    bool HasFailed() override { return m_failed; }
    uint64_t GetPosition() override { return m_position; }
    bool ReadExact(void* buffer, uint32_t length) override {
        return Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override;
    uint64_t GetSize() override { return m_size; }
    bool Rewind() override;
    bool GetFormat(int32_t* sampleRate, int32_t* channels, int32_t* bitsPerSample) override {
        return m_source->GetFormat(sampleRate, channels, bitsPerSample);
    }

private:
    CSizedSoundStream(ISoundStream* source, uint64_t size)
        : m_source(Ref<ISoundStream>::share(source)), m_size(size) {}
    ~CSizedSoundStream() override = default;

    Ref<ISoundStream> m_source;
    const uint64_t m_size;
    uint64_t m_position = 0;
    bool m_failed = false;
};

}  // namespace vorx::engine
