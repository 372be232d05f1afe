#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/ParserBase.h"
#include "vanto/data/Stream.h"

namespace vanto {

// A failure of the mail-date parser. Title "RFC2822 DateTime Parser Exception".
class CDateTimeParserRFC2822Exception : public CException {
public:
    explicit CDateTimeParserRFC2822Exception(const String& message);
};

// Reads mail-style dates such as "Mon, 07 Jan 2013 10:20:30 +0100". The zone "+hhmm" or
// "-hhmm" becomes the result's zone in minutes, "UT" and "GMT" make it UTC; a date that ends
// without a zone has none. The day name is not compared with the date. Failures raise
// CDateTimeParserRFC2822Exception, or CParseError of the scanning operations.
class CDateTimeParserRFC2822 : public CParserBase {
public:
    CDateTimeParserRFC2822();
    ~CDateTimeParserRFC2822() override;

    CDateTime parse(const String& text);
    // Reads 16-bit characters from the stream, which the parser keeps until the next parse.
    CDateTime parse(const P<IInStream>& source);

    // 1 to 12 for "Jan" to "Dec"; raises "Could not convert month name to month" otherwise.
    static std::int32_t monthOfName(const String& name);

private:
    CDateTime parseInput();
    // Up to three characters, stopping before a digit or at the end.
    String readName();
    // Every digit that follows; -1 unless there were exactly count of them.
    std::int32_t readDigits(std::int32_t count);
    std::int32_t readZone();

    String m_dayName;
    String m_monthName;
    String m_zoneName;
    std::int32_t m_year = 0;
    std::int32_t m_month = 0;
    std::int32_t m_day = 0;
    std::int32_t m_hour = 0;
    std::int32_t m_minute = 0;
    std::int32_t m_second = 0;
    std::int32_t m_zone = 0;
};

}  // namespace vanto
