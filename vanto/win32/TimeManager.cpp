/*
 * Converts between points in time, calendar fields and display text, with a time value being a
 * count of microseconds since 1900-01-01. The calendar helpers at the top work by pure arithmetic
 * and know no zone; the zone comes in through offsetSecondsAt, mktime and the C library's timezone
 * variable. Reading the zone and building the locale are slow, so refreshZone and userTimeLocale
 * keep their last result and look at the environment again on each call. The class methods combine
 * these pieces: fields are checked and turned into a value, shifted by the zone offset, and broken
 * down again.
 */
#include "vanto/win32/TimeManager.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "vanto/core/Exception.h"

namespace vanto::win32 {
namespace {

constexpr std::int64_t kUsPerSecond = 1000000;
constexpr std::int64_t kUsPerDay = 86400 * kUsPerSecond;
// Days between 1900-01-01 (a Monday) and 1970-01-01.
constexpr std::int64_t kDaysBefore1970 = 25567;

// Division that rounds towards minus infinity, where the plain operator rounds towards zero.
// Values before the epoch need this: floorDiv(-1, 1000) is -1, while -1 / 1000 is 0, which would
// put the last instant before a boundary on the wrong side of it.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The calendar date of a count of days since 1970-01-01 (proleptic Gregorian calendar).
void civilFromDays(std::int64_t days, std::int32_t& year, std::int32_t& month, std::int32_t& day) {
    // Moves day 0 to 0000-03-01. With years starting in March the leap day is the last day of the
    // year, so month lengths follow one formula. An era is 400 years, or 146097 days. For
    // 1970-01-01 (days 0) the sum 719468 gives era 4 and dayOfEra 135080.
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. Continuing with dayOfEra 135080: (135080 -
    // 92 + 3 - 0) / 365 is 369, and dayOfYear below becomes 306.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and 153 is the number of days in five months from March on.
    // dayOfYear 306 gives monthIndex 10 and day 1; index 10 is January, which belongs to the next
    // calendar year, so the year is 369 + 1600 + 1 = 1970.
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<std::int32_t>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<std::int32_t>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<std::int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// The count of days since 1970-01-01 of a calendar date.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // The inverse of civilFromDays, with the same March-based year: January and February count as
    // months 10 and 11 of the year before. 1970-01-01 becomes year 1969, era 4, dayOfYear 306 and
    // dayOfEra 135080, which gives 0. The date is not checked here; areValidFields does that for
    // the callers.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Whether the fields (year to millisecond) name a date and time of the calendar.
bool areValidFields(const TimeFields& f) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked first because it indexes kDays below. A second of 60 is refused, and
    // microsecond and dayOfWeek are not looked at.
    if (f.month < 1 || f.month > 12 || f.day < 1) {
        return false;
    }
    const int days = kDays[f.month - 1] + (f.month == 2 && isLeapYear(f.year) ? 1 : 0);
    return f.day <= days && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 &&
           f.second >= 0 && f.second <= 59 && f.millisecond >= 0 && f.millisecond <= 999;
}

// The value of valid fields, down to the millisecond, without any zone.
std::int64_t valueOfFields(const TimeFields& f) {
    // daysFromCivil counts from 1970, so the constant moves the count to 1900. 1900-01-02 01:00:00
    // is one day and 3600 seconds, which gives 90,000,000,000. The microsecond field does not
    // enter the value.
    const std::int64_t days = daysFromCivil(f.year, f.month, f.day) + kDaysBefore1970;
    return days * kUsPerDay +
           ((f.hour * 60 + f.minute) * 60 + static_cast<std::int64_t>(f.second)) * kUsPerSecond +
           f.millisecond * std::int64_t{1000};
}

// Fills year to microsecond and the day of the week from a value, without any zone.
void breakDown(TimeFields& out, std::int64_t us) {
    // Floor division keeps usOfDay between 0 and one day less a microsecond, also for values
    // before 1900. The value -1 is day -1 with usOfDay 86,399,999,999, that is 1899-12-31
    // 23:59:59.999 and 999 microseconds.
    const std::int64_t days = floorDiv(us, kUsPerDay);
    const std::int64_t usOfDay = us - days * kUsPerDay;
    civilFromDays(days - kDaysBefore1970, out.year, out.month, out.day);
    out.hour = static_cast<std::int32_t>(usOfDay / (3600 * kUsPerSecond));
    out.minute = static_cast<std::int32_t>(usOfDay / (60 * kUsPerSecond) % 60);
    out.second = static_cast<std::int32_t>(usOfDay / kUsPerSecond % 60);
    out.millisecond = static_cast<std::int32_t>(usOfDay / 1000 % 1000);
    out.microsecond = static_cast<std::int32_t>(usOfDay % 1000);
    // Adding 7 keeps the sum positive when days % 7 is negative. Day 0 gives 8 % 7 = 1, Monday,
    // and day -1 gives 7 % 7 = 0, Sunday.
    out.dayOfWeek = static_cast<std::int32_t>((days % 7 + 7 + 1) % 7);  // 1900-01-01: Monday
}

// The fields of a result of the record conversions: down to the second, zoneMinutes 0.
TimeFields recordOf(std::int64_t us) {
    TimeFields out;
    breakDown(out, us);
    out.millisecond = 0;
    out.microsecond = 0;
    return out;
}

time_t secondsSinceUnixEpoch(std::int64_t us) {
    // Rounds down, so half a second before 1970 is second -1 and not second 0.
    return static_cast<time_t>(floorDiv(us - kUnixEpochUs, kUsPerSecond));
}

// Reads the zone again when TZ names another one than at the last look, and otherwise at most
// once a second: tzset looks at the zone file on every call, which costs more than the
// conversions that follow (a folder of 20,000 files converts 60,000 dates).
void refreshZone() {
    static std::mutex lock;
    static std::string lastZone;
    static bool read = false;
    static std::chrono::steady_clock::time_point readAt;
    const char* const variable = std::getenv("TZ");
    // The leading "=" keeps a TZ that is set but empty apart from one that is not set; the C
    // library treats the two differently.
    const std::string zone = variable ? std::string("=") + variable : std::string();
    const auto now = std::chrono::steady_clock::now();
    // The lock covers the statics, which all threads share. The steady clock is used for the age
    // so that setting the system clock cannot stretch or shorten the one-second limit.
    const std::lock_guard<std::mutex> guard(lock);
    if (!read || zone != lastZone || now - readAt >= std::chrono::seconds(1)) {
        ::tzset();
        lastZone = zone;
        readAt = now;
        read = true;
    }
}

// Local minus UTC in seconds at a UTC time, with the zone as TZ gives it now.
std::int64_t offsetSecondsAt(std::int64_t utcUs) {
    // localtime_r need not read TZ itself, so the zone has to be brought up to date first. When
    // the time cannot be converted the offset is 0, which treats local time as UTC.
    refreshZone();
    const time_t seconds = secondsSinceUnixEpoch(utcUs);
    tm broken{};
    return localtime_r(&seconds, &broken) ? broken.tm_gmtoff : 0;
}

std::int64_t nowUs() {
    const auto sinceUnixEpoch = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return sinceUnixEpoch.count() + kUnixEpochUs;
}

// The user's locale for dates and times, from the environment; the C locale when there is
// none.
class CUserTimeLocale {
public:
    // The empty name makes newlocale choose by the environment. It fails when the variables name a
    // locale that is not installed, hence the second attempt with "C".
    CUserTimeLocale() : m_locale(::newlocale(LC_TIME_MASK, "", nullptr)) {
        if (m_locale == nullptr) {
            m_locale = ::newlocale(LC_TIME_MASK, "C", nullptr);
        }
    }
    ~CUserTimeLocale() {
        if (m_locale != nullptr) {
            ::freelocale(m_locale);
        }
    }
    // The destructor frees the handle, so a copy would free it a second time.
    CUserTimeLocale(const CUserTimeLocale&) = delete;
    CUserTimeLocale& operator=(const CUserTimeLocale&) = delete;

    std::string info(nl_item item) const {
        return m_locale != nullptr ? ::nl_langinfo_l(item, m_locale) : "";
    }

    // The formatted text; empty when formatting fails or gives nothing.
    std::string format(const std::string& pattern, const TimeFields& fields) const {
        if (m_locale == nullptr || pattern.empty()) {
            return {};
        }
        tm broken{};
        broken.tm_year = fields.year - 1900;
        broken.tm_mon = fields.month - 1;
        broken.tm_mday = fields.day;
        broken.tm_hour = fields.hour;
        broken.tm_min = fields.minute;
        broken.tm_sec = fields.second;
        broken.tm_wday = fields.dayOfWeek;
        char buffer[256];
        // strftime_l returns 0 both when the text does not fit the buffer and when it is empty,
        // and the buffer's content is then not to be used. Building the string from the length
        // turns both cases into an empty text.
        const std::size_t length =
            ::strftime_l(buffer, sizeof buffer, pattern.c_str(), &broken, m_locale);
        return std::string(buffer, length);
    }

private:
    locale_t m_locale;
};

// The user's time locale, kept per thread for as long as the variables that choose it stay
// the same: making one reads the locale files, which costs far more than the formatting (a
// file list formats thousands of times at once).
const CUserTimeLocale& userTimeLocale() {
    // Being per thread, the cached locale needs no lock. The returned reference lasts until the
    // same thread calls again with changed variables, so callers use it at once and do not store
    // it.
    thread_local std::string chosenBy;
    thread_local std::unique_ptr<CUserTimeLocale> locale;
    std::string environment;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        environment += value != nullptr ? value : "";
        // The separator keeps the three values apart: without it, a value moved from LC_TIME to
        // LANG would give the same key.
        environment += '\n';
    }
    if (!locale || environment != chosenBy) {
        locale = std::make_unique<CUserTimeLocale>();
        chosenBy = std::move(environment);
    }
    return *locale;
}

}  // namespace

// Works in two passes. The first spells out the composite conversions and repeats through
// recursion until nothing changes, since a locale's format may itself contain %T or %r; a format
// that contains its own conversion is not inserted. The second removes the seconds. With "%r" and
// an empty amPmFormat the first gives "%I:%M:%S %p" and the second "%I:%M %p".
std::string timeFormatWithoutSeconds(const std::string& format, const std::string& amPmFormat,
                                     const std::string& timeFormat) {
    std::string spelled;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            spelled += format[i];
            continue;
        }
        const char conversion = format[++i];
        if (conversion == 'T') {
            spelled += "%H:%M:%S";
        } else if (conversion == 'r' && amPmFormat.find("%r") == std::string::npos) {
            spelled += amPmFormat.empty() ? "%I:%M:%S %p" : amPmFormat;
        } else if (conversion == 'X' && timeFormat.find("%X") == std::string::npos) {
            spelled += timeFormat.empty() ? "%H:%M:%S" : timeFormat;
        } else {
            spelled += '%';
            spelled += conversion;
        }
    }
    if (spelled != format) {
        return timeFormatWithoutSeconds(spelled, amPmFormat, timeFormat);
    }
    // Drops each %S together with the separator before it.
    std::string result;
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        if (spelled[i] == '%' && i + 1 < spelled.size()) {
            if (spelled[i + 1] == 'S') {
                if (!result.empty() && (result.back() == ':' || result.back() == '.')) {
                    result.pop_back();
                }
                ++i;
                continue;
            }
            // Copies a conversion as a pair, so in "%%S" the second "%" is not taken for the start
            // of a "%S".
            result += spelled[i];
            result += spelled[++i];
            continue;
        }
        result += spelled[i];
    }
    return result;
}

