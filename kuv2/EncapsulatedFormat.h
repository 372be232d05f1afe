#pragma once

#include <cstdint>

#include "kuv2/Context.h"
#include "kuv2/EmbeddedMutex.h"
#include "kuv2/Format.h"
#include "kuv2/Plugin.h"
#include "kuv2/SlaveHandler.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/String.h"

namespace kuv2::common {

// A format that lives in a child process of its own: what a boxed plug-in hands out in place
// of its format. The child and the remote format are made on the first operation that needs
// them (open, setAudioQuality, setAudioBitRate, writeAudioChunk); only one call at a time
// reaches the child (one re-entrant wrapper lock); the child's crash report is raised as
// CKUVError around the calls; the child's log is copied into the context's log every few
// seconds. The audio format questions are answered from the parameter block.
//
// Errors: CKUVError when the child cannot create the format (every later call that needs it
// raises "format could not be created" without a new attempt), for a crash report, and for
// calls that need the remote format before one exists; the remote calls' errors pass
// unchanged. Threads: any thread; calls are serialised.
class CEncapsulatedFormat : public IVideoFormat, public IAudioFormat, public vanto::CObject {
public:
    static constexpr std::uint32_t kLogPollIntervalMs = 5000;
    static constexpr std::int32_t kSlavePriority = -10;

    // The block is the caller's, copied for its stated size (at most 120 bytes; null: zeros)
    // and reported with the size 120. Starts nothing.
    CEncapsulatedFormat(const vanto::P<IKUVContext>& context, const vanto::String& pluginName,
                        const vanto::P<vanto::IURI>& uri, std::int32_t types,
                        const SFormatParams* params);
    // Drops the child (which is asked to quit); the remote format is not closed.
    ~CEncapsulatedFormat() override;

    CEncapsulatedFormat(const CEncapsulatedFormat&) = delete;
    CEncapsulatedFormat& operator=(const CEncapsulatedFormat&) = delete;

    bool isOpened() override;
    void open() override;
    void close() override;
    vanto::P<vanto::IURI> getURI() override { return m_uri; }
    vanto::String getPluginName() override { return m_pluginName; }
    std::int64_t getEstimatedSizeBytes(double fDuration) override;

    const SFormatParams* getVideoParameter() override { return &m_formatParams; }
    void writeFrame(const vanto::P<IKUVPicture>& pPicture) override;
    std::int32_t getWantedImageType() override;

    std::int32_t getSampleRate() override { return m_formatParams.nSampleRate; }
    std::int32_t getChannelCount() override { return m_formatParams.nChannelCount; }
    std::int32_t getBytesPerSample() override { return m_formatParams.nBytesPerSample; }
    void setAudioQuality(double fQuality) override;
    void setAudioBitRate(std::int32_t nNominal, std::int32_t nMin, std::int32_t nMax) override;
    void writeAudioChunk(const vanto::P<audio::IAudioChunk>& pAudioChunk) override;

    vanto::P<CSlaveHandler> getSlaveHandler();

private:
    using Lock = vanto::CScopedLock;

    void ensureRemoteFormat();
    // The crash report as CKUVError, or CKUVError when the remote format does not exist yet.
    void checkFirst(const char* operation);
    void pollLog();

    vanto::P<CEmbeddedMutex<IFormat>> m_formatHolder;
    vanto::P<CEmbeddedMutex<IVideoFormat>> m_videoHolder;
    vanto::P<CEmbeddedMutex<IAudioFormat>> m_audioHolder;
    vanto::P<vanto::IMutex> m_sharedMutex;
    SFormatParams m_formatParams;
    std::int32_t m_types;
    vanto::P<IKUVContext> m_context;
    vanto::P<vanto::IURI> m_uri;
    vanto::String m_pluginName;
    vanto::P<CSlaveHandler> m_slaveHandler;
    std::uint32_t m_lastLogPoll = 0;
};

}  // namespace kuv2::common
