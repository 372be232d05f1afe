#pragma once
// The line a log view appends for a status message: the local time of day as "hh:mm:ss"
// ("??:??:??" when the time has no local time), ": ", the message and a line break.

#include <cstdint>
#include <string>

#include <wx/string.h>

// Seconds since 1970-01-01 00:00 UTC.
wxString FormatLogLine(std::int64_t seconds, const wxString& line);

// The first line the view shows after a line was added: five lines before the end as far as
// the text reaches (the text ends with a line break, so the last of them is empty).
std::int32_t FirstVisibleLogLine(std::int32_t lineCount);
