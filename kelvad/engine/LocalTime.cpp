/*
 * Turns UTC engine times into local ones along two paths. The first asks the system for the offset
 * at that moment. The second takes a zone record, lets getDaylightPeriod compare the time with the
 * two transition dates, and applies the matching bias. The record for the second path is itself
 * derived from the system by sampling a year of offsets and locating its changes. Calendar
 * arithmetic rests on a pair of day-count conversions relative to 1970, and the sources are passed
 * in as functions so that either path can be driven separately.
 */
#include "kelvad/engine/LocalTime.h"

#include <chrono>
#include <vector>

#include "vanto/core/TimeManager.h"

namespace {

constexpr int64_t kMsPerDay = 86'400'000LL;
constexpr int64_t kNsPerMs = 1'000'000LL;
constexpr uint64_t kFileTimeUnitsPerMs = 10'000;
// Days from 1601-01-01 to 1970-01-01 and from 1900-01-01 to 1970-01-01.
constexpr int64_t kDays1601To1970 = 134'774;
constexpr int64_t kSeconds1900To1970 = 2'208'988'800LL;
// The difference is 109,207 days; subtracting it moves a millisecond count from the 1601 origin to
// the 1900 origin of the time manager.
constexpr int64_t kMsFrom1601To1900 = (kDays1601To1970 - 25'567) * kMsPerDay;
constexpr int64_t kSecondsPerDay = 86'400;
constexpr int32_t kLastWeek = 5;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // January and February count as months of the previous year, so years begin in March and the
    // leap day falls at the very end, where it shifts no other month.
    year -= month <= 2 ? 1 : 0;
    // The adjustment makes the division round down for negative years too, which keeps yearOfEra
    // within 0-399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // The 153/5 factor reproduces the 31 and 30 day pattern of the months from March on. For
    // 1970-01-01 the year is 1969 and the month index 10, so dayOfYear is 306, dayOfEra 135,080
    // and the result 0.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

void civilFromDays(int64_t days, int32_t& year, int32_t& month, int32_t& day) {
    days += 719'468;
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const int64_t dayOfEra = days - era * 146'097;
    // The corrections take out the leap days before dividing by 365. Day 0 gives dayOfEra 135,080
    // and (135,080 - 92 + 3 - 0) / 365 = 369, which with era 4 is the March-based year 1969; its
    // day 306 then becomes 1 January 1970.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int32_t>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int32_t>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// 0 Sunday to 6; 1970-01-01 was a Thursday.
int32_t weekdayOfDays(int64_t daysSince1970) {
    // The added 7 keeps the sum positive for days before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3,
    // a Wednesday.
    return static_cast<int32_t>(((daysSince1970 % 7) + 7 + 4) % 7);
}

int32_t daysInMonth(int32_t year, int32_t month) {
    const int32_t nextYear = month == 12 ? year + 1 : year;
    const int32_t nextMonth = month == 12 ? 1 : month + 1;
    return static_cast<int32_t>(daysFromCivil(nextYear, nextMonth, 1) -
                                daysFromCivil(year, month, 1));
}

// The engine time moved by a signed number of nanoseconds, wrapping as unsigned arithmetic
// does.
uint64_t shifted(uint64_t time, int64_t nanoseconds) {
    return time + static_cast<uint64_t>(nanoseconds);
}

// A rule's date of a local moment given in seconds since 1970 (as if UTC).
SSystemTime ruleOfLocalSeconds(int64_t localSeconds) {
    // Rounds down for negative times, so that secondOfDay stays within 0-86,399: second -1 is day
    // -1, second 86,399.
    const int64_t days = localSeconds >= 0 ? localSeconds / kSecondsPerDay
                                           : (localSeconds - kSecondsPerDay + 1) / kSecondsPerDay;
    const int64_t secondOfDay = localSeconds - days * kSecondsPerDay;
    SSystemTime rule;
    int32_t year = 0;
    int32_t day = 0;
    civilFromDays(days, year, rule.month, day);
    rule.dayOfWeek = weekdayOfDays(days);
    // A date with fewer than seven days of its month after it is stored as the last such weekday:
    // 25 March gives week 5, since 32 > 31, while 8 March gives (8 - 1) / 7 + 1 = 2.
    rule.day = day + 7 > daysInMonth(year, rule.month) ? kLastWeek : (day - 1) / 7 + 1;
    rule.hour = static_cast<int32_t>(secondOfDay / 3600);
    rule.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    return rule;
}

// One change of offset: utcSeconds is the first second at which the new offset holds, and before
// and after are local minus UTC in seconds.
struct STransition {
    int64_t utcSeconds = 0;
    int64_t before = 0;
    int64_t after = 0;
};

}  // namespace

SSystemTime systemTimeOfEngineTime(uint64_t time) {
    // Dividing while the value is still unsigned brings even the largest engine time into the
    // signed range before the cast. The result is never negative, so plain division and remainder
    // suffice below.
    const auto ms = static_cast<int64_t>(time / kNanosecondsPerFileTimeUnit / kFileTimeUnitsPerMs);
    const int64_t days = ms / kMsPerDay;
    const int64_t msOfDay = ms % kMsPerDay;
    SSystemTime out;
    civilFromDays(days - kDays1601To1970, out.year, out.month, out.day);
    out.dayOfWeek = weekdayOfDays(days - kDays1601To1970);
    out.hour = static_cast<int32_t>(msOfDay / 3'600'000);
    out.minute = static_cast<int32_t>(msOfDay / 60'000 % 60);
    out.second = static_cast<int32_t>(msOfDay / 1000 % 60);
    out.milliseconds = static_cast<int32_t>(msOfDay % 1000);
    return out;
}

// dayOfWeek is ignored and no field is range-checked; excess hours, minutes or seconds simply
// carry over, so hour 24 is midnight of the next day.
uint64_t engineTimeOfSystemTime(const SSystemTime& fields) {
    const int64_t days = daysFromCivil(fields.year, fields.month, fields.day) + kDays1601To1970;
    const int64_t ms =
        days * kMsPerDay +
        ((static_cast<int64_t>(fields.hour) * 60 + fields.minute) * 60 + fields.second) * 1000 +
        fields.milliseconds;
    return static_cast<uint64_t>(ms) * static_cast<uint64_t>(kNsPerMs);
}

int32_t compareTransitionDate(const SSystemTime& t, const SSystemTime& rule) {
    if (t.month != rule.month) {
        return t.month < rule.month ? -1 : 1;
    }
    // The rule's weekday on or after the first of t's month, then whole weeks on while the
    // week number is not reached and the month goes on (week 5: the last one).
    const int32_t firstWeekday = weekdayOfDays(daysFromCivil(t.year, t.month, 1));
    // For the last Sunday of March 2024, the 1st is a Friday (5), so the first Sunday is 1 + (0 -
    // 5 + 7) % 7 = 3. Four steps of seven days then reach the 31st. In a shorter run the month's
    // end stops the loop after three steps.
    int32_t transitionDay = 1 + (rule.dayOfWeek - firstWeekday + 7) % 7;
    const int32_t lastDay = daysInMonth(t.year, t.month);
    for (int32_t week = 1; week < rule.day && transitionDay + 7 <= lastDay; ++week) {
        transitionDay += 7;
    }
    if (t.day != transitionDay) {
        return t.day < transitionDay ? -1 : 1;
    }
    if (t.hour != rule.hour) {
        return t.hour < rule.hour ? -1 : 1;
    }
    if (t.minute != rule.minute) {
        return t.minute < rule.minute ? -1 : 1;
    }
    // The rule has no seconds, so only the exact start of its minute counts as equal.
    return t.second != 0 || t.milliseconds != 0 ? 1 : 0;
}

int32_t getDaylightPeriod(uint64_t time, const STimeZoneInformation& zone) {
    if (zone.daylightDate.month == 0) {
        return kNoDaylightRule;
    }
    // Since UTC is local plus bias, the bias is subtracted. The start of daylight time is judged
    // on the standard clock and its end on the daylight clock, because each transition date is
    // written in the time valid just before it.
    const SSystemTime standardView = systemTimeOfEngineTime(shifted(
        time, -static_cast<int64_t>(zone.bias + zone.standardBias) * kNanosecondsPerMinute));
    int32_t daylightStarted = compareTransitionDate(standardView, zone.daylightDate);
    const SSystemTime daylightView = systemTimeOfEngineTime(shifted(
        time, -static_cast<int64_t>(zone.bias + zone.daylightBias) * kNanosecondsPerMinute));
    int32_t daylightEnded = compareTransitionDate(daylightView, zone.standardDate);
    // The two views may fall on both sides of New Year.
    if (daylightView.year > standardView.year) {
        daylightEnded = 1;
    } else if (daylightView.year < standardView.year) {
        daylightStarted = 1;
    }
    if (zone.daylightDate.month < zone.standardDate.month) {
        return daylightStarted >= 0 && daylightEnded < 0 ? kDaylightPeriod : kStandardPeriod;
    }
    // Daylight time spans the turn of the year.
    return daylightStarted >= 0 || daylightEnded < 0 ? kDaylightPeriod : kStandardPeriod;
}

uint64_t toLocalTime(uint64_t time, bool preferRules) {
    return toLocalTime(time, preferRules, systemLocalTimeSources());
}

uint64_t toLocalTime(uint64_t time, bool preferRules, const SLocalTimeSources& sources) {
    if (!preferRules && sources.systemOffsetMs) {
        const auto utcMs =
            static_cast<int64_t>(time / kNanosecondsPerFileTimeUnit / kFileTimeUnitsPerMs);
        if (const std::optional<int64_t> offsetMs = sources.systemOffsetMs(utcMs)) {
            return shifted(time, *offsetMs * kNsPerMs);
        }
    }
    // Without a zone source the default record applies: no bias and no daylight rule, so the time
    // comes back unchanged.
    const STimeZoneInformation zone = sources.zone ? sources.zone() : STimeZoneInformation{};
    int64_t bias = zone.bias;
    switch (getDaylightPeriod(time, zone)) {
        case kStandardPeriod:
            bias += zone.standardBias;
            break;
        case kDaylightPeriod:
            bias += zone.daylightBias;
            break;
        default:
            break;
    }
    return shifted(time, -bias * kNanosecondsPerMinute);
}

void fileTimeToEngineDate(vorx::SNodeTime& out, uint64_t fileTime) {
    fileTimeToEngineDate(out, fileTime, systemLocalTimeSources());
}

void fileTimeToEngineDate(vorx::SNodeTime& out, uint64_t fileTime,
                          const SLocalTimeSources& sources) {
    out.utcTime = fileTime * kNanosecondsPerFileTimeUnit;
    // The unsigned difference wraps for zones behind UTC, and the cast turns it back into a
    // negative offset.
    out.zoneOffset = static_cast<int64_t>(toLocalTime(out.utcTime, false, sources) - out.utcTime);
}

STimeZoneInformation zoneInformationFromOffsets(int32_t year,
                                                const std::function<int64_t(int64_t)>& offsetAt,
                                                int64_t standardOffset) {
    STimeZoneInformation zone;
    // Bias has the opposite sign of an offset and counts minutes: an offset of 3600 seconds
    // becomes -60.
    zone.bias = static_cast<int32_t>(-standardOffset / 60);
    const int64_t start = daysFromCivil(year, 1, 1) * kSecondsPerDay;
    const int64_t end = daysFromCivil(year + 1, 1, 1) * kSecondsPerDay;
    // Offsets change a few times a year at most: look once a day, then find the second.
    std::vector<STransition> changes;
    int64_t previous = offsetAt(start);
    // The end itself is sampled as well, so a change during the last day of the year is still
    // noticed.
    for (int64_t day = start + kSecondsPerDay; day <= end; day += kSecondsPerDay) {
        const int64_t offset = offsetAt(day);
        if (offset == previous) {
            continue;
        }
        int64_t low = day - kSecondsPerDay;  // still the previous offset
        int64_t high = day;                  // already the new one
        // low keeps the previous offset and high a different one. Once they are one second apart,
        // high is the first second of the new offset; a day takes about 17 halvings.
        while (high - low > 1) {
            const int64_t middle = low + (high - low) / 2;
            (offsetAt(middle) == previous ? low : high) = middle;
        }
        changes.push_back(STransition{high, previous, offset});
        previous = offset;
    }
    const STransition* into = nullptr;
    const STransition* back = nullptr;
    for (const STransition& change : changes) {
        if (change.before == standardOffset && change.after != standardOffset) {
            // A second change in the same direction clears the pointer, so a year with two of them
            // fails the pattern check below.
            into = into ? nullptr : &change;
        } else if (change.before != standardOffset && change.after == standardOffset) {
            back = back ? nullptr : &change;
        }
    }
    if (changes.size() != 2 || !into || !back || into->after != back->before) {
        return zone;
    }
    const int64_t daylightOffset = into->after;
    zone.daylightBias = static_cast<int32_t>(-(daylightOffset - standardOffset) / 60);
    // Daylight time begins at a moment of local standard time and ends at one of local
    // daylight time.
    zone.daylightDate = ruleOfLocalSeconds(into->utcSeconds + standardOffset);
    // If both changes happen at 01:00 UTC with offsets of 3600 and 7200, daylight time begins at
    // 02:00 standard time and ends at 03:00 daylight time.
    zone.standardDate = ruleOfLocalSeconds(back->utcSeconds + daylightOffset);
    return zone;
}

STimeZoneInformation currentTimeZoneInformation() {
    vanto::P<vanto::ITimeManager>& manager = vanto::getTimeManager();
    constexpr int64_t kUsPerSecond = 1'000'000;
    const auto offsetAt = [&manager](int64_t unixSeconds) {
        // The time manager expects microseconds since 1900 and answers in microseconds, hence the
        // shift of origin and the division back to seconds.
        return manager->getLocalOffsetUs((unixSeconds + kSeconds1900To1970) * kUsPerSecond) /
               kUsPerSecond;
    };
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    // The year is that of the current UTC date, not of the local one.
    civilFromDays(now / kSecondsPerDay, year, month, day);
    return zoneInformationFromOffsets(year, offsetAt,
                                      manager->getStandardOffsetUs() / kUsPerSecond);
}

const SLocalTimeSources& systemLocalTimeSources() {
    // Built once, on first use, and shared by every caller. Neither function captures anything,
    // and the zone is computed again at each call, so it is not frozen at the first request.
    static const SLocalTimeSources sources{
        [](int64_t utcMs) -> std::optional<int64_t> {
            // The time manager counts microseconds from 1900 and answers for every time an
            // engine time can hold.
            return vanto::getTimeManager()->getLocalOffsetUs((utcMs - kMsFrom1601To1900) * 1000) /
                   1000;
        },
        [] { return currentTimeZoneInformation(); }};
    return sources;
}
