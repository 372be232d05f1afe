#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/win32/Process.h"

namespace vanto::win32 {

// A message channel to a child process over a Unix stream socket pair: this object keeps one
// end, the other goes to the child as its descriptor 3 when the channel is the extra of
// createProcess (IChildDescriptors). Each message is a 32-bit little-endian length (8)
// followed by a 32-bit little-endian type and a 32-bit little-endian signed value.
//
// No call blocks longer than its time-out: a message that cannot go out at once waits in a
// small outbox that later sends and flushes write first; when the outbox is full the message
// is refused. Once the peer has gone or sent a malformed frame the channel is broken and every
// later call fails. Thread-safe: one lock serialises the calls. Raises the system error when
// the socket pair cannot be made.
class CChildChannel : public CObject, public IChildDescriptors {
public:
    struct Message {
        std::uint32_t type = 0;
        std::int32_t value = 0;
    };

    // The bytes of one message on the wire, its length included.
    static constexpr std::size_t kFrameBytes = 12;
    // Messages that may wait for a slow peer before further ones are refused: enough for a
    // burst of updates, small enough that a hung peer costs nothing.
    static constexpr std::size_t kOutboxMessages = 64;

    CChildChannel();
    ~CChildChannel() override;

    CChildChannel(const CChildChannel&) = delete;
    CChildChannel& operator=(const CChildChannel&) = delete;

    // The child's end while it is open here; none after closeChildEnd.
    std::vector<int> getChildDescriptors() override;
    // Closes this process's copy of the child's end (after the child has been started), so
    // that the child's end of the stream is seen when the child goes.
    void closeChildEnd();

    // Queues the message and writes the outbox for at most timeoutMs (0: only what fits now).
    // True when everything queued has gone out; false when the message was refused, the
    // channel is broken or part of the outbox still waits.
    bool send(const Message& message, std::int32_t timeoutMs);
    // Writes what waits in the outbox for at most timeoutMs; true when it is empty.
    bool flush(std::int32_t timeoutMs);
    // Waits at most timeoutMs for one message; false when none came or the channel broke.
    bool receive(Message& message, std::int32_t timeoutMs);
    bool isBroken();

private:
    bool flushLocked(std::int32_t timeoutMs);
    bool takeMessage(Message& message);

    std::mutex m_mutex;
    int m_fd = -1;
    int m_childFd = -1;
    bool m_broken = false;
    std::vector<std::uint8_t> m_outbox;
    std::vector<std::uint8_t> m_inbox;
};

}  // namespace vanto::win32
