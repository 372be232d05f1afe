#pragma once

#include <cstdint>
#include <functional>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// What a new thread runs: an entry on a target object, and the owner that provides it,
// held by a reference when the strong flag of the owner entry is set.
struct MethodCallback {
    PFrail<IBase> owner;
    std::function<void()> entry;
};

// Binds a member function without arguments to an object; holdReference keeps the object
// alive for as long as the callback (and a thread started with it) lives.
template <class C>
MethodCallback bindMethodCallback(C* object, void (C::*method)(), bool holdReference) {
    return MethodCallback{PFrail<IBase>(static_cast<IBase*>(object), holdReference),
                          [object, method] { (object->*method)(); }};
}

class IThread : public virtual IBase {
public:
    // Waits for the thread's entry to return: 0 waits without limit and returns the wait's
    // result; any other time-out that passes raises CError "timeout for thread join reached".
    virtual bool join(std::int32_t timeoutMs) = 0;
    // 0 idle, 1 lowest, 2 below normal, 3 normal, 4 above normal, 5 highest,
    // 6 time critical; any other level is normal.
    virtual void setPriority(std::int32_t level) = 0;
};

class IThreadManager : public virtual IBase {
public:
    // Starts a thread; it is running when the call returns.
    virtual P<IThread> createThread(const MethodCallback& start) = 0;
    // Sleeps 1 ms (or 0 ms) alertably: calls queued for this thread run inside it.
    virtual void yield(bool oneMillisecond) = 0;
    // Sleeps without running queued calls.
    virtual void sleep(std::uint32_t milliseconds) = 0;
    virtual std::uint64_t getCurrentThreadId() = 0;
    virtual bool isMainThread() = 0;
};

template <>
struct TGlobalObjectCreator<IThreadManager> {
    static void create(P<IThreadManager>& out);
};

P<IThreadManager>& getThreadManager();

// Starts a thread through the thread manager singleton.
P<IThread> createThroughThreadManager(const MethodCallback& start);

}  // namespace vanto
