#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/URI.h"
#include "vanto/core/ValueList.h"
#include "vanto/data/Stream.h"

namespace vanto::net {

// An HTTP/1.1 request written to an output stream: the request line, the header lines the
// caller set (nothing is added: no Host, no length) and the body bytes the caller hands over.
// Each call either waits for the stream (blocking) or writes what goes now and reports how far
// it got. The head is built once, in the system code page; header values with line breaks are
// folded into continuation lines. Stream errors pass through. Not locked: one thread.
class CHTTPRequest : public CObject {
public:
    CHTTPRequest(const String& method, const IURI* uri, const P<IOutStream>& out);

    // Each starts the request again: the next send builds the head anew.
    void setMethod(const String& method);
    void setURI(const IURI& uri);
    void setOutStream(const P<IOutStream>& out);
    // A null value removes the header. Values set after the head was built are not sent.
    void setHeader(const String& name, const String& value);

    // True once the whole head is written.
    bool sendHeader(bool blocking);
    // Sends the rest of the head first; the body bytes written (0 while the head is not out).
    std::int32_t writeBody(const void* buffer, std::int32_t count, bool blocking);
    // Ends the request once the head is out; true when ended. Writes no data of its own.
    bool finish(bool blocking);

private:
    enum State : std::int32_t { kNothingBuilt = 0, kSendingHead = 1, kHeadSent = 2, kDone = 3 };

    void reset();
    void buildHeader();

    String m_method;
    CURI m_uri;
    P<IOutStream> m_out;
    String m_protocol{"HTTP/1.1"};
    CValueList m_headers{false};
    std::vector<char> m_head;
    std::int32_t m_state = kNothingBuilt;
    std::int32_t m_headSent = 0;
    std::int64_t m_bodySent = 0;
};

}  // namespace vanto::net
