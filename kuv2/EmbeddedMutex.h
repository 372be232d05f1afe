#pragma once

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace kuv2::common {

// A lock paired with one facet of a wrapped object: locking the holder takes the lock, and
// object hands out a new reference to the facet (possibly null). The encapsulated sources and
// formats give their three holders one shared re-entrant lock, so locking any holder takes the
// wrapper-wide lock. The facet is set and read under that lock.
template <class T>
class CEmbeddedMutex : public vanto::CObject, public vanto::IMutex {
public:
    // true makes a lock of its own; false leaves it empty for the owner to set.
    explicit CEmbeddedMutex(bool createLock) {
        if (createLock) {
            mutex = vanto::createMutex();
        }
    }

    void lock() override { mutex->lock(); }
    void unlock() override { mutex->unlock(); }
    bool tryLock(std::int32_t timeoutMs = 0) override { return mutex->tryLock(timeoutMs); }

    vanto::P<vanto::IMutex> mutex;
    vanto::P<T> object;
};

}  // namespace kuv2::common
