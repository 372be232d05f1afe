#pragma once

#include <cstdint>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Process.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/core/String.h"

namespace vanto {

// The registry of process factories, itself a process factory.
class IProcessManager : public virtual IProcessFactory {
public:
    virtual void addProcessFactory(IProcessFactory* factory) = 0;
    virtual void removeProcessFactory(IProcessFactory* factory) = 0;
};

// Starts processes through the registered factories, asked from the oldest registration to
// the newest; the first process started wins. Registrations and process creation are
// serialised by the manager's re-entrant lock, which a factory's process creation runs under.
class CProcessManager : public CObject, public IProcessManager {
public:
    CProcessManager();
    ~CProcessManager() override;

    CProcessManager(const CProcessManager&) = delete;
    CProcessManager& operator=(const CProcessManager&) = delete;

    // Appends the factory; one added twice is asked twice.
    void addProcessFactory(IProcessFactory* factory) override;
    // Removes the first entry that is the same object.
    void removeProcessFactory(IProcessFactory* factory) override;

    // Every argument goes to the factories unchanged; null when none starts the program.
    P<IProcess> tryCreateProcess(const P<IURI>& program, const String& arguments,
                                 PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                 std::int32_t priority) override;
    // As tryCreateProcess; CURITypeNotSupportedError for the program URI when no factory
    // starts it.
    P<IProcess> createProcess(const P<IURI>& program, const String& arguments,
                              PFrail<IURI> workingFolder, PFrail<IBase> extra,
                              std::int32_t priority) override;

private:
    P<IMutex> m_lock;
    TCleaningSimpleArray<P<IProcessFactory>> m_factories;
};

// The process-wide process manager: a new CProcessManager.
template <>
struct TGlobalObjectCreator<IProcessManager> {
    static void create(P<IProcessManager>& out);
};

}  // namespace vanto
