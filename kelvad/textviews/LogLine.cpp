/*
 * Builds a log line and finds which line tops the view after an append.
 */
#include "kelvad/textviews/LogLine.h"

#include <algorithm>

#include "kelvad/engine/DiscFormat.h"

wxString FormatLogLine(std::int64_t seconds, const wxString& line) {
    const std::string stamp = TimeValue{seconds}.ToTimeText();
    return wxString::FromUTF8(stamp) + ": " + line + "\n";
}

std::int32_t FirstVisibleLogLine(std::int32_t lineCount) {
    // 12 lines give 7.
    return std::max(0, lineCount - 5);
}
