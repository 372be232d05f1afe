#pragma once

#include <memory>
#include <string>

#include "kuv2/AudioDelivery.h"
#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "kuv2/Plugin.h"
#include "kuv2/Source.h"
#include "kuv2/decmpa/Mpg123Decoder.h"
#include "vanto/core/Object.h"

namespace kuv2::decmpa {

// An MPEG audio file (layers 1 to 3) read through libmpg123, gapless, in the sample format of
// the source block: the decoded 16-bit samples pass unchanged where rate and channels match,
// otherwise through the converter. Blocks come from the context's memory manager. No
// pictures. One thread at a time; a file that does not decode stays closed.
class CMpaSource : public common::IAudioSource,
                   public audio::IAudioSourceLength,
                   public vanto::CObject {
public:
    CMpaSource(const vanto::P<common::IKUVContext>& context, const vanto::P<vanto::IURI>& uri,
               const common::SSourceParams& params);

    bool isOpened() override { return m_open; }
    void open() override;
    void close() override;
    void skipToTime(double fTimestamp) override;
    double getDuration() override;
    std::int32_t getBufferStatus() override { return 100; }
    bool isEOF() override { return !m_open || m_ended; }
    void setStartTime(double fStartTime) override { m_startTime = fStartTime; }
    double getStartTime() override { return m_startTime; }
    vanto::P<vanto::IURI> getURI() override { return m_uri; }
    vanto::String getPluginName() override;

    vanto::P<common::IAudioStreamInfos> getAudioStreamInfos() override { return {}; }
    // An MPEG audio file holds one stream.
    void setAudioStream(std::int32_t) override {}
    vanto::P<audio::IAudioChunk> getNextAudioChunk() override;
    std::int32_t getSampleRate() override { return m_params.nSampleRate; }
    std::int32_t getChannelCount() override { return m_params.nChannelCount; }
    std::int32_t getBytesPerSample() override { return m_params.nBytesPerSample; }
    std::int32_t getChannelConfiguration() override { return m_params.nChannelConfiguration; }

    std::int64_t getExactFrameCount() override;

private:
    void requireOpen(const char* operation) const;

    const vanto::P<common::IKUVContext> m_context;
    const vanto::P<vanto::IURI> m_uri;
    const common::SSourceParams m_params;
    vanto::P<vanto::IMemoryManager> m_memoryManager;
    std::string m_path;
    double m_startTime = 0.0;
    CMpg123Decoder m_decoder;
    std::unique_ptr<audio::CAudioDelivery> m_delivery;
    bool m_open = false;
    bool m_ended = false;
};

}  // namespace kuv2::decmpa
