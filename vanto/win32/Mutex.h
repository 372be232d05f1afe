/*
 * Declares the factory that hands out locks as IMutex, together with the in-process lock it
 * creates.
 */
#pragma once

#include <mutex>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"

namespace vanto::win32 {

class CMutexFactory : public CObject, public IMutexFactory {
public:
    P<IMutex> createMutex() override;
    P<IMutex> createGlobalMutex(const String& name) override;
};

// The in-process re-entrant lock.
class CMutexImpl : public CObject, public IMutex {
public:
    void lock() override { m_mutex.lock(); }
    void unlock() override { m_mutex.unlock(); }
    bool tryLock(std::int32_t timeoutMs) override;

private:
    // Each lock taken by the owning thread needs its own unlock.
    std::recursive_timed_mutex m_mutex;
};

}  // namespace vanto::win32
