/*
 * Runs a media source in a child process and forwards the source calls to it under the wrapper
 * lock. open creates the handler, the remote source and its facets, hands over settings remembered
 * from earlier calls, and may start the prefetch thread; close undoes this in an order that lets
 * the thread finish first. Other calls test for a facet and, without one, mostly give a neutral
 * answer instead of starting a child. Stream properties are kept in members after the first
 * answer, so repeated questions do not cross to the child.
 */
#include "kuv2/EncapsulatedSource.h"

#include <chrono>
#include <exception>

#include "kuv2/Casts.h"
#include "kuv2/KUVError.h"
#include "kuv2/LogManager.h"
#include "kuv2/RemoteClients.h"

namespace kuv2::common {

using vanto::P;
using vanto::String;

namespace {

String quoted(const char* before, const P<vanto::IURI>& uri, const char* after = "") {
    const String uriText = uri ? uri->toUTF8String() : String(u"");
    return String::fromUTF8Bytes(before) + String(u"\"") + uriText + String(u"\"") +
           String::fromUTF8Bytes(after);
}

}  // namespace

// The holders are built before the shared lock exists and get it in the body. The video bit of
// types is kept apart because prefetchLoop reads it: without that bit the loop ends at once.
CEncapsulatedSource::CEncapsulatedSource(const P<IKUVContext>& context, const String& pluginName,
                                         const P<vanto::IURI>& uri, std::int32_t types,
                                         const SSourceParams* params)
    : m_sourceHolder(vanto::newObject<CEmbeddedMutex<ISource>>(false)),
      m_videoHolder(vanto::newObject<CEmbeddedMutex<IVideoSource>>(false)),
      m_audioHolder(vanto::newObject<CEmbeddedMutex<IAudioSource>>(false)),
      m_sharedMutex(vanto::createMutex()),
      m_context(context),
      m_wantVideo((types & kTypeVideoSource) != 0),
      m_pluginName(pluginName),
      m_types(types),
      m_uri(uri ? uri->clone() : nullptr),
      m_sourceParams(copySourceParams(params)) {
    m_sourceHolder->mutex = m_sharedMutex;
    m_videoHolder->mutex = m_sharedMutex;
    m_audioHolder->mutex = m_sharedMutex;
}

// The prefetch thread calls into this object through a plain pointer, so it must have ended before
// the members are destroyed. An exception leaving a destructor would end the program, hence the
// empty catch.
CEncapsulatedSource::~CEncapsulatedSource() {
    try {
        stopPrefetch();
    } catch (...) {
    }
    m_slaveHandler = nullptr;
}

P<CSlaveHandler> CEncapsulatedSource::getSlaveHandler() {
    Lock lock(m_sharedMutex);
    return m_slaveHandler;
}

bool CEncapsulatedSource::isPrefetching() {
    Lock lock(m_sharedMutex);
    return m_prefetchThread != nullptr;
}

void CEncapsulatedSource::checkSlave() {
    m_slaveHandler->checkForSlaveError(true);
}

// Checks the report through a local reference, after the wrapper lock is released. For skipToTime
// before open the message reads: skipToTime: the source is not open "a.avi".
void CEncapsulatedSource::checkFirst(const char* operation) {
    P<CSlaveHandler> handler;
    {
        Lock lock(m_sharedMutex);
        handler = m_slaveHandler;
        if (!handler || !m_sourceHolder->object) {
            throw CKUVError(String::fromUTF8Bytes(operation) +
                            quoted(": the source is not open ", m_uri));
        }
    }
    handler->checkForSlaveError(true);
}

bool CEncapsulatedSource::isOpened() {
    Lock lock(m_sharedMutex);
    // The order matters: a missing handler or a dead child gives false before a remote call is
    // tried.
    return m_slaveHandler && m_slaveHandler->isSlaveAlive() && m_sourceHolder->object &&
           m_sourceHolder->object->isOpened();
}

void CEncapsulatedSource::open() {
    Lock lock(m_sharedMutex);
    // Skipped when a handler exists, so a repeated open keeps the child and its source.
    if (!m_slaveHandler) {
        m_slaveHandler = vanto::newObject<CSlaveHandler>(m_context, m_pluginName, kSlavePriority);
        // Changes the wrapper's own copy of the block, not the caller's.
        m_sourceParams.bDontClose = true;
        P<ISource> remote;
        try {
            remote = m_slaveHandler->getPlugin()->tryCreateSource(m_uri, m_types, false,
                                                                  &m_sourceParams);
        } catch (...) {
            // A child that did not start or answer is not kept: the next open starts anew.
            m_slaveHandler = nullptr;
            throw;
        }
        if (!remote) {
            m_slaveHandler = nullptr;
            throw CKUVError(quoted("could not create source ", m_uri, " in slave"));
        }
        m_sourceHolder->object = remote;
        m_videoHolder->object = castToVideoSource(remote.get());
        m_audioHolder->object = castToAudioSource(remote.get());
        // The new remote source knows nothing of earlier setter calls, so the remembered start
        // time is passed on before it is opened. The size follows only when both sides are
        // positive: 640 by 0 is not sent here.
        remote->setStartTime(m_startTime);
        if (m_videoHolder->object && m_maxWidth > 0 && m_maxHeight > 0) {
            m_videoHolder->object->setMaxSize(m_maxWidth, m_maxHeight);
        }
    }
    if (!m_sourceHolder->object) {
        throw CKUVError(quoted("source could not be created ", m_uri));
    }
    m_queueMutex = vanto::createMutex();
    checkSlave();
    remoteCall([&] {
        // Asking first keeps a source that is already open from being opened a second time.
        if (!m_sourceHolder->object->isOpened()) {
            m_sourceHolder->object->open();
            // open has no reply: this answer comes after the child has opened, so a failure
            // it reported is in the crash report by now.
            m_sourceHolder->object->isOpened();
        }
    });
    checkSlave();
    // Covers a child that is gone without having left a report, which checkSlave just above would
    // not raise.
    if (!m_slaveHandler->isSlaveAlive()) {
        throw CKUVError(
            quoted("source could not be created - slave crashed after opening ", m_uri));
    }
    // Comes after the remote open is confirmed. The lock is still held here and the loop takes it
    // before its first fetch, so no picture is read until open has returned. An existing thread is
    // kept.
    if (!m_prefetchThread && m_context && m_context->getOptionB()) {
        startPrefetch();
    }
    pollLog();
}

void CEncapsulatedSource::close() {
    // A reported crash or a failing remote close is raised only after the prefetching has
    // stopped and the child has been ended, so that nothing of the child outlives the close.
    std::exception_ptr pending;
    try {
        pollLog();
        P<CSlaveHandler> handler = getSlaveHandler();
        if (handler) {
            handler->checkForSlaveError(true);
        }
    } catch (...) {
        pending = std::current_exception();
    }
    // Must run before the wrapper lock is taken: the thread needs that lock for its next picture,
    // so joining while holding it could block both for good. Once it has returned, nothing adds to
    // the queue, which is then cleared.
    stopPrefetch();
    {
        if (m_queueMutex) {
            Lock queueLock(m_queueMutex);
            m_pictureQueue.clear();
        }
    }
    Lock lock(m_sharedMutex);
    // A dead child is not asked to close; the local cleanup below runs regardless.
    if (m_sourceHolder->object && m_slaveHandler && m_slaveHandler->isSlaveAlive()) {
        try {
            m_sourceHolder->object->close();
        } catch (...) {
            // The first error wins: a crash report found at the start is not replaced by the
            // failing close that follows from it.
            if (!pending) {
                pending = std::current_exception();
            }
        }
    }
    m_queueMutex = nullptr;
    m_sourceHolder->object = nullptr;
    m_videoHolder->object = nullptr;
    m_audioHolder->object = nullptr;
    if (m_slaveHandler) {
        m_slaveHandler->terminateSlave();
        m_slaveHandler = nullptr;
    }
    if (pending) {
        std::rethrow_exception(pending);
    }
}

// The wrapper lock spans both the remote skip and the queue reset. The prefetch thread fetches
// under the same lock, so it cannot read a picture at the new position that the reset would then
// throw away.
void CEncapsulatedSource::skipToTime(double fTimestamp) {
    checkFirst("skipToTime");
    Lock lock(m_sharedMutex);
    remoteCall([&] { m_sourceHolder->object->skipToTime(fTimestamp); });
    if (m_context && m_context->getOptionB()) {
        resetQueue();
    }
}

// A negative cache means not asked yet. Without a remote source the answer is 0.0 but is not
// stored, so the real duration is still fetched after open. A failing remote call leaves the cache
// unchanged too.
double CEncapsulatedSource::getDuration() {
    if (m_durationCache < 0.0) {
        Lock lock(m_sharedMutex);
        if (!m_sourceHolder->object) {
            return 0.0;
        }
        m_durationCache = remoteCall([&] { return m_sourceHolder->object->getDuration(); });
    }
    return m_durationCache;
}

std::int32_t CEncapsulatedSource::getBufferStatus() {
    Lock lock(m_sharedMutex);
    if (!m_sourceHolder->object) {
        // Without a remote source there is nothing to wait for, so the buffer counts as full.
        return 100;
    }
    checkSlave();
    return remoteCall([&] { return m_sourceHolder->object->getBufferStatus(); });
}

bool CEncapsulatedSource::isEOF() {
    Lock lock(m_sharedMutex);
    if (!m_sourceHolder->object) {
        // Reports the end when no source exists, so a loop that reads until the end stops.
        return true;
    }
    checkSlave();
    return remoteCall([&] { return m_sourceHolder->object->isEOF(); });
}

// The value is remembered in every case: before open it waits for the new source, and after a
// close the next open applies it again.
void CEncapsulatedSource::setStartTime(double fStartTime) {
    m_startTime = fStartTime;
    Lock lock(m_sharedMutex);
    if (m_sourceHolder->object) {
        checkSlave();
        remoteCall([&] { m_sourceHolder->object->setStartTime(fStartTime); });
    }
}

// With a video facet the size goes to the child at once, unchecked; otherwise open sends it later,
// if both sides are positive.
void CEncapsulatedSource::setMaxSize(std::int32_t nWidth, std::int32_t nHeight) {
    m_maxWidth = nWidth;
    m_maxHeight = nHeight;
    Lock lock(m_sharedMutex);
    if (m_videoHolder->object) {
        checkSlave();
        remoteCall([&] { m_videoHolder->object->setMaxSize(nWidth, nHeight); });
    }
}

// Serves the integer getters through a pointer to an interface method, which is called on the
// remote video facet. The caches start at -1, so a negative value means not asked yet, and a
// negative answer would be asked for again.
std::int32_t CEncapsulatedSource::cachedInteger(std::int32_t& cache,
                                                std::int32_t (IVideoSource::*getter)()) {
    if (cache < 0) {
        Lock lock(m_sharedMutex);
        const P<IVideoSource> video = m_videoHolder->object;
        cache = video ? (video.get()->*getter)() : 0;
    }
    return cache;
}

std::int32_t CEncapsulatedSource::getWidth() {
    return cachedInteger(m_widthCache, &IVideoSource::getWidth);
}

std::int32_t CEncapsulatedSource::getHeight() {
    return cachedInteger(m_heightCache, &IVideoSource::getHeight);
}

std::int32_t CEncapsulatedSource::getPixelAspectNum() {
    return cachedInteger(m_pixelAspectNumCache, &IVideoSource::getPixelAspectNum);
}

std::int32_t CEncapsulatedSource::getPixelAspectDen() {
    return cachedInteger(m_pixelAspectDenCache, &IVideoSource::getPixelAspectDen);
}

std::int32_t CEncapsulatedSource::getFrameRateNum() {
    return cachedInteger(m_frameRateNumCache, &IVideoSource::getFrameRateNum);
}

std::int32_t CEncapsulatedSource::getFrameRateDen() {
    return cachedInteger(m_frameRateDenCache, &IVideoSource::getFrameRateDen);
}

double CEncapsulatedSource::getFrameDuration() {
    // Unlike the integer caches, 0.0 also counts as unknown here, so the answer given without a
    // video facet is not kept.
    if (m_frameDurationCache <= 0.0) {
        Lock lock(m_sharedMutex);
        const P<IVideoSource> video = m_videoHolder->object;
        m_frameDurationCache = video ? video->getFrameDuration() : 0.0;
    }
    return m_frameDurationCache;
}

P<IAudioStreamInfos> CEncapsulatedSource::getAudioStreamInfos() {
    Lock lock(m_sharedMutex);
    const P<IAudioSource> audio = m_audioHolder->object;
    return audio ? audio->getAudioStreamInfos() : nullptr;
}

void CEncapsulatedSource::setAudioStream(std::int32_t nAudioIndex) {
    Lock lock(m_sharedMutex);
    if (m_audioHolder->object) {
        checkSlave();
        remoteCall([&] { m_audioHolder->object->setAudioStream(nAudioIndex); });
    }
}

// Gives null without an audio facet. The log is polled first, so a crash report is raised even
// when there is no audio.
P<audio::IAudioChunk> CEncapsulatedSource::getNextAudioChunk() {
    pollLog();
    Lock lock(m_sharedMutex);
    if (!m_audioHolder->object) {
        return nullptr;
    }
    checkSlave();
    return remoteCall([&] { return m_audioHolder->object->getNextAudioChunk(); });
}

void CEncapsulatedSource::pollLog() {
    Lock lock(m_sharedMutex);
    if (m_slaveHandler) {
        checkSlave();
        // A child that ended without a report is passed over quietly, since fetching its log would
        // be a call to a dead process.
        if (!m_slaveHandler->isSlaveAlive()) {
            return;
        }
    }
    const std::uint32_t now = slaveTickCount();
    // 0 means never copied. The unsigned difference stays right when the counter wraps: from
    // 4294967000 to 1000 it is 1296, still below 5000, so nothing is copied.
    if (!m_sourceHolder->object ||
        (m_lastLogPoll != 0 &&
         static_cast<std::uint32_t>(now - m_lastLogPoll) < kLogPollIntervalMs)) {
        return;
    }
    auto* client = dynamic_cast<CSourceClient*>(m_sourceHolder->object.get());
    if (!client) {
        throw vanto::CCastError(m_sourceHolder->object.get(), typeid(CSourceClient));
    }
    const String text = client->getLog();
    const P<ILogManager> log = m_context ? m_context->getLogManager() : nullptr;
    if (!text.isNull() && !text.isEmpty() && log) {
        log->logXmlText(log->getLogLevel(), text);
    }
    // Moves on only after the copy went through; an exception before this leaves it due at the
    // next call.
    m_lastLogPoll = now;
}

}  // namespace kuv2::common
