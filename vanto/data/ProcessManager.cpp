#include "vanto/data/ProcessManager.h"

#include <vector>

#include "vanto/core/Errors.h"
#include "vanto/core/ScopedLock.h"

namespace vanto {

CProcessManager::CProcessManager() : m_lock(createMutex()), m_factories(10) {}

CProcessManager::~CProcessManager() = default;

void CProcessManager::addProcessFactory(IProcessFactory* factory) {
    CScopedLock lock(m_lock);
    m_factories.add(P<IProcessFactory>(factory));
}

void CProcessManager::removeProcessFactory(IProcessFactory* factory) {
    CScopedLock lock(m_lock);
    m_factories.remove(factory);
}

P<IProcess> CProcessManager::tryCreateProcess(const P<IURI>& program, const String& arguments,
                                              PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                              std::int32_t priority) {
    CScopedLock lock(m_lock);
    // A factory may change the registrations while it is asked: the search goes over the
    // factories registered when it began.
    const std::vector<P<IProcessFactory>> factories(m_factories.begin(), m_factories.end());
    for (const P<IProcessFactory>& factory : factories) {
        if (P<IProcess> process =
                factory->tryCreateProcess(program, arguments, workingFolder, extra, priority)) {
            return process;
        }
    }
    return nullptr;
}

P<IProcess> CProcessManager::createProcess(const P<IURI>& program, const String& arguments,
                                           PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                           std::int32_t priority) {
    P<IProcess> process = tryCreateProcess(program, arguments, workingFolder, extra, priority);
    if (!process) {
        throw CURITypeNotSupportedError(program.get());
    }
    return process;
}

void TGlobalObjectCreator<IProcessManager>::create(P<IProcessManager>& out) {
    out = newObject<CProcessManager>();
}

}  // namespace vanto
