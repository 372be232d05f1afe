/*
 * A manual-reset event made of a flag, a mutex and a condition variable, with the factory that
 * creates it; a set event stays set for all waiters until reset.
 */
#pragma once

#include <condition_variable>
#include <mutex>

#include "vanto/core/Object.h"
#include "vanto/core/Signal.h"

namespace vanto::win32 {

class CSignalFactory : public CObject, public ISignalFactory {
public:
    P<ISignal> createSignal() override;
};

// A manual-reset event, not set when created.
class CSignalImpl : public CObject, public ISignal {
public:
    void set() override;
    void reset() override;
    // A limit of zero makes waitFor return the flag at once.
    bool isSet() override { return waitFor(0); }
    bool waitFor(std::int64_t timeoutMs) override;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

}  // namespace vanto::win32
