#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "vanto/data/DateTime.h"

namespace vanto {
namespace {

// 2013-01-07 10:20:30 UTC in microseconds since 1900-01-01 (computed with Python's datetime).
constexpr std::int64_t kReferenceUs = 3566542830000000;
constexpr std::int64_t kUsPerMinute = 60000000;

void expectFields(const CDateTime& value, std::int32_t year, std::int32_t month, std::int32_t day,
                  std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t zone) {
    EXPECT_EQ(value.year, year);
    EXPECT_EQ(value.month, month);
    EXPECT_EQ(value.day, day);
    EXPECT_EQ(value.hour, hour);
    EXPECT_EQ(value.minute, minute);
    EXPECT_EQ(value.second, second);
    EXPECT_EQ(value.zone, zone);
}

// Runs a test in a fixed time zone and puts the old one back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = getenv("TZ")) {
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(DateTime, ConstructionAndCopies) {
    expectFields(CDateTime(), 0, 0, 0, 0, 0, 0, CDateTime::kZoneNone);
    const CDateTime value(2013, 1, 7, 10, 20, 30, 90);
    const CDateTime copy(value);
    expectFields(copy, 2013, 1, 7, 10, 20, 30, 90);
}

TEST(DateTime, DosDateTimesKeepTheirFields) {
    const std::uint32_t packed = 33u << 25 | 1u << 21 | 7u << 16 | 10u << 11 | 45u << 5 | 15u;
    const CDateTime value = CDateTime::fromDosDateTime(packed);
    expectFields(value, 2013, 1, 7, 10, 45, 30, CDateTime::kZoneNone);
    EXPECT_EQ(static_cast<std::uint32_t>(value.toDosDateTime()), packed);
    // The top bit of the year makes the packed value negative.
    EXPECT_LT(CDateTime(2107, 12, 31, 23, 59, 58, CDateTime::kZoneUtc).toDosDateTime(), 0);
}

TEST(DateTime, TimeValuesBecomeUtcFields) {
    expectFields(CDateTime::fromUnixTime(0), 1970, 1, 1, 0, 0, 0, CDateTime::kZoneUtc);
    expectFields(CDateTime::fromMicroseconds(kReferenceUs + 999999), 2013, 1, 7, 10, 20, 30,
                 CDateTime::kZoneUtc);
    expectFields(CDateTime::fromMilliseconds(kReferenceUs / 1000), 2013, 1, 7, 10, 20, 30,
                 CDateTime::kZoneUtc);
    expectFields(CDateTime::fromMicroseconds(-1), 1899, 12, 31, 23, 59, 59, CDateTime::kZoneUtc);
    EXPECT_EQ(CDateTime::fromUnixTime(1357554030).toMicroseconds(), kReferenceUs);
}

struct InstantCase {
    CDateTime value;
    std::int64_t expectedUs;
};

class DateTimeInstant : public testing::TestWithParam<InstantCase> {};

TEST_P(DateTimeInstant, UtcFieldsAndOffsetsGiveTheSameInstant) {
    const InstantCase& c = GetParam();
    EXPECT_EQ(c.value.toMicroseconds(), c.expectedUs);
    EXPECT_EQ(c.value.toMilliseconds(), c.expectedUs / 1000);
    const CDateTime utc = c.value.toUtc();
    EXPECT_EQ(utc.zone, CDateTime::kZoneUtc);
    EXPECT_EQ(utc.toMicroseconds(), c.expectedUs);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, DateTimeInstant,
    testing::Values(InstantCase{CDateTime(2013, 1, 7, 10, 20, 30, 1440), kReferenceUs},
                    InstantCase{CDateTime(2013, 1, 7, 11, 50, 30, 90), kReferenceUs},
                    InstantCase{CDateTime(2013, 1, 7, 8, 50, 30, -90), kReferenceUs},
                    InstantCase{CDateTime(2013, 1, 7, 10, 20, 30, 0), kReferenceUs},
                    InstantCase{CDateTime(2013, 1, 6, 22, 20, 30, -720), kReferenceUs},
                    InstantCase{CDateTime(2013, 1, 8, 0, 20, 30, 840), kReferenceUs},
                    // A date without a time is the start of its day.
                    InstantCase{CDateTime(2013, 1, 7, -1, -1, -1, 1440),
                                kReferenceUs - (10 * 60 + 20) * kUsPerMinute - 30000000}));

TEST(DateTime, ToUtcMovesTheFieldsByTheOffset) {
    expectFields(CDateTime(2013, 1, 1, 0, 30, 0, 120).toUtc(), 2012, 12, 31, 22, 30, 0,
                 CDateTime::kZoneUtc);
    expectFields(CDateTime(2013, 1, 7, 10, 20, 30, 1440).toUtc(), 2013, 1, 7, 10, 20, 30,
                 CDateTime::kZoneUtc);
}

TEST(DateTime, FieldsWithoutZoneAreLocalTime) {
    const ScopedTimeZone zone("XST-5:30");
    const CDateTime local(2013, 1, 7, 15, 50, 30, CDateTime::kZoneNone);
    EXPECT_EQ(local.toMicroseconds(), kReferenceUs);
    expectFields(local.toUtc(), 2013, 1, 7, 10, 20, 30, CDateTime::kZoneUtc);

    const CDateTime now = CDateTime::now();
    EXPECT_EQ(now.zone, 330);
    const std::int64_t skew = now.toMicroseconds() - CDateTime::nowUtc().toMicroseconds();
    EXPECT_LE(skew, 0);
    EXPECT_GT(skew, -5000000);
}

}  // namespace
}  // namespace vanto
