/*
 * Checks how HTTP requests are written and responses are read, with in-memory streams in place of
 * a network. The request tests look at the captured bytes. The response tests feed scripted
 * pieces, where an empty piece makes a non-blocking read come back with nothing, and mostly
 * collect the body through readAll. Broken input is told apart by the type of the error it raises.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "TestStreams.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/net/HTTPRequest.h"
#include "vanto/net/HTTPResponse.h"

using namespace vanto;
using namespace vanto::net;
using tw_test::CCapturingOutStream;
using tw_test::CScriptedInStream;

namespace {

TEST(HTTPRequestTest, WritesTheRequestLineHeadersAndBodyAsGiven) {
    const auto out = newObject<CCapturingOutStream>();
    const CURI path("/cddb/query");
    CHTTPRequest request("POST", &path, out);
    request.setHeader("Connection", "close");
    // Line breaks inside a value, "\r\n" or a bare "\n", go out as a line break and a space, so
    // the rest of the value stays a continuation line and cannot pass for a header of its own.
    request.setHeader("Note", "first\r\nsecond\nthird");
    request.setHeader("Dropped", "x");
    // A null value takes back the header set before; its name must not appear in the head at all.
    request.setHeader("Dropped", String(null));
    EXPECT_EQ(request.writeBody("abc", 3, true), 3);
    EXPECT_TRUE(request.finish(true));
    const std::string& sent = out->data;
    // rfind from position 0 can only match at the very start, so this tests the prefix.
    EXPECT_EQ(sent.rfind("POST /cddb/query HTTP/1.1\r\n", 0), 0u) << sent;
    EXPECT_NE(sent.find("Connection: close\r\n"), std::string::npos);
    EXPECT_NE(sent.find("Note: first\r\n second\r\n third\r\n"), std::string::npos);
    EXPECT_EQ(sent.find("Dropped"), std::string::npos);
    // Four bytes of line breaks and three of body: the blank line must stand directly before
    // "abc".
    EXPECT_EQ(sent.substr(sent.size() - 7), "\r\n\r\nabc");
    // Finished: no more body goes out.
    EXPECT_EQ(request.writeBody("def", 3, true), 0);
}

TEST(HTTPRequestTest, AHeadIsBuiltOnceUntilTheRequestIsStartedAgain) {
    const auto out = newObject<CCapturingOutStream>(5);
    const CURI first("http://example.test:8080/a");
    CHTTPRequest request("GET", &first, out);
    // Non-blocking: five bytes per call until the head is out.
    int calls = 1;
    // The call that sends the last bytes returns true and skips the loop body, which is why the
    // count starts at 1.
    while (!request.sendHeader(false)) {
        ++calls;
    }
    EXPECT_EQ(out->data, "GET http://example.test:8080/a HTTP/1.1\r\n\r\n");
    // The length divided by five, rounded up: 43 bytes need (43 + 4) / 5 = 9 calls.
    EXPECT_EQ(calls, static_cast<int>((out->data.size() + 4) / 5));
    // The head is already out, so this header is kept for the next start but not sent now.
    request.setHeader("Late", "1");
    EXPECT_TRUE(request.sendHeader(false));
    EXPECT_EQ(out->data.find("Late"), std::string::npos);

    out->data.clear();
    // Setting the URI starts the request again: a new head is built, this time with "Late".
    request.setURI(CURI("/b"));
    // finish also sends what is left of the head, so no sendHeader call is needed before it.
    while (!request.finish(false)) {
    }
    EXPECT_EQ(out->data, "GET /b HTTP/1.1\r\nLate: 1\r\n\r\n");
}

// Reads a whole body through readBody with the given buffer size.
std::string readAll(CHTTPResponse& response, bool blocking, std::int32_t step = 64) {
    std::string body;
    std::string buffer(static_cast<std::size_t>(step), '\0');
    // A non-blocking read may give 0 bytes in the middle of a body, so only isBodyComplete ends
    // the loop. The limit on rounds turns a body that never completes into a failed comparison
    // instead of a hang.
    for (int round = 0; round < 100000 && !response.isBodyComplete(); ++round) {
        body.append(buffer.data(),
                    static_cast<std::size_t>(response.readBody(buffer.data(), step, blocking)));
    }
    return body;
}

TEST(HTTPResponseTest, StatusLinesAndHeaders) {
    struct Case {
        const char* statusLine;
        std::int32_t code;
        const char* reason;
        bool legal;
    };
    // The reason may be missing and the protocol name need not be HTTP, but a code is required,
    // and text run on to it, as in "200OK", is an error.
    const Case cases[] = {
        {"HTTP/1.1 200", 200, "", true}, {"HTTP/1.0 404 Not Found", 404, "Not Found", true},
        {"ICY 200 OK", 200, "OK", true}, {"HTTP/1.1 200OK", 0, "", false},
        {"HTTP/1.1", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusLine);
        CHTTPResponse response(newObject<CScriptedInStream>(
            std::deque<std::string>{std::string(c.statusLine) + "\r\n\r\n"}));
        if (!c.legal) {
            EXPECT_THROW(response.readHeader(true), CParseError);
            continue;
        }
        EXPECT_TRUE(response.readHeader(true));
        EXPECT_EQ(response.getStatusCode(), c.code);
        EXPECT_EQ(response.getReason().toStdString(), c.reason);
        EXPECT_EQ(response.isSuccess(), c.code == 200);
    }

    // Covers the header rules in one head: names ignore case, repeated headers are joined with
    // ",", a folded line loses its leading blanks but keeps the line break, a line without a colon
    // is dropped, and blanks around name and value are trimmed.
    CHTTPResponse response(newObject<CScriptedInStream>(std::deque<std::string>{
        "HTTP/1.1 200 OK\r\nX-Twice: a\r\nx-twice: b\r\nFolded: one\r\n \t two\r\n"
        "NoColon\r\nSpaced :  v  \r\n\r\nbody"}));
    ASSERT_TRUE(response.readHeader(true));
    const CValueList& headers = response.getHeaders();
    EXPECT_EQ(headers.getString("X-TWICE", "").toStdString(), "a,b");
    EXPECT_EQ(headers.getString("folded", "").toStdString(), "one\r\ntwo");
    EXPECT_EQ(headers.getString("spaced", "").toStdString(), "v");
    EXPECT_FALSE(headers.contains("NoColon"));
    // The body arrived in the same piece as the head; what was read beyond the blank line must
    // still be handed out.
    EXPECT_EQ(readAll(response, true), "body");
}

TEST(HTTPResponseTest, AHeadInPiecesIsParsedWhenItsLastPieceCame) {
    std::string head = "HTTP/1.1 200 OK\r\nX-Long: " + std::string(3000, 'v') + "\r\n\r\n";
    std::deque<std::string> pieces;
    // The head has 3029 bytes and so makes five pieces, each followed by a moment without data.
    // The first four gaps must each end a readHeader call with false, hence at least 4 calls
    // below.
    for (std::size_t i = 0; i < head.size(); i += 700) {
        pieces.push_back(head.substr(i, 700));
        pieces.push_back("");
    }
    pieces.push_back("rest");
    CHTTPResponse response(newObject<CScriptedInStream>(pieces));
    int calls = 0;
    while (!response.readHeader(false)) {
        ++calls;
        ASSERT_LT(calls, 100);
    }
    EXPECT_GE(calls, 4);
    EXPECT_EQ(response.getHeaders().getString("x-long", "").getLength(), 3000);
    EXPECT_EQ(readAll(response, false), "rest");
}

TEST(HTTPResponseTest, ABrokenOrEndlessHeadFails) {
    CHTTPResponse cut(
        newObject<CScriptedInStream>(std::deque<std::string>{"HTTP/1.1 200 OK\r\nX: 1\r\n"}));
    try {
        cut.readHeader(true);
        FAIL() << "no error";
    } catch (const CStreamError& error) {
        // The message carries the head as far as it was received.
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Incomplete HTTP Header\nHTTP/1.1 200 OK\r\nX: 1\r\n");
    }
    // A head that never ends is refused once it passes the limit.
    std::deque<std::string> endless{"HTTP/1.1 200 OK\r\n"};
    // 5000 lines of 32 bytes, about 160000 bytes without a blank line. The expected CParseError
    // shows that the limit stopped the reading, as a head cut short by the end of the stream
    // raises CStreamError.
    for (int i = 0; i < 5000; ++i) {
        endless.push_back("X-Filler: " + std::string(20, 'f') + "\r\n");
    }
    CHTTPResponse huge(newObject<CScriptedInStream>(endless));
    EXPECT_THROW(huge.readHeader(true), CParseError);
}

TEST(HTTPResponseTest, ChunkedBodies) {
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: CHUNKED\r\n\r\n";
    struct Case {
        const char* name;
        std::deque<std::string> pieces;
        const char* body;
    };
    // The second chunk's size line has an extension, ";a=b", which must be skipped; the 7 counts
    // the bytes of ", world".
    const std::string body = "5\r\nhello\r\n7;a=b\r\n, world\r\n0\r\n\r\n";
    std::deque<std::string> bytes;
    // An empty piece after each byte makes the non-blocking reader stop and resume at every
    // possible place in the head and the body.
    for (const char c : head + body) {
        bytes.push_back(std::string(1, c));
        bytes.push_back("");
    }
    // The cuts fall inside a header name, inside chunk data, and between the "\r" and "\n" that
    // close a chunk.
    std::deque<std::string> splitHead{head.substr(0, 20),
                                      "",
                                      head.substr(20) + "5\r\nhel",
                                      "",
                                      "lo\r",
                                      "",
                                      "\n7;a=b\r\n, world\r\n0\r\n\r\n"};
    const Case cases[] = {
        {"whole", {head + body}, "hello, world"},
        {"split head and lines", splitHead, "hello, world"},
        {"one byte per piece", bytes, "hello, world"},
        {"empty", {head + "0\r\n\r\n"}, ""},
    };
    for (const Case& c : cases) {
        for (const bool blocking : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (blocking ? " blocking" : " non-blocking"));
            // Reading uses the pieces up, so each mode gets a stream of its own.
            CHTTPResponse response(newObject<CScriptedInStream>(c.pieces));
            // A buffer of 3 bytes is smaller than the chunks, so "hello" takes more than one
            // readBody call.
            EXPECT_EQ(readAll(response, blocking, 3), c.body);
        }
    }
}

TEST(HTTPResponseTest, MalformedOrCutChunkedBodiesFail) {
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* name;
        std::string body;
        bool cut;
    };
    // The first size line is refused for its length although all its characters are hexadecimal
    // digits. In the second case "XY" stands where the line break after the two bytes "ab" is due.
    const Case cases[] = {
        {"size line of eight characters", "12345678\r\n", false},
        {"no line break after chunk data", "2\r\nabXY1\r\nc\r\n0\r\n\r\n", false},
        {"stream ends inside a chunk", "9\r\nabc", true},
        {"stream ends before the last chunk", "3\r\nabc\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHTTPResponse response(
            newObject<CScriptedInStream>(std::deque<std::string>{head + c.body}));
        // A stream that ends too early and a body that breaks the format raise different errors,
        // so a caller can tell them apart.
        if (c.cut) {
            EXPECT_THROW(readAll(response, true), CEndOfStreamError);
        } else {
            EXPECT_THROW(readAll(response, true), CParseError);
        }
    }
}

TEST(HTTPResponseTest, APlainBodyRunsToTheEndOfTheStream) {
    // Content-Length says 3 but six bytes follow, and all six are expected: the end of the stream
    // ends the body, not the header. The empty piece between them must not be taken for that end.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n";
    CHTTPResponse response(
        newObject<CScriptedInStream>(std::deque<std::string>{head + "ab", "", "cdef"}));
    EXPECT_EQ(readAll(response, false), "abcdef");
    EXPECT_TRUE(response.isBodyComplete());

    // The coding is compared as a whole: a list that ends in chunked is read as it comes.
    CHTTPResponse listed(newObject<CScriptedInStream>(std::deque<std::string>{
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"}));
    EXPECT_EQ(readAll(listed, true), "3\r\nabc\r\n0\r\n\r\n");
}

}  // namespace
