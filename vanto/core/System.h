#pragma once

#include <cstdint>

#include "vanto/core/Action.h"
#include "vanto/core/Enum.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/IdleSignal.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Worker.h"

namespace vanto {

// Told by the main thread's work loop each time it has run out of messages.
class IWorkLoopListener : public virtual IBase {
public:
    virtual void onIdle() = 0;
};

// The process's system object: the root of the worker tree, the work loop of the main
// thread, the queue of actions for the main thread and the registry of sub-systems by type
// name. It is made on the main thread, on the first request.
class ISystem : public virtual IWorkerManager {
public:
    // Fired when the work loop has drained its queue; holders connect and disconnect through
    // the reference.
    virtual CIdleSignal& getIdleSignal() = 0;

    // Registers the object under the type name (compared without regard to case); several
    // objects may share a type and keep their order of registration.
    virtual void addSubSystem(const String& type, IBase* object) = 0;
    // False when the object is not registered under the type.
    virtual bool removeSubSystem(const String& type, IBase* object) = 0;
    // The first object of the type; CNoSuchObjectError when there is none.
    virtual P<IBase> getSubSystem(const String& type) = 0;
    // The first object of the type, or null.
    virtual P<IBase> findSubSystem(const String& type) = 0;
    // The objects of the type in registration order, as they were at the call.
    virtual P<IEnum> getSubSystems(const String& type) = 0;

    // The URI of the program file; null when the system cannot tell it.
    virtual P<IURI> getApplicationUri() = 0;
    virtual String getLineSeparator() = 0;

    // Runs the main thread's loop until quit.
    virtual void run() = 0;
    // Waits for one message of the main thread and handles it.
    virtual void processNextMessage() = 0;
    // Handles one pending message without waiting; false when there was none.
    virtual bool processPendingMessage() = 0;
    // Runs the action on the main thread soon, after the actions queued before it. Any thread.
    virtual void invokeLater(IAction* action) = 0;
    // Ends run; any thread.
    virtual void quit() = 0;
    virtual bool isQuitRequested() = 0;
    virtual void setResultCode(std::int32_t code) = 0;
    virtual std::int32_t getResultCode() = 0;
    // The path service's conversions (globalObject<IPathes>()).
    virtual String getLocalPath(const IURI& uri, bool keepNonFileUris) = 0;
    virtual P<IURI> getUriFromPath(const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    // Without the message window there is no tick: workers, queued actions and the idle
    // signal of the tick wait until it is enabled again.
    virtual void setMessageWindowEnabled(bool enabled) = 0;

    virtual void addWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual void addOwnedWorkLoopListener(IWorkLoopListener* listener) = 0;
    virtual bool removeWorkLoopListener(IWorkLoopListener* listener) = 0;
};

// Made by the system layer.
template <>
struct TGlobalObjectCreator<ISystem> {
    static void create(P<ISystem>& out);
};

// The process-wide system object, made on first use; the calling thread must be the main
// thread then.
P<ISystem>& getSystem();

}  // namespace vanto
