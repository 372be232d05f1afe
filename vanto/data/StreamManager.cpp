#include "vanto/data/StreamManager.h"

#include <vector>

#include "vanto/core/ScopedLock.h"
#include "vanto/data/FileErrors.h"

namespace vanto {
namespace {

constexpr std::int32_t kFactoryGrowthStep = 10;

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

P<IResetableInStream> CStreamManager::tryCreateResetableInStream(const IURI& uri,
                                                                 std::int32_t shareMode) {
    return ask(&IStreamFactory::tryCreateResetableInStream, uri, shareMode);
}

P<ISeekableInStream> CStreamManager::tryCreateSeekableInStream(const IURI& uri,
                                                               std::int32_t shareMode) {
    return ask(&IStreamFactory::tryCreateSeekableInStream, uri, shareMode);
}

P<IOutStream> CStreamManager::tryCreateOutStream(const IURI& uri, std::int32_t shareMode,
                                                 std::int32_t openMode, bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateOutStream, uri, shareMode, openMode, deleteOnClose);
}

P<IResetableOutStream> CStreamManager::tryCreateResetableOutStream(const IURI& uri,
                                                                   std::int32_t shareMode,
                                                                   std::int32_t openMode,
                                                                   bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateResetableOutStream, uri, shareMode, openMode,
               deleteOnClose);
}

P<ISeekableOutStream> CStreamManager::tryCreateSeekableOutStream(const IURI& uri,
                                                                 std::int32_t shareMode,
                                                                 std::int32_t openMode,
                                                                 bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateSeekableOutStream, uri, shareMode, openMode,
               deleteOnClose);
}

P<IIOStream> CStreamManager::tryCreateIOStream(const IURI& uri, std::int32_t shareMode,
                                               std::int32_t openMode, bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateIOStream, uri, shareMode, openMode, deleteOnClose);
}

P<IResetableIOStream> CStreamManager::tryCreateResetableIOStream(const IURI& uri,
                                                                 std::int32_t shareMode,
                                                                 std::int32_t openMode,
                                                                 bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateResetableIOStream, uri, shareMode, openMode,
               deleteOnClose);
}

P<ISeekableIOStream> CStreamManager::tryCreateSeekableIOStream(const IURI& uri,
                                                               std::int32_t shareMode,
                                                               std::int32_t openMode,
                                                               bool deleteOnClose) {
    return ask(&IStreamFactory::tryCreateSeekableIOStream, uri, shareMode, openMode, deleteOnClose);
}

}  // namespace vanto
