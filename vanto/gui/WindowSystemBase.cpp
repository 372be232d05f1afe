#include "vanto/gui/WindowSystemBase.h"

#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/SystemErrors.h"

namespace vanto::gui {

CWindowSystemBase::CWindowSystemBase()
    : m_factories(newObject<CPartitionedBucket>()), m_lock(createMutex()) {}

void CWindowSystemBase::addCoreWindowFactory(const String& type, IBase* factory) {
    CScopedLock lock(m_lock);
    m_factories->add(type, factory);
}

bool CWindowSystemBase::removeCoreWindowFactory(const String& type, IBase* factory) {
    CScopedLock lock(m_lock);
    return m_factories->remove(type, factory);
}

P<IBase> CWindowSystemBase::getCoreWindowFactory(const String& type) {
    P<IBase> factory = findCoreWindowFactory(type);
    if (!factory) {
        throw CNoSuchObjectError(
            lookupText(String(u"vanto.gui.CWindowSystemBase.noCoreWindowFactoryOfThisType"),
                       String(u"No core window factory of type %TYPE% was found."))
                .replaceAll(String(u"%TYPE%"), type));
    }
    return factory;
}

P<IBase> CWindowSystemBase::findCoreWindowFactory(const String& type) {
    CScopedLock lock(m_lock);
    const P<IEnum> factories = m_factories->getEnum(type);
    return factories->hasMore() ? factories->next() : nullptr;
}

P<IEnum> CWindowSystemBase::getCoreWindowFactories(const String& type) {
    CScopedLock lock(m_lock);
    return m_factories->getEnum(type);
}

std::vector<P<IWorker>> CWindowSystemBase::copyWorkers() {
    CScopedLock lock(m_lock);
    std::vector<P<IWorker>> copy;
    copy.reserve(static_cast<std::size_t>(workers().getCount()));
    for (std::int32_t i = 0; i < workers().getCount(); ++i) {
        if (const PFrail<IWorker> worker = workers().get(i)) {
            copy.emplace_back(worker.get());
        }
    }
    return copy;
}

bool CWindowSystemBase::isWorkerRegistered(const IWorker* worker) {
    CScopedLock lock(m_lock);
    for (std::int32_t i = 0; i < workers().getCount(); ++i) {
        if (workers().get(i).get() == worker) {
            return true;
        }
    }
    return false;
}

void CWindowSystemBase::doWork() {
    // The workers run without the lock, the last registered first, each only while it is
    // still registered.
    const std::vector<P<IWorker>> copy = copyWorkers();
    for (auto worker = copy.rbegin(); worker != copy.rend(); ++worker) {
        if (isWorkerRegistered(worker->get())) {
            (*worker)->doWork();
        }
    }
}

std::int32_t CWindowSystemBase::getInterval() {
    CScopedLock lock(m_lock);
    return CWorkerManager::getInterval();
}

void CWindowSystemBase::addManager(IWorkerManager* manager) {
    CScopedLock lock(m_lock);
    CWorkerManager::addManager(manager);
}

void CWindowSystemBase::removeManager(IWorkerManager* manager) {
    CScopedLock lock(m_lock);
    CWorkerManager::removeManager(manager);
}

void CWindowSystemBase::addWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::addWorker(worker);
}

void CWindowSystemBase::addOwnedWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::addOwnedWorker(worker);
}

void CWindowSystemBase::removeWorker(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::removeWorker(worker);
}

void CWindowSystemBase::workerChanged(IWorker* worker) {
    CScopedLock lock(m_lock);
    CWorkerManager::workerChanged(worker);
}

void CWindowSystemBase::recalculateInterval() {
    CScopedLock lock(m_lock);
    CWorkerManager::recalculateInterval();
}

}  // namespace vanto::gui
