#pragma once

#include <mutex>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// A named lock shared by every process of the user: an advisory lock on a file of that
// name in the runtime folder. The system drops the lock of a process that ends, so a lock
// whose owner died without unlocking can be taken again. Re-entrant for the owning thread.
class CGlobalMutexImpl : public CObject, public IMutex {
public:
    explicit CGlobalMutexImpl(const String& name);
    ~CGlobalMutexImpl() override;

    void lock() override;
    void unlock() override;
    bool tryLock(std::int32_t timeoutMs) override;

private:
    [[noreturn]] void throwLockError() const;

    String m_name;
    int m_fd = -1;
    std::recursive_timed_mutex m_threads;  // orders the threads of this process
    int m_depth = 0;                       // levels held by the owning thread
};

}  // namespace vanto::win32
