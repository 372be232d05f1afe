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

void CWindowSystemBase::doWork() {
    CScopedLock lock(m_lock);
    CWorkerManager::doWork();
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
