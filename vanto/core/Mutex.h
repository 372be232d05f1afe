#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// A re-entrant lock: a thread that holds it may take it again and gives it back as often.
class IMutex : public virtual IBase {
public:
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // Takes the lock when it is free or already held by the caller, waiting at most
    // timeoutMs milliseconds for it (0: does not wait).
    virtual bool tryLock(std::int32_t timeoutMs = 0) = 0;
};

class IMutexFactory : public virtual IBase {
public:
    // A new in-process lock, not locked.
    virtual P<IMutex> createMutex() = 0;
    // A named lock shared by every process of the user that names it.
    virtual P<IMutex> createGlobalMutex(const String& name) = 0;
};

// The process-wide mutex factory, made on first use and released at exit.
P<IMutexFactory>& getMutexFactory();

// A new in-process re-entrant lock from the mutex factory.
P<IMutex> createMutex();

// The process-wide initialisation lock, taken while the object registry is built and when a
// framework thread starts.
P<IMutex>& getInitMutex();

}  // namespace vanto
