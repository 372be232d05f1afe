#pragma once

#include <cstdint>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/data/ValueStore.h"

namespace vanto {

// The registry of value-store factories. createValueStore asks the registered factories in
// registration order, under the manager's lock, and returns the first store made, or null; an
// error of a factory reaches the caller (the lock is given back). Stores are therefore created
// one at a time.
class CValueStoreManager : public CObject, public IValueStoreManager {
public:
    CValueStoreManager();
    ~CValueStoreManager() override;
    CValueStoreManager(const CValueStoreManager&) = delete;
    CValueStoreManager& operator=(const CValueStoreManager&) = delete;

    // Appends the factory.
    void addValueStoreFactory(const P<IValueStoreFactory>& factory) override;
    // Removes the first entry that is the same object; nothing when there is none.
    void removeValueStoreFactory(const P<IValueStoreFactory>& factory) override;
    P<IValueStore> createValueStore(const P<IURI>& uri, std::int32_t accessMode) override;

private:
    P<IMutex> m_lock;
    TCleaningSimpleArray<P<IValueStoreFactory>> m_factories;
};

}  // namespace vanto
