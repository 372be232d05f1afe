#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>

#include "kuv2/writers/AudioWriterBase.h"

namespace kuv2::vorbis {

// Encodes 16-bit PCM to Vorbis with libvorbis in one Ogg logical stream (serial number 0)
// written to the output stream. Quality mode while no nominal bit rate is set (the quality
// when above 0, else 1.0); managed mode with minimum, nominal and maximum all the nominal bit
// rate, raised to 15000 bit/s per channel at least. The file carries only libvorbis's vendor
// text. Channels are taken in the chunk's order.
//
// Failures: a stream that cannot be created, or a rate, channel count or bit rate libvorbis
// refuses, leave the writer not open with the reason logged (a file it created is removed
// again). Errors of the output stream while writing pages pass to the caller. One thread at a
// time.
class COGGFormat : public common::CAudioWriterBase {
public:
    COGGFormat(const vanto::P<common::IKUVContext>& context, const vanto::String& pluginName,
               const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate, std::int32_t channels,
               std::int32_t bytesPerSample);
    ~COGGFormat() override;

    bool isOpened() override { return common::isStreamOpen(m_stream); }
    void open() override;
    void close() override;
    std::int64_t getEstimatedSizeBytes(double fDuration) override;
    void setAudioQuality(double fQuality) override { m_quality = fQuality; }
    void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) override;
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;

    // The nominal bit rate after open's floor of 15000 bit/s per channel (-1 stays -1).
    static std::int32_t managedBitRate(std::int32_t nominal, std::int32_t channels);
    std::int32_t getNominalBitRate() const { return m_bitRate; }

private:
    // Sets up the encoder and writes the three headers; false with the reason logged.
    bool startEncoder();
    void drain();
    void writePage(const ogg_page& page);
    void clearLibraryState();

    vanto::P<vanto::ISeekableOutStream> m_stream;
    double m_quality = -1.0;
    std::int32_t m_bitRate = -1;
    std::int32_t m_minBitRate = -1;
    std::int32_t m_maxBitRate = -1;
    bool m_finished = false;
    bool m_stateMade = false;
    vorbis_info m_info{};
    vorbis_comment m_comment{};
    vorbis_dsp_state m_dsp{};
    vorbis_block m_block{};
    ogg_stream_state m_oggStream{};
    ogg_page m_page{};
    ogg_packet m_packet{};
};

// The text of a libvorbis result code, for the log.
const char16_t* vorbisErrorText(int code);

}  // namespace kuv2::vorbis
