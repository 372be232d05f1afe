#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/TimeManager.h"

namespace vanto::win32 {

// The time manager over the C library's clock and time-zone rules (TZ, tzdata).
class CTimeManager : public CObject, public ITimeManager {
public:
    std::int64_t getCurrentTimeMs() override;
    void msToLocalFields(TimeFields& out, std::int64_t utcMs) override;
};

// Milliseconds between 1900-01-01 and 1970-01-01.
inline constexpr std::int64_t kUnixEpochMs = 2208988800000;

}  // namespace vanto::win32
