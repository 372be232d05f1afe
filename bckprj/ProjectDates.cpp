/*
 * Converts between file times and calendar fields, and between file times and the date text of
 * project files. The text functions build on the calendar functions, which do day arithmetic with
 * std::chrono from the 1601 epoch and split the rest of the day by hand. Fractions of a second are
 * dropped on the way to the calendar, so a round trip gives the start of that second.
 */
#include "bckprj/ProjectDates.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "bckprj/Errors.h"

namespace bckprj {

namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;

constexpr std::uint64_t kStepsPerSecond = 10'000'000;
constexpr int kFirstYear = 1601;
// The last year that fits whole: the largest signed 64-bit file time falls in 30828.
constexpr int kLastYear = 30827;

sys_days fileTimeEpoch() {
    return sys_days(std::chrono::year(kFirstYear) / std::chrono::January / 1);
}

}  // namespace

std::optional<CalendarTime> calendarOfFileTime(std::uint64_t fileTime) {
    if (fileTime > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    // 864,615,000,000 steps give 86,461 whole seconds, that is day 1 and second 61: 1601-01-02
    // 00:01:01.
    const auto total = static_cast<std::int64_t>(fileTime / kStepsPerSecond);
    const std::int64_t dayCount = total / 86'400;
    const std::int64_t secondOfDay = total % 86'400;
    const std::chrono::year_month_day date(fileTimeEpoch() + days(dayCount));
    return CalendarTime{static_cast<int>(date.year()),
                        static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day())),
                        static_cast<int>(secondOfDay / 3600),
                        static_cast<int>(secondOfDay / 60 % 60),
                        static_cast<int>(secondOfDay % 60)};
}

std::optional<std::uint64_t> fileTimeOfCalendar(const CalendarTime& time) {
    if (time.year < kFirstYear || time.year > kLastYear || time.hour < 0 || time.hour > 23 ||
        time.minute < 0 || time.minute > 59 || time.second < 0 || time.second > 59 ||
        time.month < 1 || time.day < 1) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date(std::chrono::year(time.year),
                                           std::chrono::month(static_cast<unsigned>(time.month)),
                                           std::chrono::day(static_cast<unsigned>(time.day)));
    // Catches what the field checks above let through, such as 30 February.
    if (!date.ok()) {
        return std::nullopt;
    }
    const std::int64_t dayCount = (sys_days(date) - fileTimeEpoch()).count();
    const std::int64_t total =
        dayCount * 86'400 + time.hour * 3600 + time.minute * 60 + time.second;
    return static_cast<std::uint64_t>(total) * kStepsPerSecond;
}

std::string formatProjectDate(std::uint64_t fileTime) {
    const std::optional<CalendarTime> time = calendarOfFileTime(fileTime);
    if (!time) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time->year, time->month,
                  time->day, time->hour, time->minute, time->second);
    return text;
}

std::uint64_t parseProjectDate(std::string_view text) {
    const std::string copy(text);
    CalendarTime time;
    char separator = 0;
    // The %c takes whichever single character follows the day, so a space and a "T" both pass. The
    // casts to unsigned turn negative fields into huge values, so one comparison rejects both
    // ends.
    if (std::sscanf(copy.c_str(), "%d-%d-%d%c%d:%d:%d", &time.year, &time.month, &time.day,
                    &separator, &time.hour, &time.minute, &time.second) != 7 ||
        time.year < 0 || static_cast<unsigned>(time.month) > 12 ||
        static_cast<unsigned>(time.day) > 31 || static_cast<unsigned>(time.hour) > 24 ||
        static_cast<unsigned>(time.minute) > 60 || static_cast<unsigned>(time.second) > 60) {
        throw CInvalidString(kSyntaxError);
    }
    // "2024-02-30 00:00:00" passes the checks above but names no day, so it ends here as 0.
    return fileTimeOfCalendar(time).value_or(0);
}

}  // namespace bckprj
