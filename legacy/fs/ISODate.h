#pragma once
// The file systems' time value and the two date forms of ISO 9660: the 7-byte date of a
// directory record and the 17-byte date of a volume descriptor.

#include <array>
#include <cstdint>

// A point in time with the zone it was seen in. Local time is utcTime + zoneOffset; with
// kNoZone the zone is unknown, utcTime is taken as local time and the zone counts as 0.
struct SZonedTime {
    static constexpr int64_t kNoZone = static_cast<int64_t>(0xE000000000000001ull);

    // Offset of local time from UTC in nanoseconds, or kNoZone.
    int64_t zoneOffset = kNoZone;
    // Nanoseconds since 1601-01-01 00:00 UTC.
    uint64_t utcTime = 0;

    friend bool operator==(const SZonedTime&, const SZonedTime&) = default;
};

// Years since 1900, month, day, hour, minute, second, then the offset from UTC in 15-minute
// units as a signed byte.
using DirectoryDate = std::array<uint8_t, 7>;
// Year (4 ASCII digits), month, day, hour, minute, second and hundredths (2 ASCII digits
// each), then the offset byte as in DirectoryDate.
using VolumeDate = std::array<uint8_t, 17>;

// The time now, with the local zone's offset from UTC; from the clock set below, when one is.
SZonedTime CurrentZonedTime();

// The clock CurrentZonedTime reads in place of the system's (nullptr: the system's again), so
// that an image of fixed sources can be built twice to the same bytes. Answers the one before.
using ZonedClock = SZonedTime (*)();
ZonedClock SetZonedClock(ZonedClock clock);

// A year before 1901 gives the year byte 0; years after 2155 wrap in the byte.
DirectoryDate ToDirectoryDate(const SZonedTime& time);
VolumeDate ToVolumeDate(const SZonedTime& time);
// Fields that form no valid date give local time 0 (1601-01-01 00:00), still shifted by the
// offset byte.
SZonedTime FromDirectoryDate(const DirectoryDate& date);
