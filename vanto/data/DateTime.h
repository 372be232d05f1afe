#pragma once

#include <cstdint>

#include "vanto/core/Object.h"

namespace vanto {

// A calendar date and time with a zone marker. The time values it converts to and from count
// microseconds (or milliseconds) since 1900-01-01 00:00:00 UTC.
class CDateTime : public CObject {
public:
    // Zone markers: the fields are UTC, or no zone is known (the fields are the machine's
    // local time). Any other zone value is the offset of the fields from UTC in minutes.
    static constexpr std::int32_t kZoneUtc = 1440;
    static constexpr std::int32_t kZoneNone = -1440;

    // Every field 0, no zone.
    CDateTime();
    CDateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
              std::int32_t minute, std::int32_t second, std::int32_t zone);
    CDateTime(const CDateTime& other);
    CDateTime& operator=(const CDateTime& other);
    ~CDateTime() override;

    // UTC fields of a time value; what lies below the second is dropped.
    static CDateTime fromMicroseconds(std::int64_t us);
    static CDateTime fromMilliseconds(std::int64_t ms);
    // Seconds since 1970-01-01 UTC.
    static CDateTime fromUnixTime(std::int64_t seconds);
    // The current local time; zone is the local offset in minutes.
    static CDateTime now();
    // The current UTC time.
    static CDateTime nowUtc();
    // A packed DOS date and time (two-second steps, years from 1980); no zone.
    static CDateTime fromDosDateTime(std::uint32_t packed);

    // The packed DOS form of the fields; the zone is not looked at.
    std::int32_t toDosDateTime() const;
    // The instant of the fields: UTC fields as they are, fields with an offset less the
    // offset, fields without a zone as the machine's local time. A date without a time (hour,
    // minute and second -1) stands for the start of its day.
    std::int64_t toMicroseconds() const;
    std::int64_t toMilliseconds() const;
    // The same instant as UTC fields (a copy when the fields are UTC already).
    CDateTime toUtc() const;

    std::int32_t year = 0;    // full year, such as 2013
    std::int32_t month = 0;   // 1-12
    std::int32_t day = 0;     // 1-31
    std::int32_t hour = 0;    // 0-23; -1 for a date without a time
    std::int32_t minute = 0;  // 0-59; -1 for a date without a time
    std::int32_t second = 0;  // 0-60; -1 for a date without a time
    std::int32_t zone = kZoneNone;
};

}  // namespace vanto
