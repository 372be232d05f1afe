#include "kuv2/SlaveServers.h"

#include <fstream>

#include "kuv2/Casts.h"
#include "kuv2/KUVError.h"
#include "kuv2/LogManager.h"
#include "kuv2/Pictures.h"

namespace kuv2::common {

using vanto::P;
using vanto::String;

namespace {

// A source of the child behind the server interface. A facet the source does not have
// answers neutral values (0, empty).
class CSlaveSourceServer : public ISourceServer, public vanto::CObject {
public:
    CSlaveSourceServer(const P<ISource>& source, const P<CSlaveLog>& log)
        : m_source(source),
          m_video(castToVideoSource(source.get())),
          m_audio(castToAudioSource(source.get())),
          m_log(log) {}

    void registerCalls(vanto::CRemoteStreamClient& endpoint) {
        const P<vanto::CRemoteProc> calls[] = {
            vanto::newObject<getLogFunction>(this),
            vanto::newObject<isOpenedFunction>(this),
            vanto::newObject<openProc>(this),
            vanto::newObject<closeProc>(this),
            vanto::newObject<skipToTimeProc>(this, 0.0),
            vanto::newObject<getDurationFunction>(this),
            vanto::newObject<getBufferStatusFunction>(this),
            vanto::newObject<isEOFFunction>(this),
            vanto::newObject<setStartTimeProc>(this, 0.0),
            vanto::newObject<getStartTimeFunction>(this),
            vanto::newObject<getURIFunction>(this),
            vanto::newObject<getPluginNameFunction>(this),
            vanto::newObject<setMaxSizeProc>(this, 0, 0),
            vanto::newObject<getWidthFunction>(this),
            vanto::newObject<getHeightFunction>(this),
            vanto::newObject<peekNextPictureTimestampFunction>(this),
            vanto::newObject<getNextPictureFunction>(this),
            vanto::newObject<getPixelAspectNumFunction>(this),
            vanto::newObject<getPixelAspectDenFunction>(this),
            vanto::newObject<getFrameDurationFunction>(this),
            vanto::newObject<getFrameRateNumFunction>(this),
            vanto::newObject<getFrameRateDenFunction>(this),
            vanto::newObject<getAudioStreamInfosFunction>(this),
            vanto::newObject<setAudioStreamProc>(this, 0),
            vanto::newObject<getNextAudioChunkFunction>(this),
            vanto::newObject<getSampleRateFunction>(this),
            vanto::newObject<getChannelCountFunction>(this),
            vanto::newObject<getBytesPerSampleFunction>(this),
            vanto::newObject<getChannelConfigurationFunction>(this),
        };
        for (const P<vanto::CRemoteProc>& call : calls) {
            endpoint.addProcedure(call.get());
        }
    }

    bool isOpened() override { return m_source->isOpened(); }
    void open() override { m_source->open(); }
    void close() override { m_source->close(); }
    void skipToTime(double fTimestamp) override { m_source->skipToTime(fTimestamp); }
    double getDuration() override { return m_source->getDuration(); }
    std::int32_t getBufferStatus() override { return m_source->getBufferStatus(); }
    bool isEOF() override { return m_source->isEOF(); }
    void setStartTime(double fStartTime) override { m_source->setStartTime(fStartTime); }
    double getStartTime() override { return m_source->getStartTime(); }
    P<vanto::IURI> getURI() override { return m_source->getURI(); }
    String getPluginName() override { return m_source->getPluginName(); }

    void setMaxSize(std::int32_t nWidth, std::int32_t nHeight) override {
        if (m_video) {
            m_video->setMaxSize(nWidth, nHeight);
        }
    }
    std::int32_t getWidth() override { return m_video ? m_video->getWidth() : 0; }
    std::int32_t getHeight() override { return m_video ? m_video->getHeight() : 0; }
    double peekNextPictureTimestamp() override {
        return m_video ? m_video->peekNextPictureTimestamp() : 0.0;
    }
    P<IKUVPicture> getNextPicture() override {
        return m_video ? m_video->getNextPicture() : nullptr;
    }
    std::int32_t getPixelAspectNum() override { return m_video ? m_video->getPixelAspectNum() : 0; }
    std::int32_t getPixelAspectDen() override { return m_video ? m_video->getPixelAspectDen() : 0; }
    double getFrameDuration() override { return m_video ? m_video->getFrameDuration() : 0.0; }
    std::int32_t getFrameRateNum() override { return m_video ? m_video->getFrameRateNum() : 0; }
    std::int32_t getFrameRateDen() override { return m_video ? m_video->getFrameRateDen() : 0; }

