#include "vanto/net/win32/Socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "vanto/net/SocketSettings.h"
#include "vanto/net/win32/SocketError.h"

namespace vanto::net::win32 {

CSocket::CSocket(int handle) : m_handle(handle), m_created(std::chrono::steady_clock::now()) {
    if (m_handle >= 0) {
        const int flags = fcntl(m_handle, F_GETFL);
        fcntl(m_handle, F_SETFL, flags | O_NONBLOCK);
        if (poll(0) != 0) {
            m_connectFinished = true;
        }
    }
}

CSocket::~CSocket() {
    close();
}

std::int32_t CSocket::poll(std::int32_t timeoutMs) {
    if (m_handle < 0) {
        return 0;
    }
    pollfd entry{m_handle, POLLIN | POLLOUT, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        return 0;
    }
    std::int32_t bits = 0;
    if (entry.revents & (POLLIN | POLLHUP)) {
        bits |= kReadable;
    }
    if (entry.revents & POLLOUT) {
        bits |= kWritable;
    }
    if (entry.revents & (POLLERR | POLLNVAL)) {
        bits |= kError;
    }
    return bits;
}

bool CSocket::isConnectFinished() {
    if (!m_connectFinished && m_handle >= 0 && poll(0) != 0) {
        m_connectFinished = true;
    }
    return m_connectFinished;
}

void CSocket::waitConnectFinished() {
    if (m_connectFinished || m_handle < 0) {
        return;
    }
    const auto deadline = m_created + std::chrono::milliseconds(SocketSettings::connectTimeoutMs());
    while (!isConnectFinished()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw CSocketError(10060);
        }
        poll(static_cast<std::int32_t>(left.count()));
    }
}

bool CSocket::waitFor(short events, std::int32_t timeoutMs) {
    if (m_handle < 0) {
        return true;
    }
    pollfd entry{m_handle, events, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready != 0;
}

bool CSocket::waitReadable(std::int32_t timeoutMs) {
    return waitFor(POLLIN, timeoutMs);
}

bool CSocket::waitWritable(std::int32_t timeoutMs) {
    return waitFor(POLLOUT, timeoutMs);
}

std::int32_t CSocket::receive(void* buffer, std::int32_t count) {
    const ssize_t got = ::recv(m_handle, buffer, static_cast<std::size_t>(count), 0);
    if (got > 0) {
        return static_cast<std::int32_t>(got);
    }
    if (got == 0) {
        return -1;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return 0;
    }
    throw CSocketError(socketErrorCodeOf(errno));
}

std::int32_t CSocket::send(const void* buffer, std::int32_t count) {
    const ssize_t sent = ::send(m_handle, buffer, static_cast<std::size_t>(count), MSG_NOSIGNAL);
    if (sent >= 0) {
        return static_cast<std::int32_t>(sent);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOBUFS) {
        return 0;
    }
    throw CSocketError(socketErrorCodeOf(errno));
}

void CSocket::shutdownReceive() {
    if (m_handle >= 0) {
        ::shutdown(m_handle, SHUT_RD);
    }
}

void CSocket::sendDisconnect() {
    if (m_handle >= 0) {
        ::shutdown(m_handle, SHUT_WR);
    }
}

void CSocket::close() {
    if (m_handle >= 0) {
        ::close(m_handle);
        m_handle = -1;
    }
}

}  // namespace vanto::net::win32
