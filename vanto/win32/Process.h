#pragma once

#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Process.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

class IWin32Process : public IProcess {
public:
    // The process file descriptor of the child (pidfd): it becomes readable when the child
    // has ended and always names this child, never a later process with the same id.
    virtual int getHandle() const = 0;
};

// An extra of createProcess that hands open descriptors to the child: the child finds them as
// descriptors 3, 4, ... in the order given (without close-on-exec). The descriptors stay the
// caller's; the child gets copies.
class IChildDescriptors : public virtual IBase {
public:
    virtual std::vector<int> getChildDescriptors() = 0;
};

// A child process started with posix_spawn, never through a shell. A thread of the system
// layer waits for the child's end, reaps it and calls the exit listeners; it holds a
// reference to the object until then, so the object lives at least until the child has
// ended and its listeners were called.
//
// The child gets the parent's environment, standard input, output and error, the descriptors
// handed to it (IChildDescriptors) and no other descriptor; its signal mask is empty and every
// signal has its default action.
class CProcess : public CObject, public IWin32Process {
public:
    // The exit code of a child that a signal ended: 128 plus the signal's number, as shells
    // report it; terminate ends a child with SIGKILL, so it reads kTerminatedExitCode.
    static constexpr std::int32_t kSignalExitCodeBase = 128;
    static constexpr std::int32_t kTerminatedExitCode = kSignalExitCodeBase + 9;

    // Starts the program at the path with the arguments (split as splitArguments does; the
    // null text and the empty text give no arguments) in the working folder (the null text:
    // the caller's) at the priority level. Raises the system error of a failure with the
    // localised message "Error executing file '%FILE%': '%ERRORDESC%'.".
    // childDescriptors become the child's descriptors 3, 4, ... in order.
    CProcess(const String& programPath, const String& arguments, const String& workingFolder,
             std::int32_t priority, const std::vector<int>& childDescriptors = {});
    ~CProcess() override;

    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    std::int32_t getProcessId() override;
    bool hasExited() override;
    std::int32_t getExitCode() override;
    // A child that has already ended is not an error: the result is kWaitEnded at once.
    // Raises CError "Error terminating process" when the child cannot be signalled.
    std::uint32_t terminate(std::int32_t timeoutMs) override;
    bool setPriority(std::int32_t level) override;
    // Raises CError titled "CProcess" once the child has been reaped.
    std::int32_t getPriority() override;
    int getHandle() const override { return m_pidfd; }

private:
    void spawn(const String& programPath, const String& arguments, const String& workingFolder,
               const std::vector<int>& childDescriptors);
    void startWatcher();
    // Runs on the watcher thread: waits for the end, reaps, calls the listeners.
    void watch();
    // Reaps the child when it has ended (waiting for that when wait is set); true when it
    // has been reaped. Takes the lock.
    bool collect(bool wait);
    // Waits at most timeoutMs (negative: without limit) for the child's end.
    bool waitForEnd(std::int32_t timeoutMs);

    std::mutex m_mutex;
    pid_t m_pid = -1;
    int m_pidfd = -1;
    bool m_reaped = false;
    std::int32_t m_exitCode = -1;
};

// Starts programs given by "file" URIs and URIs without a scheme. An extra that is an
// IChildDescriptors hands its descriptors to the child.
class CProcessFactory : public CObject, public IProcessFactory {
public:
    // Null for a null program URI or one with another scheme.
    P<IProcess> tryCreateProcess(const P<IURI>& program, const String& arguments,
                                 PFrail<IURI> workingFolder, PFrail<IBase> extra,
                                 std::int32_t priority) override;
    P<IProcess> createProcess(const P<IURI>& program, const String& arguments,
                              PFrail<IURI> workingFolder, PFrail<IBase> extra,
                              std::int32_t priority) override;
};

// The nice value that stands for a priority level of IProcess (the one a thread of the same
// rank gets): idle 19, below normal 5, normal 0, above normal -5, high -10, realtime -20;
// any other level normal.
int niceValueOfProcessPriority(std::int32_t level);
// The priority level of a nice value; 0 for a value that no level has.
std::int32_t processPriorityOfNiceValue(int nice);

}  // namespace vanto::win32
