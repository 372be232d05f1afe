#pragma once

#include <functional>

#include "vanto/core/String.h"

namespace vanto::win32 {

// The debugging channel of the system layer: short diagnostic lines that no user sees. They go
// to the system log at debug level unless a handler takes them (tests do); while no system
// logger listens they are dropped.
void outputDebugString(const String& text);

// Whether a line given now would go anywhere: a handler is set, or a system logger listens.
// Callers that put a line together only for this channel can leave it when nobody takes it.
bool isDebugOutputTaken();

// Replaces the destination of outputDebugString; an empty handler restores the system log.
void setDebugOutputHandler(std::function<void(const String&)> handler);

}  // namespace vanto::win32
