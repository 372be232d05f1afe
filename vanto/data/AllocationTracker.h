#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto {

// Hears of the buffers that the framework's images allocate and free (sizes in bytes).
class IAllocationTrackerListener : public virtual IBase {
public:
    virtual void allocated(std::int32_t bytes) = 0;
    virtual void freed(std::int32_t bytes) = 0;
};

// The process-wide record of image buffers: every report goes to the listeners, in the order
// they were added.
class IAllocationTracker : public virtual IBase {
public:
    virtual void allocated(std::int32_t bytes) = 0;
    virtual void freed(std::int32_t bytes) = 0;
    // A listener without a reference held; it removes itself before it is destroyed.
    virtual void addFrailListener(IAllocationTrackerListener* listener) = 0;
    // A listener held by a reference until it is removed.
    virtual void addListener(const P<IAllocationTrackerListener>& listener) = 0;
    // Removes the first registration of the listener.
    virtual void removeListener(IAllocationTrackerListener* listener) = 0;
};

// Reports come from whichever thread allocates or frees an image buffer, so the listener list
// is locked; the listeners are called outside the lock, each held by a reference during the
// report. An error of a listener passes on and the listeners after it are not told.
class CAllocationTracker : public CObject, public IAllocationTracker {
public:
    CAllocationTracker();

    void allocated(std::int32_t bytes) override;
    void freed(std::int32_t bytes) override;
    void addFrailListener(IAllocationTrackerListener* listener) override;
    void addListener(const P<IAllocationTrackerListener>& listener) override;
    void removeListener(IAllocationTrackerListener* listener) override;

private:
    template <class Call>
    void notify(Call&& call);

    P<IMutex> m_lock;
    TFrailArray<IAllocationTrackerListener> m_listeners;
};

// The process-wide tracker: a new CAllocationTracker, made on first use.
template <>
struct TGlobalObjectCreator<IAllocationTracker> {
    static void create(P<IAllocationTracker>& out);
};

P<IAllocationTracker>& getAllocationTracker();

}  // namespace vanto
