#include "curlpp/HTTPHeader.h"

#include <string>

#include "vanto/data/PeekableInStream.h"
#include "vanto/data/StringInStream.h"

namespace curlpp::http {

namespace {

bool isLineEnd(char16_t unit) {
    return unit == u'\r' || unit == u'\n';
}

}  // namespace

void CHTTPHeader::parseLine(const vanto::String& line) {
    const std::u16string units = line.toStdU16String();
    setInput(vanto::newObject<vanto::CPeekableInStream>(
        vanto::newObject<vanto::CStringInStream>(units.c_str())));
    if (m_version.isEmpty()) {
        parseStatusLine();
        if (!hasMoreChars()) {
            return;
        }
    }
    while (hasMoreChars() && !isLineEnd(peekChar())) {
        parseField();
    }
    if (hasMoreChars()) {
        expectChar(u'\r');
        expectChar(u'\n');
    }
}

void CHTTPHeader::parseStatusLine() {
    for (const char16_t unit : std::u16string_view(u"HTTP/1.")) {
        expectChar(unit);
    }
    if (peekChar() == u'0') {
        expectChar(u'0');
        m_version = vanto::String(u"HTTP/1.0");
    } else {
        expectChar(u'1');
        m_version = vanto::String(u"HTTP/1.1");
    }
    expectChar(u' ');
    std::int32_t status = 0;
    while (isDigit()) {
        status = status * 10 + digitValue(peekChar(), true);
        skipChars(1);
    }
    m_statusCode = status;
    expectChar(u' ');
    m_statusText = readToLineEnd();
    expectLineEnd();
}

void CHTTPHeader::parseField() {
    std::u16string name;
    while (hasMoreChars()) {
        const char16_t unit = peekChar();
        if (unit == u':' || unit == u' ' || isLineEnd(unit)) {
            break;
        }
        name += unit;
        skipChars(1);
    }
    skipSpaces();
    expectChar(u':');
    skipSpaces();
    const vanto::String value = readToLineEnd();
    expectLineEnd();
    if (!name.empty() && !value.isEmpty()) {
        m_fields[vanto::String(name.c_str(), static_cast<std::int32_t>(name.size()))
                     .toLowerCase()] = value;
    }
}

vanto::String CHTTPHeader::readToLineEnd() {
    std::u16string text;
    while (hasMoreChars() && !isLineEnd(peekChar())) {
        text += peekChar();
        skipChars(1);
    }
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

void CHTTPHeader::skipSpaces() {
    while (hasMoreChars() && (peekChar() == u' ' || peekChar() == u'\t')) {
        skipChars(1);
    }
}

// A line must end in CR LF: at a CR, the LF is expected next; a bare LF fails.
void CHTTPHeader::expectLineEnd() {
    expectChar(u'\r');
    expectChar(u'\n');
}

vanto::String CHTTPHeader::getValue(const vanto::String& name) const {
    const auto found = m_fields.find(name.toLowerCase());
    return found == m_fields.end() ? vanto::String(u"") : found->second;
}

vanto::P<CHTTPHeader> newHTTPHeader() {
    return vanto::newObject<CHTTPHeader>();
}

}  // namespace curlpp::http
