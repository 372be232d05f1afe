/*
 * Checks how the time manager turns counts from 1900-01-01 UTC into calendar fields and back, in
 * milliseconds or microseconds, with and without a time zone. Expected values come from the
 * std::chrono calendar through msOf and usOf, so they do not lean on the manager's own arithmetic.
 * Tests that need a zone or a locale first put it into the environment with a scoped object,
 * because the results follow that process-wide state. The last tests cover the locale's date and
 * time texts and the removal of seconds from a strftime pattern.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/TimeManager.h"
#include "vanto/core/tests/LocaleTestSupport.h"
#include "vanto/win32/TimeManager.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono;

// Milliseconds since 1900-01-01 UTC of a UTC date and time.
std::int64_t msOf(int y, unsigned m, unsigned d, int hour, int minute, int second, int ms) {
    // sys_days counts from 1970, so kUnixEpochMs moves the result to the 1900 count; dates before
    // 1900 come out negative.
    const sys_days day{year{y} / month{m} / d};
    const auto time = day + hours{hour} + minutes{minute} + seconds{second} + milliseconds{ms};
    return duration_cast<milliseconds>(time.time_since_epoch()).count() + kUnixEpochMs;
}

// Sets TZ for one test and restores it.
class ScopedTimeZone {
public:
    // The C library keeps its own parsed copy of the zone, so a change of TZ is followed by tzset;
    // without it local conversions could go on with the old rules.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (m_previous) {
            ::setenv("TZ", m_previous->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Without a value TZ was not set at all, which differs from being set to an empty string; the
    // destructor then removes the variable.
    std::optional<std::string> m_previous;
};

TEST(TimeManager, IsAProcessWideSingleton) {
    const P<ITimeManager> first = getTimeManager();
    ASSERT_TRUE(first);
    EXPECT_EQ(getTimeManager().get(), first.get());
    EXPECT_NE(interfaceCast<CTimeManager>(first), nullptr);
}

TEST(TimeManager, CurrentTimeCountsFrom1900) {
    CTimeManager manager;
    // The manager's reading lies between two readings of system_clock cut to the same
    // milliseconds, so the comparison needs no tolerance.
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const std::int64_t now = manager.getCurrentTimeMs();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    EXPECT_GE(now, before.count() + kUnixEpochMs);
    EXPECT_LE(now, after.count() + kUnixEpochMs);
    EXPECT_EQ(msOf(1900, 1, 1, 0, 0, 0, 0), 0) << "the offset of the Unix epoch";
}

// The initialisers below run from year to microsecond, then dayOfWeek with 0 for Sunday,
// zoneMinutes, and the two offsets in microseconds.
struct LocalCase {
    const char* name;
    std::int64_t utcMs;
    TimeFields local;  // the fields that matter; microsecond and zoneMinutes are not compared
};

void checkLocalFields(const LocalCase& c) {
    SCOPED_TRACE(c.name);
    CTimeManager manager;
    TimeFields out;
    // A marker that fits neither zone used with this helper, to show that msToLocalFields does not
    // write zoneMinutes.
    out.zoneMinutes = 77;
    manager.msToLocalFields(out, c.utcMs);
    EXPECT_EQ(out.year, c.local.year);
    EXPECT_EQ(out.month, c.local.month);
    EXPECT_EQ(out.day, c.local.day);
    EXPECT_EQ(out.hour, c.local.hour);
    EXPECT_EQ(out.minute, c.local.minute);
    EXPECT_EQ(out.second, c.local.second);
    EXPECT_EQ(out.millisecond, c.local.millisecond);
    EXPECT_EQ(out.microsecond, 0);
    EXPECT_EQ(out.dayOfWeek, c.local.dayOfWeek);
    EXPECT_EQ(out.zoneMinutes, 77) << "left as it was";
    EXPECT_EQ(out.standardOffset, c.local.standardOffset);
    EXPECT_EQ(out.appliedOffset, c.local.appliedOffset);
}

TEST(TimeManager, BreaksTimesDownInUtc) {
    ScopedTimeZone utc("UTC0");
    // One millisecond before the count starts must give 23:59:59.999 on 1899-12-31, a Sunday, so
    // negative counts have to round down rather than toward zero.
    const LocalCase cases[] = {
        {"start of the count", 0, {1900, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"Unix epoch", kUnixEpochMs, {1970, 1, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0}},
        {"leap day",
         msOf(2000, 2, 29, 12, 34, 56, 789),
         {2000, 2, 29, 12, 34, 56, 789, 0, 2, 0, 0, 0}},
        {"before 1900", -1, {1899, 12, 31, 23, 59, 59, 999, 0, 0, 0, 0, 0}},
        {"far future",
         msOf(2400, 12, 31, 23, 59, 59, 0),
         {2400, 12, 31, 23, 59, 59, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        checkLocalFields(c);
    }
}

TEST(TimeManager, AppliesTheLocalZoneAndDaylightSaving) {
    // In a POSIX zone rule the sign is reversed: CET-1 is one hour ahead of UTC. Daylight saving
    // runs from the last Sunday of March to the last Sunday of October, ending at 03:00 local
    // time.
    ScopedTimeZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
    constexpr std::int64_t hour = 3600000000;
    // The summer case crosses midnight: 23:30 UTC plus two hours is 01:30 on 2 July, so day and
    // weekday must come from the shifted value. standardOffset stays at one hour while
    // appliedOffset becomes two.
    const LocalCase cases[] = {
        {"winter",
         msOf(2024, 1, 15, 12, 0, 0, 250),
         {2024, 1, 15, 13, 0, 0, 250, 0, 1, 0, hour, hour}},
        {"summer",
         msOf(2024, 7, 1, 23, 30, 0, 0),
         {2024, 7, 2, 1, 30, 0, 0, 0, 2, 0, hour, 2 * hour}},
        {"new year's eve",
         msOf(2023, 12, 31, 23, 0, 0, 0),
         {2024, 1, 1, 0, 0, 0, 0, 0, 1, 0, hour, hour}},
    };
    for (const auto& c : cases) {
        checkLocalFields(c);
    }
}

// Microseconds since 1900-01-01 of a date and time, without any zone.
std::int64_t usOf(int y, unsigned m, unsigned d, int hour, int minute, int second, int ms = 0,
                  int us = 0) {
    return msOf(y, m, d, hour, minute, second, ms) * 1000 + us;
}

constexpr std::int64_t kHourUs = 3600000000;
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(TimeManager, BreaksValuesDownWithoutAZone) {
    CTimeManager manager;
    struct Case {
        const char* name;
        std::int64_t us;
        TimeFields fields;  // zoneMinutes and the offsets are not compared
    };
    // The extra 1234 microseconds must split into 1 millisecond and 234 microseconds. A count of
    // -1 must borrow through all fields and end in 999 milliseconds and 999 microseconds of the
    // day before.
    const Case cases[] = {
        {"the start of the count", 0, {1900, 1, 1, 0, 0, 0, 0, 0, 1}},
        {"below a millisecond", usOf(2024, 5, 6, 7, 8, 9) + 1234, {2024, 5, 6, 7, 8, 9, 1, 234, 1}},
        {"one microsecond before", -1, {1899, 12, 31, 23, 59, 59, 999, 999, 0}},
        {"a leap day", usOf(2000, 2, 29, 23, 59, 59, 999), {2000, 2, 29, 23, 59, 59, 999, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeFields out;
        out.zoneMinutes = 77;
        out.standardOffset = out.appliedOffset = 5;
        manager.usToFields(out, c.us);
        EXPECT_EQ(out.year, c.fields.year);
        EXPECT_EQ(out.month, c.fields.month);
        EXPECT_EQ(out.day, c.fields.day);
        EXPECT_EQ(out.hour, c.fields.hour);
        EXPECT_EQ(out.minute, c.fields.minute);
        EXPECT_EQ(out.second, c.fields.second);
        EXPECT_EQ(out.millisecond, c.fields.millisecond);
        EXPECT_EQ(out.microsecond, c.fields.microsecond);
        EXPECT_EQ(out.dayOfWeek, c.fields.dayOfWeek);
        EXPECT_EQ(out.zoneMinutes, 77);
        EXPECT_EQ(out.standardOffset, 0);
        EXPECT_EQ(out.appliedOffset, 0);

        // Back to the value, down to the millisecond; the day of the week is written.
        TimeFields in = out;
        // 6 is wrong for all four cases, so a match afterwards proves the write. The count -1
        // comes back as -1000 here, and as -1 from fieldsToMs.
        in.dayOfWeek = 6;
        EXPECT_EQ(manager.fieldsToUs(in), c.us - out.microsecond);
        EXPECT_EQ(in.dayOfWeek, c.fields.dayOfWeek);
        EXPECT_EQ(manager.fieldsToMs(in), (c.us - out.microsecond) / 1000);
    }
    TimeFields out;
    manager.msToFields(out, 1500);
    EXPECT_EQ(out.second, 1);
    EXPECT_EQ(out.millisecond, 500);
}

TEST(TimeManager, FieldsThatAreNoDateRaise) {
    CTimeManager manager;
    // Each entry breaks one limit: month 13 or 0, 29 February of a common year, 31 April, day 0,
    // hour 24, minute 60 and millisecond 1000.
    const TimeFields invalid[] = {
        {2024, 13, 1}, {2024, 0, 1},           {2023, 2, 29},          {2024, 4, 31},
        {2024, 1, 0},  {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
    };
    for (TimeFields fields : invalid) {
        EXPECT_THROW(manager.fieldsToUs(fields), CInvalidArgError)
            << fields.year << "-" << fields.month << "-" << fields.day;
        // The record conversions hand such fields back unchanged.
        TimeFields out;
        // Unlike fieldsToUs this call does not throw, so a caller gets no sign that the fields
        // were invalid.
        manager.localFieldsToUtc(out, fields);
        EXPECT_EQ(out.month, fields.month);
        EXPECT_EQ(out.day, fields.day);
        EXPECT_EQ(out.millisecond, fields.millisecond);
    }
}

TEST(TimeManager, LocalBreakdownKeepsTheMicroseconds) {
    ScopedTimeZone cet(kCentralEurope);
    CTimeManager manager;
    TimeFields out;
    // 10:00 UTC in July is 12:00 local. This path carries the 678 microseconds through, whereas
    // utcToLocalUs drops them.
    manager.usToLocalFields(out, usOf(2024, 7, 1, 10, 0, 0, 5, 678));
    EXPECT_EQ(out.hour, 12);
    EXPECT_EQ(out.millisecond, 5);
    EXPECT_EQ(out.microsecond, 678);
    EXPECT_EQ(out.appliedOffset, 2 * kHourUs);
    EXPECT_EQ(out.standardOffset, kHourUs);
    EXPECT_EQ(manager.getLocalOffsetUs(usOf(2024, 7, 1, 10, 0, 0, 5, 678)), 2 * kHourUs);
}

TEST(TimeManager, ConvertsBetweenUtcAndLocalTimeByTheZonesRules) {
    ScopedTimeZone cet(kCentralEurope);
    CTimeManager manager;
    EXPECT_EQ(manager.getStandardOffsetUs(), kHourUs);
    struct Case {
        const char* name;
        std::int64_t utc;
        std::int64_t local;
    };
    // Local times from 02:00 to 03:00 are skipped on 31 March and occur twice on 27 October. These
    // cases stay outside that hour, so a local time has exactly one UTC value and the way back is
    // unambiguous.
    const Case cases[] = {
        {"winter", usOf(2024, 1, 15, 12, 0, 0), usOf(2024, 1, 15, 13, 0, 0)},
        {"summer", usOf(2024, 7, 1, 10, 0, 0, 250), usOf(2024, 7, 1, 12, 0, 0, 250)},
        // Daylight saving starts at 01:00 UTC: the hour before, local time still counts CET.
        {"before the change", usOf(2024, 3, 31, 0, 30, 0), usOf(2024, 3, 31, 1, 30, 0)},
        {"after the change", usOf(2024, 3, 31, 1, 30, 0), usOf(2024, 3, 31, 3, 30, 0)},
        {"after the return", usOf(2024, 10, 27, 2, 30, 0), usOf(2024, 10, 27, 3, 30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager.utcToLocalUs(c.utc), c.local);
        EXPECT_EQ(manager.localToUtcUs(c.local), c.utc);
        TimeFields local;
        manager.usToFields(local, c.local);
        EXPECT_EQ(manager.localFieldsToUs(local), c.utc);
        EXPECT_EQ(manager.localFieldsToMs(local), c.utc / 1000);
    }
    // Below a millisecond nothing is kept.
    EXPECT_EQ(manager.utcToLocalUs(usOf(2024, 1, 15, 12, 0, 0) + 999), usOf(2024, 1, 15, 13, 0, 0));
}

TEST(TimeManager, RecordConversionsKeepWholeSeconds) {
    ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    CTimeManager manager;
    // The standard offset ignores daylight saving: it is -5 hours, although the July time below is
    // shifted by -4.
    EXPECT_EQ(manager.getStandardOffsetUs(), -5 * kHourUs);
    TimeFields utc;
    // 03:15:20.999 UTC on 4 July becomes 23:15:20 on 3 July, a Wednesday. The 999 milliseconds are
    // lost, and zoneMinutes becomes 0 instead of being carried over as 9.
    manager.usToFields(utc, usOf(2024, 7, 4, 3, 15, 20, 999));
    utc.zoneMinutes = 9;
    TimeFields local;
    manager.utcFieldsToLocal(local, utc);
    EXPECT_EQ(local.year, 2024);
    EXPECT_EQ(local.month, 7);
    EXPECT_EQ(local.day, 3);
    EXPECT_EQ(local.hour, 23);
    EXPECT_EQ(local.minute, 15);
    EXPECT_EQ(local.second, 20);
    EXPECT_EQ(local.millisecond, 0);
    EXPECT_EQ(local.dayOfWeek, 3);
    EXPECT_EQ(local.zoneMinutes, 0);
    TimeFields back;
    manager.localFieldsToUtc(back, local);
    EXPECT_EQ(back.day, 4);
    EXPECT_EQ(back.hour, 3);
    EXPECT_EQ(back.second, 20);
    EXPECT_EQ(back.millisecond, 0);
}

TEST(TimeManager, TheCurrentFieldsFollowTheClock) {
    ScopedTimeZone cet(kCentralEurope);
    CTimeManager manager;
    const std::int64_t before = manager.getCurrentTimeUs();
    TimeFields utc;
    TimeFields local;
    manager.getUtcTimeFields(utc);
    manager.getLocalTimeFields(local);
    const std::int64_t after = manager.getCurrentTimeUs();
    EXPECT_LE(before / 1000, manager.getCurrentTimeMs());

    TimeFields probe = utc;
    const std::int64_t utcValue = manager.fieldsToUs(probe);
    // getUtcTimeFields cuts off the milliseconds, so the value can lie up to one second before the
    // first clock reading.
    EXPECT_GE(utcValue, before - 1000000);
    EXPECT_LE(utcValue, after);
    EXPECT_EQ(utc.millisecond, 0);
    EXPECT_EQ(utc.zoneMinutes, 0);

    const std::int64_t offset = manager.getLocalOffsetUs(after);
    EXPECT_EQ(local.zoneMinutes, offset / 60000000);
    probe = local;
    // fieldsToUs knows no zone, so local fields give the UTC count plus the offset; the bounds are
    // moved by the same offset.
    const std::int64_t localValue = manager.fieldsToUs(probe);
    EXPECT_GE(localValue, before + offset - 1000000);
    EXPECT_LE(localValue, after + offset);
}

// Sets an environment variable for one scope and restores it.
class ScopedEnvironment {
public:
    // Unlike ScopedTimeZone this does not call tzset, so it is not enough for changing TZ.
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* previous = std::getenv(name)) {
            m_previous = previous;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (m_previous) {
            ::setenv(m_name.c_str(), m_previous->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::optional<std::string> m_previous;
};

TEST(TimeManager, FormatsInTheUsersLocaleWithoutSeconds) {
    CTimeManager manager;
    const std::int64_t value = usOf(2024, 1, 2, 13, 45, 30, 250);
    {
        // LC_ALL overrides the other locale variables, so the user's own settings cannot change
        // the expected texts. One manager serves both locales, so it must pick the locale up after
        // its construction.
        const ScopedEnvironment locale("LC_ALL", "C");
        EXPECT_EQ(manager.formatDate(value).toStdString(), "01/02/24");
        EXPECT_EQ(manager.formatTime(value).toStdString(), "13:45");
        EXPECT_EQ(manager.formatDateTime(value).toStdString(), "01/02/24 13:45");
    }
    if (vanto::testing::compileLocale("de_DE")) {
        const ScopedEnvironment locale("LC_ALL", "de_DE.UTF-8");
        EXPECT_EQ(manager.formatDate(value).toStdString(), "02.01.2024");
        EXPECT_EQ(manager.formatDateTime(value).toStdString(), "02.01.2024 13:45");
    }
}

TEST(TimeManager, TheTimeFormatLosesItsSeconds) {
    struct Case {
        const char* format;
        const char* expected;
    };
    // %r stands for the second argument and %X for the third before the seconds are cut. A ':' or
    // '.' in front of %S goes with it, but a space stays. %% is read as one unit, so the S after
    // it is plain text.
    const Case cases[] = {
        {"%H:%M:%S", "%H:%M"},
        {"%I:%M:%S %p", "%I:%M %p"},
        {"%T", "%H:%M"},
        {"%r", "%I:%M %p"},
        {"%X", "%H.%M"},
        {"%R", "%R"},
        {"%H.%M.%S Uhr", "%H.%M Uhr"},
        {"%%S %S", "%%S "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeFormatWithoutSeconds(c.format, "%I:%M:%S %p", "%H.%M.%S"), c.expected)
            << c.format;
    }
}

}  // namespace
}  // namespace vanto::win32
