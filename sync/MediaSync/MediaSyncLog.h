#pragma once

#include <cstdint>
#include <initializer_list>

#include "vanto/core/IURI.h"
#include "vanto/core/String.h"

namespace MediaSync {

// The log line of the media synchronisation: an info line to the process log manager under
// the component "MediaSyncLib" and, followed by "\n", a line to the debugging channel.
void log(const vanto::String& text);
// The same line, to the log manager only when toLogManager is set (the debugging channel
// always gets it).
void log(const vanto::String& text, bool toLogManager);

// The arguments of formatLine: texts for "%s", numbers for "%d".
struct LineArg {
    LineArg(const vanto::String& text) : text(text), isText(true) {}
    LineArg(const char* text) : text(text), isText(true) {}
    LineArg(std::int64_t number) : number(number) {}
    LineArg(std::int32_t number) : number(number) {}
    LineArg(bool flag) : number(flag ? 1 : 0) {}

    vanto::String text;
    std::int64_t number = 0;
    bool isText = false;
};

// The format filled with the arguments in order (printf rules of the framework's formatter).
vanto::String formatLine(const char* format, std::initializer_list<LineArg> args);

// The text of a URI; the fallback when there is none.
vanto::String uriText(const vanto::IURI* uri, const char* fallback = "");

// Every " " of a stored URI text written as "%20" and the text parsed; null for an empty text.
vanto::P<vanto::IURI> parseStoredUri(const vanto::String& text);

}  // namespace MediaSync
