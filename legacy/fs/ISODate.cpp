/*
 * Converts between a 64-bit nanosecond time with a zone offset and the two ISO 9660 date forms,
 * and tells the present time. Both writers split local time into calendar fields through one
 * helper and store the zone as a signed count of quarter hours. The reader goes the other way: it
 * checks the fields, rebuilds local time and takes the offset off to reach UTC. The one shared
 * state is an atomic pointer to a replacement clock, asked before the system clock.
 */
#include "legacy/fs/ISODate.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace {

constexpr int64_t kNanosPer15Minutes = 900000000000;
constexpr uint64_t kTicksPerSecond = 10000000;  // 100-nanosecond units
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

struct CalendarFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The division cuts toward zero: +1 hour gives 4 and -5 hours gives -20, which the callers store
// as the byte 236.
int8_t offsetByte(const SZonedTime& time) {
    if (time.zoneOffset == SZonedTime::kNoZone) {
        return 0;
    }
    return static_cast<int8_t>(time.zoneOffset / kNanosPer15Minutes);
}

// Splits the local time of the value into calendar fields; false when the calendar
// conversion of the C library refuses the count.
bool localFields(const SZonedTime& time, CalendarFields& out) {
    uint64_t local = time.utcTime;
    if (time.zoneOffset != SZonedTime::kNoZone) {
        // A negative offset becomes a huge unsigned number; the sum wraps modulo 2^64 and so
        // subtracts, as zones west of UTC need.
        local += static_cast<uint64_t>(time.zoneOffset);
    }
    const uint64_t ticks = local / 100;
    const auto seconds = static_cast<int64_t>(ticks / kTicksPerSecond);
    const std::time_t unixSeconds = static_cast<std::time_t>(seconds - kSecondsFrom1601To1970);
    std::tm tm{};
    if (!gmtime_r(&unixSeconds, &tm)) {
        return false;
    }
    out.year = tm.tm_year + 1900;
    out.month = tm.tm_mon + 1;
    out.day = tm.tm_mday;
    out.hour = tm.tm_hour;
    out.minute = tm.tm_min;
    out.second = tm.tm_sec;
    // The remainder counts 100-nanosecond ticks, 10000 to the millisecond: 1234567 ticks give 123.
    out.millisecond = static_cast<int>((ticks % kTicksPerSecond) / 10000);
    return true;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month indexes the table, so it must be 1 to 12; FromDirectoryDate tests that before it
    // calls.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Works from the last place backwards, so a short value gets leading zeros (7 in two places is
// "07") and digits beyond count are dropped.
void putDigits(uint8_t* out, int value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<uint8_t>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

DirectoryDate ToDirectoryDate(const SZonedTime& time) {
    DirectoryDate date{};
    CalendarFields f;
    if (!localFields(time, f)) {
        // No date can be told: all fields zero, as a record with an unknown date.
        return date;
    }
    const int years = f.year - 1900;
    date[0] = static_cast<uint8_t>(years > 0 ? years : 0);
    date[1] = static_cast<uint8_t>(f.month);
    date[2] = static_cast<uint8_t>(f.day);
    date[3] = static_cast<uint8_t>(f.hour);
    date[4] = static_cast<uint8_t>(f.minute);
    date[5] = static_cast<uint8_t>(f.second);
    date[6] = static_cast<uint8_t>(offsetByte(time));
    return date;
}

VolumeDate ToVolumeDate(const SZonedTime& time) {
    VolumeDate date{};
    CalendarFields f;
    if (!localFields(time, f)) {
        // The form of a date that is not given: sixteen "0" digits and offset 0.
        for (int i = 0; i < 16; ++i) {
            date[i] = '0';
        }
        return date;
    }
    putDigits(&date[0], f.year % 10000, 4);
    putDigits(&date[4], f.month, 2);
    putDigits(&date[6], f.day, 2);
    putDigits(&date[8], f.hour, 2);
    putDigits(&date[10], f.minute, 2);
    putDigits(&date[12], f.second, 2);
    // The field holds hundredths of a second: 987 milliseconds are written as "98".
    putDigits(&date[14], f.millisecond / 10, 2);
    date[16] = static_cast<uint8_t>(offsetByte(time));
    return date;
}

SZonedTime FromDirectoryDate(const DirectoryDate& date) {
    const int year = date[0] + 1900;
    const int month = date[1];
    const int day = date[2];
    const int hour = date[3];
    const int minute = date[4];
    const int second = date[5];

    uint64_t localTicks = 0;
    // The order of the tests matters: && stops at a bad month before daysInMonth can index its
    // table with it.
    const bool valid = month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
                       hour < 24 && minute < 60 && second < 60;
    if (valid) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // timegm takes the fields as UTC, so the zone of the running machine does not shift the
        // local count.
        const std::time_t unixSeconds = timegm(&tm);
        localTicks = static_cast<uint64_t>(unixSeconds + kSecondsFrom1601To1970) * kTicksPerSecond;
    }
    SZonedTime result;
    result.zoneOffset = static_cast<int64_t>(static_cast<int8_t>(date[6])) * 15 * 60000000000;
    // With local time 0 and an offset east of UTC this wraps below zero; localFields adds the
    // offset back and arrives at 0 again.
    result.utcTime = localTicks * 100 - static_cast<uint64_t>(result.zoneOffset);
    return result;
}

namespace {
std::atomic<ZonedClock> zonedClock{nullptr};
}  // namespace

ZonedClock SetZonedClock(ZonedClock clock) {
    return zonedClock.exchange(clock);
}

SZonedTime CurrentZonedTime() {
    if (const ZonedClock clock = zonedClock.load(std::memory_order_relaxed)) {
        return clock();
    }
    const int64_t since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count();
    // Whole seconds serve the zone lookup alone; utcTime below keeps the full nanoseconds.
    const std::time_t seconds = static_cast<std::time_t>(since1970 / 1000000000);
    std::tm local{};
    localtime_r(&seconds, &local);
    SZonedTime t;
    // The sum passes the signed range: it is made in unsigned arithmetic.
    t.utcTime = static_cast<uint64_t>(since1970) +
                static_cast<uint64_t>(kSecondsFrom1601To1970) * 1000000000u;
    t.zoneOffset = static_cast<int64_t>(local.tm_gmtoff) * 1000000000;
    return t;
}
