#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A started child process.
class IProcess : public virtual IBase {
public:
    // Priority levels of setPriority and getPriority; any other level sets normal priority.
    static constexpr std::int32_t kPriorityIdle = -20;
    static constexpr std::int32_t kPriorityBelowNormal = -10;
    static constexpr std::int32_t kPriorityNormal = 0;
    static constexpr std::int32_t kPriorityAboveNormal = 10;
    static constexpr std::int32_t kPriorityHigh = 20;
    static constexpr std::int32_t kPriorityRealtime = 30;

    // Results of terminate: the child ended within the time, or it did not.
    static constexpr std::uint32_t kWaitEnded = 0;
    static constexpr std::uint32_t kWaitTimedOut = 258;

    // The child's process id, -1 when there is none.
    virtual std::int32_t getProcessId() = 0;
    // Whether the child has ended.
    virtual bool hasExited() = 0;
    // -1 while the child runs; afterwards its exit code.
    virtual std::int32_t getExitCode() = 0;
    // Ends the child at once and waits at most timeoutMs milliseconds (-1: without limit) for
    // its end: kWaitEnded or kWaitTimedOut.
    virtual std::uint32_t terminate(std::int32_t timeoutMs) = 0;
    // Sets the priority of the whole child; false when the system refuses.
    virtual bool setPriority(std::int32_t level) = 0;
    // The child's priority level; 0 for a priority between the levels.
    virtual std::int32_t getPriority() = 0;

    // Called once, in list order, when the child has ended, on a thread of the system layer
    // (never the one that started the child). Holders append their entries before the child
    // can end, or test hasExited after appending.
    TCallbackList<IProcess*> exitListeners;
};

// Starts child processes for program URIs of the kinds it serves.
class IProcessFactory : public virtual IBase {
public:
    // Starts the program with the arguments (one text that the child splits into its
    // arguments; null for none) in the working folder (null: the caller's) at the priority
    // level. extra is passed on to the factories and not used by the system's own one.
    // Null when the factory does not serve the program URI; failures to start raise.
    virtual P<IProcess> tryCreateProcess(const P<IURI>& program, const String& arguments,
                                         PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                         std::int32_t priority) = 0;
    // As tryCreateProcess, but a program URI that the factory does not serve raises
    // CURITypeNotSupportedError.
    virtual P<IProcess> createProcess(const P<IURI>& program, const String& arguments,
                                      PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                      std::int32_t priority) = 0;
};

}  // namespace vanto
