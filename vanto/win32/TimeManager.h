#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/Object.h"
#include "vanto/core/TimeManager.h"

namespace vanto::win32 {

// The time manager over the C library's clock, time-zone rules (TZ, tzdata) and the user's
// locale (LC_TIME, LC_ALL, LANG) for the formats.
class CTimeManager : public CObject, public ITimeManager {
public:
    std::int64_t getCurrentTimeMs() override;
    std::int64_t getCurrentTimeUs() override;
    void getLocalTimeFields(TimeFields& out) override;
    void getUtcTimeFields(TimeFields& out) override;
    void localFieldsToUtc(TimeFields& out, const TimeFields& in) override;
    void utcFieldsToLocal(TimeFields& out, const TimeFields& in) override;
    void msToLocalFields(TimeFields& out, std::int64_t utcMs) override;
    void usToLocalFields(TimeFields& out, std::int64_t utcUs) override;
    void msToFields(TimeFields& out, std::int64_t ms) override;
    void usToFields(TimeFields& out, std::int64_t us) override;
    std::int64_t localFieldsToUs(TimeFields in) override;
    std::int64_t localFieldsToMs(TimeFields in) override;
    std::int64_t fieldsToMs(TimeFields& in) override;
    std::int64_t fieldsToUs(TimeFields& in) override;
    std::int64_t getStandardOffsetUs() override;
    std::int64_t getLocalOffsetUs(std::int64_t utcUs) override;
    std::int64_t utcToLocalUs(std::int64_t utcUs) override;
    std::int64_t localToUtcUs(std::int64_t localUs) override;
    String formatDate(std::int64_t us) override;
    String formatTime(std::int64_t us) override;
    String formatDateTime(std::int64_t us) override;
};

// Milliseconds and microseconds between 1900-01-01 and 1970-01-01.
inline constexpr std::int64_t kUnixEpochMs = 2208988800000;
inline constexpr std::int64_t kUnixEpochUs = kUnixEpochMs * 1000;

// The time format without its seconds: "%H:%M:%S" becomes "%H:%M", "%I:%M:%S %p" becomes
// "%I:%M %p"; %T, %r and %X are spelled out first (the last two with the locale's formats).
std::string timeFormatWithoutSeconds(const std::string& format, const std::string& amPmFormat,
                                     const std::string& timeFormat);

}  // namespace vanto::win32
