#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace wxjng {

// The process-wide switch of the debug trace: off at start; the application turns it on as
// the first step of its initialisation. Call sites test it before calling zub_trace.
extern std::atomic<bool> traceEnabled;

// Writes "zub_trace: SOURCE (LINE)\n", or with a comment "zub_trace: SOURCE (LINE) c=COMMENT\n",
// to the system layer's debug output. The line is cut to 1023 characters. Any thread.
void zub_trace(std::int32_t line, std::u16string_view sourcePath, std::u16string_view comment);

// Passes the text to the system layer's debug output. Any thread.
void debugOutput(std::u16string_view text);

// Sleeps for one millisecond (waiting loops of the object registry).
void sleepOneMillisecond();

}  // namespace wxjng