std::int64_t CTimeManager::getCurrentTimeMs() {
    return getCurrentTimeUs() / 1000;
}

std::int64_t CTimeManager::getCurrentTimeUs() {
    return nowUs();
}

void CTimeManager::getUtcTimeFields(TimeFields& out) {
    out = recordOf(nowUs());
}

void CTimeManager::getLocalTimeFields(TimeFields& out) {
    // The clock is read once, so the offset and the fields belong to the same instant.
    const std::int64_t now = nowUs();
    const std::int64_t offsetSeconds = offsetSecondsAt(now);
    out = recordOf(now + offsetSeconds * kUsPerSecond);
    // Whole minutes, rounded.
    out.zoneMinutes = static_cast<std::int32_t>(floorDiv(offsetSeconds + 30, 60));
}

void CTimeManager::localFieldsToUtc(TimeFields& out, const TimeFields& in) {
    // Fields that name no real date are handed back unchanged instead of raising an error, unlike
    // in fieldsToUs. The input is fully read before out is written, so both may be the same
    // object. Milliseconds are taken off, and the result is whole seconds.
    if (!areValidFields(in)) {
        out = in;
        return;
    }
    const std::int64_t local = valueOfFields(in) - in.millisecond * std::int64_t{1000};
    out = recordOf(localToUtcUs(local));
}

