#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vanto/core/IURI.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// The path of an executable file of that name in the folders of PATH; empty when there is
// none. A name with a "/" is taken as a path.
std::string findProgram(const std::string& name);

// The argument text that splitArguments (CommandLine.h) gives back as exactly this one
// argument.
std::u16string quoteArgument(std::u16string_view argument);

// Starts the program (findProgram) with the one argument, directly and never through a
// shell; nobody waits for it. False when there is no such program, the argument holds a
// zero character or the program cannot be started.
bool startProgramWithArgument(const std::string& program, const String& argument);

// What the desktop's opener gets for a URI: the native path of a "file" URI of this machine
// (empty or "localhost" host, absolute path) or the text of an "http" or "https" URI with a
// host. None for every other URI.
std::optional<String> desktopOpenArgument(const IURI& uri);

// Opens the URI with the desktop's program for it: the opener ("xdg-open" from PATH unless
// another is given) is started with the one argument of desktopOpenArgument, directly and
// never through a shell; nobody waits for it. False when the URI is refused, there is no
// opener or it cannot be started.
bool openWithDesktop(const IURI& uri, const std::string& opener = "xdg-open");

// The failure of an opener that could not be started (none on PATH, or the start failed).
inline constexpr int kOpenerNotStarted = -1;
// As openWithDesktop, and failed is called once when the opening fails: with
// kOpenerNotStarted on the caller's thread when the opener cannot be started, else with the
// opener's exit code when it ends with one other than 0, on a thread of the system layer (an
// opener ended by a signal gives 128 plus the signal's number). Not called for a URI that is
// refused, nor for an opener that ends with 0.
bool openWithDesktop(const IURI& uri, const std::string& opener,
                     const std::function<void(int exitCode)>& failed);

}  // namespace vanto::win32
