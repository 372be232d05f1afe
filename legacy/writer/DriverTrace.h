#pragma once
// The writer engine's trace channel: printf-formatted debug lines of the drive layer and the
// writer's own code.

#include <functional>
#include <string>

// Where trace lines go: a handler given here, else the system layer's debugging channel (the
// system log at debug level). No user sees them.
using TraceHandler = std::function<void(const std::string& line)>;

// Replaces the destination of traceMessage; an empty handler restores the debugging channel.
// Answers the former handler. Meant for start-up and tests, not while a writer runs.
TraceHandler setTraceHandler(TraceHandler handler);

// Formats one line (cut at 1022 characters) and appends "\n". For the thread that drives the
// writer; the handler is called on that thread.
void traceMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
