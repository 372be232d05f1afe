#pragma once

#include "vanto/core/Mutex.h"
#include "vanto/core/WorkerManager.h"
#include "vanto/data/PartitionedBucket.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::gui {

// The platform-neutral part of every window system: the registry of core-window factories by
// exact type text, and the worker manager. One re-entrant lock guards the registry and the
// workers, so workers may be added and removed from any thread while the GUI thread runs
// them; the lock is free again on every way out, also when an operation raises. Factories are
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

private:
    P<CPartitionedBucket> m_factories;
    P<IMutex> m_lock;
};

}  // namespace vanto::gui
