#pragma once
// Date and time values with an OLE-style day number, file times, and the short locale text of
// a date and time.

#include <cstdint>
#include <string>

// A broken-down date and time (UTC unless said otherwise). Day of week: 0 Sunday.
struct SystemTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// File times count 100 ns units since 1601-01-01 00:00 UTC.
inline constexpr std::int64_t oneDayInFileTime = 864000000000;

// Days since 1899-12-30 (that day is 0, 1900-01-01 is 2).
std::int32_t dayNumber(std::int32_t year, std::int32_t month, std::int32_t day);
// The file time of a date and time.
std::int64_t systemTimeToInt64(const SystemTime& time);
// The date and time of a file time (no time-zone change); a negative time gives 1601-01-01.
SystemTime fileTimeToSystemTime(std::int64_t fileTime);

// A date and time with its day number and milliseconds since midnight.
class CDayTime {
public:
    void FromFileTime(std::int64_t fileTime);
    const SystemTime& GetSystemTime() const { return m_time; }
    std::int32_t GetDayNumber() const { return m_dayNumber; }
    std::int32_t GetMilliseconds() const { return m_milliseconds; }

private:
    std::int32_t m_dayNumber = 0;
    std::int32_t m_milliseconds = 0;
    SystemTime m_time;
};

// The user's short date and the time without seconds (the framework's time manager, no
// time-zone change), joined by joinDateTimeText.
void formatDateTimeText(const SystemTime& time, std::u16string& out);
// Empty when the date is empty; the date alone when the time is empty; else date, blank, time.
std::u16string joinDateTimeText(const std::u16string& date, const std::u16string& time);
