/*
 * Reads XML text from front to back and provides the steps a grammar check is built from: tokens,
 * white space, names, references, comments, processing instructions and character data. The
 * methods share one position and one line count, and each moves the position past what it
 * accepted. Violations leave through fail(), which throws, so code after a failed test may rely on
 * the condition. Names are returned as views into the text and are valid only as long as it is.
 */
#include "vanto/data/XmlTextCursor.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "vanto/data/XmlCharacters.h"

namespace vanto {
namespace {

// Numeric character references longer than this can only be out of range or padded with
// zeros beyond reason; they are refused before their value could overflow.
constexpr std::size_t kMaxReferenceDigits = 16;

std::string codePointText(std::uint32_t codePoint) {
    char text[16];
    // Pads to at least four digits, as in "U+0001"; a 32-bit value needs at most eight, so the
    // buffer is large enough.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codePoint));
    return text;
}

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b) {
    // Passing both ends makes texts of different length unequal instead of reading past the
    // shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

}  // namespace

void CXmlTextCursor::fail(std::string description) {
    throw Failure{std::move(description)};
}

bool CXmlTextCursor::skip(std::string_view token) {
    if (!startsWith(token)) {
        return false;
    }
    // Lines are not counted here, so a token must not contain a line break.
    m_pos += token.size();
    return true;
}

void CXmlTextCursor::expect(std::string_view token, const char* what) {
    if (!skip(token)) {
        fail(std::string("Expected '") + std::string(token) + "' " + what + ".");
    }
}

std::uint32_t CXmlTextCursor::nextChar() {
    if (atEnd()) {
        fail("The document ends early.");
    }
    // Bytes from 0x20 to 0x7F are complete, allowed characters and never end a line, so decoding
    // and counting are skipped. Control characters and longer sequences take the path below.
    if (const auto byte = static_cast<unsigned char>(m_text[m_pos]); byte >= 0x20 && byte < 0x80) {
        ++m_pos;
        return byte;
    }
    const std::optional<std::uint32_t> c = decodeUTF8(m_text, m_pos);
    if (!c) {
        fail("The text is not valid UTF-8.");
    }
    if (!isXmlChar(*c)) {
        fail("The character " + codePointText(*c) + " is not allowed in XML.");
    }
    countLine(*c);
    return *c;
}

void CXmlTextCursor::countLine(std::uint32_t c) {
    // Expects the position to be past c already, so that peek() sees the character after it. In
    // "\r\n" the "\r" is passed over and the "\n" counts, giving one line; a lone "\r" counts by
    // itself.
    if (c == '\n' || (c == '\r' && peek() != '\n')) {
        ++m_line;
    }
}

bool CXmlTextCursor::skipSpaces() {
    const std::size_t start = m_pos;
    while (!atEnd() && isXmlSpace(static_cast<unsigned char>(m_text[m_pos]))) {
        countLine(static_cast<unsigned char>(m_text[m_pos++]));
    }
    return m_pos != start;
}

void CXmlTextCursor::requireSpaces(const char* where) {
    if (!skipSpaces()) {
        fail(std::string("Expected white space ") + where + ".");
    }
}

void CXmlTextCursor::skipNameChars() {
    // A separate position is needed because decoding moves it even when the character turns out
    // not to belong to the name; m_pos follows only after acceptance. Malformed bytes simply end
    // the name and are left for the next read.
    std::size_t at = m_pos;
    while (at < m_text.size()) {
        if (const auto byte = static_cast<unsigned char>(m_text[at]); byte < 0x80) {
            if (!isXmlNameChar(byte)) {
                return;
            }
            m_pos = ++at;
            continue;
        }
        const std::optional<std::uint32_t> c = decodeUTF8(m_text, at);
        if (!c || !isXmlNameChar(*c)) {
            return;
        }
        m_pos = at;
    }
}

std::string_view CXmlTextCursor::name(const char* what) {
    const std::size_t start = m_pos;
    std::size_t at = m_pos;
    const std::optional<std::uint32_t> first = atEnd() ? std::nullopt : decodeUTF8(m_text, at);
    if (!first || !isXmlNameStartChar(*first)) {
        fail(std::string("Expected ") + what + ".");
    }
    m_pos = at;
    skipNameChars();
    return m_text.substr(start, m_pos - start);
}

// Unlike name(), accepts any name character in first place, so "1st" is a valid token.
std::string_view CXmlTextCursor::nameToken(const char* what) {
    const std::size_t start = m_pos;
    skipNameChars();
    if (m_pos == start) {
        fail(std::string("Expected ") + what + ".");
    }
    return m_text.substr(start, m_pos - start);
}

std::string_view CXmlTextCursor::reference() {
    // The caller must have seen "&" at the position; it is passed without a test.
    ++m_pos;
    if (!skip("#")) {
        // Gives a bare "&", as in "a & b", a more helpful message than the one name() would
        // produce.
        if (peek() > 0 && !isXmlNameStartChar(static_cast<unsigned char>(peek()))) {
            fail("A '&' must begin a reference; write '&amp;' for the character itself.");
        }
        const std::string_view entity = name("the name of an entity");
        expect(";", "after the name of an entity");
        return entity;
    }
    const bool hex = skip("x");
    const std::size_t start = m_pos;
    std::uint32_t value = 0;
    while (peek() != ';') {
        const char c = peek();
        // 16 is no digit in either base, so any other character fails the test below. For "&#x41;"
        // the value goes from 4 to 4 * 16 + 1 = 65, the letter "A".
        std::uint32_t digit = 16;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        }
        if (digit >= (hex ? 16u : 10u) || m_pos - start >= kMaxReferenceDigits) {
            fail("A character reference is malformed.");
        }
        value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x7FFFFFFF);
        ++m_pos;
    }
    if (m_pos == start) {
        fail("A character reference is malformed.");
    }
    ++m_pos;
    // A reference cannot bring in a character that is forbidden in plain form: "&#0;" is refused.
    if (!isXmlChar(value)) {
        fail("A character reference names " + codePointText(value) + ", which XML does not allow.");
    }
    // The empty result tells the caller that no entity needs checking; an entity name has at least
    // one character.
    return {};
}

