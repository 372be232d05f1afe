#pragma once

#include "vanto/core/Mutex.h"

namespace vanto {

// Locks a mutex for the life of the scope and holds a reference to it meanwhile.
class CScopedLock {
public:
    explicit CScopedLock(IMutex* mutex) : m_mutex(mutex) { m_mutex->lock(); }
    explicit CScopedLock(const P<IMutex>& mutex) : CScopedLock(mutex.get()) {}
    ~CScopedLock() { m_mutex->unlock(); }

    CScopedLock(const CScopedLock&) = delete;
    CScopedLock& operator=(const CScopedLock&) = delete;

private:
    P<IMutex> m_mutex;
};

}  // namespace vanto
