#pragma once

#include <FLAC/stream_encoder.h>

#include <cstdint>
#include <vector>

#include "kuv2/writers/AudioWriterBase.h"

namespace kuv2::flac {

// Writes a native FLAC stream with libFLAC's stream encoder (up to LPC order 8, residual
// partition order 3, 4608-sample blocks, mid-side for stereo, no metadata blocks beyond
// STREAMINFO, which libFLAC rewrites at the end through the seek callback). Takes 16-bit
// samples only. Quality and bit rate have no effect.
//
// Failures: a stream that cannot be created or an encoder that does not start leave the
// writer not open (logged; a file it created is removed again). A chunk the encoder refuses,
// also after a failed write of the output stream, raises CKUVError; so does a finish that
// fails at close. One thread at a time.
class CFLACFormat : public common::CAudioWriterBase {
public:
    CFLACFormat(const vanto::P<common::IKUVContext>& context, const vanto::String& pluginName,
                const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate, std::int32_t channels,
                std::int32_t bytesPerSample);
    ~CFLACFormat() override;

    bool isOpened() override { return common::isStreamOpen(m_stream); }
    void open() override;
    void close() override;
    std::int64_t getEstimatedSizeBytes(double fDuration) override;
    void setAudioQuality(double) override {}
    void setAudioBitRate(std::int32_t, std::int32_t, std::int32_t) override {}
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;

    // The bit rate the estimate assumes for a sample rate and channel count.
    static std::int32_t estimateBitRate(std::int32_t sampleRate, std::int32_t channels);

private:
    bool startEncoder();
    void dropEncoder();

    friend struct FlacCallbacks;

    vanto::P<vanto::ISeekableOutStream> m_stream;
    bool m_finished = false;
    FLAC__StreamEncoder* m_encoder = nullptr;
    std::vector<std::int32_t> m_samples;
};

}  // namespace kuv2::flac
