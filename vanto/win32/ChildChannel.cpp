/*
 * Exchanges fixed 12-byte frames with a child process over a socket pair. Outgoing bytes pass
 * through m_outbox and incoming ones through m_inbox, because a stream may split or join frames at
 * any byte. Both directions try the socket without blocking and poll only when it cannot go on,
 * until a deadline. The public calls that use this state take m_mutex; flushLocked and takeMessage
 * expect it to be held. Once m_broken is set nothing clears it.
 */
#include "vanto/win32/ChildChannel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "vanto/core/String.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

using Clock = std::chrono::steady_clock;

// Low byte first whatever the host's byte order: 8 becomes 08 00 00 00.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Each byte is widened before its shift; a byte of 0x80 or more shifted by 24 as a signed int
// would not fit.
std::uint32_t getU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Milliseconds left until the deadline, never negative.
int millisecondsLeft(Clock::time_point deadline) {
    // The cast rounds down, so less than one millisecond counts as none left and ends the wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

constexpr std::uint32_t kPayloadBytes = 8;

}  // namespace

CChildChannel::CChildChannel() {
    // Both ends block: the child reads its end as it likes; this side never waits longer than
    // a call's time-out because it only sends and receives with MSG_DONTWAIT.
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        throwErrnoError(errno, String("could not create the channel to the child process"));
    }
    m_fd = ends[0];
    m_childFd = ends[1];
}

CChildChannel::~CChildChannel() {
    ::close(m_fd);
    if (m_childFd >= 0) {
        ::close(m_childFd);
    }
}

std::vector<int> CChildChannel::getChildDescriptors() {
    const std::lock_guard lock(m_mutex);
    if (m_childFd < 0) {
        return {};
    }
    // The descriptor stays owned by this object; the caller must not close it.
    return {m_childFd};
}

void CChildChannel::closeChildEnd() {
    const std::lock_guard lock(m_mutex);
    if (m_childFd >= 0) {
        ::close(m_childFd);
        m_childFd = -1;
    }
}

bool CChildChannel::send(const Message& message, std::int32_t timeoutMs) {
    const std::lock_guard lock(m_mutex);
    // The limit is 64 * 12 = 768 bytes. With 756 waiting one more frame fits; with 757 it is
    // refused whole, so the outbox never gets part of a frame.
    if (m_broken || m_outbox.size() + kFrameBytes > kOutboxMessages * kFrameBytes) {
        return false;
    }
    putU32(m_outbox, kPayloadBytes);
    putU32(m_outbox, message.type);
    putU32(m_outbox, static_cast<std::uint32_t>(message.value));
    // False does not take the message back: unless the channel broke, it stays queued for a later
    // call, and sending it again would deliver it twice.
    return flushLocked(timeoutMs);
}

bool CChildChannel::flush(std::int32_t timeoutMs) {
    const std::lock_guard lock(m_mutex);
    return flushLocked(timeoutMs);
}

bool CChildChannel::flushLocked(std::int32_t timeoutMs) {
    // One deadline covers the whole loop, so many small writes cannot add up to more than the
    // time-out.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_broken && !m_outbox.empty()) {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE; with it the call
        // fails and the channel is marked broken.
        const ssize_t sent =
            ::send(m_fd, m_outbox.data(), m_outbox.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            // A write may end inside a frame. Its remaining bytes stay at the front and go out
            // first, which keeps the stream aligned.
            m_outbox.erase(m_outbox.begin(), m_outbox.begin() + sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_broken = true;
            break;
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            break;
        }
        // The result of poll is not needed: the next send shows whether there is room, an error or
        // still no space.
        pollfd ready{m_fd, POLLOUT, 0};
        ::poll(&ready, 1, left);
    }
    return !m_broken && m_outbox.empty();
}

bool CChildChannel::takeMessage(Message& message) {
    if (m_inbox.size() < 4) {
        return false;
    }
    // The length is checked before the rest of the frame has come, so a wrong one is found without
    // waiting for more bytes.
    if (getU32(m_inbox.data()) != kPayloadBytes) {
        // Nothing after a frame of another size can be trusted to line up.
        m_broken = true;
        return false;
    }
    if (m_inbox.size() < kFrameBytes) {
        return false;
    }
    message.type = getU32(m_inbox.data() + 4);
    message.value = static_cast<std::int32_t>(getU32(m_inbox.data() + 8));
    m_inbox.erase(m_inbox.begin(), m_inbox.begin() + kFrameBytes);
    return true;
}

bool CChildChannel::receive(Message& message, std::int32_t timeoutMs) {
    const std::lock_guard lock(m_mutex);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!m_broken) {
        // Buffered frames are handed out before the socket is read, so messages sent just before
        // the peer closed still arrive.
        if (takeMessage(message)) {
            return true;
        }
        if (m_broken) {
            break;
        }
        // One read can bring 21 whole frames and part of another; what this call does not take
        // waits in m_inbox.
        std::uint8_t buffer[256];
        const ssize_t received = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (received > 0) {
            m_inbox.insert(m_inbox.end(), buffer, buffer + received);
            continue;
        }
        if (received < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the peer has closed its end. It is tested first because errno says nothing
        // then.
        if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_broken = true;
            break;
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            break;
        }
        pollfd ready{m_fd, POLLIN, 0};
        ::poll(&ready, 1, left);
    }
    return false;
}

bool CChildChannel::isBroken() {
    const std::lock_guard lock(m_mutex);
    return m_broken;
}

}  // namespace vanto::win32
