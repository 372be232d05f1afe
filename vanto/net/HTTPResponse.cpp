/*
 * Reads an HTTP response from a stream in two stages: the head is collected in a buffer and
 * parsed, then the body is copied to the caller. Bytes received beyond the head stay at the
 * buffer's end, counted by m_pending, and are used up before the stream is read again. For a
 * chunked body, readBody alternates between readChunkSize and copying chunk data. All progress is
 * kept in members, so a non-blocking call can stop almost anywhere and the next one resumes there.
 */
#include "vanto/net/HTTPResponse.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/StreamErrors.h"

namespace vanto::net {

namespace {

// Also the buffer's first size: the constructor allocates this many bytes plus one, which has to
// match the initial m_capacity of 1024.
constexpr std::int32_t kGrowStep = 1024;
// A chunk-size line is read from at most this many bytes at once.
constexpr std::int32_t kChunkLineWindow = 12;
// Hexadecimal digits and extension of one chunk-size line.
constexpr std::int32_t kChunkLineLimit = 7;

[[noreturn]] void throwIllegal() {
    throw CParseError(
        lookupText("vanto.net.CHTTPResponse.IllegalResponse",
                   "The response received from the HTTP server does not have the expected "
                   "format."));
}

[[noreturn]] void throwCutBody() {
    throw CEndOfStreamError();
}

// Response heads are text of the system code page.
std::u16string fromCodePage(const char* bytes, std::size_t length) {
    return String(bytes, static_cast<std::int32_t>(length)).toStdU16String();
}

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string trimBlanks(const std::u16string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

String textOf(const std::u16string& text) {
    return String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

// Gives -1 for a character that is no hexadecimal digit, which readChunkSize takes as the end of
// the number.
std::int32_t hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

CHTTPResponse::CHTTPResponse(const P<IInStream>& in)
    : m_in(in), m_buffer(static_cast<std::size_t>(kGrowStep) + 1, 0) {}

std::int32_t CHTTPResponse::fill(bool blocking, std::int32_t limit) {
    const std::int32_t room = std::min(limit, m_capacity) - m_length;
    if (room <= 0) {
        return 0;
    }
    char* target = m_buffer.data() + m_length;
    std::int32_t got = m_in->readImmediate(target, room);
    // When nothing is at hand, a blocking call waits for a single byte only. Asking for more could
    // hang on a server that has sent all it will send for now.
    if (got == 0 && blocking && !m_in->isEndOfStream()) {
        got = m_in->read(target, 1);
    }
    m_length += got;
    m_buffer[static_cast<std::size_t>(m_length)] = 0;
    return got;
}

bool CHTTPResponse::readHeader(bool blocking) {
    while (!m_headParsed) {
        // The buffer grows by 1024 bytes whenever it is full, until kHeadLimit; a full buffer of
        // that size without the end of the head is refused.
        if (m_length == m_capacity) {
            if (m_capacity >= kHeadLimit) {
                throwIllegal();
            }
            m_capacity += kGrowStep;
            m_buffer.resize(static_cast<std::size_t>(m_capacity) + 1, 0);
        }
        const std::int32_t got = fill(blocking, m_capacity);
        const std::string_view received(m_buffer.data(), static_cast<std::size_t>(m_length));
        // The search covers everything received so far, so an empty line split between two reads
        // is still found.
        const std::size_t end = received.find("\r\n\r\n");
        if (end != std::string_view::npos) {
            const std::size_t headLength = end + 4;
            // What follows the head already belongs to the body. With 300 bytes received and a
            // head of 250, m_pending is 50 and pendingData points at byte 250.
            m_pending = m_length - static_cast<std::int32_t>(headLength);
            parseHead(m_buffer.data(), headLength);
            m_chunked =
                m_headers.getString("transfer-encoding", "identity").toLowerCase().toStdString() ==
                "chunked";
            // Set only after parsing has succeeded; the body functions rely on the status, headers
            // and m_chunked being in place.
            m_headParsed = true;
            break;
        }
        if (got == 0 && m_in->isEndOfStream()) {
            throw CStreamError(
                textOf(u"Incomplete HTTP Header\n" +
                       fromCodePage(m_buffer.data(), static_cast<std::size_t>(m_length))));
        }
        if (!blocking && got == 0) {
            break;
        }
    }
    return m_headParsed;
}

void CHTTPResponse::parseHead(const char* head, std::size_t length) {
    const std::u16string text = fromCodePage(head, length);
    // The head ends in CR LF CR LF, so a first line break is there to be found.
    const std::size_t lineEnd = text.find(u"\r\n");
    parseStatusLine(text.substr(0, lineEnd));
    parseHeaderLines(text.substr(lineEnd + 2));
}

// Splits the line at its first space, then reads digits, then the reason: "HTTP/1.1 404 Not Found"
// gives "HTTP/1.1", 404 and "Not Found".
void CHTTPResponse::parseStatusLine(const std::u16string& line) {
    const std::size_t space = line.find(u' ');
    if (space == std::u16string::npos) {
        throwIllegal();
    }
    m_protocol = textOf(line.substr(0, space));
    std::size_t position = space + 1;
    std::size_t digitsEnd = position;
    while (digitsEnd < line.size() && line[digitsEnd] >= u'0' && line[digitsEnd] <= u'9') {
        ++digitsEnd;
    }
    // Nine digits at most keep the number inside 32 bits: 999999999 still fits, while ten digits
    // might not.
    if (digitsEnd == position || digitsEnd - position > 9) {
        throw CParseError("Error parsing integer.");
    }
    m_statusCode = String::parseInt(textOf(line.substr(position, digitsEnd - position)));
    position = digitsEnd;
    // The reason may be missing altogether: "HTTP/1.1 200" is accepted with an empty one, but
    // "200x" is not.
    if (position == line.size()) {
        m_reason = String("");
    } else if (line[position] == u' ') {
        m_reason = textOf(line.substr(position + 1));
    } else {
        throwIllegal();
    }
}

void CHTTPResponse::parseHeaderLines(const std::u16string& block) {
    // Name of the header stored last, to which a continuation line is added.
    String current("");
    std::size_t start = 0;
    while (start <= block.size()) {
        std::size_t end = block.find(u"\r\n", start);
        if (end == std::u16string::npos) {
            end = block.size();
        }
        const std::u16string line = block.substr(start, end - start);
        // When no further break was found, this moves start beyond the block's end and so ends the
        // loop.
        start = end + 2;
        if (line.empty()) {
            continue;
        }
        if (isBlank(line[0])) {
            const String old = m_headers.getString(current, "");
            // The folded line keeps its break: the old value, CR LF and the trimmed text are
            // stored together.
            m_headers.setString(current, textOf(old.toStdU16String() + u"\r\n" + trimBlanks(line)));
            continue;
        }
        const std::size_t colon = line.find(u':');
        // A line without a colon is skipped and current stays as it was.
        if (colon == std::u16string::npos) {
            continue;
        }
        const String name = textOf(trimBlanks(line.substr(0, colon)));
        std::u16string value = trimBlanks(line.substr(colon + 1));
        const String old = m_headers.getString(name, String(null));
        if (!old.isNull()) {
            // "A: 1" followed by "A: 2" is stored as "1,2", in order of arrival.
            value = old.toStdU16String() + u"," + value;
        }
        m_headers.setString(name, textOf(value));
        current = name;
    }
}

bool CHTTPResponse::readChunkSize(bool blocking) {
    if (m_pending < kChunkLineWindow) {
        // Moving the unread bytes to the front makes m_length equal m_pending, so newly read bytes
        // follow them directly. With 12 or more bytes pending no refill is needed: the break
        // before the line, 7 characters and the closing break take 11.
        std::memmove(m_buffer.data(), pendingData(), static_cast<std::size_t>(m_pending));
        m_length = m_pending;
        fill(false, kChunkLineWindow);
        m_pending = m_length;
    }
    for (;;) {
        // From the second chunk on, the CR LF that closes the previous chunk's data comes before
        // the size line.
        const std::size_t leading = m_firstChunk ? 0 : 2;
        const std::string_view pending(pendingData(), static_cast<std::size_t>(m_pending));
        // Each of the two bytes is checked as soon as it is there, so wrong framing is reported
        // without waiting for the rest.
        if (!m_firstChunk && ((!pending.empty() && pending[0] != '\r') ||
                              (pending.size() >= 2 && pending[1] != '\n'))) {
            throwIllegal();
        }
        const std::size_t lineEnd =
            pending.size() < leading ? std::string_view::npos : pending.find("\r\n", leading);
        const std::size_t lineLength =
            (lineEnd == std::string_view::npos ? pending.size() : lineEnd) -
            std::min(pending.size(), leading);
        // Seven hexadecimal digits give at most 268435455, so the size cannot overflow.
        if (lineLength > static_cast<std::size_t>(kChunkLineLimit)) {
            throwIllegal();
        }
        if (lineEnd == std::string_view::npos) {
            if (m_in->isEndOfStream()) {
                throwCutBody();
            }
            if (!blocking) {
                // Nothing has been consumed yet; the next call examines the same bytes again,
                // together with what has arrived since.
                return false;
            }
            // The line is shorter than the window here: wait for its next byte.
            fill(true, m_length + 1);
            m_pending = m_length;
            continue;
        }
        std::int64_t size = 0;
        for (std::size_t i = leading; i < lineEnd; ++i) {
            const std::int32_t digit = hexValue(pending[i]);
            if (digit < 0) {
                break;
            }
            // "1A" gives 1 * 16 + 10 = 26; a ";" that begins an extension stops the loop.
            size = size * 16 + digit;
        }
        m_chunkRemaining = size;
        // Consumes the leading break, the line and its own break: for "\r\n1A\r\n" lineEnd is 4
        // and 6 bytes go.
        m_pending -= static_cast<std::int32_t>(lineEnd + 2);
        m_firstChunk = false;
        if (size == 0) {
            m_endOfBody = true;
        }
        return true;
    }
}

std::int32_t CHTTPResponse::readBody(void* buffer, std::int32_t count, bool blocking) {
    if (!readHeader(blocking)) {
        return 0;
    }
    auto* out = static_cast<char*>(buffer);
    std::int32_t total = 0;
    while (total < count && !m_endOfBody) {
        // The size line is read only when more data is wanted, so a call whose buffer is filled
        // exactly by a chunk returns without touching the next one.
        if (m_chunked && m_chunkRemaining == 0) {
            if (!readChunkSize(blocking)) {
                return total;
            }
            continue;
        }
        std::int32_t wanted = count - total;
        if (m_chunked) {
            // Never reads past the chunk, since the bytes after it are framing that readChunkSize
            // has to see.
            wanted = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, m_chunkRemaining));
        }
        std::int32_t got = 0;
        bool shortRead = false;
        // Buffered bytes are older than those in the stream and must go first. Once they are used
        // up, data goes straight into the caller's buffer.
        if (m_pending > 0) {
            got = std::min(wanted, m_pending);
            std::memcpy(out + total, pendingData(), static_cast<std::size_t>(got));
            m_pending -= got;
        } else {
            got = blocking ? m_in->read(out + total, wanted)
                           : m_in->readImmediate(out + total, wanted);
            shortRead = got < wanted;
        }
        if (m_chunked) {
            m_chunkRemaining -= got;
        }
        total += got;
        if (shortRead) {
            // A short read at the end of the stream completes a plain body but cuts a chunked one,
            // which still owes data or its zero chunk. Before the end, it only means that no more
            // is available now.
            if (m_in->isEndOfStream()) {
                if (m_chunked) {
                    throwCutBody();
                }
                m_endOfBody = true;
            }
            return total;
        }
    }
    return total;
}

bool CHTTPResponse::isBodyComplete() {
    // The end is noticed by readBody, not here. After reading exactly 5 bytes of a 5-byte chunk
    // this is still false; another readBody that meets the zero chunk returns 0 and makes it true.
    return readHeader(false) && m_endOfBody;
}

}  // namespace vanto::net
