#pragma once

#include <exception>

#include "vanto/core/String.h"

namespace FolderSync {

// The synchronisation's trace: an info line of the process log under the empty component
// name, and the same text with "\n" on the debugging channel. Null and empty texts are
// dropped. Safe from any thread.
void trace(const vanto::String& text);

// "std::exception", " (HANDLED)" when handled, and ": " with the error's text when there is
// one; "unknown std::exception..." without an error. Written as an error line and on the
// debugging channel.
void traceException(bool handled, const std::exception* error);

}  // namespace FolderSync
