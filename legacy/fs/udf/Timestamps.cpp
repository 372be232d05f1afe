/*
 * Turns local calendar times into UDF time stamps written in standard clock time. The rules of the
 * local zone are found by probing localtime_r through a year, day by day and then by bisection,
 * and are cached by TZ value and year behind a mutex. makeTimestamp fetches those rules, compares
 * the time with both transitions to choose a bias, and lets the C library carry the shift across
 * day and year ends. currentTimestamp feeds the present local time through the same path.
 */
#include "legacy/fs/udf/Timestamps.h"

#include "legacy/fs/ISODate.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, so that a leap day falls at the end of one: January and
    // February belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years and 719468 shifts day 0 to 1970-01-01: for that
    // date era is 4, yoe 369 and doy 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// 0 Sunday ... 6 Saturday.
int weekday(int year, int month, int day) {
    const int64_t days = daysFromCivil(year, month, day);
    return int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

// The day of the month a rule names in year.
int transitionDay(int year, const TransitionRule& rule) {
    const int first = weekday(year, rule.month, 1);
    // March 2024 begins on a Friday (5), so for a Sunday rule (0) the first match is 1 + 2 = 3;
    // the loop below takes occurrence 5 through 10, 17 and 24 to 31, and stops early in a month
    // with four Sundays.
    int day = 1 + ((rule.dayOfWeek - first) % 7 + 7) % 7;
    const int last = daysInMonth(year, rule.month);
    for (int k = 1; k < rule.occurrence && day + 7 <= last; ++k)
        day += 7;
    return day;
}

int compareInt(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

int compareWithTransitionDate(const CalendarTime& time, const TransitionRule& rule) {
    if (int c = compareInt(time.month, rule.month))
        return c;
    if (int c = compareInt(time.day, transitionDay(time.year, rule)))
        return c;
    if (int c = compareInt(time.hour, rule.hour))
        return c;
    if (int c = compareInt(time.minute, rule.minute))
        return c;
    return (time.second != 0 || time.milliseconds != 0) ? 1 : 0;
}

namespace fs::udf {

namespace {

struct Sample {
    bool ok = false;
    int isDst = 0;
    long offset = 0;  // seconds east of UTC
};

Sample sampleAt(time_t t) {
    struct tm tm {};
    Sample s;
    if (!localtime_r(&t, &tm))
        return s;
    s.ok = true;
    // A negative tm_isdst, meaning unknown, counts as standard time.
    s.isDst = tm.tm_isdst > 0;
    s.offset = tm.tm_gmtoff;
    return s;
}

// The rule of a transition at instant t, seen on the clock that was in force before it.
TransitionRule ruleOfTransition(time_t t, long offsetBefore) {
    // Adding the old offset and reading the sum as UTC gives the old wall clock: a change at 01:00
    // UTC with an offset of 3600 is a rule for 02:00.
    const time_t wall = t + offsetBefore;
    struct tm tm {};
    gmtime_r(&wall, &tm);
    TransitionRule r;
    r.month = tm.tm_mon + 1;
    r.dayOfWeek = tm.tm_wday;
    const int day = tm.tm_mday;
    // A day in the last week of its month becomes occurrence 5: in a month of 31 days the 25th
    // gives 5, the 24th gives (24 - 1) / 7 + 1 = 4.
    r.occurrence = day + 7 > daysInMonth(tm.tm_year + 1900, r.month) ? 5 : (day - 1) / 7 + 1;
    r.hour = tm.tm_hour;
    r.minute = tm.tm_min;
    return r;
}

LocalZoneRules computeRules(int year) {
    LocalZoneRules z;
    struct tm startTm {};
    startTm.tm_year = year - 1900;
    startTm.tm_mday = 1;
    const time_t yearStart = timegm(&startTm);
    startTm.tm_year = year + 1 - 1900;
    const time_t yearEnd = timegm(&startTm);

    // Walk the year a day at a time (with a day of margin, the zone's offset is below one day);
    // every change of the daylight flag is narrowed down to the second.
    constexpr time_t kDay = 86400;
    Sample previous = sampleAt(yearStart - kDay);
    if (!previous.ok)
        return z;
    z.known = true;
    long standardOffset = previous.isDst ? 0 : previous.offset;
    bool haveStandardOffset = !previous.isDst;
    long daylightOffset = 0;
    bool haveStart = false, haveEnd = false;
    for (time_t t = yearStart - kDay; t < yearEnd + kDay;) {
        const time_t next = t + kDay;
        const Sample s = sampleAt(next);
        if (!s.ok)
            return LocalZoneRules{};
        if (!s.isDst) {
            standardOffset = s.offset;
            haveStandardOffset = true;
        }
        if (s.isDst != previous.isDst) {
            time_t lo = t, hi = next;  // flag as before at lo, as after at hi
            while (hi - lo > 1) {
                const time_t mid = lo + (hi - lo) / 2;
                if (sampleAt(mid).isDst == previous.isDst)
                    lo = mid;
                else
                    hi = mid;
            }
            const Sample before = sampleAt(lo);
            const TransitionRule rule = ruleOfTransition(hi, before.offset);
            struct tm wallTm {};
            const time_t wall = hi + before.offset;
            gmtime_r(&wall, &wallTm);
            // The margin days can hold a transition of a neighbouring year; the wall clock before
            // the change decides which year owns it.
            if (wallTm.tm_year + 1900 == year) {
                if (s.isDst) {
                    z.daylightDate = rule;
                    standardOffset = before.offset;
                    haveStandardOffset = true;
                    daylightOffset = s.offset;
                    haveStart = true;
                } else {
                    z.standardDate = rule;
                    daylightOffset = before.offset;
                    haveEnd = true;
                }
            }
        }
        previous = s;
        t = next;
    }
    if (!haveStandardOffset)
        standardOffset = previous.offset;
    // The bias has the opposite sign of the offset: 3600 seconds east gives -60, and a daylight
    // offset of 7200 then gives a daylightBias of -60 as well.
    z.bias = int(-standardOffset / 60);
    z.standardBias = 0;
    z.hasDaylight = haveStart && haveEnd;
    if (z.hasDaylight)
        z.daylightBias = int(-(daylightOffset - standardOffset) / 60);
    else
        z.standardDate = z.daylightDate = TransitionRule{};
    return z;
}

}  // namespace

LocalZoneRules localZoneRules(int year) {
    static std::mutex lock;
    static std::map<std::pair<std::string, int>, LocalZoneRules> cache;
    std::lock_guard guard(lock);
    // localtime_r need not look at TZ by itself; tzset makes the rules computed below belong to
    // the same TZ value as the key.
    tzset();
    const char* tz = std::getenv("TZ");
    // A TZ of "" and no TZ at all are different zones (UTC and the system's zone).
    std::pair<std::string, int> key{tz ? std::string("=") + tz : std::string(), year};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, computeRules(year)).first;
    return it->second;
}

Timestamp makeTimestamp(const CalendarTime& local) {
    const LocalZoneRules zone = localZoneRules(local.year);
    bool daylight = false;
    if (zone.known && zone.hasDaylight) {
        const bool afterStart = compareWithTransitionDate(local, zone.daylightDate) >= 0;
        const bool beforeEnd = compareWithTransitionDate(local, zone.standardDate) < 0;
        // With a start in October and an end in April, a January time is before the end and counts
        // as daylight, while one in July is neither.
        if (zone.daylightDate.month >= zone.standardDate.month)
            daylight = afterStart ||
                       beforeEnd;  // southern hemisphere: the daylight period spans the new year
        else
            daylight = afterStart && beforeEnd;
    }
    const int biasMinutes = daylight ? zone.daylightBias : zone.standardBias;

    struct tm tm {};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    time_t t = timegm(&tm) + time_t(biasMinutes) * 60;
    struct tm adjusted {};
    gmtime_r(&t, &adjusted);

    Timestamp ts;
    ts.type = 1;
    ts.zoneOffset = zone.known ? int16_t(-zone.bias) : kUnknownTimeZone;
    ts.year = uint16_t(adjusted.tm_year + 1900);
    ts.month = uint8_t(adjusted.tm_mon + 1);
    ts.day = uint8_t(adjusted.tm_mday);
    ts.hour = uint8_t(adjusted.tm_hour);
    ts.minute = uint8_t(adjusted.tm_min);
    ts.second = uint8_t(adjusted.tm_sec);
    ts.centiseconds = uint8_t(local.milliseconds / 10);
    // 987 milliseconds split into 98 centiseconds and 7 left over, which are 70 hundreds of
    // microseconds.
    ts.hundredsOfMicroseconds = uint8_t((local.milliseconds % 10) * 10);
    ts.microseconds = 0;
    return ts;
}

Timestamp currentTimestamp() {
    // The clock the ISO trees read too: a fixed one gives fixed descriptors.
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    const uint64_t ticks = CurrentZonedTime().utcTime;
    struct timespec now {};
    // ticks counts nanoseconds from 1601; the cast to a signed type before the subtraction lets
    // times before 1970 come out negative.
    now.tv_sec = time_t(int64_t(ticks / 1000000000u) - kSecondsFrom1601To1970);
    now.tv_nsec = long(ticks % 1000000000u);
    struct tm tm {};
    Timestamp unknown;
    if (!localtime_r(&now.tv_sec, &tm))
        return unknown;
    CalendarTime local;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    local.milliseconds = int(now.tv_nsec / 1000000);
    return makeTimestamp(local);
}

}  // namespace fs::udf
