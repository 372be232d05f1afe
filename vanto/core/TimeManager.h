#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"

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

// The clock and calendar of the system. Times are signed 64-bit counts of milliseconds since
// 1900-01-01 00:00 UTC.
class ITimeManager : public virtual IBase {
public:
    // The current time.
    virtual std::int64_t getCurrentTimeMs() = 0;
    // Breaks a time down in the local time zone: the date and time fields, the day of the
    // week and the standard and applied offsets; zoneMinutes is left as it was.
    virtual void msToLocalFields(TimeFields& out, std::int64_t utcMs) = 0;
};

// The process-wide time manager, created on first use by the system layer's creator.
P<ITimeManager>& getTimeManager();

}  // namespace vanto

// Supplied by the system layer.
namespace vanto::win32 {

// Makes the system's time manager and stores it in holder.
void createTimeManager(P<ITimeManager>& holder);

}  // namespace vanto::win32
