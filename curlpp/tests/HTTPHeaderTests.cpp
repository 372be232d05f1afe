/*
 * Checks the HTTP header parser from outside: each table case feeds raw lines to a new header
 * object, flattens what it then reports into one string and compares that with the expected text.
 * Parse errors go through the same string, so good and malformed input share one table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curlpp/HTTPHeader.h"
#include "vanto/core/Exception.h"

using curlpp::http::CHTTPHeader;
using vanto::String;

namespace {

// Feeds the lines and describes the result: version, status, reason and the asked fields, or
// the parse error's message.
std::string parse(const std::vector<std::string>& lines, const std::vector<std::string>& fields) {
    const auto header = curlpp::http::newHTTPHeader();
    try {
        for (const std::string& line : lines) {
            header->parseLine(String::fromUTF8Bytes(line));
        }
    } catch (const vanto::CParseError& error) {
        // The first bad line ends the case: what earlier lines set is dropped and no field is
        // looked up.
        return "error: " + error.getMessage().toStdString();
    }
    std::string text = header->getVersion().toStdString() + " " +
                       std::to_string(header->getStatusCode()) + " " +
                       header->getStatusText().toStdString();
    for (const std::string& field : fields) {
        // The name is printed as asked, so the expected text repeats the spelling of the lookup;
        // an absent field and an empty one both print nothing after the equals sign.
        text += " | " + field + "=" + header->getValue(String::fromUTF8Bytes(field)).toStdString();
    }
    return text;
}

TEST(HTTPHeader, ParsesStatusLinesAndFields) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> fields;
        std::string expected;
    };
    // The positions in the error texts are twice the one-based place of the offending character:
    // in "HTTP/2 200" the '2' is sixth, giving 12, and in " folded" the 'f' is second, giving 4.
    // With no lines at all, the header still reports 200 and OK, with an empty version.
    const std::vector<Case> cases = {
        {{"HTTP/1.1 200 OK\r\n", "Content-Type: text/xml\r\n", "\r\n"},
         {"content-type", "CONTENT-TYPE"},
         "HTTP/1.1 200 OK | content-type=text/xml | CONTENT-TYPE=text/xml"},
        {{"HTTP/1.0 404 Not Found\r\n"}, {}, "HTTP/1.0 404 Not Found"},
        {{}, {"x"}, " 200 OK | x="},
        // No blank after the colon: the whole value is kept.
        {{"HTTP/1.1 200 OK\r\n", "Content-Length:1234\r\n"},
         {"content-length"},
         "HTTP/1.1 200 OK | content-length=1234"},
        // An empty value adds nothing; leading blanks go, trailing ones stay.
        {{"HTTP/1.1 200 OK\r\n", "X-Empty:\r\n", "X-Pad:   v  \r\n"},
         {"x-empty", "x-pad"},
         "HTTP/1.1 200 OK | x-empty= | x-pad=v  "},
        {{"HTTP/1.1 200 OK\r\n", "X-A: one\r\n", "x-a: two\r\n"},
         {"X-A"},
         "HTTP/1.1 200 OK | X-A=two"},
        {{"HTTP/1.1 302 Found\r\n", "Location : /next\r\n"},
         {"location"},
         "HTTP/1.1 302 Found | location=/next"},
        {{"HTTP/2 200\r\n"}, {}, "error: Expected char '1' not found at postion 12 - found '2'"},
        {{"HTTP/1.1 200\r\n"}, {}, "error: Expected char ' ' not found at postion 26 - found '\r'"},
        {{"HTTP/1.1 200 OK\n"},
         {},
         "error: Expected char '\r' not found at postion 32 - found '\n'"},
        {{"HTTP/1.1 200 OK\r\n", " folded\r\n"},
         {},
         "error: Expected char ':' not found at postion 4 - found 'f'"},
    };
    for (const Case& c : cases) {
        std::string input;
        for (const std::string& line : c.lines) {
            input += line;
        }
        // The joined input is printed on a mismatch, since the cases have no names.
        EXPECT_EQ(parse(c.lines, c.fields), c.expected) << input;
    }
}

}  // namespace
