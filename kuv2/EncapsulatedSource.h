#pragma once

#include <cstdint>
#include <deque>

#include "kuv2/Context.h"
#include "kuv2/EmbeddedMutex.h"
#include "kuv2/Plugin.h"
#include "kuv2/SlaveHandler.h"
#include "kuv2/Source.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"

namespace kuv2::common {

// A source that lives in a child process of its own: what a boxed plug-in hands out in place
// of its source. It implements the whole source interfaces; open starts the child (through a
// CSlaveHandler) and creates the source there, reached through a CSourceClient. Only one call
// at a time reaches the child (one re-entrant wrapper lock); the child's crash report is
// checked around the calls and raised as CKUVError; stream properties that never change are
// cached; the child's log is copied into the context's log every few seconds. With the
// context's option B set, pictures are fetched ahead on a thread of its own (at most three
// queued).
//
// Errors: CKUVError for a child that cannot create the source, a crash report, and calls that
// need the remote source before open created it; the remote calls' own errors pass unchanged.
// close always stops the prefetching and ends the child before it raises a pending error.
// Threads: any thread; calls are serialised. Lock order: wrapper lock, then queue lock.
class CEncapsulatedSource : public IVideoSource, public IAudioSource, public vanto::CObject {
public:
    // Limits of prefetching: the thread fetches while at most kQueueRoom pictures wait (so at
    // most kQueueRoom + 1 are queued), waits kSpaceWaitMs at most for room before it looks at
    // its stop signal again; a caller waits kPictureWaitMs at most for a queued picture,
    // looking every millisecond. The thread runs above normal priority.
    static constexpr std::size_t kQueueRoom = 2;
    static constexpr std::int32_t kSpaceWaitMs = 1000;
    static constexpr std::int32_t kPictureWaitMs = 5000;
    static constexpr std::int32_t kPrefetchThreadPriority = 4;
    // The shortest time between two copies of the child's log.
    static constexpr std::uint32_t kLogPollIntervalMs = 5000;
    // The priority level of the child process.
    static constexpr std::int32_t kSlavePriority = -10;

    // The block is the caller's, copied for its stated size (null: zeros). Starts nothing.
    CEncapsulatedSource(const vanto::P<IKUVContext>& context, const vanto::String& pluginName,
                        const vanto::P<vanto::IURI>& uri, std::int32_t types,
                        const SSourceParams* params);
    // Stops prefetching and drops the child (which is asked to quit); the remote source is not
    // closed.
    ~CEncapsulatedSource() override;

    CEncapsulatedSource(const CEncapsulatedSource&) = delete;
    CEncapsulatedSource& operator=(const CEncapsulatedSource&) = delete;

    // ISource
    bool isOpened() override;
    void open() override;
    void close() override;
    void skipToTime(double fTimestamp) override;
    double getDuration() override;
    std::int32_t getBufferStatus() override;
    bool isEOF() override;
    void setStartTime(double fStartTime) override;
    double getStartTime() override { return m_startTime; }
    vanto::P<vanto::IURI> getURI() override { return m_uri; }
    vanto::String getPluginName() override { return m_pluginName; }

    // IVideoSource
    void setMaxSize(std::int32_t nWidth, std::int32_t nHeight) override;
    std::int32_t getWidth() override;
    std::int32_t getHeight() override;
    double peekNextPictureTimestamp() override;
    vanto::P<IKUVPicture> getNextPicture() override;
    std::int32_t getPixelAspectNum() override;
    std::int32_t getPixelAspectDen() override;
    double getFrameDuration() override;
    std::int32_t getFrameRateNum() override;
    std::int32_t getFrameRateDen() override;

    // IAudioSource; the format questions are answered from the parameter block.
    vanto::P<IAudioStreamInfos> getAudioStreamInfos() override;
    void setAudioStream(std::int32_t nAudioIndex) override;
    vanto::P<audio::IAudioChunk> getNextAudioChunk() override;
    std::int32_t getSampleRate() override { return m_sourceParams.nSampleRate; }
    std::int32_t getChannelCount() override { return m_sourceParams.nChannelCount; }
    std::int32_t getBytesPerSample() override { return m_sourceParams.nBytesPerSample; }
    std::int32_t getChannelConfiguration() override { return m_sourceParams.nChannelConfiguration; }

    // The child's handler, null before open and after close (for tests and diagnostics).
    vanto::P<CSlaveHandler> getSlaveHandler();
    bool isPrefetching();

private:
    using Lock = vanto::CScopedLock;

    // The child's crash report as CKUVError; the slave handler must exist.
    void checkSlave();
    // checkSlave, or CKUVError when the remote source does not exist yet.
    void checkFirst(const char* operation);
    void pollLog();
    // Runs a remote call; its failure is raised as the child's crash report or as CKUVError
    // when the child has gone (CSlaveHandler::raiseCallFailure).
    template <class Call>
    auto remoteCall(Call&& call) -> decltype(call()) {
        try {
            return call();
        } catch (const vanto::CException& error) {
            const vanto::P<CSlaveHandler> handler = m_slaveHandler;
            if (handler) {
                handler->raiseCallFailure(error);
            }
            throw;
        }
    }
    // An integer property from the video facet, cached after the first answer.
    std::int32_t cachedInteger(std::int32_t& cache, std::int32_t (IVideoSource::*getter)());

    // Prefetching (EncapsulatedSourcePrefetch.cpp).
    void startPrefetch();
    void stopPrefetch();
    void prefetchLoop();
    // Raises the prefetch thread's error when it ends while the caller waits.
    void waitForQueuedPicture();
    void storePrefetchError(const vanto::P<vanto::CException>& error);
    vanto::P<vanto::CException> prefetchError();
    void resetQueue();
    std::size_t queueSize();

    std::uint32_t m_lastLogPoll = 0;
    vanto::P<CEmbeddedMutex<ISource>> m_sourceHolder;
    vanto::P<CEmbeddedMutex<IVideoSource>> m_videoHolder;
    vanto::P<CEmbeddedMutex<IAudioSource>> m_audioHolder;
    vanto::P<vanto::IMutex> m_sharedMutex;
    vanto::P<IKUVContext> m_context;
    vanto::P<vanto::CException> m_prefetchError;
    bool m_wantVideo;
    vanto::P<CSlaveHandler> m_slaveHandler;
    vanto::String m_pluginName;
    std::int32_t m_types;
    vanto::P<vanto::IURI> m_uri;
    SSourceParams m_sourceParams;
    vanto::P<vanto::IThread> m_prefetchThread;
    vanto::P<vanto::ISignal> m_stopSignal;
    vanto::P<vanto::ISignal> m_spaceSignal;
    double m_startTime = 0.0;
    std::int32_t m_maxWidth = 0;
    std::int32_t m_maxHeight = 0;
    double m_durationCache = -1.0;
    vanto::P<vanto::IMutex> m_queueMutex;
    std::deque<vanto::P<IKUVPicture>> m_pictureQueue;
    // Counts the queue resets of skipToTime (under the queue lock): a picture fetched before
    // a reset is not queued after it.
    std::uint64_t m_queueGeneration = 0;
    double m_frameDurationCache = -1.0;
    std::int32_t m_widthCache = -1;
    std::int32_t m_heightCache = -1;
    std::int32_t m_pixelAspectNumCache = -1;
    std::int32_t m_pixelAspectDenCache = -1;
    std::int32_t m_frameRateNumCache = -1;
    std::int32_t m_frameRateDenCache = -1;
};

}  // namespace kuv2::common
