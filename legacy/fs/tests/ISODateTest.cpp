/*
 * Checks the conversions between SZonedTime and the ISO 9660 directory and volume dates against
 * values worked out apart from them. Times are nanoseconds counted from 1601-01-01; small helpers
 * build them from calendar fields and shift them by a zone offset. One table turns each time into
 * both date forms, a second turns directory dates back into times, impossible dates included, and
 * a last test chains the two directions.
 */
#include "legacy/fs/ISODate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int64_t kMinute = 60000000000;

// Days since 1601-01-01 of a proleptic Gregorian date, counted without the C library.
int64_t daysSince1601(int64_t y, int m, int d) {
    // Counts from 1601, so y must not be earlier: the loop would then add nothing and the result
    // would be too small.
    int64_t days = 0;
    for (int64_t year = 1601; year < y; ++year) {
        // The conditional binds looser than ||, so the whole leap rule picks the length: 2000 adds
        // 366, 1900 and 2100 add 365.
        days += (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
    }
    static const int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    days += kBefore[m - 1] + d - 1;
    // kBefore holds common-year values, so the leap day is added from March on: 2000-03-01 gives
    // 59 + 1 - 1, then 60.
    if (m > 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) {
        ++days;
    }
    return days;
}

uint64_t nanos(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    const int64_t seconds = daysSince1601(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
    // Unsigned because a signed 64-bit count of nanoseconds from 1601 runs out in 1893, and the
    // cases reach 2156.
    return static_cast<uint64_t>(seconds) * 1000000000ull + static_cast<uint64_t>(ms) * 1000000ull;
}

SZonedTime zoned(uint64_t local, int64_t offsetMinutes) {
    SZonedTime t;
    t.zoneOffset = offsetMinutes * kMinute;
    // A negative offset wraps in the cast and the subtraction wraps back, so -300 minutes adds
    // five hours to the local time.
    t.utcTime = local - static_cast<uint64_t>(t.zoneOffset);
    return t;
}

SZonedTime noZone(uint64_t time) {
    SZonedTime t;
    t.zoneOffset = SZonedTime::kNoZone;
    t.utcTime = time;
    return t;
}

std::string digits(const VolumeDate& date) {
    // The seventeenth byte is a binary zone offset, not a digit, so the tests compare it on its
    // own.
    return std::string(date.begin(), date.begin() + 16);
}

struct ToDateCase {
    const char* what;
    SZonedTime time;
    DirectoryDate directory;
    const char* volumeDigits;
    uint8_t volumeOffset;
};

TEST(ISODateTest, TimeValuesBecomeDirectoryAndVolumeDates) {
    // The year byte counts from 1900 and the offset byte quarter hours: 2004 gives 104, +60
    // minutes gives 4, and -22 minutes gives -1. Only the volume date has a fraction, in
    // hundredths, so 340 ms ends in "34" and 999 ms in "99".
    const ToDateCase cases[] = {
        {"an hour east of UTC",
         zoned(nanos(2004, 3, 7, 9, 5, 2, 340), 60),
         {104, 3, 7, 9, 5, 2, 4},
         "2004030709050234",
         4},
        {"no zone: the fields of the value itself",
         noZone(nanos(2004, 3, 7, 9, 5, 2, 340)),
         {104, 3, 7, 9, 5, 2, 0},
         "2004030709050234",
         0},
        {"five hours west crosses midnight in UTC",
         zoned(nanos(1999, 12, 31, 22, 0, 0), -300),
         {99, 12, 31, 22, 0, 0, static_cast<uint8_t>(-20)},
         "1999123122000000",
         static_cast<uint8_t>(-20)},
        {"half quarter-hours are truncated toward zero",
         zoned(nanos(2010, 6, 1, 0, 0, 0), -22),
         {110, 6, 1, 0, 0, 0, static_cast<uint8_t>(-1)},
         "2010060100000000",
         static_cast<uint8_t>(-1)},
        {"a time before 1901 gives year byte 0",
         noZone(nanos(1850, 1, 2, 3, 4, 5)),
         {0, 1, 2, 3, 4, 5, 0},
         "1850010203040500",
         0},
        {"the first instant of the count", noZone(0), {0, 1, 1, 0, 0, 0, 0}, "1601010100000000", 0},
        {"a leap day with the last hundredth",
         noZone(nanos(2000, 2, 29, 23, 59, 59, 999)),
         {100, 2, 29, 23, 59, 59, 0},
         "2000022923595999",
         0},
        {"year 2155 is the last in the byte",
         noZone(nanos(2155, 12, 31, 0, 0, 0)),
         {255, 12, 31, 0, 0, 0, 0},
         "2155123100000000",
         0},
        {"year 2156 wraps in the byte",
         noZone(nanos(2156, 1, 1, 0, 0, 0)),
         {0, 1, 1, 0, 0, 0, 0},
         "2156010100000000",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToDirectoryDate(c.time), c.directory);
        const VolumeDate volume = ToVolumeDate(c.time);
        EXPECT_EQ(digits(volume), c.volumeDigits);
        EXPECT_EQ(volume[16], c.volumeOffset);
    }
}

struct FromDateCase {
    const char* what;
    DirectoryDate date;
    uint64_t utcTime;
    int64_t zoneOffset;
};

TEST(ISODateTest, DirectoryDatesBecomeTimeValues) {
    // A date that does not exist gives the same result as the all-zero date: time 0 with offset 0.
    const FromDateCase cases[] = {
        {"all zero", {0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"noon five hours west is 17:00 UTC",
         {104, 3, 7, 12, 0, 0, static_cast<uint8_t>(-20)},
         nanos(2004, 3, 7, 17, 0, 0),
         -300 * kMinute},
        {"an hour east", {104, 3, 7, 9, 5, 2, 4}, nanos(2004, 3, 7, 8, 5, 2), 60 * kMinute},
        {"the last second of a leap day",
         {100, 2, 29, 23, 59, 59, 0},
         nanos(2000, 2, 29, 23, 59, 59),
         0},
        {"the last year of the byte",
         {255, 12, 31, 23, 59, 59, 0},
         nanos(2155, 12, 31, 23, 59, 59),
         0},
        {"February 29th of a common year is no date", {101, 2, 29, 0, 0, 0, 0}, 0, 0},
        {"month 13 is no date", {101, 13, 1, 0, 0, 0, 0}, 0, 0},
        {"hour 24 is no date", {101, 1, 1, 24, 0, 0, 0}, 0, 0},
        {"second 60 is no date", {101, 1, 1, 0, 0, 60, 0}, 0, 0},
        {"day 31 of April is no date", {101, 4, 31, 0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SZonedTime t = FromDirectoryDate(c.date);
        EXPECT_EQ(t.utcTime, c.utcTime);
        EXPECT_EQ(t.zoneOffset, c.zoneOffset);
    }
}

TEST(ISODateTest, DirectoryDatesSurviveTheRoundTrip) {
    // These values have whole seconds and offsets in full quarter hours, such as 330 / 15 = 22,
    // because a directory date cannot carry anything finer.
    const SZonedTime times[] = {
        zoned(nanos(1980, 1, 1, 0, 0, 0), 0),
        zoned(nanos(2024, 2, 29, 13, 45, 30), 330),
        zoned(nanos(2038, 1, 19, 3, 14, 8), -480),
        zoned(nanos(2100, 3, 1, 0, 0, 1), 780),
    };
    for (const auto& t : times) {
        EXPECT_EQ(FromDirectoryDate(ToDirectoryDate(t)), t);
    }
}

}  // namespace
