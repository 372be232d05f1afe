#include "vanto/win32/TimeManager.h"

#include <time.h>

#include <chrono>

namespace vanto::win32 {
namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The calendar date of a count of days since 1970-01-01 (proleptic Gregorian calendar).
void civilFromDays(std::int64_t days, std::int32_t& year, std::int32_t& month, std::int32_t& day) {
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<std::int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<std::int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<std::int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

std::int64_t CTimeManager::getCurrentTimeMs() {
    const auto sinceUnixEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return sinceUnixEpoch.count() + kUnixEpochMs;
}

void CTimeManager::msToLocalFields(TimeFields& out, std::int64_t utcMs) {
    // Reads TZ again, so that a changed zone applies and the standard offset is current.
    tzset();
    const std::int64_t unixMs = utcMs - kUnixEpochMs;
    const time_t seconds = static_cast<time_t>(floorDiv(unixMs, 1000));
    std::int64_t offsetSeconds = 0;
    tm broken{};
    if (localtime_r(&seconds, &broken)) {
        offsetSeconds = broken.tm_gmtoff;
    }
    const std::int64_t localMs = unixMs + offsetSeconds * 1000;
    const std::int64_t days = floorDiv(localMs, 86400000);
    const std::int64_t msOfDay = localMs - days * 86400000;
    civilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<std::int32_t>(msOfDay / 3600000);
    out.minute = static_cast<std::int32_t>(msOfDay / 60000 % 60);
    out.second = static_cast<std::int32_t>(msOfDay / 1000 % 60);
    out.millisecond = static_cast<std::int32_t>(msOfDay % 1000);
    out.microsecond = 0;
    // 1970-01-01 was a Thursday.
    out.dayOfWeek = static_cast<std::int32_t>((days % 7 + 7 + 4) % 7);
    out.standardOffset = -static_cast<std::int64_t>(timezone) * 1000000;
    out.appliedOffset = offsetSeconds * 1000000;
}

void createTimeManager(P<ITimeManager>& holder) {
    holder = newObject<CTimeManager>();
}

}  // namespace vanto::win32
