#pragma once
// The program's handler of fatal signals: it writes the crash log and lets the signal end the
// process.

#include <signal.h>

#include <cstdint>

#include "kelvad/support/CrashText.h"

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (SA_SIGINFO,
// SA_ONSTACK, SA_RESETHAND) and gives the calling thread an alternate signal stack (the
// framework's threads make their own). appName and build head every crash log. Installing
// again replaces the identity. Call it on the main thread before other threads start.
//
// On a fatal signal the handler builds the crash log (time, build, the exception, registers,
// the modules of /proc/self/maps and the stack from backtrace), writes it to standard error
// and into the crash log the log-file manager prepared, and then ends the process by the
// signal's default action. It allocates nothing, takes no lock and shows nothing; a second
// thread that crashes meanwhile waits (at most kCrashWaitSeconds) so that reports never
// interleave. Without a prepared crash log the text goes to standard error only.
void InstallCrashHandler(const char* appName, int build);
bool IsCrashHandlerInstalled();

inline constexpr int kCrashWaitSeconds = 10;

// The crash record of a signal: the code of its kind and si_code, the flags (a fault the
// processor raised is continuable, a signal sent by a program is not), the address of the
// instruction and the parameters (for an access violation or a missing page: 1 for a write or
// 0, then the address touched). A fault near the stack pointer outside readable memory is a
// stack overflow. writeAccess: the processor reported a write.
SCrashRecord crashRecordOfSignal(int signal, const siginfo_t& info, const SCrashContext& context,
                                 bool writeAccess, const CProcessMaps& maps);

// The registers of a signal's machine context (x86-64).
SCrashContext crashContextOf(const ucontext_t& context);
