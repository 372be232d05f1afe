/*
 * Checks conversion between calendar fields, local time and engine time, which counts nanoseconds
 * from the start of 1601 in UTC. Small helpers build times, transition rules and whole zones, so
 * the case tables read as dates. The earlier tests pass in fixed zones or sources and do not
 * depend on the machine's zone. The last two set TZ for the whole process and compare with the
 * zones installed there, the final one also with the output of external tools.
 */
#include "kelvad/engine/LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/tests/ToolSupport.h"

namespace {

constexpr int64_t kSeconds1601To1970 = 11'644'473'600LL;
constexpr uint64_t kNsPerSecond = 1'000'000'000ULL;

// The multiplication is unsigned because the Unix epoch alone is about 1.16e19 ns, above the
// signed 64-bit limit of 9.22e18. The unsigned range ends in the year 2185, and a time before 1601
// would wrap.
uint64_t engineTimeOfUnix(int64_t unixSeconds) {
    return static_cast<uint64_t>(unixSeconds + kSeconds1601To1970) * kNsPerSecond;
}

uint64_t at(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
            int32_t second = 0, int32_t ms = 0) {
    SSystemTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.milliseconds = ms;
    return engineTimeOfSystemTime(t);
}

// Goes through engine time and back so that dayOfWeek is worked out from the date, which at()
// leaves unset.
SSystemTime fields(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   int32_t second = 0, int32_t ms = 0) {
    return systemTimeOfEngineTime(at(year, month, day, hour, minute, second, ms));
}

// In a rule, day is not a date but the occurrence of dayOfWeek within the month, with 5 for the
// last one, and dayOfWeek 0 is Sunday. rule(3, 0, 5, 2) is the last Sunday of March at 02:00.
SSystemTime rule(int32_t month, int32_t dayOfWeek, int32_t week, int32_t hour, int32_t minute = 0) {
    SSystemTime r;
    r.month = month;
    r.dayOfWeek = dayOfWeek;
    r.day = week;
    r.hour = hour;
    r.minute = minute;
    return r;
}

// UTC+1 with daylight time from the last Sunday of March 02:00 to the last Sunday of October
// 03:00.
STimeZoneInformation centralEurope() {
    // Biases are minutes added to local time to get UTC, so zones east of Greenwich are negative;
    // in summer -60 and -60 add up to UTC+2. Each date uses the clock in force just before the
    // change, so 02:00 standard and 03:00 daylight time both mean 01:00 UTC.
    STimeZoneInformation zone;
    zone.bias = -60;
    zone.standardBias = 0;
    zone.daylightBias = -60;
    zone.daylightDate = rule(3, 0, 5, 2);
    zone.standardDate = rule(10, 0, 5, 3);
    return zone;
}

// UTC+10 with daylight time from the first Sunday of October 02:00 to the first Sunday of
// April 03:00: daylight time spans New Year.
STimeZoneInformation eastAustralia() {
    // Daylight time starts in month 10 and ends in month 4, so a plain test for a date between
    // start and end gives the wrong answer here.
    STimeZoneInformation zone;
    zone.bias = -600;
    zone.daylightBias = -60;
    zone.daylightDate = rule(10, 0, 1, 2);
    zone.standardDate = rule(4, 0, 1, 3);
    return zone;
}

// The first source returns no value, which stands for a system conversion that refuses and forces
// the rule path. The zone is captured by copy, so the sources stay usable after a temporary
// argument is gone.
SLocalTimeSources rulesOnly(const STimeZoneInformation& zone) {
    return SLocalTimeSources{[](int64_t) -> std::optional<int64_t> { return std::nullopt; },
                             [zone] { return zone; }};
}

// TZ set for the life of the object, the earlier value put back after.
class CZoneScope {
public:
    explicit CZoneScope(const char* zone) {
        // Copied because setenv may invalidate the pointer from getenv. m_old without a value
        // means TZ was not set, which differs from TZ set to an empty text.
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // tzset has to follow the change, or the C library may keep using the zone it read before. TZ
    // belongs to the whole process, so scopes must end in reverse order.
    ~CZoneScope() {
        if (m_old) {
            ::setenv("TZ", m_old->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    CZoneScope(const CZoneScope&) = delete;
    CZoneScope& operator=(const CZoneScope&) = delete;

private:
    std::optional<std::string> m_old;
};

// The unsigned difference is made signed before the division. For New York in winter it wraps to
// 2^64 - 18,000 * 10^9, the cast turns that into -18,000 * 10^9 and the result is -18,000;
// dividing first would lose the sign.
int64_t localOffsetSeconds(uint64_t utc, bool preferRules) {
    return (static_cast<int64_t>(toLocalTime(utc, preferRules) - utc)) /
           static_cast<int64_t>(kNsPerSecond);
}

}  // namespace

TEST(LocalTime, CalendarFieldsOfEngineTimesRoundTrip) {
    struct Case {
        uint64_t time;
        SSystemTime expected;
    };
    const auto make = [](int32_t y, int32_t mo, int32_t d, int32_t dow, int32_t h, int32_t mi,
                         int32_t s,
                         int32_t ms) { return SSystemTime{y, mo, dow, d, h, mi, s, ms}; };
    const Case cases[] = {
        {0, make(1601, 1, 1, 1, 0, 0, 0, 0)},  // a Monday
        {engineTimeOfUnix(0), make(1970, 1, 1, 4, 0, 0, 0, 0)},
        {engineTimeOfUnix(951'782'400) + 1'234'567, make(2000, 2, 29, 2, 0, 0, 0, 1)},
        {engineTimeOfUnix(4'102'444'799), make(2099, 12, 31, 4, 23, 59, 59, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(systemTimeOfEngineTime(c.time), c.expected) << c.time;
        // Fields hold nothing below a millisecond, so the way back rounds down: the 1,234,567 ns
        // added to the leap day return as 1,000,000.
        EXPECT_EQ(engineTimeOfSystemTime(c.expected), c.time / 1'000'000 * 1'000'000) << c.time;
    }
}

TEST(LocalTime, TransitionComparisonFollowsTheRule) {
    // The last Sunday of March 2021 is the 28th; of October the 31st.
    const SSystemTime march = rule(3, 0, 5, 2);
    struct Case {
        SSystemTime t;
        SSystemTime rule;
        int32_t expected;
        const char* what;
    };
    // Week n is the first such weekday plus 7 * (n - 1) days, and week 5 falls back when that
    // leaves the month. For Mondays in February 2021, 1 + 28 = 29 is past the end, so the 22nd
    // counts; for Sundays in May, 2 + 28 = 30 fits.
    const Case cases[] = {
        {fields(2021, 3, 28, 2, 0), march, 0, "the transition minute counts as reached"},
        {fields(2021, 3, 28, 1, 59), march, -1, "a minute before"},
        {fields(2021, 3, 28, 2, 0, 1), march, 1, "one second into the minute is after it"},
        {fields(2021, 3, 28, 2, 0, 0, 1), march, 1, "one millisecond likewise"},
        {fields(2021, 3, 28, 2, 1), march, 1, "the next minute"},
        {fields(2021, 3, 21, 23, 0), march, -1, "an earlier Sunday"},
        {fields(2021, 3, 29, 0, 0), march, 1, "the day after"},
        {fields(2021, 2, 28, 2, 0), march, -1, "an earlier month"},
        {fields(2021, 4, 1, 0, 0), march, 1, "a later month"},
        // February 2021 has four Mondays (1, 8, 15, 22): week 5 is the fourth.
        {fields(2021, 2, 22, 4, 0), rule(2, 1, 5, 4), 0, "week 5 with four such weekdays"},
        // May 2021 has five Sundays (2 ... 30).
        {fields(2021, 5, 30, 4, 0), rule(5, 0, 5, 4), 0, "week 5 with five"},
        {fields(2021, 5, 23, 4, 0), rule(5, 0, 4, 4), 0, "week 4"},
        {fields(2021, 5, 2, 4, 0), rule(5, 0, 1, 4), 0, "week 1 on the first weekday"},
        {fields(2021, 5, 2, 4, 0), rule(5, 0, 0, 4), 0, "week 0 counts as week 1"},
        // New York: the second Sunday of March 2021 is the 14th.
        {fields(2021, 3, 14, 2, 0), rule(3, 0, 2, 2), 0, "week 2"},
        {fields(2021, 3, 7, 2, 0), rule(3, 0, 2, 2), -1, "the first Sunday is before week 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareTransitionDate(c.t, c.rule), c.expected) << c.what;
    }
}

TEST(LocalTime, DaylightPeriodsOnTheRulePath) {
    const STimeZoneInformation europe = centralEurope();
    const STimeZoneInformation australia = eastAustralia();
    STimeZoneInformation noRule = europe;
    // Month 0 in daylightDate marks a zone without daylight time, even though the other rule
    // fields stay filled.
    noRule.daylightDate.month = 0;
    struct Case {
        uint64_t utc;
        const STimeZoneInformation* zone;
        int32_t expected;
        const char* what;
    };
    // Each transition is tested as a pair one minute apart. In the southern New Year row, 13:30
    // UTC is 23:30 of 2021 at UTC+10 but 00:30 of 2022 at UTC+11, and the period must come out
    // right although the two views disagree on the year.
    const Case cases[] = {
        // 01:00 UTC is 2:00 local standard time on 2021-03-28: daylight time has begun.
        {at(2021, 3, 28, 1, 0), &europe, kDaylightPeriod, "March, at the transition"},
        {at(2021, 3, 28, 0, 59), &europe, kStandardPeriod, "March, a minute before"},
        {at(2021, 7, 1, 12, 0), &europe, kDaylightPeriod, "summer"},
        // 01:00 UTC is 3:00 local daylight time on 2021-10-31: daylight time has ended.
        {at(2021, 10, 31, 1, 0), &europe, kStandardPeriod, "October, at the transition"},
        {at(2021, 10, 31, 0, 59), &europe, kDaylightPeriod, "October, a minute before"},
        {at(2021, 1, 15, 12, 0), &europe, kStandardPeriod, "winter"},
        // 22:30 UTC on New Year's Eve: the standard view is still 2021, the daylight view 2022.
        {at(2021, 12, 31, 22, 30), &europe, kStandardPeriod, "New Year, northern zone"},
        {at(2021, 12, 31, 13, 30), &australia, kDaylightPeriod, "New Year, southern zone"},
        {at(2021, 7, 1, 0, 0), &australia, kStandardPeriod, "southern winter"},
        // 16:00 UTC on Saturday 2021-10-02 is 02:00 local standard time on the first Sunday.
        {at(2021, 10, 2, 16, 0), &australia, kDaylightPeriod, "southern start"},
        {at(2021, 10, 2, 15, 59), &australia, kStandardPeriod, "a minute before it"},
        // 16:00 UTC on 2021-04-03 is 03:00 local daylight time on the first Sunday of April.
        {at(2021, 4, 3, 16, 0), &australia, kStandardPeriod, "southern end"},
        {at(2021, 4, 3, 15, 59), &australia, kDaylightPeriod, "a minute before it"},
        {at(2021, 7, 1, 12, 0), &noRule, kNoDaylightRule, "no daylight rule"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getDaylightPeriod(c.utc, *c.zone), c.expected) << c.what;
    }
}

TEST(LocalTime, ConversionPathsAndTheEngineDateRecord) {
    const uint64_t summer = at(2021, 7, 1, 12, 0) + 123'456;  // digits below 1 ms
    // The system path: the offset comes whole, the sub-millisecond digits pass through.
    const SLocalTimeSources system{[](int64_t) -> std::optional<int64_t> { return 7'200'000; },
                                   [] { return STimeZoneInformation{}; }};
    // The source answers in milliseconds, so 7,200,000 is two hours. Its zone has no offset, so
    // these two hours can come only from the system path.
    EXPECT_EQ(toLocalTime(summer, false, system), summer + 7'200 * kNsPerSecond);
    EXPECT_EQ(toLocalTime(summer, false, system) % 1'000'000, 123'456u);
    // preferRules and a refused system conversion both take the rule path.
    SLocalTimeSources both = system;
    both.zone = [] { return centralEurope(); };
    EXPECT_EQ(toLocalTime(summer, true, both), summer + 7'200 * kNsPerSecond);
    // The rules apply here although preferRules is false, because the system source refuses.
    // January is standard time, so 60 minutes are added.
    EXPECT_EQ(toLocalTime(at(2021, 1, 15, 12, 0), false, rulesOnly(centralEurope())),
              at(2021, 1, 15, 13, 0));
    // A zone without daylight rule converts with the bias alone.
    STimeZoneInformation plain;
    // daylightDate keeps month 0, so daylightBias must be ignored: 12:00 less 300 minutes is
    // 07:00, while applying it would give 08:00.
    plain.bias = 300;
    plain.daylightBias = -60;
    EXPECT_EQ(toLocalTime(at(2021, 7, 1, 12, 0), false, rulesOnly(plain)), at(2021, 7, 1, 7, 0));

    vorx::SNodeTime record;
    // File times count steps of 100 ns from 1601, hence the division. The 7 extra steps are 700
    // ns, which utcTime must keep.
    const uint64_t fileTime = at(2021, 7, 1, 12, 0) / 100 + 7;
    fileTimeToEngineDate(record, fileTime, rulesOnly(centralEurope()));
    EXPECT_EQ(record.utcTime, fileTime * 100);
    EXPECT_EQ(record.zoneOffset, 7'200 * static_cast<int64_t>(kNsPerSecond));
    fileTimeToEngineDate(record, at(2021, 1, 15, 12, 0) / 100, rulesOnly(centralEurope()));
    EXPECT_EQ(record.zoneOffset, 3'600 * static_cast<int64_t>(kNsPerSecond));
}

// The zones the system knows, in the rule form of their current rules.
TEST(LocalTime, RuleFormOfSystemZones) {
    struct Case {
        const char* zone;
        STimeZoneInformation expected;
    };
    STimeZoneInformation berlin = centralEurope();
    // Both changes happen at 02:00 on the clock in force before them, which is 07:00 UTC in March
    // and 06:00 UTC in November.
    STimeZoneInformation newYork;
    newYork.bias = 300;
    newYork.daylightBias = -60;
    newYork.daylightDate = rule(3, 0, 2, 2);
    newYork.standardDate = rule(11, 0, 1, 2);
    STimeZoneInformation sydney = eastAustralia();
    STimeZoneInformation tokyo;
    tokyo.bias = -540;
    const Case cases[] = {{"Europe/Berlin", berlin},
                          {"America/New_York", newYork},
                          {"Australia/Sydney", sydney},
                          {"Asia/Tokyo", tokyo},
                          {"UTC", STimeZoneInformation{}}};
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so TZ is restored before the next zone is set.
        const CZoneScope scope(c.zone);
        EXPECT_EQ(currentTimeZoneInformation(), c.expected) << c.zone;
    }
}

// Against the system's own tools: every transition zdump lists from 2010 to 2030 (the second
// before and the second of each change), the local offset Python's zoneinfo gives there and
// the offset of both conversion paths, under TZ set per zone.
TEST(LocalTime, OffsetsAtTransitionsMatchZdumpAndZoneinfo) {
    if (!tooltest::haveTools({"zdump", "python3"})) {
        GTEST_SKIP() << "zdump or python3 missing";
    }
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The rule path applies one current set of rules to every year, so a zone fits here only if
    // its rules stay the same from 2010 to 2030.
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Sydney"}) {
        struct Row {
            int64_t unix = 0;
            int64_t zdumpOffset = 0;
        };
        std::vector<Row> rows;
        std::istringstream lines(
            tooltest::capture("zdump -v -c 2010,2031 " + tooltest::quote(zone)));
        for (std::string line; std::getline(lines, line);) {
            char month[4] = {};
            int day = 0, hour = 0, minute = 0, second = 0, year = 0;
            const std::size_t gmtoff = line.find("gmtoff=");
            // Scanning starts at the first space, behind the zone name. The weekday is read but
            // not counted, which leaves six values: month, day, hour, minute, second and year.
            // Lines without an offset or of another shape are passed over.
            if (gmtoff == std::string::npos ||
                std::sscanf(line.c_str() + line.find(' '), " %*s %3s %d %d:%d:%d %d UT", month,
                            &day, &hour, &minute, &second, &year) != 6) {
                continue;
            }
            int monthNumber = 0;
            for (int m = 0; m < 12; ++m) {
                monthNumber = std::strcmp(kMonths[m], month) == 0 ? m + 1 : monthNumber;
            }
            ASSERT_NE(monthNumber, 0) << line;
            const uint64_t utc = at(year, monthNumber, day, hour, minute, second);
            rows.push_back(Row{static_cast<int64_t>(utc / kNsPerSecond) - kSeconds1601To1970,
                               std::stoll(line.substr(gmtoff + 7))});
        }
        // The 21 years give 21 * 2 * 2 = 84 lines. Without this floor, output that no longer
        // parses would leave no rows and the checks below would pass on nothing.
        ASSERT_GE(rows.size(), 80u) << zone;  // two changes a year, each as two lines

        std::string instants;
        for (const Row& row : rows) {
            instants += " " + std::to_string(row.unix);
        }
        const std::string python =
            "import sys, zoneinfo, datetime as d\n"
            "z = zoneinfo.ZoneInfo(sys.argv[1])\n"
            "for t in sys.argv[2:]:\n"
            "    print(int(d.datetime.fromtimestamp(int(t), z).utcoffset().total_seconds()))\n";
        // One run answers all instants, one number per line in the order of rows, and the loop
        // below pairs them by that order. The zone is passed as an argument, so TZ need not be set
        // yet.
        std::istringstream answers(tooltest::capture("python3 -c " + tooltest::quote(python) + " " +
                                                     tooltest::quote(zone) + instants));
        const CZoneScope scope(zone);
        for (const Row& row : rows) {
            int64_t zoneinfoOffset = 0;
            ASSERT_TRUE(answers >> zoneinfoOffset) << zone;
            const uint64_t utc = engineTimeOfUnix(row.unix);
            // Compares the two tools first, so that differing zone data on the machine can be told
            // from an error in the conversion.
            EXPECT_EQ(row.zdumpOffset, zoneinfoOffset) << zone << " " << row.unix;
            EXPECT_EQ(localOffsetSeconds(utc, false), row.zdumpOffset) << zone << " " << row.unix;
            EXPECT_EQ(localOffsetSeconds(utc, true), row.zdumpOffset) << zone << " " << row.unix;
        }
    }
}
