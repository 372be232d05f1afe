#pragma once

#include <cstdint>
#include <vector>

#include "kuv2/SampleRateConverter.h"
#include "kuv2/writers/AudioWriterBase.h"
#include "kuv2/writers/WMACodecTable.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace kuv2::wmf {

// HRESULT values the writer reports.
inline constexpr std::int32_t kAccessDenied = static_cast<std::int32_t>(0x80070005u);
inline constexpr std::int32_t kFail = static_cast<std::int32_t>(0x80004005u);

// Whether FFmpeg offers the wmav2 encoder and the ASF muxer.
bool isWmaEncoderAvailable();

// Writes Windows Media Audio: FFmpeg's wmav2 encoder in an ASF file at the target's local
// path. The codec format is chosen from the codec "Windows Media Audio 9" (WMACodecTable.h)
// nearest to the nominal bit rate (160000 until set) or, with a quality above 0, to the
// quality; input of another rate or channel count is converted to the chosen one. Samples
// are timed from 0 by their byte count.
//
// Failures: every failing step of open closes what was made, logs "<step text> - result: <hr>
// line: <n>" and raises vanto::CFileAccessDeniedError for a refused file (hr E_ACCESSDENIED),
// CKUVError otherwise. A chunk that cannot be encoded or written, and an end of writing that
// fails, raise CKUVError (after logging). One thread at a time.
class CWMAFormat : public common::CAudioWriterBase {
public:
    CWMAFormat(const vanto::P<common::IKUVContext>& context, const vanto::String& pluginName,
               const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate, std::int32_t channels,
               std::int32_t bytesPerSample);
    ~CWMAFormat() override;

    bool isOpened() override { return m_format != nullptr; }
    void open() override;
    void close() override;
    std::int64_t getEstimatedSizeBytes(double fDuration) override;
    void setAudioQuality(double fQuality) override { m_quality = fQuality; }
    void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) override;
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;

    // The start time of the next sample in seconds.
    double getTimePosition() const { return m_timePosition; }
    // The format open chose (valid after open).
    const SWmaCodecFormat& getChosenFormat() const { return m_chosen; }

private:
    // Raises for a negative result (see the class comment).
    void check(std::int32_t hr, const char16_t* message, std::int32_t line);
    void chooseFormat();
    void setUpEncoder();
    void encodeFrames(bool final);
    void sendFrame(AVFrame* frame);
    void freeResources();

    double m_quality = 0.0;
    std::int32_t m_bitRate = 160000;
    std::int32_t m_minBitRate = 0;
    std::int32_t m_maxBitRate = 0;
    vanto::String m_codecName{u"Windows Media Audio 9"};
    SWmaCodecFormat m_chosen{};
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    bool m_writing = false;
    std::int32_t m_audioInput = -1;
    double m_timePosition = 0.0;
    std::uint64_t m_bytesTimed = 0;
    std::int64_t m_nextPts = 0;
    vanto::P<samplerateconverter::CSampleRateConverter> m_converter;
    // Interleaved 16-bit samples in the chosen format, waiting for a whole codec frame.
    std::vector<std::int16_t> m_pending;
    std::size_t m_pendingStart = 0;
};

}  // namespace kuv2::wmf
