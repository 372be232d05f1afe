#include "vanto/core/GlobalObjFactory.h"

#include <atomic>
#include <stdexcept>

#include "vanto/core/SystemLayer.h"

namespace vanto {
namespace {

enum class RegistryState { none, constructed, destroyed };

// Never destroyed, so that a call after the teardown at exit can still read it.
constinit std::atomic<RegistryState> gRegistryState{RegistryState::none};
// Counts the releases of every registry's singletons.
constinit std::atomic<std::uint64_t> gGeneration{0};

struct InstanceHolder {
    InstanceHolder() {
        CScopedLock init(getInitMutex());
        registry = newObject<CGlobalObjFactory>();
        gRegistryState.store(RegistryState::constructed, std::memory_order_release);
    }
    ~InstanceHolder() {
        gRegistryState.store(RegistryState::destroyed, std::memory_order_release);
        registry = nullptr;
    }
    P<CGlobalObjFactory> registry;
};

}  // namespace

P<IMutexFactory>& getMutexFactory() {
    static P<IMutexFactory> factory = win32::newMutexFactory();
    return factory;
}

P<IMutex> createMutex() {
    return getMutexFactory()->createMutex();
}

P<IMutex>& getInitMutex() {
    static P<IMutex> mutex = createMutex();
    return mutex;
}

CGlobalObjFactory::CGlobalObjFactory()
    : m_mutexFactory(win32::newMutexFactory()),
      m_creationMutex(m_mutexFactory->createMutex()),
      m_lookupMutex(m_mutexFactory->createMutex()) {}

CGlobalObjFactory::~CGlobalObjFactory() {
    releaseAll();
}

P<CGlobalObjFactory>& CGlobalObjFactory::instance() {
    if (gRegistryState.load(std::memory_order_acquire) == RegistryState::destroyed) {
        throw std::logic_error(
            "vanto::CGlobalObjFactory::instance: the object registry was used after it was "
            "torn down at exit");
    }
    static InstanceHolder holder;
    return holder.registry;
}

std::uint64_t CGlobalObjFactory::generation() {
    return gGeneration.load(std::memory_order_acquire);
}

void CGlobalObjFactory::releaseAll() {
    for (;;) {
        std::unique_ptr<IPtrHolder> newest;
        {
            CScopedLock lookup(m_lookupMutex);
            if (m_creationList.empty()) {
                m_registry.clear();
                return;
            }
            newest = std::move(m_creationList.back());
            m_creationList.pop_back();
            // A destroyed singleton can no longer be found through a stale entry.
            std::erase_if(m_registry,
                          [&](const auto& entry) { return entry.second == newest.get(); });
        }
        // Addresses kept by accessors are given up before each singleton goes: destroying one
        // may fetch the older ones, which are still alive until their own turn.
        gGeneration.fetch_add(1, std::memory_order_acq_rel);
        newest.reset();
    }
}

CGlobalObjFactory::IPtrHolder* CGlobalObjFactory::find(Key key) {
    const auto found = m_registry.find(reinterpret_cast<std::uintptr_t>(key));
    return found == m_registry.end() ? nullptr : found->second;
}

void CGlobalObjFactory::add(Key key, std::unique_ptr<IPtrHolder> holder) {
    CScopedLock lookup(m_lookupMutex);
    m_registry.insert_or_assign(reinterpret_cast<std::uintptr_t>(key), holder.get());
    m_creationList.push_back(std::move(holder));
}

}  // namespace vanto
