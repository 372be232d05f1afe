#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A broken-down date and time.
struct TimeFields {
    std::int32_t year = 0;   // full year
    std::int32_t month = 0;  // 1-12
    std::int32_t day = 0;    // day of the month, 1-31
    std::int32_t hour = 0;   // 0-23
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;     // 0-999
    std::int32_t microsecond = 0;     // within the millisecond, 0-999
    std::int32_t dayOfWeek = 0;       // 0 is Sunday
    std::int32_t zoneMinutes = 0;     // local minus UTC, in minutes
    std::int64_t standardOffset = 0;  // the zone's offset without daylight saving, microseconds
    std::int64_t appliedOffset = 0;   // the offset added to the UTC value, microseconds
};

// The clock and calendar of the system. A time value is a signed 64-bit count of microseconds
// (or, where the name says so, milliseconds) since 1900-01-01 00:00; whether it means UTC or
// local time each operation says. Conversions through the calendar fields keep milliseconds
// and drop what lies below.
class ITimeManager : public virtual IBase {
public:
    // The current time, UTC.
    virtual std::int64_t getCurrentTimeMs() = 0;
    virtual std::int64_t getCurrentTimeUs() = 0;
    // The current local time down to the second, and local minus UTC in minutes.
    virtual void getLocalTimeFields(TimeFields& out) = 0;
    // The current UTC time down to the second; zoneMinutes 0.
    virtual void getUtcTimeFields(TimeFields& out) = 0;
    // Converts local fields to UTC fields (down to the second) with the zone's rules; a copy
    // of the input when the fields are no valid date and time.
    virtual void localFieldsToUtc(TimeFields& out, const TimeFields& in) = 0;
    // Converts UTC fields to local fields (down to the second); a copy of the input when the
    // fields are no valid date and time.
    virtual void utcFieldsToLocal(TimeFields& out, const TimeFields& in) = 0;
    // Breaks a UTC value down in the local zone: the fields, the standard offset and the
    // applied offset; zoneMinutes is left as it was.
    virtual void msToLocalFields(TimeFields& out, std::int64_t utcMs) = 0;
    virtual void usToLocalFields(TimeFields& out, std::int64_t utcUs) = 0;
    // Breaks a value down without any zone; zoneMinutes is left as it was, the offsets are 0.
    virtual void msToFields(TimeFields& out, std::int64_t ms) = 0;
    virtual void usToFields(TimeFields& out, std::int64_t us) = 0;
    // The UTC value of local fields (down to the millisecond).
    virtual std::int64_t localFieldsToUs(TimeFields in) = 0;
    virtual std::int64_t localFieldsToMs(TimeFields in) = 0;
    // The value of the fields without any zone, down to the millisecond; writes the day of the
    // week of the date into the fields. Raises CInvalidArgError for fields that are no valid
    // date and time.
    virtual std::int64_t fieldsToMs(TimeFields& in) = 0;
    virtual std::int64_t fieldsToUs(TimeFields& in) = 0;
    // The zone's offset without daylight saving (local minus UTC).
    virtual std::int64_t getStandardOffsetUs() = 0;
    // Local minus UTC at the UTC time.
    virtual std::int64_t getLocalOffsetUs(std::int64_t utcUs) = 0;
    virtual std::int64_t utcToLocalUs(std::int64_t utcUs) = 0;
    virtual std::int64_t localToUtcUs(std::int64_t localUs) = 0;
    // The value's date in the user's short date format, without any zone; the empty text when
    // it cannot be formatted.
    virtual String formatDate(std::int64_t us) = 0;
    // The value's time of day in the user's format, without seconds.
    virtual String formatTime(std::int64_t us) = 0;
    // Date and time with one space between; the date alone without a time, the empty text
    // without a date.
    virtual String formatDateTime(std::int64_t us) = 0;
};

// The process-wide time manager, created on first use by the system layer's creator.
P<ITimeManager>& getTimeManager();

}  // namespace vanto

// Supplied by the system layer.
namespace vanto::win32 {

// Makes the system's time manager and stores it in holder.
void createTimeManager(P<ITimeManager>& holder);

}  // namespace vanto::win32
