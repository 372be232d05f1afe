/*
 * Builds the head of an HTTP request as bytes and writes it, then the caller's body, to an output
 * stream. A state value drives the order: nothing built, head being sent, head sent, done. Both
 * writeBody and finish first push out what is left of the head, so a caller may start with either.
 * Changing the method, URI or stream goes back to the first state, while the headers are kept.
 */
#include "vanto/net/HTTPRequest.h"

#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/Enum.h"
#include "vanto/core/IString.h"

namespace vanto::net {

namespace {

// Each line break (CR LF, a lone CR or a lone LF) becomes CR LF and one space.
std::u16string foldValue(const std::u16string& value) {
    std::u16string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF pair is consumed as one break, so "a\r\nb" gives "a\r\n b" and not two
            // folds. The space after each break marks the next line as a continuation, so the
            // value cannot end its header line early.
            if (c == u'\r' && i + 1 < value.size() && value[i + 1] == u'\n') {
                ++i;
            }
            out += u"\r\n ";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

CHTTPRequest::CHTTPRequest(const String& method, const IURI* uri, const P<IOutStream>& out)
    : m_method(method), m_out(out) {
    // Without a URI m_uri keeps its default state; setURI can supply one before the head is built.
    if (uri) {
        m_uri.assign(*uri);
    }
}

void CHTTPRequest::reset() {
    m_head.clear();
    m_state = kNothingBuilt;
    m_headSent = 0;
    m_bodySent = 0;
}

void CHTTPRequest::setMethod(const String& method) {
    m_method = method;
    reset();
}

void CHTTPRequest::setURI(const IURI& uri) {
    m_uri.assign(uri);
    reset();
}

void CHTTPRequest::setOutStream(const P<IOutStream>& out) {
    m_out = out;
    reset();
}

void CHTTPRequest::setHeader(const String& name, const String& value) {
    if (value.isNull()) {
        m_headers.remove(name);
    } else {
        m_headers.setString(name, value);
    }
}

void CHTTPRequest::buildHeader() {
    // The request line is method, URI and protocol parted by single spaces, for example "GET", the
    // URI text and "HTTP/1.1".
    std::u16string text = m_method.toStdU16String() + u" " + m_uri.toString().toStdU16String() +
                          u" " + m_protocol.toStdU16String() + u"\r\n";
    const P<IConstEnum> names = m_headers.createNameEnum();
    while (names->hasMore()) {
        const PC<IBase> item = names->nextConst();
        const String name(const_cast<IString*>(interfaceCast<IString>(item.get())));
        const String value = m_headers.getString(name, String(null));
        if (value.isNull()) {
            continue;
        }
        text += name.toStdU16String() + u": " + foldValue(value.toStdU16String()) + u"\r\n";
    }
    // The empty line ends the head; it is written even when no header is set.
    text += u"\r\n";
    const String encoded =
        String(text.c_str(), static_cast<std::int32_t>(text.size())).toCodePage();
    const auto* bytes = static_cast<const char*>(encoded->getData());
    // The length is taken in bytes after encoding, since one character may need more than one byte
    // in the code page.
    m_head.assign(bytes, bytes + encoded->getByteLength());
    m_headSent = 0;
    m_state = kSendingHead;
}

bool CHTTPRequest::sendHeader(bool blocking) {
    if (m_state == kNothingBuilt) {
        buildHeader();
    }
    if (m_state == kSendingHead) {
        const std::int32_t size = static_cast<std::int32_t>(m_head.size());
        const char* rest = m_head.data() + m_headSent;
        if (blocking) {
            m_out->write(rest, size - m_headSent);
            m_headSent = size;
        } else {
            // Only the accepted bytes are counted. If 40 of 100 go out, m_headSent becomes 40 and
            // the next call continues at byte 40.
            m_headSent += m_out->writeCounted(rest, size - m_headSent);
        }
        if (m_headSent >= size) {
            m_state = kHeadSent;
        }
    }
    return m_state >= kHeadSent;
}

std::int32_t CHTTPRequest::writeBody(const void* buffer, std::int32_t count, bool blocking) {
    if (m_state < kHeadSent && !sendHeader(blocking)) {
        return 0;
    }
    // After finish the state is kDone and further body bytes are refused with 0.
    if (m_state != kHeadSent) {
        return 0;
    }
    // The blocking write reports no count, so returning from it without an exception counts as
    // everything written.
    std::int32_t written = count;
    if (blocking) {
        m_out->write(buffer, count);
    } else {
        written = m_out->writeCounted(buffer, count);
    }
    m_bodySent += written;
    return written;
}

bool CHTTPRequest::finish(bool blocking) {
    if (m_state < kHeadSent && !sendHeader(blocking)) {
        return false;
    }
    m_state = kDone;
    return true;
}

}  // namespace vanto::net
