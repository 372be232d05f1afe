#pragma once

#include <cstdint>

#include "kuv2/writers/AudioWriterBase.h"
#include "vanto/core/Mutex.h"

namespace kuv2::wav {

// Whether a RIFF/WAVE file whose sample data starts at dataStart and holds dataBytes can take
// addBytes more: both 32-bit size fields (data size, file length - 8) must hold the result.
bool fitsRiffSizes(std::uint64_t dataStart, std::uint64_t dataBytes, std::uint64_t addBytes);

// Writes uncompressed PCM as a RIFF/WAVE file: the 44-byte header with zero sizes at open,
// the chunks' bytes as they come, the two sizes patched at close through stream markers. A
// chunk that would take the file past what the 32-bit sizes hold is refused with CKUVError
// and nothing of it is written. Quality and bit rate are stored and unused. The only locked
// writer: its mutex guards open, isOpened, writeAudioChunk and close, so several threads may
// use one writer. Stream errors pass to the caller.
class CWAVFormat : public common::CAudioWriterBase {
public:
    CWAVFormat(const vanto::P<common::IKUVContext>& context, const vanto::String& pluginName,
               const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate, std::int32_t channels,
               std::int32_t bytesPerSample);
    ~CWAVFormat() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    std::int64_t getEstimatedSizeBytes(double fDuration) override;
    void setAudioQuality(double fQuality) override { m_quality = fQuality; }
    void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) override;
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;

private:
    void writeHeader();
    void patchHeader(vanto::ISeekableOutStream& stream);

    vanto::P<vanto::ISeekableOutStream> m_stream;
    double m_quality = -1.0;
    std::int32_t m_bitRate = -1;
    std::int32_t m_minBitRate = -1;
    std::int32_t m_maxBitRate = -1;
    std::int64_t m_dataStart = 0;
    std::uint64_t m_dataBytes = 0;
    vanto::P<vanto::IStreamMarker> m_riffSizeMarker;
    vanto::P<vanto::IStreamMarker> m_dataSizeMarker;
    bool m_headerPatched = false;
    bool m_opened = false;
    vanto::P<vanto::IMutex> m_mutex;
};

}  // namespace kuv2::wav
