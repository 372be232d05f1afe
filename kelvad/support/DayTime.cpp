/*
 * Converts between file times, calendar fields and day numbers, and produces display text for a
 * time. File times count 100-nanosecond units from 1601-01-01, while day numbers count from
 * 1899-12-30 as day 0; kFileTimeEpochDay links the two scales. FromFileTime builds on the same
 * conversions, and the text functions leave the formatting to the time manager.
 */
#include "kelvad/support/DayTime.h"

#include "vanto/core/TimeManager.h"

namespace {

constexpr std::int32_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days from 0001-01-01 (day 1 of the proleptic count) to 1899-12-30.
constexpr std::int32_t kDayNumberOffset = 693594;
// Day number of 1601-01-01.
constexpr std::int64_t kFileTimeEpochDay = -109205;

bool isLeapYear(std::int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

}  // namespace

// Sums the days of the full years before this one, the full months and the day. 1900-01-01 gives
// 693595 + 1 - 693594 = 2. The bound m <= 12 keeps a larger month inside the table; the day is
// added unchecked.
std::int32_t dayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
    const std::int32_t y = year - 1;
    std::int32_t days = 365 * y + y / 4 - y / 100 + y / 400;
    for (std::int32_t m = 1; m < month && m <= 12; ++m) {
        days += m == 2 && isLeapYear(year) ? 29 : kMonthLengths[m - 1];
    }
    return days + day - kDayNumberOffset;
}

// Ignores dayOfWeek, as the date alone fixes the day. 1970-01-01 has day number 25569, so it lies
// 25569 + 109205 = 134774 days after the epoch.
std::int64_t systemTimeToInt64(const SystemTime& time) {
    const std::int64_t days =
        static_cast<std::int64_t>(dayNumber(time.year, time.month, time.day)) - kFileTimeEpochDay;
    const std::int64_t milliseconds =
        ((static_cast<std::int64_t>(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 +
        time.milliseconds;
    return days * oneDayInFileTime + milliseconds * 10000;
}

// Negative input becomes 1601-01-01 00:00, and fractions of a millisecond are dropped, so
// converting back may give a slightly smaller value.
SystemTime fileTimeToSystemTime(std::int64_t fileTime) {
    if (fileTime < 0) {
        fileTime = 0;
    }
    const std::int64_t days = fileTime / oneDayInFileTime;
    std::int64_t rest = (fileTime % oneDayInFileTime) / 10000;  // milliseconds of the day
    SystemTime time;
    time.milliseconds = static_cast<std::uint16_t>(rest % 1000);
    rest /= 1000;
    time.second = static_cast<std::uint16_t>(rest % 60);
    rest /= 60;
    time.minute = static_cast<std::uint16_t>(rest % 60);
    time.hour = static_cast<std::uint16_t>(rest / 60);
    // 1601-01-01 was a Monday.
    time.dayOfWeek = static_cast<std::uint16_t>((days + 1) % 7);
    // Civil date from the days since 1601-01-01 (a year after a 400-year cycle's start).
    std::int64_t remaining = days;
    // Skips whole 400-year cycles of 146097 days, which leaves the loop below fewer than 400 years
    // to step through.
    std::int32_t year = 1601 + static_cast<std::int32_t>(remaining / 146097) * 400;
    remaining %= 146097;
    const auto yearLength = [](std::int32_t y) { return isLeapYear(y) ? 366 : 365; };
    while (remaining >= yearLength(year)) {
        remaining -= yearLength(year);
        ++year;
    }
    std::int32_t month = 1;
    // Ends by December at the latest, because remaining is less than the length of the year.
    for (;; ++month) {
        const std::int32_t length = month == 2 && isLeapYear(year) ? 29 : kMonthLengths[month - 1];
        if (remaining < length) {
            break;
        }
        remaining -= length;
    }
    time.year = static_cast<std::uint16_t>(year);
    time.month = static_cast<std::uint16_t>(month);
    time.day = static_cast<std::uint16_t>(remaining + 1);
    return time;
}

// Derives the day number and the milliseconds since midnight from m_time, not from the raw
// argument, so that all three members agree even when a negative time was raised to 0.
void CDayTime::FromFileTime(std::int64_t fileTime) {
    m_time = fileTimeToSystemTime(fileTime);
    m_dayNumber = dayNumber(m_time.year, m_time.month, m_time.day);
    m_milliseconds =
        ((m_time.hour * 60 + m_time.minute) * 60 + m_time.second) * 1000 + m_time.milliseconds;
}

// A time without a date yields an empty text; a date without a time stands alone, with no trailing
// space.
std::u16string joinDateTimeText(const std::u16string& date, const std::u16string& time) {
    if (date.empty()) {
        return {};
    }
    if (time.empty()) {
        return date;
    }
    return date + u" " + time;
}

void formatDateTimeText(const SystemTime& time, std::u16string& out) {
    vanto::TimeFields fields;
    fields.year = time.year;
    fields.month = time.month;
    fields.day = time.day;
    fields.hour = time.hour;
    fields.minute = time.minute;
    fields.second = time.second;
    fields.millisecond = time.milliseconds;
    vanto::ITimeManager& clock = *vanto::getTimeManager();
    // Date and time are both formatted from this one value, so they describe the same instant.
    const std::int64_t us = clock.fieldsToUs(fields);
    out = joinDateTimeText(clock.formatDate(us).toStdU16String(),
                           clock.formatTime(us).toStdU16String());
}
