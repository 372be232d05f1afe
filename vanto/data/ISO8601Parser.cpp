/*
 * Parses a date with optional time and zone in one forward pass, looking at the next character
 * before consuming it. Both parse overloads install the input first and then run parseInput, which
 * clears the fields, lets the date, time and zone steps fill them, and builds the result from
 * them. Each separator between digits is optional on its own, so fixed digit counts decide where a
 * field ends. A failed check throws and leaves the fields partly filled until the next reset.
 */
#include "vanto/data/ISO8601Parser.h"

#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"
#include "vanto/data/PeekableInStream.h"
#include "vanto/data/StringInStream.h"

namespace vanto {
namespace {

String oneCharText(char16_t unit) {
    // The length is passed because a single unit has no terminator.
    return String(&unit, 1);
}

// A message with one "%d" for the position.
[[noreturn]] void raiseAt(const char16_t* format, std::int32_t position) {
    CStringFormat message{String(format)};
    message.doInt(position, true);
    throw CParseError(message.toString());
}

// A message with "%s" for the character found and "%d" for the position.
[[noreturn]] void raiseFoundAt(const char16_t* format, char16_t found, std::int32_t position) {
    CStringFormat message{String(format)};
    // The arguments go in the order of the placeholders: the formats used here have "%s" before
    // "%d".
    message.doString(oneCharText(found));
    message.doInt(position, true);
    throw CParseError(message.toString());
}

// The text followed by the position in parentheses.
[[noreturn]] void raiseWithPosition(const char16_t* text, std::int32_t position) {
    CStringFormat message{String(u"%s (%d)")};
    message.doString(String(text));
    message.doInt(position, true);
    throw CParseError(message.toString());
}

}  // namespace

CISO8601Parser::CISO8601Parser() = default;
CISO8601Parser::~CISO8601Parser() = default;

CDateTime CISO8601Parser::parse(const String& text) {
    // Kept in a local because the stream is built from the bare pointer, which stays valid until
    // parseInput has returned.
    const std::u16string units = text.toStdU16String();
    setInput(newObject<CPeekableInStream>(newObject<CStringInStream>(units.c_str())));
    return parseInput();
}

CDateTime CISO8601Parser::parse(const P<IInStream>& source) {
    setInput(newObject<CPeekableInStream>(source));
    return parseInput();
}

void CISO8601Parser::reset() {
    // A parser is reused: nothing of the last text may decide the zone of the next one.
    m_utc = true;
    m_offset = 0;
    m_century = m_decade = m_lastYearDigit = -1;
    m_year = m_month = m_day = -1;
    // A text without a time keeps these: "2013-01-07" reaches the CDateTime constructor with hour,
    // minute and second all -1.
    m_hour = m_minute = m_second = -1;
    m_fraction = String(u"");
}

std::int32_t CISO8601Parser::position() {
    return static_cast<std::int32_t>(m_input->getPosition());
}

std::int32_t CISO8601Parser::readDigits(std::int32_t count) {
    std::int32_t value = 0;
    std::int32_t read = 0;
    while (read < count && isDigit()) {
        // "07" gives 0 × 10 + 0 = 0, then 0 × 10 + 7 = 7.
        value = value * 10 + digitValue(peekChar(), true);
        skipChars(1);
        ++read;
    }
    // A short read has still consumed its digits, so a position reported afterwards lies behind
    // them.
    return read == count ? value : -1;
}

CDateTime CISO8601Parser::parseInput() {
    reset();
    parseDate();
    if (hasMoreChars()) {
        parseTime();
    }
    // Without a zone, m_utc is still true from reset, and the marker is passed instead of a number
    // of minutes.
    const std::int32_t zone = m_utc ? CDateTime::kZoneUtc : m_offset;
    return CDateTime(m_year, m_month, m_day, m_hour, m_minute, m_second, zone);
}

void CISO8601Parser::parseDate() {
    m_century = readDigits(2);
    if (m_century < 0) {
        raiseAt(u"'date-century' must be 2 digits (00-99) at '%d'", position());
    }
    m_decade = readDigits(1);
    if (m_decade < 0) {
        raiseAt(u"'date-decade' must be 1 digits (0-9) at '%d'", position());
    }
    m_lastYearDigit = readDigits(1);
    if (m_lastYearDigit < 0) {
        raiseAt(u"'date-year' must be 1 digits (0-9) at '%d'", position());
    }
    // For "2013" this is 20 × 100 + 1 × 10 + 3.
    m_year = m_century * 100 + m_decade * 10 + m_lastYearDigit;

    if (peekChar() == u'-') {
        skipChars(1);
    }
    // Tested before reading so that the message can name the unexpected character; readDigits
    // would only return -1.
    if (!isDigit()) {
        raiseFoundAt(u"'date-fullyear' expected '-' or '' but '%s' found at '%d'", peekChar(),
                     position());
    }
    m_month = readDigits(2);
    // The -1 of a short read is below 1 too, so one test covers both a missing digit and a number
    // out of range.
    if (m_month < 1 || m_month > 12) {
        raiseWithPosition(u"No valid month found", position());
    }

    if (peekChar() == u'-') {
        skipChars(1);
    }
    if (!isDigit()) {
        raiseFoundAt(u"'datespec-full' expected '-' or '' but '%s' found at '%d'", peekChar(),
                     position());
    }
    m_day = readDigits(2);
    if (m_day < 1 || m_day > 31) {
        raiseWithPosition(u"No valid day found", position());
    }
}

std::int32_t CISO8601Parser::readHour() {
    const std::int32_t hour = readDigits(2);
    if (hour < 0) {
        raiseAt(u"Time hour must be 2 digits at '%d'", position());
    }
    // 24 passes here for the time and the offset alike; parseZone then limits its own hours to 23.
    if (hour > 24) {
        raiseAt(u"Time hour only 00-24 allowed at '%d'", position());
    }
    return hour;
}

std::int32_t CISO8601Parser::readMinute() {
    const std::int32_t minute = readDigits(2);
    if (minute < 0) {
        raiseAt(u"Time minutes must be 2 digits at '%d'", position());
    }
    if (minute > 59) {
        raiseAt(u"Time minutes only 00-59 allowed at '%d'", position());
    }
    return minute;
}

void CISO8601Parser::parseTime() {
    const char16_t separator = peekChar();
    if (separator != u' ' && separator != u'T') {
        raiseWithPosition(u"' ' or 'T' expected", position());
    }
    skipChars(1);

    m_hour = readHour();
    if (peekChar() == u':') {
        skipChars(1);
    }
    if (!isDigit()) {
        raiseFoundAt(u"'timespec-hour' expected ':' or '' but '%s' found at '%d'", peekChar(),
                     position());
    }
    m_minute = readMinute();
    if (peekChar() == u':') {
        skipChars(1);
    }
    if (!isDigit()) {
        raiseFoundAt(u"'timespec-hour' expected ':' or '' but '%s' found at '%d'", peekChar(),
                     position());
    }
    m_second = readDigits(2);
    if (m_second < 0) {
        raiseAt(u"Time seconds must be 2 digits at '%d'", position());
    }
    if (m_second > 60) {
        raiseAt(
            u"Time seconds only 00-58, 00-59, 00-60 (based on leap-second rules) allowed at '%d'",
            position());
    }

    // Seconds are required, but the fraction and the zone are not, so a time may end here.
    if (!hasMoreChars()) {
        return;
    }
    const char16_t next = peekChar();
    if (next == u',' || next == u'.') {
        skipChars(1);
        std::u16string digits;
        // The digits must be consumed although parseInput does not use them, or parseZone would
        // take the first one for the zone designator.
        while (isDigit()) {
            digits += peekChar();
            skipChars(1);
        }
        m_fraction = String::copyOf(digits.c_str());
    }
    if (hasMoreChars()) {
        parseZone();
    }
}

void CISO8601Parser::parseZone() {
    const char16_t designator = peekChar();
    if (designator == u'Z') {
        skipChars(1);
        m_utc = true;
        return;
    }
    // From here on parseInput takes the zone from m_offset instead of the UTC marker.
    m_utc = false;
    m_offset = 0;
    if (designator != u'+' && designator != u'-') {
        return;
    }
    skipChars(1);
    const std::int32_t hours = readHour();
    // The end is tested before peeking. Only the colon is optional: the minutes must follow, and
    // readMinute raises the error when they are missing.
    if (hasMoreChars() && peekChar() == u':') {
        skipChars(1);
    }
    const std::int32_t minutes = readMinute();
    if (hours > 23) {
        // A whole day of offset would read as one of the zone markers of CDateTime.
        raiseAt(u"Time zone offset only 00:00-23:59 allowed at '%d'", position());
    }
    const std::int32_t offset = hours * 60 + minutes;
    // "+01:30" gives 1 × 60 + 30 = 90 and "-01:30" gives -90; the limits above keep the result
    // between -1439 and 1439.
    m_offset = designator == u'-' ? -offset : offset;
}

}  // namespace vanto
