/*
 * Converts the UTF-8 source file name and the optional comment to UTF-16 for the trace; a null
 * comment becomes an empty text.
 */
#include "kelvad/app/AppTrace.h"

#include <string>

#include "vanto/core/String.h"
#include "wxjng/Trace.h"

void appTrace(std::int32_t line, const char* sourceFile, const char* comment) {
    if (!wxjng::traceEnabled) {
        return;
    }
    const std::u16string file = vanto::String::fromUTF8(sourceFile).toStdU16String();
    const std::u16string text =
        comment ? vanto::String::fromUTF8(comment).toStdU16String() : std::u16string();
    wxjng::zub_trace(line, file, text);
}
