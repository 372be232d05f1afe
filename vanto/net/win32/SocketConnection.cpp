#include "vanto/net/win32/SocketConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "vanto/core/Cast.h"
#include "vanto/net/win32/SocketError.h"

namespace vanto::net::win32 {

CSocketConnection::CSocketConnection(const P<CSocket>& socket, const INetAddress* local,
                                     const INetAddress* remote)
    : m_socket(socket) {
    setAddresses(local, remote);
    m_in = newObject<CInStream>(socket, this);
    m_out = newObject<COutStream>(socket, this);
}

CSocketConnection::~CSocketConnection() {
    if (m_in) {
        m_in->detach();
    }
    if (m_out) {
        m_out->detach();
    }
}

void CSocketConnection::setAddresses(const INetAddress* local, const INetAddress* remote) {
    m_local = local ? local->clone() : nullptr;
    m_remote = remote ? remote->clone() : nullptr;
}

bool CSocketConnection::isConnected() {
    return m_socket && m_socket->isConnectFinished();
}

void CSocketConnection::waitConnected() {
    if (m_socket) {
        m_socket->waitConnectFinished();
    }
}

P<IInStream> CSocketConnection::getInStream() {
    return m_in;
}

P<IOutStream> CSocketConnection::getOutStream() {
    return m_out;
}

void CSocketConnection::close() {
    const P<CSocketConnection> self(this);
    if (P<CInStream> in = m_in) {
        in->close();
    }
    if (P<COutStream> out = m_out) {
        out->close();
    }
}

void CSocketConnection::streamClosed(IBase* stream) {
    if (m_in && stream == static_cast<IBase*>(m_in.get())) {
        m_in = nullptr;
    } else if (m_out && stream == static_cast<IBase*>(m_out.get())) {
        m_out = nullptr;
    }
    if (!m_in && !m_out && m_socket) {
        m_socket->close();
        m_socket = nullptr;
    }
}

CSocketConnection::CInStream::CInStream(const P<CSocket>& socket, CSocketConnection* connection)
    : CSocketInStream(socket, true, false), m_connection(connection) {}

// The connection holds its streams, so a stream dies only after it was detached.
CSocketConnection::CInStream::~CInStream() {
    CSocketInStream::close();
}

void CSocketConnection::CInStream::close() {
    CSocketInStream::close();
    if (CSocketConnection* connection = m_connection) {
        m_connection = nullptr;
        // The connection may drop its reference to this stream: keep it alive until here.
        const P<CInStream> self(this);
        connection->streamClosed(this);
    }
}

CSocketConnection::COutStream::COutStream(const P<CSocket>& socket, CSocketConnection* connection)
    : CSocketOutStream(socket, true, false), m_connection(connection) {}

CSocketConnection::COutStream::~COutStream() {
    CSocketOutStream::close();
}

void CSocketConnection::COutStream::close() {
    CSocketOutStream::close();
    if (CSocketConnection* connection = m_connection) {
        m_connection = nullptr;
        const P<COutStream> self(this);
        connection->streamClosed(this);
    }
}

namespace {

P<INetAddress> addressOf(const sockaddr_in& address) {
    return newObject<CTCPAddress>(ntohl(address.sin_addr.s_addr), ntohs(address.sin_port));
}

}  // namespace

CTCPConnection::CTCPConnection(const P<CSocket>& socket)
    : CSocketConnection(socket, nullptr, nullptr) {
    sockaddr_in local{};
    sockaddr_in remote{};
    socklen_t length = sizeof local;
    P<INetAddress> localAddress;
    P<INetAddress> remoteAddress;
    if (getsockname(socket->getHandle(), reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
        local.sin_family == AF_INET) {
        localAddress = addressOf(local);
    }
    length = sizeof remote;
    if (getpeername(socket->getHandle(), reinterpret_cast<sockaddr*>(&remote), &length) == 0 &&
        remote.sin_family == AF_INET) {
        remoteAddress = addressOf(remote);
    }
    setAddresses(localAddress.get(), remoteAddress.get());
}

P<IConnection> CTCPConnectionFactory::tryCreateConnection(const INetAddress* address,
                                                          std::int32_t kind, bool flag) {
    if (!interfaceCast<ITCPAddress>(address)) {
        return nullptr;
    }
    return createConnection(address, kind, flag);
}

P<IConnection> CTCPConnectionFactory::createConnection(const INetAddress* address, std::int32_t,
                                                       bool) {
    const ITCPAddress* tcp = strictCast<ITCPAddress>(address);
    if (!tcp) {
        throw CCastError(address, typeid(ITCPAddress));
    }
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (handle < 0) {
        throw CSocketError(socketErrorCodeOf(errno));
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(tcp->getPort() & 0xffff));
    target.sin_addr.s_addr = htonl(tcp->getAddress());
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS) {
        const int error = errno;
        ::close(handle);
        throw CSocketError(socketErrorCodeOf(error));
    }
    P<CSocket> socket;
    try {
        socket = newObject<CSocket>(handle);
    } catch (...) {
        ::close(handle);
        throw;
    }
    return newObject<CTCPConnection>(socket);
}

}  // namespace vanto::net::win32