    P<IAudioStreamInfos> getAudioStreamInfos() override {
        return m_audio ? m_audio->getAudioStreamInfos() : nullptr;
    }
    void setAudioStream(std::int32_t nAudioIndex) override {
        if (m_audio) {
            m_audio->setAudioStream(nAudioIndex);
        }
    }
    P<audio::IAudioChunk> getNextAudioChunk() override {
        return m_audio ? m_audio->getNextAudioChunk() : nullptr;
    }
    std::int32_t getSampleRate() override { return m_audio ? m_audio->getSampleRate() : 0; }
    std::int32_t getChannelCount() override { return m_audio ? m_audio->getChannelCount() : 0; }
    std::int32_t getBytesPerSample() override { return m_audio ? m_audio->getBytesPerSample() : 0; }
    std::int32_t getChannelConfiguration() override {
        return m_audio ? m_audio->getChannelConfiguration() : 0;
    }

    String getLog() override { return m_log->take(); }

private:
    P<ISource> m_source;
    P<IVideoSource> m_video;
    P<IAudioSource> m_audio;
    P<CSlaveLog> m_log;
};

// A format of the child behind the server interface.
class CSlaveFormatServer : public IFormatServer, public vanto::CObject {
public:
    CSlaveFormatServer(const P<IFormat>& format, const P<CSlaveLog>& log,
                       const P<vanto::IMemoryManager>& memory)
        : m_format(format),
          m_video(castToVideoFormat(format.get())),
          m_audio(castToAudioFormat(format.get())),
          m_log(log),
          m_memory(memory) {}

    void registerCalls(vanto::CRemoteStreamClient& endpoint) {
        // The receiving objects of the two write calls read the host's picture and chunk.
        const auto picture = vanto::newObject<CKUVPictureRemote>(nullptr, m_memory);
        const auto chunk = vanto::newObject<audio::CAudioChunkRemote>(nullptr, m_memory);
        const P<vanto::CRemoteProc> calls[] = {
            vanto::newObject<getLogFunction>(this),
            vanto::newObject<isOpenedFunction>(this),
            vanto::newObject<openProc>(this),
            vanto::newObject<closeProc>(this),
            vanto::newObject<getURIFunction>(this),
            vanto::newObject<getPluginNameFunction>(this),
            vanto::newObject<getEstimatedSizeBytesFunction>(this, 0.0),
            vanto::newObject<getVideoParameterFunction>(this),
            vanto::newObject<writeFrameProc>(this, picture.get()),
            vanto::newObject<getWantedImageTypeFunction>(this),
            vanto::newObject<getSampleRateFunction>(this),
            vanto::newObject<getChannelCountFunction>(this),
            vanto::newObject<getBytesPerSampleFunction>(this),
            vanto::newObject<setAudioQualityProc>(this, 0.0),
            vanto::newObject<setAudioBitRateProc>(this, 0, 0, 0),
            vanto::newObject<writeAudioChunkProc>(this, chunk.get()),
        };
        for (const P<vanto::CRemoteProc>& call : calls) {
            endpoint.addProcedure(call.get());
        }
    }

