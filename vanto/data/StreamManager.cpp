#include "vanto/data/StreamManager.h"

#include <vector>

#include "vanto/core/ScopedLock.h"
#include "vanto/data/FileErrors.h"

namespace vanto {
namespace {

constexpr std::int32_t kFactoryGrowthStep = 10;

template <class R>
P<R> orNotFound(P<R> stream, const IURI& uri) {
    if (!stream) {
        throw CFileNotFoundError(&uri);
    }
    return stream;
}

}  // namespace

CStreamManager::CStreamManager() : m_lock(createMutex()), m_factories(kFactoryGrowthStep) {}

CStreamManager::~CStreamManager() = default;

void CStreamManager::addStreamFactory(const P<IStreamFactory>& factory) {
    CScopedLock lock(m_lock);
    m_factories.add(factory);
}

void CStreamManager::removeStreamFactory(const P<IStreamFactory>& factory) {
    CScopedLock lock(m_lock);
    for (std::int32_t i = 0; i < m_factories.getCount(); ++i) {
        if (m_factories[i].get() == factory.get()) {
            m_factories.removeAt(i);
            return;
        }
    }
}

template <class R, class... Args>
P<R> CStreamManager::ask(P<R> (IStreamFactory::*operation)(const IURI&, Args...), const IURI& uri,
                         Args... args) {
    CScopedLock lock(m_lock);
    // A factory may add or remove factories (itself included) while it is asked: the search
    // goes over the list as it was when the search began.
    const std::vector<P<IStreamFactory>> factories(m_factories.begin(), m_factories.end());
    for (const P<IStreamFactory>& factory : factories) {
        if (P<R> stream = (factory.get()->*operation)(uri, args...)) {
            return stream;
        }
    }
    return nullptr;
}

P<IInStream> CStreamManager::tryCreateInStream(const IURI& uri, std::int32_t shareMode) {
    return ask(&IStreamFactory::tryCreateInStream, uri, shareMode);
}

P<IInStream> CStreamManager::createInStream(const IURI& uri, std::int32_t shareMode) {
    return orNotFound(tryCreateInStream(uri, shareMode), uri);
}

P<IResetableInStream> CStreamManager::tryCreateResetableInStream(const IURI& uri,
                                                                 std::int32_t shareMode) {
    return ask(&IStreamFactory::tryCreateResetableInStream, uri, shareMode);
}

P<IResetableInStream> CStreamManager::createResetableInStream(const IURI& uri,
                                                              std::int32_t shareMode) {
    return orNotFound(tryCreateResetableInStream(uri, shareMode), uri);
}

P<ISeekableInStream> CStreamManager::tryCreateSeekableInStream(const IURI& uri,
                                                               std::int32_t shareMode) {
    return ask(&IStreamFactory::tryCreateSeekableInStream, uri, shareMode);
}

P<ISeekableInStream> CStreamManager::createSeekableInStream(const IURI& uri,
                                                            std::int32_t shareMode) {
    return orNotFound(tryCreateSeekableInStream(uri, shareMode), uri);
}

P<IOutStream> CStreamManager::tryCreateOutStream(const IURI& uri, std::int32_t shareMode,
                                                 std::int32_t openMode, bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateOutStream, uri, shareMode, openMode, deleteOnClose);
}

P<IOutStream> CStreamManager::createOutStream(const IURI& uri, std::int32_t shareMode,
                                              std::int32_t openMode, bool deleteOnClose) {
    return orNotFound(tryCreateOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IResetableOutStream> CStreamManager::tryCreateResetableOutStream(const IURI& uri,
                                                                   std::int32_t shareMode,
                                                                   std::int32_t openMode,
                                                                   bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateResetableOutStream, uri, shareMode, openMode,
               deleteOnClose);
}

P<IResetableOutStream> CStreamManager::createResetableOutStream(const IURI& uri,
                                                                std::int32_t shareMode,
                                                                std::int32_t openMode,
                                                                bool deleteOnClose) {
    return orNotFound(tryCreateResetableOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<ISeekableOutStream> CStreamManager::tryCreateSeekableOutStream(const IURI& uri,
                                                                 std::int32_t shareMode,
                                                                 std::int32_t openMode,
                                                                 bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateSeekableOutStream, uri, shareMode, openMode,
               deleteOnClose);
}

P<ISeekableOutStream> CStreamManager::createSeekableOutStream(const IURI& uri,
                                                              std::int32_t shareMode,
                                                              std::int32_t openMode,
                                                              bool deleteOnClose) {
    return orNotFound(tryCreateSeekableOutStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IIOStream> CStreamManager::tryCreateIOStream(const IURI& uri, std::int32_t shareMode,
                                               std::int32_t openMode, bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateIOStream, uri, shareMode, openMode, deleteOnClose);
}

P<IIOStream> CStreamManager::createIOStream(const IURI& uri, std::int32_t shareMode,
                                            std::int32_t openMode, bool deleteOnClose) {
    return orNotFound(tryCreateIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<IResetableIOStream> CStreamManager::tryCreateResetableIOStream(const IURI& uri,
                                                                 std::int32_t shareMode,
                                                                 std::int32_t openMode,
                                                                 bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateResetableIOStream, uri, shareMode, openMode,
               deleteOnClose);
}

P<IResetableIOStream> CStreamManager::createResetableIOStream(const IURI& uri,
                                                              std::int32_t shareMode,
                                                              std::int32_t openMode,
                                                              bool deleteOnClose) {
    return orNotFound(tryCreateResetableIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

P<ISeekableIOStream> CStreamManager::tryCreateSeekableIOStream(const IURI& uri,
                                                               std::int32_t shareMode,
                                                               std::int32_t openMode,
                                                               bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateSeekableIOStream, uri, shareMode, openMode, deleteOnClose);
}

P<ISeekableIOStream> CStreamManager::createSeekableIOStream(const IURI& uri, std::int32_t shareMode,
                                                            std::int32_t openMode,
                                                            bool deleteOnClose) {
    return orNotFound(tryCreateSeekableIOStream(uri, shareMode, openMode, deleteOnClose), uri);
}

}  // namespace vanto
