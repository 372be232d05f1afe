#pragma once
// Local time of engine times. An engine time counts nanoseconds since 1601-01-01 00:00 UTC
// (a Windows file time, which counts 100 ns, times 100); local times use the same unit and
// origin. The conversion asks the system's zone rules (tzdata through the C library, reached
// through the framework's time manager) first and falls back to the zone's bias with its
// standard and daylight rule, which is a pure function of the zone record and also offered on
// its own. Stateless; every function may run on any thread. Raises nothing.

#include <cstdint>
#include <functional>
#include <optional>

#include "vorx/FileSystem.h"

// A calendar date and time as the zone rules speak of it. In a transition rule the year,
// second and millisecond are not used; day is the week number (1-5, 5 the last such weekday
// of the month) and dayOfWeek the weekday (0 Sunday to 6).
struct SSystemTime {
    int32_t year = 0;
    int32_t month = 0;  // 1-12
    int32_t dayOfWeek = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t milliseconds = 0;

    friend bool operator==(const SSystemTime&, const SSystemTime&) = default;
};

// A time zone in the rule form: UTC = local + bias (minutes); standardBias and daylightBias
// are added to bias in their periods. daylightDate is when daylight time begins (in local
// standard time), standardDate when it ends (in local daylight time); a daylightDate month of
// 0 means that the zone has no daylight time.
struct STimeZoneInformation {
    int32_t bias = 0;
    SSystemTime standardDate;
    int32_t standardBias = 0;
    SSystemTime daylightDate;
    int32_t daylightBias = 0;

    friend bool operator==(const STimeZoneInformation&, const STimeZoneInformation&) = default;
};

// Periods of getDaylightPeriod.
enum DaylightPeriod : int32_t {
    kNoDaylightRule = 0,
    kStandardPeriod = 1,
    kDaylightPeriod = 2,
};

inline constexpr uint64_t kNanosecondsPerFileTimeUnit = 100;
inline constexpr int64_t kNanosecondsPerMinute = 60'000'000'000LL;

// Where the conversion takes its answers from; the system's by default, replaced in tests.
struct SLocalTimeSources {
    // Local minus UTC in milliseconds at a UTC time given in whole milliseconds since
    // 1601-01-01; none when the system cannot convert it.
    std::function<std::optional<int64_t>(int64_t utcMs)> systemOffsetMs;
    // The current zone in the rule form.
    std::function<STimeZoneInformation()> zone;
};

// The sources over the system: the framework's time manager and currentTimeZoneInformation.
const SLocalTimeSources& systemLocalTimeSources();

// The local time of an engine time (UTC). Unless preferRules is set, the system converts and
// the offset is taken to the millisecond (the digits below one millisecond pass through); when
// the system refuses, or with preferRules, the zone's bias and rule decide.
uint64_t toLocalTime(uint64_t time, bool preferRules);
uint64_t toLocalTime(uint64_t time, bool preferRules, const SLocalTimeSources& sources);

// The engine date record of a file time (UTC, in 100 ns units since 1601): the time in
// nanoseconds and the local offset at that moment.
void fileTimeToEngineDate(vorx::SNodeTime& out, uint64_t fileTime);
void fileTimeToEngineDate(vorx::SNodeTime& out, uint64_t fileTime,
                          const SLocalTimeSources& sources);

// Whether the engine time (UTC) lies in the zone's standard or daylight time (DaylightPeriod).
int32_t getDaylightPeriod(uint64_t time, const STimeZoneInformation& zone);

// -1, 0 or 1: whether t lies before, exactly at or after the rule's transition moment in t's
// own year and month (different months compare by month). A rule week number of 0 counts as 1.
int32_t compareTransitionDate(const SSystemTime& t, const SSystemTime& rule);

// The calendar fields of an engine time (without any zone), cut to the millisecond, and back.
SSystemTime systemTimeOfEngineTime(uint64_t time);
uint64_t engineTimeOfSystemTime(const SSystemTime& fields);

// The rule form of a zone over one year, built from its offsets: offsetAt answers local minus
// UTC in seconds at a UTC time in seconds since 1970, standardOffset is the zone's offset
// without daylight time (seconds). The year's two changes of offset become the daylight and
// standard dates (month, weekday, week number, hour and minute); a year without a change, or
// with changes that follow no such pattern, gives a zone without daylight time.
STimeZoneInformation zoneInformationFromOffsets(int32_t year,
                                                const std::function<int64_t(int64_t)>& offsetAt,
                                                int64_t standardOffset);

// The current zone (TZ, else the system's) in the rule form for the current year.
STimeZoneInformation currentTimeZoneInformation();
