#include "kuv2/PluginHandler.h"

#include <type_traits>

#include "kuv2/KUVError.h"
#include "kuv2/LogManager.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringFormat.h"

namespace kuv2::common {

namespace {

const char16_t kOpenFailed[] = u"tried to open %s with plugin %s.\nOpening failed: %s - %s";
const char16_t kCreateFailed[] = u"tried to create %s with plugin %s.\nOpening failed: %s - %s";
const char16_t kUnknownFailure[] =
    u"tried to open %s with plugin %s.\nOpening failed: unknown exception";

bool hasBits(std::int32_t mask, std::int32_t bits) {
    return (mask & bits) == bits;
}

// Tests a new source as the searches do: open it, note whether it opened, and close it again
// unless the caller wants it left open.
bool openToTest(ISource& source, const SSourceParams& block) {
    source.open();
    const bool opened = source.isOpened();
    if (!block.bDontClose && opened) {
        source.close();
    }
    return opened;
}

}  // namespace

vanto::String CPluginHandler::extensionOf(const vanto::P<vanto::IURI>& uri) {
    vanto::String extension = m_context->getExtensionWithoutTempSuffix(uri);
    if (extension.getLength() > 0 && extension.substring(0, 1) == vanto::String(u".")) {
        extension = extension.substring(1, extension.getLength());
    }
    return extension.toLowerCase();
}

bool CPluginHandler::listsExtension(std::size_t index, std::int32_t mask,
                                    const vanto::String& extension) {
    const vanto::P<IPluginExtensions> list = m_inProcess[index]->getValidExtensions(mask);
    const std::int32_t count = list ? list->getCount() : 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (list->getExtension(i).toLowerCase() == extension) {
            return true;
        }
    }
    return false;
}

void CPluginHandler::logFailure(const char16_t* format, const vanto::P<vanto::IURI>& uri,
                                std::size_t index, const vanto::CException* error) {
    const vanto::P<ILogManager> log = m_context->getLogManager();
    if (!log) {
        return;
    }
    vanto::CStringFormat message{vanto::String(error ? format : kUnknownFailure)};
    message.doString(uri ? uri->toString() : vanto::String());
    message.doString(m_active[index]->getPluginName());
    if (error) {
        message.doString(error->getTitle());
        message.doString(error->getMessage());
    }
    log->log(kLogInfo, message.toString());
}

vanto::P<ISource> CPluginHandler::tryRemembered(const vanto::P<vanto::IURI>& uri, std::int32_t mask,
                                                const SSourceParams& block) {
    const vanto::String remembered = m_context->getProperty(mask, uri);
    if (remembered.isNull()) {
        return nullptr;
    }
    for (const vanto::P<IKUVPlugin>& plugin : m_active) {
        try {
            if (!(plugin->getPluginName() == remembered)) {
                continue;
            }
            vanto::P<ISource> source = plugin->tryCreateSource(uri, mask, true, &block);
            if (!source) {
                continue;
            }
            if (!m_verifyPreferred || openToTest(*source, block)) {
                return source;
            }
        } catch (...) {
            // A remembered plug-in that fails is skipped without a log.
        }
    }
    return nullptr;
}

vanto::P<ISource> CPluginHandler::trySource(std::size_t index, const vanto::P<vanto::IURI>& uri,
                                            std::int32_t mask, const SSourceParams& block) {
    const vanto::P<IKUVPlugin>& plugin = m_active[index];
    const bool probe = m_probeBothKinds && !hasBits(mask, kTypeVideoSource | kTypeAudioSource);
    SSourceParams probeBlock = block;
    if (probe) {
        probeBlock.nSampleRate = 44100;
        probeBlock.nChannelCount = 2;
        probeBlock.nBytesPerSample = 2;
    }
    vanto::P<ISource> source =
        probe ? plugin->tryCreateSource(uri, kTypeVideoSource | kTypeAudioSource, true, &probeBlock)
              : plugin->tryCreateSource(uri, mask, true, &block);
    if (!source) {
        return nullptr;
    }
    const bool opened = openToTest(*source, probe ? probeBlock : block);
    // Remembered before the outcome is known: a source that does not open still marks its
    // plug-in for the next request.
    m_context->setProperty(mask, uri, plugin->getPluginName());
    if (!opened) {
        return nullptr;
    }
    if (!probe) {
        return source;
    }
    source->close();
    source = plugin->tryCreateSource(uri, mask, true, &block);
    if (source) {
        openToTest(*source, block);
    }
    return source;
}

