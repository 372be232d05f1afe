#pragma once
// Texts that pages show for sizes, play times, write speeds, dates and counts, and the small
// number helpers that go with them. Strings follow the main program's types: CString and the
// wide standard string are UTF-16 (std::u16string), the narrow standard string is UTF-8.
// Stateless; any thread, as far as the localizer and the application's services are.
// expandString (the application's placeholders) comes with kelvad/support/AppServices.h.

#include <cstdint>
#include <string>

#include "kelvad/support/AppServices.h"
#include "vanto/core/TimeManager.h"

// A FILETIME: 100-ns units since 1601-01-01 00:00 UTC.
using FileTimeValue = std::uint64_t;

// The framework's time value: the second field counts nanoseconds since 1601-01-01 00:00 UTC;
// the first is not used here.
struct STimeValue {
    std::uint64_t unused = 0;
    std::uint64_t nanoseconds = 0;
};

// "N bytes" below 1024 (and for negative counts), else the count in KB, MB, GB or TB with
// "%5.1f" ("%5.2f" for precision 2), one blank and the localised unit.
std::u16string formatSize(std::int64_t bytes, int precision);
// "mm:ss" of the seconds rounded up (minutes may exceed 59) in the localised format
// "Global.MinSecFormat"; empty for a negative value. A localised format whose directives are
// not exactly two integers is not used: the English one is.
std::u16string formatPlayTime(double seconds);
// "%.2gx" below 10, else "%.3gx".
std::u16string formatSpeedFactor(double factor);
// Short date, one blank, time without seconds of the FILETIME, without any zone conversion.
std::u16string formatFileTime(FileTimeValue fileTime);
// The same for the local time of a framework time value.
std::u16string formatTimestamp(const STimeValue& time);
// The local calendar fields of a framework time value (a SYSTEMTIME); the UTC fields when the
// zone cannot be applied.
vanto::TimeFields timestampToLocalSystemTime(const STimeValue& time);
// The number with the user's digit grouping, through the application (see UtilHost.h).
std::u16string formatNumber(std::int64_t value);
// "%d" of the value (2^31 and above print negative).
std::u16string intToCString(std::uint32_t value);
std::u16string boolToText(bool value);
// a when b is empty; else a, ", " when a is not empty, and b.
std::u16string joinWithComma(const std::u16string& a, const std::u16string& b);
// How many items a progress display lets pass between two refreshes: 10 up to 100 items, 100
// up to 200, 200 up to 500, 300 above.
int progressUpdateStep(int itemCount);
// The discs a total needs when each holds capacity - 2 MiB; 0 for a total <= 0 or a capacity
// of no more than 2 MiB.
std::int64_t discCountForSize(std::int64_t capacity, std::int64_t total);
