/*
 * Delivers a 16-bit sound source at a wanted loudness. The first Read runs measure, which reads
 * the source to its end, rewinds it and sets the factor; Read then scales the samples in the
 * caller's buffer. A failure while measuring is kept in m_failed, after which Read gives 0 bytes.
 */
#include "vorx/engine/NormalizeSoundStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kuv2/SonmarekHandler.h"
#include "vanto/core/Exception.h"
#include "vorx/engine/SkipByReading.h"

namespace vorx::engine {

CNormalizeSoundStream::CNormalizeSoundStream(ISoundStream* source, double levelDb)
    : m_source(Ref<ISoundStream>::share(source)), m_level(levelDb) {}

bool CNormalizeSoundStream::QueryInterface(int32_t id, void** out) {
    return queryConstFormatSoundStream(this, id, out);
}

void CNormalizeSoundStream::measure() {
    // Set before the work, so a measurement that fails or gives no level is not tried again.
    m_measuredOnce = true;
    try {
        const sonmarekhandler::CSonmarekHandler sonmarek;
        const std::unique_ptr<CNormalizeAnalysator> analyser = sonmarek.createNormalizeAnalysator();
        const SoundFormatRecord format = soundFormatOf(m_source.get());
        if (analyser->Init(format.sampleRate, format.channels, format.bytesPerSample * 8) != 0) {
            return;  // a format the analyser cannot take passes unchanged
        }
        std::vector<uint8_t> buffer(1 << 16);
        const uint32_t frameBytes = static_cast<uint32_t>(format.channels * 2);
        while (!m_source->IsEnd() && !m_source->HasFailed()) {
            const uint32_t n = m_source->Read(buffer.data(), static_cast<uint32_t>(buffer.size()));
            if (n == 0) {
                break;
            }
            analyser->Process(buffer.data(), n - n % frameBytes);
        }
        // The measuring pass used up the source, so without the rewind the first Read would find
        // nothing left.
        if (m_source->HasFailed() || !m_source->Rewind()) {
            m_failed = true;
            return;
        }
        // No level leaves the factor at 65536, and Read hands the sound on unchanged.
        m_measured = analyser->GetLevel();
        if (m_measured) {
            m_factor = sonmarek.convertDeltaDBValue(m_level - *m_measured);
        }
    } catch (const vanto::CException&) {
        m_failed = true;
    }
}

uint32_t CNormalizeSoundStream::Read(void* buffer, uint32_t length) {
    if (!m_measuredOnce) {
        measure();
    }
    if (m_failed) {
        return 0;
    }
    const uint32_t n = m_source->Read(buffer, length);
    if (m_factor == 65536.0) {
        return n;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i + 1 < n; i += 2) {
        int16_t sample;
        std::memcpy(&sample, bytes + i, 2);
        // 65536 stands for a factor of 1: with 131072 a sample of 20000 becomes 40000 and is
        // clamped to 32767. Without the clamp the cast to 16 bits would be undefined for such a
        // value.
        const double scaled = std::round(sample * m_factor / 65536.0);
        sample = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
        std::memcpy(bytes + i, &sample, 2);
    }
    return n;
}

bool CNormalizeSoundStream::Skip(uint32_t length) {
    return SkipByReading(*this, length);
}

bool CNormalizeSoundStream::GetFormat(int32_t* sampleRate, int32_t* channels,
                                      int32_t* bitsPerSample) {
    return m_source->GetFormat(sampleRate, channels, bitsPerSample);
}

}  // namespace vorx::engine
