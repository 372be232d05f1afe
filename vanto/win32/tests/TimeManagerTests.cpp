#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/TimeManager.h"
#include "vanto/win32/TimeManager.h"

namespace vanto::win32 {
namespace {

using namespace std::chrono;

// Milliseconds since 1900-01-01 UTC of a UTC date and time.
std::int64_t msOf(int y, unsigned m, unsigned d, int hour, int minute, int second, int ms) {
    const sys_days day{year{y} / month{m} / d};
    const auto time = day + hours{hour} + minutes{minute} + seconds{second} + milliseconds{ms};
    return duration_cast<milliseconds>(time.time_since_epoch()).count() + kUnixEpochMs;
}

// Sets TZ for one test and restores it.
class ScopedTimeZone {
public:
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
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const std::int64_t now = manager.getCurrentTimeMs();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    EXPECT_GE(now, before.count() + kUnixEpochMs);
    EXPECT_LE(now, after.count() + kUnixEpochMs);
    EXPECT_EQ(msOf(1900, 1, 1, 0, 0, 0, 0), 0) << "the offset of the Unix epoch";
}

struct LocalCase {
    const char* name;
    std::int64_t utcMs;
    TimeFields local;  // the fields that matter; microsecond and zoneMinutes are not compared
};

void checkLocalFields(const LocalCase& c) {
    SCOPED_TRACE(c.name);
    CTimeManager manager;
    TimeFields out;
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
    ScopedTimeZone cet("CET-1CEST,M3.5.0,M10.5.0/3");
    constexpr std::int64_t hour = 3600000000;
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

}  // namespace
}  // namespace vanto::win32
