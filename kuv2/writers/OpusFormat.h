#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <vector>

#include "kuv2/SampleRateConverter.h"
#include "kuv2/writers/AudioWriterBase.h"

struct OpusEncoder;

namespace kuv2::opus {

// Encodes PCM with libopus in 60 ms frames (application "audio") and writes an Ogg Opus
// stream: the identification header, the comment header with ENCODER = "Quilmont Media
// Foundation 2", then one packet per frame. The input (mono or stereo, 1 to 4 bytes per
// sample) is resampled to the encoder rate (48000 from 44100 Hz up, else 24000, 16000, 12000,
// 8000) and buffered until a whole frame is there; close pads the rest with zeros to one last
// frame that ends the stream, after the
// encoder's look-ahead of silence so that no input sample is cut off. Granule positions count 48
// kHz samples, 2880 per packet; the pre-skip is the encoder's look-ahead in 48 kHz samples. Bit
// rate clamped to 6000..510000 (128000 until set); quality has no effect; the estimate is 0.
//
// Failures: errors of the encoder set-up, of the Ogg stream or of the output stream at open
// leave the writer not open (logged; a file it created is removed again). An encode error
// raises CKUVError (the frame would be lost); output-stream errors pass to the caller. One
// thread at a time.
class COpusFormat : public common::CAudioWriterBase {
public:
    static constexpr std::int32_t kFrameMilliseconds = 60;
    static constexpr std::int32_t kGranulePerPacket = kFrameMilliseconds * 48;
    static constexpr long kPageFill = 65025;

    COpusFormat(const vanto::P<common::IKUVContext>& context, const vanto::String& pluginName,
                const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate, std::int32_t channels,
                std::int32_t bytesPerSample);
    ~COpusFormat() override;

    bool isOpened() override { return common::isStreamOpen(m_stream); }
    void open() override;
    void close() override;
    std::int64_t getEstimatedSizeBytes(double) override { return 0; }
    void setAudioQuality(double) override {}
    void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) override;
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;

    static std::int32_t encoderRateFor(std::int32_t inputRate);
    std::int32_t getEncoderRate() const { return m_encoderRate; }
    std::int32_t getBitRate() const { return m_bitRate; }
    std::int32_t getFrameSize() const { return m_encoderRate * kFrameMilliseconds / 1000; }

private:
    bool startEncoder();
    void putHeaders();
    void putPacket(const std::uint8_t* data, long bytes, bool beginning, bool end,
                   std::int64_t granule, std::int64_t number);
    void flushPages();
    void writePage(const ogg_page& page);
    void appendPcm(const vanto::P<audio::IAudioChunk>& chunk);
    void encode(bool final);
    void dropEncoder();

    std::int32_t m_encoderRate;
    std::int32_t m_bitRate = 128000;
    std::int64_t m_granule = 0;
    std::int32_t m_preSkip = 0;
    std::int32_t m_packetCounter = -1;
    vanto::P<vanto::ISeekableOutStream> m_stream;
    // First-in first-out bytes of 16-bit PCM at the encoder rate, read from m_pcmStart.
    std::vector<std::uint8_t> m_pcm;
    std::size_t m_pcmStart = 0;
    vanto::P<samplerateconverter::CSampleRateConverter> m_converter;
    OpusEncoder* m_encoder = nullptr;
    ogg_stream_state m_oggStream{};
    bool m_oggMade = false;
    std::vector<std::uint8_t> m_frame;
    std::vector<std::uint8_t> m_packet;
};

}  // namespace kuv2::opus
