#pragma once

#include <chrono>
#include <cstdint>

#include "vanto/core/Object.h"

namespace vanto::net::win32 {

// One non-blocking TCP socket, closed when the object goes. Each direction waits on its own
// readiness (poll for reading or for writing), so a reader and a writer of one socket never
// take each other's wake-ups. Errors other than "would block" raise CSocketError with the
// Windows Sockets code. Not locked: one reader and one writer thread at most.
class CSocket : public CObject {
public:
    // Readiness bits of poll.
    static constexpr std::int32_t kReadable = 1;
    static constexpr std::int32_t kWritable = 2;
    static constexpr std::int32_t kError = 4;

    // Takes the descriptor (made non-blocking here); -1 holds nothing.
    explicit CSocket(int handle);
    ~CSocket() override;

    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    int getHandle() const { return m_handle; }
    // The readiness bits; timeoutMs < 0 waits without limit. 0 when the poll fails.
    std::int32_t poll(std::int32_t timeoutMs);
    // True once the connect has succeeded or failed (a failure shows on the next receive or
    // send).
    bool isConnectFinished();
    // Waits for the connect within the connect time-out; CSocketError 10060 after it.
    void waitConnectFinished();
    // Waits until reading (or writing) would not block, the socket failed, or the time is up;
    // false when the time is up.
    bool waitReadable(std::int32_t timeoutMs);
    bool waitWritable(std::int32_t timeoutMs);

    // Bytes received; 0 when nothing is there now; -1 when the peer has closed its side.
    std::int32_t receive(void* buffer, std::int32_t count);
    // Bytes sent; 0 when the socket cannot take any now.
    std::int32_t send(const void* buffer, std::int32_t count);
    void shutdownReceive();
    // Ends the sending side gracefully (the peer reads the end of the stream).
    void sendDisconnect();
    void close();

private:
    bool waitFor(short events, std::int32_t timeoutMs);

    int m_handle;
    bool m_connectFinished = false;
    std::chrono::steady_clock::time_point m_created;
};

}  // namespace vanto::net::win32
