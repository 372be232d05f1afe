#pragma once

namespace kuv2::common {

// The child process kuv2_slave: started by CSlaveHandler with nine arguments (host process
// id, pipe name, plug-in name, log file URI, crash log URI, log level, feature mask, options B
// and C), it makes the named plug-in from the linked plug-in table, connects to the host's
// pipe (only a server run by the host process is accepted), and serves the calls of the
// plug-in and of the sources and formats it creates until the host sends "Quit" or the pipe
// ends. A call whose operation fails is answered with a status "Error: " + the failure. Fatal
// signals and errors that end the child leave a crash report in the crash log file; the
// child's log goes to the host through the log calls and into the log file.
//
// The plug-ins must be registered (registerPluginLibrary) before it runs. Returns the exit
// code: 0 after "Quit" or the pipe's end, 2 for bad arguments, 3 for a plug-in that cannot be
// made, 4 when the host's pipe cannot be reached.
int runSlaveProcess(int argc, char** argv);

}  // namespace kuv2::common