std::string_view CXmlTextCursor::referenceOrChar() {
    if (peek() == '&') {
        return reference();
    }
    nextChar();
    return {};
}

void CXmlTextCursor::comment() {
    m_pos += 4;
    // Stops at the first "--", which must be the start of "-->"; a comment ending in "--->" is
    // therefore refused.
    while (!startsWith("--")) {
        if (atEnd()) {
            fail("The comment is not closed.");
        }
        nextChar();
    }
    if (!skip("-->")) {
        fail("A comment cannot hold '--'.");
    }
}

void CXmlTextCursor::processingInstruction() {
    m_pos += 2;
    const std::string_view target = name("the target of a processing instruction");
    // The whole target is compared, so "XML" is refused but "xml-stylesheet" is allowed.
    if (equalsIgnoringASCIICase(target, "xml")) {
        fail("The XML declaration is allowed only at the start of the document.");
    }
    // An instruction may consist of its target alone, as in "<?a?>"; only content after the target
    // needs white space before it.
    if (skip("?>")) {
        return;
    }
    requireSpaces("after the target of a processing instruction");
    while (!skip("?>")) {
        if (atEnd()) {
            fail("The processing instruction is not closed.");
        }
        nextChar();
    }
}

void CXmlTextCursor::characterData() {
    const std::size_t size = m_text.size();
    while (m_pos < size) {
        const auto byte = static_cast<unsigned char>(m_text[m_pos]);
        if (byte == '<' || byte == '&') {
            return;
        }
        if (byte == ']' && startsWith("]]>")) {
            fail("Text cannot hold ']]>'.");
        }
        // Non-ASCII bytes need decoding, and control characters need the line count and the check
        // for allowed characters; other bytes need neither.
        if (byte >= 0x80 || byte < 0x20) {
            nextChar();
        } else {
            ++m_pos;
        }
    }
}

}  // namespace vanto
