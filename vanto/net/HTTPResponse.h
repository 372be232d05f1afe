#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/ValueList.h"
#include "vanto/data/Stream.h"

namespace vanto::net {

// An HTTP/1.1 response read from an input stream: the status line and header lines, then the
// body, with the chunked transfer coding decoded. Driven blocking (each call waits for the
// stream) or not (each call takes what has arrived and says how far it got; a call that
// needs more returns and goes on where it stopped on the next call).
// - A head longer than kHeadLimit is illegal; the stream ending inside the head raises
//   CStreamError "Incomplete HTTP Header\n" and what arrived.
// - A malformed status line or chunk-size line raises CParseError
//   "vanto.net.CHTTPResponse.IllegalResponse".
// - Without the chunked coding the body runs to the end of the stream; a chunked body whose
//   stream ends before the last chunk raises CEndOfStreamError: a cut body never looks
//   complete.
// Header names compare without regard to case; repeated headers are joined with ",".
// Not locked: one thread.
class CHTTPResponse : public CObject {
public:
    // 64 KiB: far above any real response head, and a server cannot make us hold more.
    static constexpr std::int32_t kHeadLimit = 64 * 1024;

    explicit CHTTPResponse(const P<IInStream>& in);

    // True once the head is parsed.
    bool readHeader(bool blocking);
    // The body bytes delivered.
    std::int32_t readBody(void* buffer, std::int32_t count, bool blocking);
    bool isBodyComplete();
    bool isSuccess() const { return m_statusCode >= 200 && m_statusCode <= 299; }

    std::int32_t getStatusCode() const { return m_statusCode; }
    String getVersion() const { return m_protocol; }
    String getReason() const { return m_reason; }
    const CValueList& getHeaders() const { return m_headers; }

private:
    // Appends what the stream has to the buffer until it holds limit bytes (at most its
    // capacity); a blocking call waits for at least one byte unless the stream has ended.
    std::int32_t fill(bool blocking, std::int32_t limit);
    void parseHead(const char* head, std::size_t length);
    void parseStatusLine(const std::u16string& line);
    void parseHeaderLines(const std::u16string& block);
    // Reads the next chunk-size line; false when the call has to return for more data.
    bool readChunkSize(bool blocking);
    const char* pendingData() const { return m_buffer.data() + (m_length - m_pending); }

    P<IInStream> m_in;
    bool m_headParsed = false;
    // capacity + 1 bytes; the spare one keeps the received text zero-terminated.
    std::vector<char> m_buffer;
    std::int32_t m_capacity = 1024;
    std::int32_t m_length = 0;
    std::int32_t m_pending = 0;
    bool m_endOfBody = false;
    bool m_chunked = false;
    std::int64_t m_chunkRemaining = 0;
    String m_protocol{""};
    std::int32_t m_statusCode = 0;
    String m_reason{""};
    CValueList m_headers{false};
    bool m_firstChunk = true;
};

}  // namespace vanto::net
