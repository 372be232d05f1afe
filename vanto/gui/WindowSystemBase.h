#pragma once

#include <vector>

#include "vanto/core/Mutex.h"
#include "vanto/core/WorkerManager.h"
#include "vanto/data/PartitionedBucket.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::gui {

// The platform-neutral part of every window system: the registry of core-window factories by
// exact type text, and the worker manager. One re-entrant lock guards the registry and the
// worker list, so workers may be added and removed from any thread while the GUI thread runs
// them; the lock is free again on every way out, also when an operation raises. A work step
// runs the workers on a copy of the list, without the lock: a worker may wait for another
// thread that adds or removes workers. A worker removed during the step is not run after its
// removal; one added during the step first runs in the next. Factories are
// kept as plain objects: the registry knows nothing of their interfaces. The platform
// operations are the concrete window system's.
class CWindowSystemBase : public CWorkerManager, public virtual IWindowSystem {
public:
    CWindowSystemBase();

    void addCoreWindowFactory(const String& type, IBase* factory) override;
    bool removeCoreWindowFactory(const String& type, IBase* factory) override;
    P<IBase> getCoreWindowFactory(const String& type) override;
    P<IBase> findCoreWindowFactory(const String& type) override;
    P<IEnum> getCoreWindowFactories(const String& type) override;

    void doWork() override;
    std::int32_t getInterval() override;
    void addManager(IWorkerManager* manager) override;
    void removeManager(IWorkerManager* manager) override;
    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void workerChanged(IWorker* worker) override;
    void recalculateInterval() override;

    // The lock of the registry and the workers (re-entrant); the concrete window system
    // guards its own shared state with it too.
    P<IMutex> getLock() const { return m_lock; }

protected:
    // The registered workers, each with a reference, taken under the lock.
    std::vector<P<IWorker>> copyWorkers();
    // Whether the worker is still registered (under the lock).
    bool isWorkerRegistered(const IWorker* worker);

private:
    P<CPartitionedBucket> m_factories;
    P<IMutex> m_lock;
};

}  // namespace vanto::gui
