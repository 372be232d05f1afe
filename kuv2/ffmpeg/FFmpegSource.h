#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kuv2/AudioDelivery.h"
#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "kuv2/Picture.h"
#include "kuv2/Plugin.h"
#include "kuv2/Source.h"
#include "kuv2/ffmpeg/FFmpegAudioDecoder.h"
#include "kuv2/ffmpeg/FFmpegMedia.h"
#include "kuv2/ffmpeg/FFmpegVideoDecoder.h"
#include "vanto/core/Object.h"

namespace kuv2::ffmpeg {

// A file read through FFmpeg: its pictures (type 1) and its audio (type 2) as the types it
// was made for ask. Audio comes in the sample format of the source block (packed 16-bit at
// the file's own rate, then the converter where rate, channels or sample size differ);
// pictures as YV12 for planar 4:2:0 video and as RGB otherwise, no larger than the block's
// or setMaxSize's limit. Blocks come from the context's memory manager. A file that opens but
// holds no stream of the kinds asked for stays closed. One thread at a time; failures while
// opening are CKUVError.
class CFFmpegSource : public common::IVideoSource,
                      public common::IAudioSource,
                      public audio::IAudioSourceLength,
                      public vanto::CObject {
public:
    CFFmpegSource(const vanto::P<common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
                  std::int32_t types, const common::SSourceParams& params);
    ~CFFmpegSource() override;

    bool isOpened() override { return m_media != nullptr; }
    void open() override;
    void close() override;
    void skipToTime(double fTimestamp) override;
    double getDuration() override;
    std::int32_t getBufferStatus() override { return 100; }
    bool isEOF() override;
    void setStartTime(double fStartTime) override { m_startTime = fStartTime; }
    double getStartTime() override { return m_startTime; }
    vanto::P<vanto::IURI> getURI() override { return m_uri; }
    vanto::String getPluginName() override;

    void setMaxSize(std::int32_t nWidth, std::int32_t nHeight) override;
    std::int32_t getWidth() override;
    std::int32_t getHeight() override;
    double peekNextPictureTimestamp() override;
    vanto::P<common::IKUVPicture> getNextPicture() override;
    std::int32_t getPixelAspectNum() override;
    std::int32_t getPixelAspectDen() override;
    double getFrameDuration() override;
    std::int32_t getFrameRateNum() override;
    std::int32_t getFrameRateDen() override;

    vanto::P<common::IAudioStreamInfos> getAudioStreamInfos() override { return {}; }
    void setAudioStream(std::int32_t nAudioIndex) override;
    vanto::P<audio::IAudioChunk> getNextAudioChunk() override;
    std::int32_t getSampleRate() override { return m_params.nSampleRate; }
    std::int32_t getChannelCount() override { return m_params.nChannelCount; }
    std::int32_t getBytesPerSample() override { return m_params.nBytesPerSample; }
    std::int32_t getChannelConfiguration() override { return m_params.nChannelConfiguration; }

    std::int64_t getExactFrameCount() override;
    // True when the open file is a plain MPEG audio file (layers 1 to 3).
    bool isMpegAudioFile() const { return m_media && m_media->isMpegAudioFile(); }

private:
    // Opens the file and the decoders; false when no stream of the wanted kinds decodes.
    bool openDecoders(std::string& error);
    int audioStreamIndex() const;
    void requireOpen(const char* operation) const;

    const vanto::P<common::IKUVContext> m_context;
    const vanto::P<vanto::IURI> m_uri;
    const std::int32_t m_types;
    common::SSourceParams m_params;
    vanto::P<vanto::IMemoryManager> m_memoryManager;
    std::string m_path;
    double m_startTime = 0.0;
    std::int32_t m_audioChoice = 0;
    std::int32_t m_maxWidth = 0;
    std::int32_t m_maxHeight = 0;

    std::unique_ptr<CFFmpegMedia> m_media;
    std::unique_ptr<CFFmpegAudioDecoder> m_audio;
    std::unique_ptr<CFFmpegVideoDecoder> m_video;
    std::unique_ptr<audio::CAudioDelivery> m_delivery;
    std::vector<std::uint8_t> m_pcm;
    bool m_audioEnded = false;
    bool m_videoEnded = false;
};

}  // namespace kuv2::ffmpeg