void CTimeManager::utcFieldsToLocal(TimeFields& out, const TimeFields& in) {
    if (!areValidFields(in)) {
        out = in;
        return;
    }
    const std::int64_t utc = valueOfFields(in) - in.millisecond * std::int64_t{1000};
    out = recordOf(utcToLocalUs(utc));
}

void CTimeManager::msToLocalFields(TimeFields& out, std::int64_t utcMs) {
    usToLocalFields(out, utcMs * 1000);
}

void CTimeManager::usToLocalFields(TimeFields& out, std::int64_t utcUs) {
    const std::int64_t offset = getLocalOffsetUs(utcUs);
    // usToFields sets both offsets to 0, so they have to be filled in after it.
    usToFields(out, utcUs + offset);
    out.standardOffset = getStandardOffsetUs();
    out.appliedOffset = offset;
}

void CTimeManager::msToFields(TimeFields& out, std::int64_t ms) {
    usToFields(out, ms * 1000);
}

void CTimeManager::usToFields(TimeFields& out, std::int64_t us) {
    breakDown(out, us);
    out.standardOffset = 0;
    out.appliedOffset = 0;
}

// Takes the fields by value because fieldsToUs writes the day of the week into its argument; the
// caller's fields stay as they are.
std::int64_t CTimeManager::localFieldsToUs(TimeFields in) {
    return localToUtcUs(fieldsToUs(in));
}

