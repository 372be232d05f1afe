#include "vanto/data/ValueStoreManager.h"

#include "vanto/core/ScopedLock.h"

namespace vanto {
namespace {

constexpr std::int32_t kFactoryGrowthStep = 10;

}  // namespace

CValueStoreManager::CValueStoreManager() : m_lock(createMutex()), m_factories(kFactoryGrowthStep) {}

CValueStoreManager::~CValueStoreManager() = default;

void CValueStoreManager::addValueStoreFactory(const P<IValueStoreFactory>& factory) {
    CScopedLock lock(m_lock);
    m_factories.add(factory);
}

void CValueStoreManager::removeValueStoreFactory(const P<IValueStoreFactory>& factory) {
    CScopedLock lock(m_lock);
    for (std::int32_t i = 0; i < m_factories.getCount(); ++i) {
        if (m_factories[i].get() == factory.get()) {
            m_factories.removeAt(i);
            return;
        }
    }
}

P<IValueStore> CValueStoreManager::createValueStore(const P<IURI>& uri, std::int32_t accessMode) {
    CScopedLock lock(m_lock);
    for (std::int32_t i = 0; i < m_factories.getCount(); ++i) {
        // The entry is held while it works, so that a factory that removes itself stays alive.
        const P<IValueStoreFactory> factory = m_factories[i];
        if (P<IValueStore> store = factory->createValueStore(uri, accessMode)) {
            return store;
        }
    }
    return nullptr;
}

}  // namespace vanto
