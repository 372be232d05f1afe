#pragma once

#include <cstdint>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Object.h"
#include "vanto/core/Worker.h"

namespace vanto {

// The greatest common divisor of two worker intervals (Euclid's algorithm with the truncating
// remainder); 1 when either is 0.
std::int32_t workerIntervalGcd(std::int32_t a, std::int32_t b);

// The composite of workers. Its interval is the greatest common divisor of the non-zero
// intervals of its workers, so that a manager ticking at that period serves every one of
// them; a change travels up through the managers that hold this one. Takes no lock: meant
// for the main thread; a class reached from other threads wraps each operation in its lock.
class CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    CWorkerManager();
    // Tells every worker, the last registered first, that this manager lets go of it.
    ~CWorkerManager() override;

    CWorkerManager(const CWorkerManager&) = delete;
    CWorkerManager& operator=(const CWorkerManager&) = delete;

    // Runs every worker from the last registered to the first. A worker may remove workers
    // while it runs (indexes beyond the current count are skipped); workers registered
    // during the pass first run in the next one.
    void doWork() override;
    std::int32_t getInterval() override;
    void addManager(IWorkerManager* manager) override;
    void removeManager(IWorkerManager* manager) override;

    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    // Also when the worker was never registered, it is told and the interval recalculated.
    void removeWorker(IWorker* worker) override;
    void workerChanged(IWorker* worker) override;

    // Recomputes the interval from the workers and tells every manager that holds this one,
    // the last registered first; it tells them also when the interval stayed the same.
    virtual void recalculateInterval();

protected:
    TFrailArray<IWorker>& workers() { return m_workers; }

private:
    void registerWorker(IWorker* worker, bool owned);

    TFrailArray<IWorker> m_workers;
    std::int32_t m_interval = 0;
    TFrailArray<IWorkerManager> m_managers;
};

}  // namespace vanto