std::int64_t CTimeManager::localFieldsToMs(TimeFields in) {
    return localFieldsToUs(in) / 1000;
}

std::int64_t CTimeManager::fieldsToUs(TimeFields& in) {
    if (!areValidFields(in)) {
        throw CInvalidArgError(String("the fields are no valid date and time"),
                               String("CTimeManager::fieldsToUs"), this);
    }
    // The day of the week is worked out from the value and written back, whatever the caller had
    // put there. The microsecond field is ignored, so the result is a whole number of
    // milliseconds.
    const std::int64_t value = valueOfFields(in);
    TimeFields weekday;
    breakDown(weekday, value);
    in.dayOfWeek = weekday.dayOfWeek;
    return value;
}

std::int64_t CTimeManager::fieldsToMs(TimeFields& in) {
    return fieldsToUs(in) / 1000;
}

std::int64_t CTimeManager::getStandardOffsetUs() {
    refreshZone();
    // The C library's timezone variable counts seconds west of UTC, without daylight saving, so
    // the sign is turned: one hour east is -3600 there and 3,600,000,000 here.
    return -static_cast<std::int64_t>(timezone) * kUsPerSecond;
}

std::int64_t CTimeManager::getLocalOffsetUs(std::int64_t utcUs) {
    return offsetSecondsAt(utcUs) * kUsPerSecond;
}

std::int64_t CTimeManager::utcToLocalUs(std::int64_t utcUs) {
    // Drops what is below a millisecond, rounding down: 1,234,567 becomes 1,234,000 before the
    // offset is added.
    return floorDiv(utcUs, 1000) * 1000 + getLocalOffsetUs(utcUs);
}

std::int64_t CTimeManager::localToUtcUs(std::int64_t localUs) {
    refreshZone();
    // mktime knows only whole seconds, so the milliseconds are split off here and added again at
    // the end, and anything finer is dropped. 5,250,700 gives ms 5250, wholeSecondsUs 5,000,000
    // and msOfSecond 250,000. Rounding down keeps msOfSecond from 0 to 999,000 for negative values
    // too.
    const std::int64_t ms = floorDiv(localUs, 1000);
    const std::int64_t wholeSecondsUs = floorDiv(localUs, kUsPerSecond) * kUsPerSecond;
    TimeFields local;
    breakDown(local, wholeSecondsUs);
    tm broken{};
    broken.tm_year = local.year - 1900;
    broken.tm_mon = local.month - 1;
    broken.tm_mday = local.day;
    broken.tm_hour = local.hour;
    broken.tm_min = local.minute;
    broken.tm_sec = local.second;
    broken.tm_isdst = -1;  // the zone's rules decide
    const time_t seconds = ::mktime(&broken);
    const std::int64_t msOfSecond = ms * 1000 - wholeSecondsUs;
    return static_cast<std::int64_t>(seconds) * kUsPerSecond + kUnixEpochUs + msOfSecond;
}

String CTimeManager::formatDate(std::int64_t us) {
    TimeFields fields;
    // The value is formatted as it stands, with no zone applied; a caller who wants local time
    // shifts it first, for example with utcToLocalUs.
    usToFields(fields, us);
    const CUserTimeLocale& locale = userTimeLocale();
    return String::fromUTF8(locale.format(locale.info(D_FMT), fields).c_str());
}

String CTimeManager::formatTime(std::int64_t us) {
    TimeFields fields;
    usToFields(fields, us);
    const CUserTimeLocale& locale = userTimeLocale();
    const std::string pattern =
        timeFormatWithoutSeconds(locale.info(T_FMT), locale.info(T_FMT_AMPM), locale.info(T_FMT));
    return String::fromUTF8(locale.format(pattern, fields).c_str());
}

String CTimeManager::formatDateTime(std::int64_t us) {
    const String date = formatDate(us);
    // Without a date the whole text is empty, even if a time could be formatted; without a time
    // the date stands alone, with no trailing space.
    if (date.isEmpty()) {
        return String("");
    }
    const String time = formatTime(us);
    if (time.isEmpty()) {
        return date;
    }
    return date + String(" ") + time;
}

void createTimeManager(P<ITimeManager>& holder) {
    holder = newObject<CTimeManager>();
}

}  // namespace vanto::win32
