/*
 * Tests the conversion of calendar times to UDF timestamps from the bottom up. First a time is
 * compared with a daylight saving rule, then the rules of real zones are read, and then both come
 * together in stored timestamps and their encoded bytes. Tests that depend on a zone set TZ for
 * the whole process through ZoneScope before they call the code under test, so they must not run
 * beside other threads that use the local time zone. Expected values are mostly tables of cases
 * with fixed dates, while the last test brackets the real clock.
 */
#include "legacy/fs/udf/Timestamps.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

using namespace fs::udf;

namespace {

// Puts the process into a time zone for the life of the object.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The old value is copied into a string before setenv runs, because setenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv("TZ"))
            saved_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ at once; localtime_r need not look at the
        // variable again by itself.
        tzset();
    }
    ~ZoneScope() {
        // An unset TZ has to be unset again. Setting it to an empty string would not restore the
        // system's default zone.
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set, which differs from TZ set to an empty string.
    std::optional<std::string> saved_;
};

CalendarTime at(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    return {y, mo, d, h, mi, s, ms};
}

TEST(TransitionDate, ComparesMonthDayHourMinuteThenSeconds) {
    // The fields are month, day of week with 0 for Sunday, occurrence, hour and minute. This one
    // reads: March, Sunday, the fifth or last, 02:00.
    const TransitionRule lastSundayOfMarch{3, 0, 5, 2, 0};
    const TransitionRule secondSundayOfMarch{3, 0, 2, 2, 0};
    // February 2023 has Sundays on the 5th, 12th, 19th and 26th. Occurrence 5 therefore has to
    // fall back to the 26th.
    const TransitionRule fifthSundayOfFebruary{2, 0, 5, 1, 30};
    const TransitionRule firstSundayOfJanuary{1, 0, 1, 0, 0};
    struct Case {
        const char* name;
        CalendarTime time;
        TransitionRule rule;
        int expected;
    };
    // The last Sunday of March is the 26th in 2023 and the 31st in 2024. The first field that
    // differs decides: 19 March 05:00 is earlier although its hour is later. A result of 0 needs
    // the exact minute with no seconds or milliseconds.
    const Case cases[] = {
        {"earlier month", at(2023, 2, 28, 23, 59), lastSundayOfMarch, -1},
        {"later month", at(2023, 4, 1, 0, 0), lastSundayOfMarch, 1},
        {"earlier day", at(2023, 3, 19, 5, 0), lastSundayOfMarch, -1},
        {"later day", at(2023, 3, 27, 0, 0), lastSundayOfMarch, 1},
        {"earlier hour", at(2023, 3, 26, 1, 59, 59, 999), lastSundayOfMarch, -1},
        {"the very minute", at(2023, 3, 26, 2, 0), lastSundayOfMarch, 0},
        {"a millisecond later", at(2023, 3, 26, 2, 0, 0, 1), lastSundayOfMarch, 1},
        {"a second later", at(2023, 3, 26, 2, 0, 1), lastSundayOfMarch, 1},
        {"last Sunday of a leap-year March", at(2024, 3, 31, 2, 0), lastSundayOfMarch, 0},
        {"the day before it", at(2024, 3, 30, 2, 0), lastSundayOfMarch, -1},
        {"second Sunday", at(2023, 3, 12, 2, 0), secondSundayOfMarch, 0},
        {"a fifth Sunday the month lacks is its last", at(2023, 2, 26, 1, 30),
         fifthSundayOfFebruary, 0},
        {"the first of the month is the first Sunday", at(2023, 1, 1, 0, 0), firstSundayOfJanuary,
         0},
        {"later minute", at(2023, 1, 1, 0, 1), firstSundayOfJanuary, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compareWithTransitionDate(c.time, c.rule), c.expected);
    }
}

TEST(LocalZone, RulesComeFromTheZoneDatabase) {
    struct Case {
        const char* zone;
        int bias;
        bool daylight;
        int daylightBias;
        TransitionRule daylightDate;
        TransitionRule standardDate;
    };
    // A bias is the number of minutes to add to local time to reach UTC, so zones east of
    // Greenwich are negative. Transition hours are read on the clock in force before the change:
    // Berlin goes forward at 02:00 standard time and back at 03:00 daylight time. In Sydney
    // daylight time begins in October and ends in April, so the daylight date comes later in the
    // year than the standard one.
    const Case cases[] = {
        {"Europe/Berlin", -60, true, -60, {3, 0, 5, 2, 0}, {10, 0, 5, 3, 0}},
        {"America/New_York", 300, true, -60, {3, 0, 2, 2, 0}, {11, 0, 1, 2, 0}},
        {"Australia/Sydney", -600, true, -60, {10, 0, 1, 2, 0}, {4, 0, 1, 3, 0}},
        {"Asia/Kolkata", -330, false, 0, {}, {}},
        {"UTC", 0, false, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        // Declared inside the loop so that the old zone is back before the next case sets its own.
        ZoneScope zone(c.zone);
        const LocalZoneRules rules = localZoneRules(2023);
        EXPECT_TRUE(rules.known);
        EXPECT_EQ(rules.bias, c.bias);
        EXPECT_EQ(rules.hasDaylight, c.daylight);
        EXPECT_EQ(rules.daylightBias, c.daylightBias);
        const TransitionRule* got[] = {&rules.daylightDate, &rules.standardDate};
        const TransitionRule* want[] = {&c.daylightDate, &c.standardDate};
        // In a failure message index 0 is the daylight date and 1 the standard date.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(got[i]->month, want[i]->month) << i;
            EXPECT_EQ(got[i]->dayOfWeek, want[i]->dayOfWeek) << i;
            EXPECT_EQ(got[i]->occurrence, want[i]->occurrence) << i;
            EXPECT_EQ(got[i]->hour, want[i]->hour) << i;
            EXPECT_EQ(got[i]->minute, want[i]->minute) << i;
        }
    }
}

