#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/ParserBase.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Reads ISO 8601 / RFC 3339 style dates and times: "2013-01-07T10:20:30Z",
// "20130107T102030+0130", "2013-01-07 10:20:30.123", "2013-01-07". A time without a zone
// designator is UTC; an offset becomes the result's zone in minutes; a fraction of a second
// is read and dropped. Failures raise CParseError; error positions count bytes of UTF-16
// text, two per character.
class CISO8601Parser : public CParserBase {
public:
    CISO8601Parser();
    ~CISO8601Parser() override;

    CDateTime parse(const String& text);
    // Reads 16-bit characters from the stream, which the parser keeps until the next parse.
    CDateTime parse(const P<IInStream>& source);

private:
    void reset();
    CDateTime parseInput();
    void parseDate();
    void parseTime();
    void parseZone();
    // Reads digits while they come, at most count of them; -1 when fewer than count came.
    std::int32_t readDigits(std::int32_t count);
    // Two digits of an hour or a minute of the time or of the zone offset.
    std::int32_t readHour();
    std::int32_t readMinute();
    std::int32_t position();

    bool m_utc = true;
    std::int32_t m_offset = 0;
    std::int32_t m_century = -1;
    std::int32_t m_decade = -1;
    std::int32_t m_lastYearDigit = -1;
    std::int32_t m_year = -1;
    std::int32_t m_month = -1;
    std::int32_t m_day = -1;
    std::int32_t m_hour = -1;
    std::int32_t m_minute = -1;
    std::int32_t m_second = -1;
    String m_fraction;
};

}  // namespace vanto
