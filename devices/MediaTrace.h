#pragma once

#include <exception>

#include "vanto/core/String.h"

namespace MediaDetectionLib {

// Writes a diagnostic text of the media detection: an information entry of the component
// "MediaDetectionLib" in the framework log, and the text with a line break on the debugging
// channel. Never throws.
void traceMedia(const vanto::String& text);

// The text of an exception for a trace: what() read in the system code page.
vanto::String exceptionText(const std::exception& error);

}  // namespace MediaDetectionLib
