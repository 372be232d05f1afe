/*
 * Keeps the list of allocation listeners and passes each report on to them. Registration and
 * removal change the list under the lock, while a report copies the list under the lock and calls
 * the listeners after releasing it. The global accessor creates the tracker through the creator
 * defined here.
 */
#include "vanto/data/AllocationTracker.h"

#include <vector>

#include "vanto/core/ScopedLock.h"

namespace vanto {

void TGlobalObjectCreator<IAllocationTracker>::create(P<IAllocationTracker>& out) {
    out = newObject<CAllocationTracker>();
}

P<IAllocationTracker>& getAllocationTracker() {
    return globalObject<IAllocationTracker>();
}

CAllocationTracker::CAllocationTracker() : m_lock(createMutex()) {}

template <class Call>
void CAllocationTracker::notify(Call&& call) {
    // Calling from a copy lets a listener add or remove listeners during a report without
    // disturbing the loop or waiting on the lock. Such changes take effect from the next report.
    std::vector<PFrail<IAllocationTrackerListener>> listeners;
    {
        CScopedLock lock(m_lock);
        listeners.reserve(static_cast<std::size_t>(m_listeners.getCount()));
        for (std::int32_t i = 0; i < m_listeners.getCount(); ++i) {
            listeners.push_back(m_listeners.get(i));
        }
    }
    for (const PFrail<IAllocationTrackerListener>& listener : listeners) {
        if (listener) {
            call(*listener.get());
        }
    }
}

void CAllocationTracker::allocated(std::int32_t bytes) {
    notify([bytes](IAllocationTrackerListener& listener) { listener.allocated(bytes); });
}

void CAllocationTracker::freed(std::int32_t bytes) {
    notify([bytes](IAllocationTrackerListener& listener) { listener.freed(bytes); });
}

void CAllocationTracker::addFrailListener(IAllocationTrackerListener* listener) {
    CScopedLock lock(m_lock);
    // The flag false registers the listener without a reference, true with one.
    m_listeners.add(listener, false);
}

void CAllocationTracker::addListener(const P<IAllocationTrackerListener>& listener) {
    CScopedLock lock(m_lock);
    m_listeners.add(listener.get(), true);
}

void CAllocationTracker::removeListener(IAllocationTrackerListener* listener) {
    CScopedLock lock(m_lock);
    m_listeners.remove(listener);
}

}  // namespace vanto
