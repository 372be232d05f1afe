/*
 * Creates the lock objects behind IMutex: a re-entrant one for use within the process, or one
 * built from a name.
 */
#include "vanto/win32/Mutex.h"

#include <chrono>

#include "vanto/core/SystemLayer.h"
#include "vanto/win32/GlobalMutex.h"

namespace vanto::win32 {

P<IMutexFactory> newMutexFactory() {
    return newObject<CMutexFactory>();
}

P<IMutex> CMutexFactory::createMutex() {
    return newObject<CMutexImpl>();
}

P<IMutex> CMutexFactory::createGlobalMutex(const String& name) {
    return newObject<CGlobalMutexImpl>(name);
}

bool CMutexImpl::tryLock(std::int32_t timeoutMs) {
    // Zero and negative timeouts try once and return without waiting.
    if (timeoutMs <= 0) {
        return m_mutex.try_lock();
    }
    return m_mutex.try_lock_for(std::chrono::milliseconds(timeoutMs));
}

}  // namespace vanto::win32
