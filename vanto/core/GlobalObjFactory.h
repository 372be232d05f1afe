#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/ScopedLock.h"

namespace vanto {

// The creator of the singleton of type T that globalObject<T> keeps. The module that
// provides the service specialises it with a static create(P<T>&).
template <class T>
struct TGlobalObjectCreator;

// The process-wide registry of singleton services. Each singleton is registered under the
// address of a static word of its accessor, created on first use and destroyed at exit,
// newest first.
class CGlobalObjFactory : public CObject {
public:
    using Key = const std::uint32_t*;
    template <class T>
    using Creator = void (*)(P<T>&);

    class IPtrHolder {
    public:
        virtual ~IPtrHolder() = default;
    };

    template <class T>
    class CPtrHolderImpl : public IPtrHolder {
    public:
        explicit CPtrHolderImpl(P<T> object)
            : m_object(std::make_unique<P<T>>(std::move(object))) {}
        // Stays at one address for the holder's whole life.
        P<T>& get() { return *m_object; }

    private:
        std::unique_ptr<P<T>> m_object;
    };

    CGlobalObjFactory();
    ~CGlobalObjFactory() override;

    // The registry, built once on the first call. Calling it after the registry was torn
    // down at exit raises std::logic_error.
    static P<CGlobalObjFactory>& instance();

    // The singleton kept under the key, created by the creator when there is none yet.
    template <class T>
    P<T>& get(Key key, Creator<T> creator);

    // Destroys every singleton, newest first, and empties the registry.
    void releaseAll();

    // Changes before each singleton that a registry releases goes: an accessor that keeps the
    // address of what get gave may use it while this stays the same (a later get makes a new
    // one).
    static std::uint64_t generation();

private:
    IPtrHolder* find(Key key);
    void add(Key key, std::unique_ptr<IPtrHolder> holder);

    std::map<std::uintptr_t, IPtrHolder*> m_registry;
    std::deque<std::unique_ptr<IPtrHolder>> m_creationList;
    P<IMutexFactory> m_mutexFactory;
    P<IMutex> m_creationMutex;
    P<IMutex> m_lookupMutex;
};

template <class T>
P<T>& CGlobalObjFactory::get(Key key, Creator<T> creator) {
    {
        CScopedLock lookup(m_lookupMutex);
        if (IPtrHolder* holder = find(key)) {
            return static_cast<CPtrHolderImpl<T>*>(holder)->get();
        }
    }
    CScopedLock creation(m_creationMutex);
    if (find(key) == nullptr) {
        P<T> object;
        creator(object);
        add(key, std::make_unique<CPtrHolderImpl<T>>(std::move(object)));
    }
    CScopedLock lookup(m_lookupMutex);
    return static_cast<CPtrHolderImpl<T>*>(find(key))->get();
}

// The accessor of the singleton of type T that TGlobalObjectCreator<T> makes.
template <class T>
P<T>& globalObject() {
    static std::uint32_t key = 0;
    const P<CGlobalObjFactory> registry = CGlobalObjFactory::instance();
    return registry->get<T>(&key, &TGlobalObjectCreator<T>::create);
}

}  // namespace vanto
