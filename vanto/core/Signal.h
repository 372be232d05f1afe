#pragma once

#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// A manual-reset event: once set it releases every present and later waiter until reset.
class ISignal : public virtual IBase {
public:
    virtual void set() = 0;
    virtual void reset() = 0;
    // Whether the signal is set; never blocks.
    virtual bool isSet() = 0;
    // Waits at most the low 32 bits of timeoutMs milliseconds (all bits set: no limit,
    // 0: only tests); true when the signal was set.
    virtual bool waitFor(std::int64_t timeoutMs) = 0;
};

class ISignalFactory : public virtual IBase {
public:
    virtual P<ISignal> createSignal() = 0;
};

template <>
struct TGlobalObjectCreator<ISignalFactory> {
    static void create(P<ISignalFactory>& out);
};

// The process-wide signal factory of the object registry.
P<ISignalFactory>& getSignalFactory();

// A new signal, not set.
P<ISignal> createSignal();

}  // namespace vanto
