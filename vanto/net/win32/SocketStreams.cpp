/*
 * Builds blocking stream calls out of a socket's non-waiting receive and send. Waiting calls loop:
 * they move what goes now, then sleep on the socket for a slice of the idle time-out and try
 * again, whatever woke them. The time-out runs from the last progress, so a slow but steady
 * transfer may take far longer than it. Both streams drop their socket on close, and an empty
 * socket pointer is what marks a stream as closed.
 */
#include "vanto/net/win32/SocketStreams.h"

#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/net/SocketSettings.h"
#include "vanto/net/win32/SocketError.h"

namespace vanto::net::win32 {

namespace {

constexpr std::int32_t kSkipBufferSize = 1024;
constexpr std::int32_t kWaitSliceMs = 500;

// Milliseconds left of the idle time-out counted from the last progress; 0 when it is over.
std::int32_t idleLeftMs(std::chrono::steady_clock::time_point lastProgress) {
    // The setting is read afresh on each call, so a changed time-out already applies to a wait in
    // progress.
    const auto left = std::chrono::milliseconds(SocketSettings::idleTimeoutMs()) -
                      (std::chrono::steady_clock::now() - lastProgress);
    // A time-out of 300 ms with 450 ms gone gives -150, raised to 0. Less than one millisecond
    // left is also cut to 0 and counts as over.
    return static_cast<std::int32_t>(std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
}

}  // namespace

CSocketInStream::CSocketInStream(const P<CSocket>& socket, bool shutdownOnClose,
                                 bool closeSocketOnClose)
    : m_socket(socket),
      m_shutdownOnClose(shutdownOnClose),
      m_closeSocketOnClose(closeSocketOnClose),
      m_lastData(std::chrono::steady_clock::now()) {}

CSocketInStream::~CSocketInStream() {
    CSocketInStream::close();
}

std::int32_t CSocketInStream::readImmediate(void* buffer, std::int32_t count) {
    if (!m_socket) {
        throw CStreamClosedError();
    }
    // These cases return before the buffer is touched, so a null buffer is accepted here; a closed
    // stream has already thrown, even for a count of 0.
    if (count <= 0 || m_endOfStream || !m_socket->isConnectFinished()) {
        return 0;
    }
    std::int32_t got = m_socket->receive(buffer, count);
    // A negative result marks the end for good: later calls return 0 without asking the socket
    // again. A result of 0 just means nothing is there yet.
    if (got < 0) {
        m_endOfStream = true;
        got = 0;
    }
    if (got > 0) {
        m_lastData = std::chrono::steady_clock::now();
    }
    m_position += got;
    return got;
}

void CSocketInStream::waitForData() {
    const std::int32_t left = idleLeftMs(m_lastData);
    if (left == 0) {
        throw CSocketError(10060);
    }
    // With 1200 ms left this waits up to 500, with 300 left up to 300. The outcome is not looked
    // at; the caller's next readImmediate finds out whether data came.
    m_socket->waitReadable(std::min(left, kWaitSliceMs));
}

std::int32_t CSocketInStream::read(void* buffer, std::int32_t count) {
    if (count < 1) {
        return 0;
    }
    auto* bytes = static_cast<char*>(buffer);
    // Restarts the idle clock, so time the caller spent between two reads does not count against
    // the server.
    m_lastData = std::chrono::steady_clock::now();
    std::int32_t total = 0;
    for (;;) {
        total += readImmediate(bytes + total, count - total);
        if (total == count || m_endOfStream) {
            return total;
        }
        waitForData();
    }
}

void CSocketInStream::readFully(void* buffer, std::int32_t count) {
    if (count < 1) {
        return;
    }
    auto* bytes = static_cast<char*>(buffer);
    m_lastData = std::chrono::steady_clock::now();
    std::int32_t total = 0;
    for (;;) {
        total += readImmediate(bytes + total, count - total);
        if (total == count) {
            return;
        }
        // Tested after the count, so a last byte that completes the request still succeeds. When
        // this throws, the bytes already read stay consumed and counted in the position.
        if (m_endOfStream) {
            throw CEndOfStreamError();
        }
        waitForData();
    }
}

char* CSocketInStream::skipBuffer() {
    if (m_skipBuffer.empty()) {
        m_skipBuffer.resize(kSkipBufferSize);
    }
    return m_skipBuffer.data();
}

void CSocketInStream::skipFully(std::int32_t count) {
    while (count > 0) {
        const std::int32_t piece = std::min(count, kSkipBufferSize);
        readFully(skipBuffer(), piece);
        count -= piece;
    }
}

std::int32_t CSocketInStream::skip(std::int32_t count) {
    std::int32_t skipped = 0;
    while (skipped < count) {
        const std::int32_t piece = std::min(count - skipped, kSkipBufferSize);
        const std::int32_t got = read(skipBuffer(), piece);
        skipped += got;
        // read comes back short at the end of the stream, so another round would bring nothing. A
        // skip of 2000 bytes runs as 1024 + 976.
        if (got < piece) {
            break;
        }
    }
    return skipped;
}

std::int32_t CSocketInStream::skipImmediate(std::int32_t count) {
    std::int32_t skipped = 0;
    while (skipped < count) {
        const std::int32_t piece = std::min(count - skipped, kSkipBufferSize);
        const std::int32_t got = readImmediate(skipBuffer(), piece);
        skipped += got;
        // A short piece here means that no more has arrived yet, not that the stream has ended.
        if (got < piece) {
            break;
        }
    }
    return skipped;
}

void CSocketInStream::close() {
    if (!m_socket) {
        return;
    }
    // The socket calls need m_socket, so it is dropped after them; from then on a second close, or
    // the one from the destructor, returns at once.
    if (m_shutdownOnClose) {
        m_socket->shutdownReceive();
    }
    if (m_closeSocketOnClose) {
        m_socket->close();
    }
    m_socket = nullptr;
    m_skipBuffer = {};
}

CSocketOutStream::CSocketOutStream(const P<CSocket>& socket, bool sendDisconnectOnClose,
                                   bool closeSocketOnClose)
    : m_socket(socket),
      m_sendDisconnectOnClose(sendDisconnectOnClose),
      m_closeSocketOnClose(closeSocketOnClose) {}

CSocketOutStream::~CSocketOutStream() {
    CSocketOutStream::close();
}

std::int32_t CSocketOutStream::writeCounted(const void* buffer, std::int32_t count) {
    if (!m_socket) {
        throw CStreamClosedError();
    }
    if (count <= 0 || !m_socket->isConnectFinished()) {
        return 0;
    }
    const std::int32_t sent = m_socket->send(buffer, count);
    m_position += sent;
    return sent;
}

void CSocketOutStream::write(const void* buffer, std::int32_t count) {
    const auto* bytes = static_cast<const char*>(buffer);
    // The clock starts with the call and not with the stream, so a long pause between writes is
    // harmless.
    auto lastProgress = std::chrono::steady_clock::now();
    std::int32_t sent = 0;
    // A count of 0 or less skips the loop, so it does not throw even on a closed stream.
    while (sent < count) {
        const std::int32_t now = writeCounted(bytes + sent, count - sent);
        sent += now;
        if (sent == count) {
            return;
        }
        // A partial send is progress too and gives the rest of the data a full time-out again.
        if (now > 0) {
            lastProgress = std::chrono::steady_clock::now();
        }
        const std::int32_t left = idleLeftMs(lastProgress);
        if (left == 0) {
            throw CSocketError(10060);
        }
        m_socket->waitWritable(std::min(left, kWaitSliceMs));
    }
}

void CSocketOutStream::flush() {
    throw CMethodNotImplementedError(String(null), this);
}

void CSocketOutStream::close() {
    if (!m_socket) {
        return;
    }
    // The disconnect has to go out while the socket is still open, hence before the close below.
    if (m_sendDisconnectOnClose) {
        m_socket->sendDisconnect();
    }
    if (m_closeSocketOnClose) {
        m_socket->close();
    }
    m_socket = nullptr;
}

}  // namespace vanto::net::win32
