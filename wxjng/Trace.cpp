/*
 * Builds one text line from a source path, a line number and an optional comment, cuts it to the
 * limit and passes it on through debugOutput. The switch is not tested here, so a caller that
 * wants silence must read it first.
 */
#include "wxjng/Trace.h"

#include <chrono>
#include <string>
#include <thread>

#include "vanto/core/String.h"
#include "vanto/win32/DebugOutput.h"

namespace wxjng {

namespace {

// The longest trace line, as the trace's own buffer holds it (1024 with the terminator).
constexpr std::size_t kMaxTraceLength = 1023;

}  // namespace

std::atomic<bool> traceEnabled{false};

void zub_trace(std::int32_t line, std::u16string_view sourcePath, std::u16string_view comment) {
    std::u16string text = u"zub_trace: ";
    text += sourcePath;
    text += u" (";
    // The decimal digits and a minus sign are ASCII, so widening them one by one is exact.
    for (const char c : std::to_string(line)) {
        text += static_cast<char16_t>(c);
    }
    text += u")";
    if (!comment.empty()) {
        text += u" c=";
        text += comment;
    }
    text += u"\n";
    if (text.size() > kMaxTraceLength) {
        text.resize(kMaxTraceLength);
    }
    debugOutput(text);
}

void debugOutput(std::u16string_view text) {
    // The view need not end in a zero; the copy gives a terminated buffer that lives through the
    // call.
    const std::u16string copy(text);
    vanto::win32::outputDebugString(
        vanto::String(copy.c_str(), static_cast<std::int32_t>(copy.size())));
}

void sleepOneMillisecond() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace wxjng
