#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bckprj {

// Calendar fields of a file time, in UTC.
struct CalendarTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The calendar fields of a file time (100 ns steps since 1601-01-01 UTC), to the second;
// none above the largest signed 64-bit value.
std::optional<CalendarTime> calendarOfFileTime(std::uint64_t fileTime);
// The file time of calendar fields; none for fields that name no moment (a month or day of
// 0, a day past its month's end, an hour of 24, a minute or second of 60, a year before 1601
// or after 30827).
std::optional<std::uint64_t> fileTimeOfCalendar(const CalendarTime& time);

// "YYYY-MM-DD hh:mm:ss" of a file time, or "" when it has no calendar fields.
std::string formatProjectDate(std::uint64_t fileTime);
// The file time of a date text of a project file: seven numbers as "%d-%d-%d%c%d:%d:%d".
// Raises CInvalidString (reason 1) for text without them, a negative year or a field beyond
// its range (month 12, day 31, hour 24, minute and second 60); fields in range that name no
// moment give 0.
std::uint64_t parseProjectDate(std::string_view text);

}  // namespace bckprj
