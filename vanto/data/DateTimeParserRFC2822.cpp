#include "vanto/data/DateTimeParserRFC2822.h"

#include <array>
#include <string>

#include "vanto/data/PeekableInStream.h"
#include "vanto/data/StringInStream.h"

namespace vanto {
namespace {

constexpr std::array<const char16_t*, 7> kDayNames = {u"Mon", u"Tue", u"Wed", u"Thu",
                                                      u"Fri", u"Sat", u"Sun"};
constexpr std::array<const char16_t*, 12> kMonthNames = {
    u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

[[noreturn]] void raise(const char16_t* message) {
    throw CDateTimeParserRFC2822Exception(String(message));
}

template <std::size_t N>
bool isOneOf(const String& name, const std::array<const char16_t*, N>& names) {
    for (const char16_t* candidate : names) {
        if (name == String(candidate)) {
            return true;
        }
    }
    return false;
}

}  // namespace

CDateTimeParserRFC2822Exception::CDateTimeParserRFC2822Exception(const String& message)
    : CException(message, String(u"RFC2822 DateTime Parser Exception")) {}

CDateTimeParserRFC2822::CDateTimeParserRFC2822() = default;
CDateTimeParserRFC2822::~CDateTimeParserRFC2822() = default;

CDateTime CDateTimeParserRFC2822::parse(const String& text) {
    const std::u16string units = text.toStdU16String();
    setInput(newObject<CPeekableInStream>(newObject<CStringInStream>(units.c_str())));
    return parseInput();
}

CDateTime CDateTimeParserRFC2822::parse(const P<IInStream>& source) {
    setInput(newObject<CPeekableInStream>(source));
    return parseInput();
}

std::int32_t CDateTimeParserRFC2822::monthOfName(const String& name) {
    for (std::size_t i = 0; i < kMonthNames.size(); ++i) {
        if (name == String(kMonthNames[i])) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    raise(u"Could not convert month name to month");
}

String CDateTimeParserRFC2822::readName() {
    std::u16string name;
    while (name.size() < 3 && hasMoreChars() && !isDigit()) {
        name += peekChar();
        skipChars(1);
    }
    return String::copyOf(name.c_str());
}

std::int32_t CDateTimeParserRFC2822::readDigits(std::int32_t count) {
    std::int32_t value = 0;
    std::int32_t read = 0;
    while (isDigit()) {
        if (read < count) {
            value = value * 10 + digitValue(peekChar(), true);
        }
        skipChars(1);
        ++read;
    }
    return read == count ? value : -1;
}

std::int32_t CDateTimeParserRFC2822::readZone() {
    const char16_t sign = peekChar();
    if (sign == u'+' || sign == u'-') {
        skipChars(1);
        const std::int32_t hhmm = readDigits(4);
        const std::int32_t offset = hhmm < 0 ? -1 : hhmm / 100 * 60 + hhmm % 100;
        // A whole day of offset would read as one of the zone markers of CDateTime.
        if (offset < 0 || offset >= 1440) {
            raise(u"No valid zone found");
        }
        m_zoneName = String(u"");
        return sign == u'-' ? -offset : offset;
    }
    if (isDigit()) {
        m_zoneName = String(u"");
        return CDateTime::kZoneNone;
    }
    m_zoneName = readName();
    if (m_zoneName == String(u"UT") || m_zoneName == String(u"GMT")) {
        return CDateTime::kZoneUtc;
    }
    raise(u"No valid zone found");
}

CDateTime CDateTimeParserRFC2822::parseInput() {
    skipIgnoredChars();
    m_dayName = readName();
    if (!isOneOf(m_dayName, kDayNames)) {
        raise(u"No valid day name found");
    }
    expectChar(u',');

    skipIgnoredChars();
    m_day = readDigits(2);
    if (m_day < 1 || m_day > 31) {
        raise(u"No valid day found");
    }

    skipIgnoredChars();
    m_monthName = readName();
    if (!isOneOf(m_monthName, kMonthNames)) {
        raise(u"No valid month name found");
    }
    m_month = monthOfName(m_monthName);

    skipIgnoredChars();
    if (!isNonZeroDigit()) {
        raise(u"No valid year found");
    }
    m_year = readDigits(4);
    if (m_year < 0) {
        raise(u"No valid year found");
    }

    skipIgnoredChars();
    m_hour = readDigits(2);
    if (m_hour < 0 || m_hour > 23) {
        raise(u"No valid hour found");
    }
    expectChar(u':');
    m_minute = readDigits(2);
    if (m_minute < 0 || m_minute > 59) {
        raise(u"No valid minute found");
    }
    m_second = 0;
    if (peekChar() == u':') {
        skipChars(1);
        m_second = readDigits(2);
        if (m_second < 0 || m_second > 60) {
            raise(u"No valid second found");
        }
    }

    skipIgnoredChars();
    skipIgnoredChars();
    m_zone = readZone();
    return CDateTime(m_year, m_month, m_day, m_hour, m_minute, m_second, m_zone);
}

}  // namespace vanto
