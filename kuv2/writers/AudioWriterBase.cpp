/*
 * Carries the plumbing shared by audio writers: logging, opening the target, size estimates and
 * cleanup. A derived writer gets its stream from createOutStream and passes it to discardFile if
 * the file cannot be completed. Both dereference m_uri, so they need a writer built with a target.
 */
#include "kuv2/writers/AudioWriterBase.h"

#include <cmath>

#include "vanto/core/StringFormat.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/data/StreamFactory.h"

namespace kuv2::common {

CAudioWriterBase::CAudioWriterBase(const vanto::P<IKUVContext>& context,
                                   const vanto::String& pluginName,
                                   const vanto::P<vanto::IURI>& uri, std::int32_t sampleRate,
                                   std::int32_t channels, std::int32_t bytesPerSample)
    : m_context(context),
      m_pluginName(pluginName),
      m_sampleRate(sampleRate),
      m_channels(channels),
      m_bytesPerSample(bytesPerSample) {
    // Without a URI m_uri stays null, and targetText then answers with an empty text.
    if (uri) {
        vanto::newURICopy(m_uri, *uri);
    }
}

vanto::String CAudioWriterBase::targetText() const {
    return m_uri ? m_uri->toString() : vanto::String(u"");
}

void CAudioWriterBase::logTarget(std::int32_t level, const char16_t* format) {
    vanto::String text = vanto::String(format).replaceAll(vanto::String(u"%s"), targetText());
    logText(level, text);
}

void CAudioWriterBase::logText(std::int32_t level, const vanto::String& text) {
    // Logging is optional: a missing context or log manager drops the text silently.
    if (!m_context) {
        return;
    }
    if (const vanto::P<ILogManager> log = m_context->getLogManager()) {
        log->log(level, text);
    }
}

vanto::P<vanto::ISeekableOutStream> CAudioWriterBase::createOutStream() {
    return vanto::getStreamManager()->createSeekableOutStream(*m_uri, vanto::kShareNone,
                                                              vanto::kCreateAnew, false);
}

std::int64_t CAudioWriterBase::bitRateEstimate(std::int32_t bitRate, double fDuration) {
    // Both factors are cut to whole numbers before the product: 128000 bit/s for 2.9 s gives 16000
    // * 2 = 32000.
    return static_cast<std::int64_t>(bitRate / 8) *
           static_cast<std::int64_t>(std::trunc(fDuration));
}

vanto::P<vanto::IMemoryManager> CAudioWriterBase::memoryManager() {
    vanto::P<vanto::IMemoryManager> manager = m_context ? m_context->getMemoryManager() : nullptr;
    if (!manager) {
        // The fallback is not stored, so each call without a context manager makes a new one.
        manager = vanto::newObject<vanto::CMemoryManager>();
    }
    return manager;
}

void CAudioWriterBase::discardFile(vanto::P<vanto::ISeekableOutStream>& stream) {
    if (!stream) {
        return;
    }
    try {
        if (!stream->isClosed()) {
            stream->close();
        }
    } catch (...) {
        // The file goes anyway.
    }
    // Dropped before the deletion, as the stream was opened with kShareNone. This clears the
    // caller's pointer too, so a second call returns at once.
    stream = nullptr;
    try {
        vanto::getFileSystemManager()->deleteFile(*m_uri, false);
    } catch (...) {
        // Nothing is rethrown, so a failed deletion cannot replace the error that led to the
        // cleanup.
        logText(kLogError, getPluginName() + u": could not remove " + targetText());
    }
}

bool isStreamOpen(const vanto::P<vanto::ISeekableOutStream>& stream) {
    return stream && !stream->isClosed();
}

}  // namespace kuv2::common
