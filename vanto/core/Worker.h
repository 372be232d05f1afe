#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"

namespace vanto {

class IWorkerManager;

// Something that does a little work again and again on the main thread. Workers are held by
// worker managers, which call doWork at a common period.
class IWorker : public virtual IBase {
public:
    // One tick of work.
    virtual void doWork() = 0;
    // The period the worker wants, in milliseconds; 0 asks for no period of its own.
    virtual std::int32_t getInterval() = 0;
    // The manager now holds this worker.
    virtual void addManager(IWorkerManager* manager) = 0;
    // The manager no longer holds this worker.
    virtual void removeManager(IWorkerManager* manager) = 0;
};

// A worker that passes its ticks on to the workers it holds; managers nest into a tree.
class IWorkerManager : public virtual IWorker {
public:
    // Registers the worker without taking a reference: it removes itself before it dies.
    virtual void addWorker(IWorker* worker) = 0;
    // Registers the worker and holds a reference to it.
    virtual void addOwnedWorker(IWorker* worker) = 0;
    virtual void removeWorker(IWorker* worker) = 0;
    // A worker of this manager tells it that its interval may have changed.
    virtual void workerChanged(IWorker* worker) = 0;
};

}  // namespace vanto
