#pragma once
// Time stamps of the UDF structures from local calendar times, and the comparison of a local
// time with a daylight-saving transition rule that decides which bias applies.

#include "legacy/fs/udf/Descriptors.h"

// A local calendar time.
struct CalendarTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

// A yearly time-zone transition in day-of-week-in-month form: the occurrence-th (1-5, 5 the
// last) weekday dayOfWeek (0 Sunday ... 6 Saturday) of month, at hour:minute local time.
struct TransitionRule {
    int month = 0;
    int dayOfWeek = 0;
    int occurrence = 0;
    int hour = 0;
    int minute = 0;
};

// -1, 0 or 1 as time lies before, at or after the transition of rule in time's year. Equal to
// the minute, the result is 1 when time has seconds or milliseconds.
int compareWithTransitionDate(const CalendarTime& time, const TransitionRule& rule);

namespace fs::udf {

// The time zone of the process (tzdata through the C library) as it stands in one year: the
// bias in minutes (UTC = standard local time + bias), the daylight bias added to a daylight
// time to give standard time, and the two transition rules. known is false when the local zone
// cannot be read.
struct LocalZoneRules {
    bool known = false;
    bool hasDaylight = false;
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    TransitionRule standardDate;  // daylight time ends, in daylight clock time
    TransitionRule daylightDate;  // daylight time starts, in standard clock time
};
LocalZoneRules localZoneRules(int year);

// The time stamp of a local calendar time: the zone's standard clock time with the standard
// offset from UTC (-2047 when the zone cannot be read), type 1.
Timestamp makeTimestamp(const CalendarTime& local);
// makeTimestamp of the current local time.
Timestamp currentTimestamp();

}  // namespace fs::udf
