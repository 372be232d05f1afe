#pragma once

#include <atomic>
#include <cstdint>

#include "kuv2/Context.h"
#include "kuv2/Plugin.h"
#include "kuv2/RemoteClients.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Process.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Pipe.h"
#include "vanto/win32/PipeServer.h"

namespace kuv2::common {

// Milliseconds of the monotonic clock, wrapping at 32 bits (compare differences only).
std::uint32_t slaveTickCount();

// Where the host finds the child program and how long it waits for it to connect. Process-
// wide; read when a child starts.
struct SlaveSettings {
    // The longest wait for a started child's connection: its end, or this time, ends the wait.
    static constexpr std::int32_t kDefaultConnectWaitMs = 10000;

    // The program's path; empty (the default) means "kuv2_slave" in the running program's
    // folder (where the suite's executables lie).
    static void setProgramPath(const vanto::String& path);
    static vanto::String getProgramPath();
    static void setConnectWaitMs(std::int32_t milliseconds);
    static std::int32_t getConnectWaitMs();
};

// The host side of one child process kuv2_slave that serves one plug-in: it starts the child,
// owns the pipe to it, builds the plug-in proxy over that pipe, turns the child's crash report
// into an error, copies the child's log into the host's log and ends the child. Each owner
// (an encapsulated source or format, a one-off plug-in query) has its own handler; a handler
// starts at most one child and never restarts it.
//
// The child is started with posix_spawn (no shell) and nine arguments: host process id, pipe
// name, plug-in name, log file URI, crash log URI, log level, feature mask, options B and C.
// The pipe is a Unix stream socket in the user's private pipe folder, named
// "kuv2_slave-<pid>-<thread>-<handler>-<random>" (8 hex digits each); only the started child
// is accepted on it (its process id as the kernel reports the peer). The wait for the
// connection ends when the child ends or after SlaveSettings::getConnectWaitMs; a child that
// did not connect is ended, and CKUVError names its exit status.
//
// Not locked: its owner serialises the calls. Raises CKUVError (start, connection, reported
// crash) and the process object's start error.
class CSlaveHandler : public vanto::CObject, public vanto::IPipeServer::IPipeCreatedListener {
public:
    // How long terminateSlave waits for the killed child.
    static constexpr std::int32_t kTerminateWaitMs = 10;

    // Picks the folder (the context's temporary folder, else the system's) and creates the
    // empty log and crash log files there; starts nothing.
    CSlaveHandler(const vanto::P<IKUVContext>& context, const vanto::String& pluginName,
                  std::int32_t priority);
    // Asks a started child to quit, copies its log, reports a crash log without raising and
    // deletes both files.
    ~CSlaveHandler() override;

    CSlaveHandler(const CSlaveHandler&) = delete;
    CSlaveHandler& operator=(const CSlaveHandler&) = delete;

    // The plug-in proxy, starting the child first when there is none.
    vanto::P<IKUVPlugin> getPlugin();
    // Creates the pipe, starts the child, waits for its connection, builds the plug-in proxy
    // and copies the child's first log text.
    void createSlave();
    // A connection exists and the child is still at its end.
    bool isSlaveAlive();
    // Copies a crash report the child left into the log and deletes it; with throwOnError
    // raises CKUVError "CKUVPluginBoxed::checkForSlaveError: Error in kuv2_slave:\n\n" + the
    // report.
    void checkForSlaveError(bool throwOnError);
    // Called inside a handler of an error of a remote call: raises the child's crash report
    // when it left one, CKUVError "CKUVPluginBoxed: kuv2_slave has gone (exit status N): " +
    // the error's message when the child is no longer there, else the error itself.
    [[noreturn]] void raiseCallFailure(const vanto::CException& error);
    // Kills the child (waiting at most kTerminateWaitMs; the system layer reaps it later) and
    // drops the process.
    void terminateSlave();

    // Starts the child once the pipe exists (pipe server listener).
    bool pipeCreated() override;

    vanto::String getPipeName() const { return m_pipeName; }
    vanto::P<vanto::IProcess> getProcess() const { return m_process; }
    vanto::P<CKUVPluginClient> getPluginClient() const { return m_pluginClient; }
    vanto::P<vanto::IURI> getLogFile() const { return m_logFile; }
    vanto::P<vanto::IURI> getCrashLogFile() const { return m_crashLogFile; }

private:
    // The report text (null when there is none), logged and its file deleted.
    vanto::String takeCrashReport();
    void copyLogFile();
    vanto::String slaveArguments() const;

    std::int32_t m_priority;
    vanto::P<vanto::IProcess> m_process;
    vanto::P<vanto::win32::CPipeServer> m_pipeServer;
    vanto::P<vanto::IPipeClient> m_connection;
    vanto::P<CKUVPluginClient> m_pluginClient;
    vanto::P<IKUVContext> m_context;
    vanto::String m_pluginName;
    vanto::P<vanto::IURI> m_crashLogFile;
    vanto::P<vanto::IURI> m_logFile;
    vanto::String m_pipeName;
};

}  // namespace kuv2::common
