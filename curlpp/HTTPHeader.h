#pragma once

#include <cstdint>
#include <map>

#include "curlpp/HTTPInterfaces.h"
#include "vanto/data/ParserBase.h"

namespace curlpp::http {

// The head of one HTTP/1.0 or HTTP/1.1 response, fed one raw line at a time (each ending in
// CR LF, as libcurl hands them over). The first line is the status line; the following ones
// are fields "name: value" (blanks around the colon dropped, names kept in lower case, a
// repeated field keeps its last value, an empty value adds nothing); the empty line ends the
// head. Before any line the status is 200 "OK".
//
// A line that breaks these rules raises vanto::CParseError with the parser's texts: a status
// line of another protocol (HTTP/2), one without a reason phrase, a line ending in LF alone, a
// folded continuation line. Not locked: one transfer feeds it.
class CHTTPHeader : public vanto::CParserBase, public IHTTPHeader {
public:
    CHTTPHeader() = default;

    virtual void parseLine(const vanto::String& line);

    vanto::String getVersion() const { return m_version; }
    std::int32_t getStatusCode() const override { return m_statusCode; }
    vanto::String getStatusText() const override { return m_statusText; }
    vanto::String getValue(const vanto::String& name) const override;

private:
    void parseStatusLine();
    void parseField();
    // The units up to, not including, the next CR or LF (or the end).
    vanto::String readToLineEnd();
    void skipSpaces();
    void expectLineEnd();

    vanto::String m_version = vanto::String(u"");
    std::int32_t m_statusCode = 200;
    vanto::String m_statusText = vanto::String(u"OK");
    std::map<vanto::String, vanto::String> m_fields;
};

vanto::P<CHTTPHeader> newHTTPHeader();

}  // namespace curlpp::http
