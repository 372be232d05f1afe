#pragma once

#include <functional>

#include "vanto/core/String.h"

namespace vanto::win32 {

// The debugging channel of the system layer: short diagnostic lines that no user sees. They go
// to the system log at debug level unless a handler takes them (tests do); while no system
// logger listens they are dropped.
void outputDebugString(const String& text);

// Replaces the destination of outputDebugString; an empty handler restores the system log.
void setDebugOutputHandler(std::function<void(const String&)> handler);

}  // namespace vanto::win32
