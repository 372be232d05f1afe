/*
 * Scans the input one two-byte unit at a time and reports mismatches and early ends as
 * CParseError. The peeking and testing methods leave the position alone, while the expecting and
 * skipping ones move it, so a parser looks first and then consumes. An input has to be set before
 * scanning starts, since the scanning methods use m_input directly.
 */
#include "vanto/data/ParserBase.h"

#include <cwctype>

#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"

namespace vanto {
namespace {

char16_t unitOf(const std::uint8_t (&bytes)[2]) {
    // The second byte is the high one: 0xAC 0x20 gives 0xAC | 0x2000 = 0x20AC.
    return static_cast<char16_t>(bytes[0] | bytes[1] << 8);
}

String oneUnitText(char16_t unit) {
    return String(&unit, 1);
}

}  // namespace

CParserBase::CParserBase() = default;
CParserBase::~CParserBase() = default;

bool CParserBase::hasMoreChars() {
    return !m_input->isEndOfStream();
}

char16_t CParserBase::peekChar() {
    if (m_input->isEndOfStream()) {
        throw CParseError(String(u"unexpected end of stream"));
    }
    // Zeroed so that a high byte the stream cannot supply counts as 0.
    std::uint8_t bytes[2] = {0, 0};
    m_input->peek(bytes, 2);
    return unitOf(bytes);
}

char16_t CParserBase::expectChar(char16_t expected) {
    if (m_input->isEndOfStream()) {
        throw CParseError(String(u"unexspected end of stream"));
    }
    std::uint8_t bytes[2] = {0, 0};
    // The unit is consumed before it is compared, so a caller that wants to try alternatives has
    // to peek first.
    m_input->readFully(bytes, 2);
    const char16_t found = unitOf(bytes);
    if (found == expected) {
        return found;
    }
    CStringFormat message(String(u"Expected char '%s' not found at postion %d - found '%s'"));
    message.doString(oneUnitText(expected));
    message.doInt(m_input->getPosition(), true);
    message.doString(oneUnitText(found));
    throw CParseError(message.toString());
}

char16_t CParserBase::expectCharIgnoreCase(char16_t expected) {
    // The case mapping follows the C locale. With "e" expected and "E" next, upper matches and "E"
    // is returned, the unit as it stands in the input.
    const auto upper = static_cast<char16_t>(std::towupper(expected));
    const auto lower = static_cast<char16_t>(std::towlower(expected));
    const char16_t next = peekChar();
    if (next == upper) {
        return expectChar(upper);
    }
    if (next == lower) {
        return expectChar(lower);
    }
    // This normally raises the mismatch error. It succeeds for a unit that differs from both its
    // upper-case and lower-case form, such as a title-case letter.
    return expectChar(expected);
}

void CParserBase::skipIgnoredChars() {
    while (!m_input->isEndOfStream()) {
        const char16_t next = peekChar();
        if (next != u'\t' && next != u'\n' && next != u'\r' && next != u' ') {
            break;
        }
        // The stream counts bytes, so one unit is 2.
        m_input->skipFully(2);
    }
    if (m_input->isEndOfStream()) {
        throw CParseError(String(u"end of stream found while advancing ignored chars"));
    }
}

void CParserBase::skipChars(std::int32_t count) {
    m_input->skipFully(2 * count);
}

std::int32_t CParserBase::digitValue(char16_t unit, bool raise) {
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (raise) {
        throw CParseError(String(u"not a number value"));
    }
    return -1;
}

bool CParserBase::isDigit() {
    if (!hasMoreChars()) {
        return false;
    }
    const char16_t next = peekChar();
    return next >= u'0' && next <= u'9';
}

bool CParserBase::isZeroDigit() {
    // The end is tested first because peekChar throws there.
    return hasMoreChars() && peekChar() == u'0';
}

bool CParserBase::isNonZeroDigit() {
    if (!hasMoreChars()) {
        return false;
    }
    const char16_t next = peekChar();
    return next >= u'1' && next <= u'9';
}

}  // namespace vanto
