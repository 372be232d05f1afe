#pragma once
// The normaliser's sound stream: CD audio brought to a loudness level.

#include <cstdint>
#include <optional>

#include "vorx/SoundStream.h"

namespace vorx::engine {

// Before the first read, a pass over the whole source measures its integrated loudness
// (sonmarek's analyser, EBU R128); every sample is then multiplied by the 16.16 factor of
// the difference to the level (sonmarek's convertDeltaDBValue) and saturated to 16 bits.
// Silence and sound too short to measure pass unchanged. The source is CD audio; its reads
// are in whole samples. Keeps a reference to the source. One thread at a time.
class CNormalizeSoundStream final
    : public CThreadSafeInterface_Impl<IConstFormatSoundStream, kIdConstFormatSoundStream> {
public:
    CNormalizeSoundStream(ISoundStream* source, double levelDb);

    bool QueryInterface(int32_t id, void** out) override;
    uint32_t Read(void* buffer, uint32_t length) override;
    bool IsEnd() override { return m_source->IsEnd(); }
    bool HasFailed() override { return m_failed || m_source->HasFailed(); }
    uint64_t GetPosition() override { return m_source->GetPosition(); }
    bool ReadExact(void* buffer, uint32_t length) override {
        return Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override;
    uint64_t GetSize() override { return m_source->GetSize(); }
    bool Rewind() override { return m_source->Rewind(); }
    bool GetFormat(int32_t* sampleRate, int32_t* channels, int32_t* bitsPerSample) override;
    int64_t GetDurationMs() override { return m_source->GetDurationMs(); }

    // The measured level (dB on the 89 dB scale) once the first read has measured it.
    std::optional<double> MeasuredLevel() const { return m_measured; }
    // The factor applied, 65536 for unchanged.
    double Factor() const { return m_factor; }

private:
    ~CNormalizeSoundStream() override = default;
    void measure();

    Ref<ISoundStream> m_source;
    const double m_level;
    bool m_measuredOnce = false;
    bool m_failed = false;
    std::optional<double> m_measured;
    double m_factor = 65536.0;
};

}  // namespace vorx::engine
