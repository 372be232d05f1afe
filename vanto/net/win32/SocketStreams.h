#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"
#include "vanto/net/win32/Socket.h"

namespace vanto::net::win32 {

// The receiving side of a socket as an input stream. readImmediate and skipImmediate never
// wait (0 before the connect has finished); read waits until the count is there or the
// stream ends (a short count means the end), readFully raises CEndOfStreamError at the end.
// Waiting reads wake at least every 500 ms and fail with CSocketError 10060 when no byte
// arrives for the idle time-out (SocketSettings). close shuts reception down and/or closes
// the socket, as chosen at construction. One reading thread.
class CSocketInStream : public CObject, public IInStream {
public:
    CSocketInStream(const P<CSocket>& socket, bool shutdownOnClose, bool closeSocketOnClose);
    ~CSocketInStream() override;

    void readFully(void* buffer, std::int32_t count) override;
    std::int32_t read(void* buffer, std::int32_t count) override;
    std::int32_t readImmediate(void* buffer, std::int32_t count) override;
    void skipFully(std::int32_t count) override;
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipImmediate(std::int32_t count) override;
    bool isEndOfStream() override { return m_endOfStream; }
    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override { return !m_socket; }
    void close() override;
    P<IURI> getURI() override { return nullptr; }

private:
    // Waits for data; CSocketError 10060 once nothing came for the idle time-out.
    void waitForData();
    char* skipBuffer();

    P<CSocket> m_socket;
    bool m_shutdownOnClose;
    bool m_closeSocketOnClose;
    std::int64_t m_position = 0;
    // 1024 bytes, made on the first skip.
    std::vector<char> m_skipBuffer;
    bool m_endOfStream = false;
    std::chrono::steady_clock::time_point m_lastData;
};

// The sending side of a socket as an output stream. writeCounted sends what goes now (0
// before the connect has finished); write waits until all is sent and fails with CSocketError
// 10060 when nothing could be sent for the idle time-out. flush raises
// CMethodNotImplementedError. close sends the graceful disconnect and/or closes the socket, as
// chosen at construction. One writing thread.
class CSocketOutStream : public CObject, public IOutStream {
public:
    CSocketOutStream(const P<CSocket>& socket, bool sendDisconnectOnClose, bool closeSocketOnClose);
    ~CSocketOutStream() override;

    void write(const void* buffer, std::int32_t count) override;
    std::int32_t writeCounted(const void* buffer, std::int32_t count) override;
    void flush() override;
    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return -1; }
    bool isClosed() override { return !m_socket; }
    void close() override;
    P<IURI> getURI() override { return nullptr; }

private:
    P<CSocket> m_socket;
    bool m_sendDisconnectOnClose;
    bool m_closeSocketOnClose;
    std::int64_t m_position = 0;
};

}  // namespace vanto::net::win32