vanto::P<ISource> CPluginHandler::openWithMask(const vanto::P<vanto::IURI>& uri, std::int32_t mask,
                                               const SSourceParams* params) {
    const vanto::CScopedLock guard(m_lock);
    const SSourceParams block = copySourceParams(params);
    if ((mask & kTypeAudioSource) &&
        (block.nSampleRate == 0 || block.nChannelCount == 0 || block.nBytesPerSample == 0)) {
        throw CKUVError(u"not all sourceparameter fields are valid for creating an audio source");
    }
    const vanto::String extension = extensionOf(uri);
    if (vanto::P<ISource> source = tryRemembered(uri, mask, block)) {
        return source;
    }
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        try {
            if (!listsExtension(i, mask, extension)) {
                continue;
            }
            if (vanto::P<ISource> source = trySource(i, uri, mask, block)) {
                return source;
            }
        } catch (const vanto::CException& error) {
            logFailure(kOpenFailed, uri, i, &error);
        } catch (...) {
            logFailure(kOpenFailed, uri, i, nullptr);
        }
    }
    return nullptr;
}

template <class T, class Make>
vanto::P<T> CPluginHandler::createBySearch(const vanto::P<vanto::IURI>& uri, std::int32_t mask,
                                           Make make) {
    const vanto::String remembered = m_context->getProperty(mask, uri);
    if (!remembered.isNull()) {
        for (const vanto::P<IKUVPlugin>& plugin : m_active) {
            try {
                if (plugin->getPluginName() == remembered) {
                    if (vanto::P<T> created = make(*plugin, true)) {
                        return created;
                    }
                }
            } catch (...) {
                // Skipped without a log, as for sources.
            }
        }
    }
    const vanto::String extension = extensionOf(uri);
    for (std::size_t i = 0; i < m_active.size(); ++i) {
        try {
            if (!listsExtension(i, mask, extension)) {
                continue;
            }
            if constexpr (std::is_same_v<T, IFormat>) {
                vanto::P<T> probe = make(*m_inProcess[i], false);
                if (!probe) {
                    continue;
                }
                if (probe->isOpened()) {
                    probe->close();
                }
            }
            vanto::P<T> created = make(*m_active[i], true);
            if (!created) {
                continue;
            }
            m_context->setProperty(mask, uri, m_active[i]->getPluginName());
            return created;
        } catch (const vanto::CException& error) {
            logFailure(kCreateFailed, uri, i, &error);
        } catch (...) {
            logFailure(kCreateFailed, uri, i, nullptr);
        }
    }
    return nullptr;
}

vanto::P<IFormat> CPluginHandler::createWithMask(const vanto::P<vanto::IURI>& uri,
                                                 std::int32_t mask, const SFormatParams* params) {
    const vanto::CScopedLock guard(m_lock);
    const SFormatParams block = copyFormatParams(params);
    return createBySearch<IFormat>(uri, mask, [&](IKUVPlugin& plugin, bool flag) {
        return plugin.tryCreateFormat(uri, mask, flag, &block);
    });
}

vanto::P<vanto::IBase> CPluginHandler::createObject(const vanto::P<vanto::IURI>& uri,
                                                    const SObjectParams* params) {
    const vanto::CScopedLock guard(m_lock);
    const SObjectParams block = copyObjectParams(params);
    return createBySearch<vanto::IBase>(uri, kTypeFurtherObject, [&](IKUVPlugin& plugin, bool) {
        return plugin.createObject(uri, &block);
    });
}

}  // namespace kuv2::common
