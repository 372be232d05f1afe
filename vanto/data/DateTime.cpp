#include "vanto/data/DateTime.h"

#include "vanto/core/TimeManager.h"

namespace vanto {
namespace {

constexpr std::int64_t kUsPerSecond = 1000000;
constexpr std::int64_t kUsPerMinute = 60 * kUsPerSecond;
// Seconds between 1900-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochSeconds = 2208988800;

CDateTime fromFields(const TimeFields& fields, std::int32_t zone) {
    return CDateTime(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                     fields.second, zone);
}

// The fields for the time manager; a date without a time is taken at midnight.
TimeFields fieldsOf(const CDateTime& value) {
    TimeFields fields;
    fields.year = value.year;
    fields.month = value.month;
    fields.day = value.day;
    const bool dateOnly = value.hour == -1 && value.minute == -1 && value.second == -1;
    fields.hour = dateOnly ? 0 : value.hour;
    fields.minute = dateOnly ? 0 : value.minute;
    fields.second = dateOnly ? 0 : value.second;
    return fields;
}

bool isOffset(std::int32_t zone) {
    return zone != CDateTime::kZoneUtc && zone != CDateTime::kZoneNone;
}

}  // namespace

CDateTime::CDateTime() = default;

CDateTime::CDateTime(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour,
                     std::int32_t minute, std::int32_t second, std::int32_t zone)
    : year(year), month(month), day(day), hour(hour), minute(minute), second(second), zone(zone) {}

CDateTime::CDateTime(const CDateTime& other) = default;
CDateTime& CDateTime::operator=(const CDateTime& other) = default;
CDateTime::~CDateTime() = default;

CDateTime CDateTime::fromMicroseconds(std::int64_t us) {
    TimeFields fields;
    getTimeManager()->usToFields(fields, us);
    return fromFields(fields, kZoneUtc);
}

CDateTime CDateTime::fromMilliseconds(std::int64_t ms) {
    return fromMicroseconds(ms * 1000);
}

CDateTime CDateTime::fromUnixTime(std::int64_t seconds) {
    return fromMilliseconds((seconds + kUnixEpochSeconds) * 1000);
}

CDateTime CDateTime::now() {
    TimeFields fields;
    getTimeManager()->getLocalTimeFields(fields);
    return fromFields(fields, fields.zoneMinutes);
}

CDateTime CDateTime::nowUtc() {
    TimeFields fields;
    getTimeManager()->getUtcTimeFields(fields);
    return fromFields(fields, kZoneUtc);
}

CDateTime CDateTime::fromDosDateTime(std::uint32_t packed) {
    return CDateTime(static_cast<std::int32_t>((packed >> 25) + 1980),
                     static_cast<std::int32_t>((packed >> 21) & 0xF),
                     static_cast<std::int32_t>((packed >> 16) & 0x1F),
                     static_cast<std::int32_t>((packed >> 11) & 0x1F),
                     static_cast<std::int32_t>((packed >> 5) & 0x3F),
                     static_cast<std::int32_t>((packed & 0x1F) * 2), kZoneNone);
}

std::int32_t CDateTime::toDosDateTime() const {
    const std::uint32_t packed =
        static_cast<std::uint32_t>(year - 1980) << 25 | static_cast<std::uint32_t>(month) << 21 |
        static_cast<std::uint32_t>(day) << 16 | static_cast<std::uint32_t>(hour) << 11 |
        static_cast<std::uint32_t>(minute) << 5 | static_cast<std::uint32_t>(second / 2);
    return static_cast<std::int32_t>(packed);
}

std::int64_t CDateTime::toMicroseconds() const {
    TimeFields fields = fieldsOf(*this);
    if (zone == kZoneNone) {
        return getTimeManager()->localFieldsToUs(fields);
    }
    const std::int64_t asUtc = getTimeManager()->fieldsToUs(fields);
    // Fields with an offset are that many minutes ahead of UTC.
    return isOffset(zone) ? asUtc - zone * kUsPerMinute : asUtc;
}

std::int64_t CDateTime::toMilliseconds() const {
    return toMicroseconds() / 1000;
}

CDateTime CDateTime::toUtc() const {
    if (zone == kZoneUtc) {
        return *this;
    }
    if (isOffset(zone)) {
        return fromMicroseconds(toMicroseconds());
    }
    TimeFields utc;
    getTimeManager()->localFieldsToUtc(utc, fieldsOf(*this));
    return fromFields(utc, kZoneUtc);
}

}  // namespace vanto
