#pragma once

#include <exception>

#include "vanto/core/String.h"

namespace zub_lang {

// Entries of the framework's log manager for the given component.
void logInfo(const vanto::String& component, const vanto::String& message);
void logError(const vanto::String& component, const vanto::String& message);
// An error entry of the message, a colon and what the exception says went wrong.
void logException(const vanto::String& component, const vanto::String& message,
                  const std::exception& error);

// A readable account of what an exception says, for log entries.
vanto::String describeException(const std::exception& error);

}  // namespace zub_lang