    bool isOpened() override { return m_format->isOpened(); }
    void open() override { m_format->open(); }
    void close() override { m_format->close(); }
    P<vanto::IURI> getURI() override { return m_format->getURI(); }
    String getPluginName() override { return m_format->getPluginName(); }
    std::int64_t getEstimatedSizeBytes(double fDuration) override {
        return m_format->getEstimatedSizeBytes(fDuration);
    }
    const SFormatParams* getVideoParameter() override {
        return m_video ? m_video->getVideoParameter() : nullptr;
    }
    void writeFrame(const P<IKUVPicture>& pPicture) override {
        if (m_video) {
            m_video->writeFrame(pPicture);
        }
    }
    std::int32_t getWantedImageType() override {
        return m_video ? m_video->getWantedImageType() : 0;
    }
    std::int32_t getSampleRate() override { return m_audio ? m_audio->getSampleRate() : 0; }
    std::int32_t getChannelCount() override { return m_audio ? m_audio->getChannelCount() : 0; }
    std::int32_t getBytesPerSample() override { return m_audio ? m_audio->getBytesPerSample() : 0; }
    void setAudioQuality(double fQuality) override {
        if (m_audio) {
            m_audio->setAudioQuality(fQuality);
        }
    }
    void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) override {
        if (m_audio) {
            m_audio->setAudioBitRate(nNominal, nMin, nMax);
        }
    }
    void writeAudioChunk(const P<audio::IAudioChunk>& pAudioChunk) override {
        if (m_audio) {
            m_audio->writeAudioChunk(pAudioChunk);
        }
    }
    String getLog() override { return m_log->take(); }

private:
    P<IFormat> m_format;
    P<IVideoFormat> m_video;
    P<IAudioFormat> m_audio;
    P<CSlaveLog> m_log;
    P<vanto::IMemoryManager> m_memory;
};

}  // namespace

CSlaveLog::CSlaveLog(const P<IKUVContext>& context, const std::string& logFilePath)
    : m_context(context), m_path(logFilePath) {}

String CSlaveLog::take() {
    const P<ILogManager> log = m_context->getLogManager();
    if (!log) {
        return String(u"");
    }
    const String text = log->getLog();
    log->clearLog();
    if (!text.isNull() && !text.isEmpty() && !m_path.empty()) {
        std::ofstream file(m_path, std::ios::binary | std::ios::app);
        file << text.toStdString() << '\n';
    }
    return text.isNull() ? String(u"") : text;
}

void CSlaveLog::flush() {
    take();
}

CSlavePluginServer::CSlavePluginServer(const P<IKUVPlugin>& plugin, const P<IKUVContext>& context,
                                       const P<CSlaveLog>& log,
                                       vanto::CRemoteStreamClient* endpoint)
    : m_plugin(plugin), m_context(context), m_log(log), m_endpoint(endpoint) {}

void CSlavePluginServer::registerCalls() {
    const P<vanto::CRemoteProc> calls[] = {
        vanto::newObject<getLogFunction>(this),
        vanto::newObject<getPluginNameFunction>(this),
        vanto::newObject<getValidTypesFunction>(this),
        vanto::newObject<getValidExtensionsFunction>(this, 0),
        vanto::newObject<tryCreateSourceFunction>(this, nullptr, 0, false, nullptr),
        vanto::newObject<tryCreateFormatFunction>(this, nullptr, 0, false, nullptr),
    };
    for (const P<vanto::CRemoteProc>& call : calls) {
        m_endpoint->addProcedure(call.get());
    }
}

P<ISource> CSlavePluginServer::tryCreateSource(const P<vanto::IURI>& uri, std::int32_t nTypes,
                                               bool bDontCloseAfterTesting,
                                               const SSourceParams* pParams) {
    const P<ISource> source =
        m_plugin->tryCreateSource(uri, nTypes, bDontCloseAfterTesting, pParams);
    if (!source) {
        return nullptr;
    }
    const auto server = vanto::newObject<CSlaveSourceServer>(source, m_log);
    server->registerCalls(*m_endpoint);
    return P<ISource>(static_cast<IVideoSource*>(server.get()));
}

P<IFormat> CSlavePluginServer::tryCreateFormat(const P<vanto::IURI>& uri, std::int32_t nTypes,
                                               bool bDontCloseAfterTesting,
                                               const SFormatParams* pParams) {
    const P<IFormat> format =
        m_plugin->tryCreateFormat(uri, nTypes, bDontCloseAfterTesting, pParams);
    if (!format) {
        return nullptr;
    }
    const auto server =
        vanto::newObject<CSlaveFormatServer>(format, m_log, m_context->getMemoryManager());
    server->registerCalls(*m_endpoint);
    return P<IFormat>(static_cast<IVideoFormat*>(server.get()));
}

}  // namespace kuv2::common
