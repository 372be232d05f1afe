#include "vanto/core/WorkerManager.h"

namespace vanto {

std::int32_t workerIntervalGcd(std::int32_t a, std::int32_t b) {
    if (a == 0 || b == 0) {
        return 1;
    }
    while (b != 0) {
        const std::int32_t remainder = a % b;
        a = b;
        b = remainder;
    }
    return a;
}

CWorkerManager::CWorkerManager() = default;

CWorkerManager::~CWorkerManager() {
    for (std::int32_t i = m_workers.getCount() - 1; i >= 0; --i) {
        if (i >= m_workers.getCount()) {
            continue;
        }
        if (const PFrail<IWorker> worker = m_workers.get(i)) {
            worker->removeManager(this);
        }
    }
    m_interval = 0;
}

void CWorkerManager::doWork() {
    for (std::int32_t i = m_workers.getCount() - 1; i >= 0; --i) {
        if (i >= m_workers.getCount()) {
            continue;  // workers were removed during the pass
        }
        if (const PFrail<IWorker> worker = m_workers.get(i)) {
            worker->doWork();
        }
    }
}

std::int32_t CWorkerManager::getInterval() {
    return m_interval;
}

void CWorkerManager::addManager(IWorkerManager* manager) {
    m_managers.add(manager, false);
}

void CWorkerManager::removeManager(IWorkerManager* manager) {
    m_managers.remove(manager);
}

void CWorkerManager::registerWorker(IWorker* worker, bool owned) {
    m_workers.add(worker, owned);
    recalculateInterval();
    worker->addManager(this);
}

void CWorkerManager::addWorker(IWorker* worker) {
    registerWorker(worker, false);
}

void CWorkerManager::addOwnedWorker(IWorker* worker) {
    registerWorker(worker, true);
}

void CWorkerManager::removeWorker(IWorker* worker) {
    worker->removeManager(this);
    m_workers.remove(worker);
    recalculateInterval();
}

void CWorkerManager::workerChanged(IWorker* /*worker*/) {
    recalculateInterval();
}

void CWorkerManager::recalculateInterval() {
    const std::int32_t count = m_workers.getCount();
    m_interval = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (i >= m_workers.getCount()) {
            break;
        }
        const PFrail<IWorker> worker = m_workers.get(i);
        const std::int32_t interval = worker ? worker->getInterval() : 0;
        if (interval == 0) {
            continue;
        }
        m_interval = m_interval == 0 ? interval : workerIntervalGcd(interval, m_interval);
        if (m_interval <= 1) {
            m_interval = 1;
            break;
        }
    }
    for (std::int32_t j = m_managers.getCount() - 1; j >= 0; --j) {
        if (j >= m_managers.getCount()) {
            continue;
        }
        if (const PFrail<IWorkerManager> manager = m_managers.get(j)) {
            manager->workerChanged(this);
        }
    }
}

}  // namespace vanto