TEST(Timestamps, StoredClockIsTheZonesStandardTime) {
    struct Case {
        const char* name;
        const char* zone;
        CalendarTime local;
        CalendarTime stored;  // milliseconds unused
        int16_t offset;
    };
    // The stored clock minus the offset gives UTC. In Berlin's summer 12:34:56 is stored as
    // 11:34:56 with offset 60, which is 10:34:56 UTC. On 29 October 02:30 occurs twice and is
    // taken as daylight time, so it is stored as 01:30, while 03:00 is already standard time and
    // stays unchanged.
    const Case cases[] = {
        {"UTC", "UTC", at(2023, 7, 15, 12, 34, 56), at(2023, 7, 15, 12, 34, 56), 0},
        {"Berlin summer", "Europe/Berlin", at(2023, 7, 15, 12, 34, 56), at(2023, 7, 15, 11, 34, 56),
         60},
        {"Berlin winter", "Europe/Berlin", at(2023, 1, 15, 12, 34, 56), at(2023, 1, 15, 12, 34, 56),
         60},
        {"Berlin before the spring change", "Europe/Berlin", at(2023, 3, 26, 1, 59),
         at(2023, 3, 26, 1, 59), 60},
        {"Berlin after the spring change", "Europe/Berlin", at(2023, 3, 26, 3, 30),
         at(2023, 3, 26, 2, 30), 60},
        {"Berlin repeated hour counts as daylight", "Europe/Berlin", at(2023, 10, 29, 2, 30),
         at(2023, 10, 29, 1, 30), 60},
        {"Berlin at the autumn change", "Europe/Berlin", at(2023, 10, 29, 3, 0),
         at(2023, 10, 29, 3, 0), 60},
        {"the hour goes back over midnight", "Europe/Berlin", at(2023, 7, 1, 0, 30),
         at(2023, 6, 30, 23, 30), 60},
        {"New York summer", "America/New_York", at(2023, 7, 15, 12, 0), at(2023, 7, 15, 11, 0),
         -300},
        {"New York winter", "America/New_York", at(2023, 12, 1, 0, 30), at(2023, 12, 1, 0, 30),
         -300},
        {"Sydney January is daylight", "Australia/Sydney", at(2023, 1, 15, 12, 0),
         at(2023, 1, 15, 11, 0), 600},
        {"Sydney July is standard", "Australia/Sydney", at(2023, 7, 15, 12, 0),
         at(2023, 7, 15, 12, 0), 600},
        {"Kolkata", "Asia/Kolkata", at(2023, 7, 15, 12, 0), at(2023, 7, 15, 12, 0), 330},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneScope zone(c.zone);
        const Timestamp t = makeTimestamp(c.local);
        // Type 1 marks the clock as local time, to be read together with the zone offset.
        EXPECT_EQ(t.type, 1);
        EXPECT_EQ(t.zoneOffset, c.offset);
        EXPECT_EQ(t.year, c.stored.year);
        EXPECT_EQ(t.month, c.stored.month);
        EXPECT_EQ(t.day, c.stored.day);
        EXPECT_EQ(t.hour, c.stored.hour);
        EXPECT_EQ(t.minute, c.stored.minute);
        EXPECT_EQ(t.second, c.stored.second);
    }
}

TEST(Timestamps, MillisecondsFillCentisecondsAndHundredsOfMicroseconds) {
    ZoneScope zone("UTC");
    // 789 ms are 78 centiseconds with 9 ms left, and 9 ms are 90 units of 100 microseconds. The
    // input has nothing finer, so microseconds stay 0.
    const Timestamp t = makeTimestamp(at(2023, 7, 15, 12, 34, 56, 789));
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 34);
    EXPECT_EQ(t.second, 56);
    EXPECT_EQ(t.centiseconds, 78);
    EXPECT_EQ(t.hundredsOfMicroseconds, 90);
    EXPECT_EQ(t.microseconds, 0);
    uint8_t bytes[12];
    t.encode(bytes);
    // The first two bytes are the little-endian value 0x1000: type 1 in the top four bits and
    // offset 0 in the lower twelve. The year 2023 is 0x07E7, stored as E7 07.
    const uint8_t expected[12] = {0x00, 0x10, 0xE7, 0x07, 7, 15, 12, 34, 56, 78, 90, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, 12), 0);
}

TEST(Timestamps, CurrentTimeIsNow) {
    ZoneScope zone("America/New_York");
    // The precise clock: time() may lag it by a tick just after a second begins.
    const auto seconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const time_t before = seconds();
    const Timestamp t = currentTimestamp();
    const time_t after = seconds();
    // Eastern time: five hours behind in winter, four in summer.
    struct tm local {};
    localtime_r(&before, &local);
    // The offset of the current time follows daylight saving, as tm_gmtoff does. That differs from
    // makeTimestamp above, which keeps -300 for New York in summer too. The division turns seconds
    // into minutes.
    EXPECT_EQ(t.zoneOffset, local.tm_gmtoff / 60);
    EXPECT_TRUE(t.zoneOffset == -300 || t.zoneOffset == -240) << t.zoneOffset;
    struct tm tm {};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // timegm reads the fields as UTC whatever TZ says, and subtracting the offset then corrects
    // them. A clock of 12:00 with offset -300 becomes 17:00 UTC.
    const time_t utc = timegm(&tm) - time_t(t.zoneOffset) * 60;
    // Both limits are inclusive: the readings are cut to whole seconds, so the timestamp may fall
    // in the same second as either.
    EXPECT_GE(utc, before);
    EXPECT_LE(utc, after);
}

}  // namespace
