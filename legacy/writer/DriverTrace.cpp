/*
 * Formats a printf-style trace line, cut at 1022 characters, ends it with a newline and hands it
 * to the installed handler, or to the debug output when none is set. The same line then goes to
 * the engine's sink as message 67 unless the sink filters that id. One mutex guards the handler.
 */
#include "legacy/writer/DriverTrace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "kelvad/engine/EngineServices.h"
#include "legacy/writer/DriverMessages.h"
#include "vanto/win32/DebugOutput.h"
#include "vorx/Manager.h"

namespace {

// The formatted text without its line end: the engine's 1024-byte buffer less "\n" and the
// terminator.
constexpr size_t kMaxTraceText = 1022;

std::mutex& handlerMutex() {
    static std::mutex mutex;
    return mutex;
}

TraceHandler& handler() {
    static TraceHandler current;
    return current;
}

}  // namespace

// Returns the former handler so that the caller can put it back later; an empty replacement brings
// back the debug output.
TraceHandler setTraceHandler(TraceHandler replacement) {
    std::lock_guard lock(handlerMutex());
    TraceHandler former = std::move(handler());
    handler() = std::move(replacement);
    return former;
}

void traceMessage(const char* format, ...) {
    char text[kMaxTraceText + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::string line(text);
    line += '\n';
    TraceHandler target;
    {
        std::lock_guard lock(handlerMutex());
        // Copied so that the call runs outside the lock: a handler that itself traces would
        // otherwise block on this mutex.
        target = handler();
    }
    if (target) {
        target(line);
    } else {
        vanto::win32::outputDebugString(vanto::String(line.c_str()));
    }
    // The engine's sink, from the engine manager known to the writer (asked again when the
    // manager changes).
    static vorx::Ref<vorx::IManager> manager;
    static vorx::Ref<vorx::IMessageSink> sink;
    vorx::Ref<vorx::IManager> current = vorx::Ref<vorx::IManager>::adopt(GetLegacyManager());
    if (current.get() != manager.get()) {
        manager = current;
        sink = vorx::Ref<vorx::IMessageSink>::adopt(GetLegacyManagerService());
    }
    if (sink && !sink->IsFiltered(kHighFrequencyMessage)) {
        reportDriverMessage(sink.get(), areaText, classTrace, kHighFrequencyMessage,
                            {{"MESSAGE", line}});
    }
}
