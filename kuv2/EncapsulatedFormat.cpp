/*
 * Forwards format calls to an object in a child process and keeps that object and its child
 * together. Creation is lazy: open and the audio calls go through ensureRemoteFormat, while
 * writeFrame and the queries for size and image type go through checkFirst and refuse to run
 * before it. Such a call looks for a crash report, takes the wrapper lock and then uses the facet
 * it needs. close clears the facets and the handler, so the next creating call starts with a new
 * child.
 */
#include "kuv2/EncapsulatedFormat.h"

#include <exception>

#include "kuv2/Casts.h"
#include "kuv2/KUVError.h"
#include "kuv2/LogManager.h"
#include "kuv2/RemoteClients.h"

namespace kuv2::common {

using vanto::P;
using vanto::String;

namespace {

// Puts the URI in double quotes between the two texts: for a URI that reads a.avi,
// ensureRemoteFormat reports: could not create format "a.avi" in slave.
String quoted(const char* before, const P<vanto::IURI>& uri, const char* after = "") {
    const String uriText = uri ? uri->toUTF8String() : String(u"");
    return String::fromUTF8Bytes(before) + String(u"\"") + uriText + String(u"\"") +
           String::fromUTF8Bytes(after);
}

}  // namespace

// The shared lock is declared after the holders and so does not exist while they are built; they
// start without a lock and get it in the body, before a caller can lock them. The URI is cloned,
// so the wrapper keeps its own object.
CEncapsulatedFormat::CEncapsulatedFormat(const P<IKUVContext>& context, const String& pluginName,
                                         const P<vanto::IURI>& uri, std::int32_t types,
                                         const SFormatParams* params)
    : m_formatHolder(vanto::newObject<CEmbeddedMutex<IFormat>>(false)),
      m_videoHolder(vanto::newObject<CEmbeddedMutex<IVideoFormat>>(false)),
      m_audioHolder(vanto::newObject<CEmbeddedMutex<IAudioFormat>>(false)),
      m_sharedMutex(vanto::createMutex()),
      m_formatParams(copyFormatParams(params)),
      m_types(types),
      m_context(context),
      m_uri(uri ? uri->clone() : nullptr),
      m_pluginName(pluginName) {
    m_formatHolder->mutex = m_sharedMutex;
    m_videoHolder->mutex = m_sharedMutex;
    m_audioHolder->mutex = m_sharedMutex;
}

CEncapsulatedFormat::~CEncapsulatedFormat() {
    m_slaveHandler = nullptr;
}

P<CSlaveHandler> CEncapsulatedFormat::getSlaveHandler() {
    Lock lock(m_sharedMutex);
    return m_slaveHandler;
}

// The handler is stored before the remote format is requested and stays when that fails. Its
// presence then skips the first block, and the last check raises on each later call until close
// drops the handler.
void CEncapsulatedFormat::ensureRemoteFormat() {
    Lock lock(m_sharedMutex);
    if (!m_slaveHandler) {
        m_slaveHandler = vanto::newObject<CSlaveHandler>(m_context, m_pluginName, kSlavePriority);
        const P<IFormat> remote =
            m_slaveHandler->getPlugin()->tryCreateFormat(m_uri, m_types, true, &m_formatParams);
        if (!remote) {
            throw CKUVError(quoted("could not create format ", m_uri, " in slave"));
        }
        m_formatHolder->object = remote;
        // Either facet may be null, which is why the calls that use them test first.
        m_videoHolder->object = castToVideoFormat(remote.get());
        m_audioHolder->object = castToAudioFormat(remote.get());
    }
    if (!m_formatHolder->object) {
        throw CKUVError(quoted("format could not be created ", m_uri));
    }
}

// The local reference keeps the handler alive after the lock is released, even if close drops the
// member meanwhile. The operation leads the message, as in: writeFrame: the format has not been
// created yet "a.avi".
void CEncapsulatedFormat::checkFirst(const char* operation) {
    P<CSlaveHandler> handler;
    {
        Lock lock(m_sharedMutex);
        handler = m_slaveHandler;
        if (!handler || !m_formatHolder->object) {
            throw CKUVError(String::fromUTF8Bytes(operation) +
                            quoted(": the format has not been created yet ", m_uri));
        }
    }
    handler->checkForSlaveError(true);
}

bool CEncapsulatedFormat::isOpened() {
    P<IFormat> remote;
    {
        Lock lock(m_sharedMutex);
        if (!m_slaveHandler || !m_formatHolder->object) {
            return false;
        }
        remote = m_formatHolder->object;
    }
    return remote->isOpened();
}

void CEncapsulatedFormat::open() {
    // Has to come first: it leaves the handler and the main facet set, and both are used below
    // without a test.
    ensureRemoteFormat();
    P<IFormat> remote;
    {
        Lock lock(m_sharedMutex);
        remote = m_formatHolder->object;
    }
    remote->open();
    // open has no reply: the answer orders after it, and a failure it reported is raised.
    remote->isOpened();
    m_slaveHandler->checkForSlaveError(true);
    pollLog();
}

void CEncapsulatedFormat::close() {
    pollLog();
    P<CSlaveHandler> handler = getSlaveHandler();
    if (handler) {
        handler->checkForSlaveError(true);
    }
    Lock lock(m_sharedMutex);
    // Whatever the remote close reports, the child is let go afterwards.
    std::exception_ptr pending;
    // An error is held back so that the releases below run either way. The lock is kept until the
    // end, so a caller that takes it sees either all the facets or none.
    try {
        if (m_formatHolder->object) {
            m_formatHolder->object->close();
            // close has no reply: this answer comes after the child has finished the file, so
            // the caller never sees a file that is still being written, and a failure the
            // child reported is raised here.
            m_formatHolder->object->isOpened();
            m_slaveHandler->checkForSlaveError(true);
        }
        pollLog();
    } catch (...) {
        pending = std::current_exception();
    }
    m_formatHolder->object = nullptr;
    m_videoHolder->object = nullptr;
    m_audioHolder->object = nullptr;
    m_slaveHandler = nullptr;
    if (pending) {
        std::rethrow_exception(pending);
    }
}

std::int64_t CEncapsulatedFormat::getEstimatedSizeBytes(double fDuration) {
    checkFirst("getEstimatedSizeBytes");
    Lock lock(m_sharedMutex);
    return m_formatHolder->object->getEstimatedSizeBytes(fDuration);
}

// Creates nothing itself, so a creating call must come first. Without a video facet the picture is
// dropped silently.
void CEncapsulatedFormat::writeFrame(const P<IKUVPicture>& pPicture) {
    checkFirst("writeFrame");
    Lock lock(m_sharedMutex);
    if (m_videoHolder->object) {
        m_videoHolder->object->writeFrame(pPicture);
    }
    pollLog();
}

std::int32_t CEncapsulatedFormat::getWantedImageType() {
    checkFirst("getWantedImageType");
    Lock lock(m_sharedMutex);
    return m_videoHolder->object ? m_videoHolder->object->getWantedImageType() : 0;
}

// Creates the remote format when needed, so the quality can be set before open and reaches the
// child ahead of it.
void CEncapsulatedFormat::setAudioQuality(double fQuality) {
    ensureRemoteFormat();
    m_slaveHandler->checkForSlaveError(true);
    Lock lock(m_sharedMutex);
    if (m_audioHolder->object) {
        m_audioHolder->object->setAudioQuality(fQuality);
    }
}

void CEncapsulatedFormat::setAudioBitRate(std::int32_t nNominal, std::int32_t nMin,
                                          std::int32_t nMax) {
    ensureRemoteFormat();
    m_slaveHandler->checkForSlaveError(true);
    Lock lock(m_sharedMutex);
    if (m_audioHolder->object) {
        m_audioHolder->object->setAudioBitRate(nNominal, nMin, nMax);
    }
}

void CEncapsulatedFormat::writeAudioChunk(const P<audio::IAudioChunk>& pAudioChunk) {
    ensureRemoteFormat();
    m_slaveHandler->checkForSlaveError(true);
    Lock lock(m_sharedMutex);
    if (m_audioHolder->object) {
        m_audioHolder->object->writeAudioChunk(pAudioChunk);
    }
    pollLog();
}

void CEncapsulatedFormat::pollLog() {
    Lock lock(m_sharedMutex);
    const std::uint32_t now = slaveTickCount();
    // A stored time of 0 means no copy yet. The unsigned difference survives a wrap of the
    // counter: from 4294966296 to 4000 it is 5000, so the copy is due.
    if (!m_formatHolder->object ||
        (m_lastLogPoll != 0 &&
         static_cast<std::uint32_t>(now - m_lastLogPoll) < kLogPollIntervalMs)) {
        return;
    }
    auto* client = dynamic_cast<CFormatClient*>(m_formatHolder->object.get());
    if (!client) {
        throw vanto::CCastError(m_formatHolder->object.get(), typeid(CFormatClient));
    }
    const String text = client->getLog();
    const P<ILogManager> log = m_context ? m_context->getLogManager() : nullptr;
    if (!text.isNull() && !text.isEmpty() && log) {
        log->logXmlText(log->getLogLevel(), text);
    }
    // Set last, so a failure in getLog or in the log manager leaves the copy due at the next call.
    // Without a log manager the text is dropped, yet the time moves on.
    m_lastLogPoll = now;
}

}  // namespace kuv2::common
