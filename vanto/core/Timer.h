#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// A periodic or one-shot timer. Its callbacks run on the thread that started it, and only
// while that thread waits alertably (the thread manager's yield, the main thread's loop); a
// thread that never waits so never sees its timers fire. Expiries that pass while a call is
// still waiting to run are told once.
class ITimer : public virtual IBase {
public:
    // Called in list order at each expiry. Holders append their entries and find them again
    // by id; the list is changed on the thread that started the timer.
    TCallbackList<ITimer&> callbacks;

    // In milliseconds; takes effect at the next start.
    virtual void setInterval(std::int32_t milliseconds) = 0;
    virtual std::int32_t getInterval() = 0;
    // Starts the timer so that it stops after its first expiry; every later start also does.
    virtual void startOnce() = 0;
    // The first expiry comes one interval after start, then every interval. Nothing when the
    // timer runs. Raises CError when the timer cannot be set.
    virtual void start() = 0;
    // No callback runs after stop, also for an expiry that was already due.
    virtual void stop() = 0;
    virtual bool isRunning() = 0;
};

class ITimerManager : public virtual IBase {
public:
    // A stopped timer with an interval of 1000 ms.
    virtual P<ITimer> createTimer() = 0;
};

// Made by the system layer.
template <>
struct TGlobalObjectCreator<ITimerManager> {
    static void create(P<ITimerManager>& out);
};

P<ITimerManager>& getTimerManager();

}  // namespace vanto
