#pragma once

#include <cstdint>

#include "vanto/net/Connection.h"
#include "vanto/net/win32/SocketStreams.h"

namespace vanto::net::win32 {

// A connection over one socket with one input and one output stream. Closing the input stream
// shuts reception down, closing the output stream sends the graceful disconnect; once both are
// closed the connection closes the socket. The streams know the connection by a plain pointer
// that the connection clears when it goes first. Not locked: one reader and one writer.
class CSocketConnection : public CObject, public IConnection {
public:
    CSocketConnection(const P<CSocket>& socket, const INetAddress* local,
                      const INetAddress* remote);
    ~CSocketConnection() override;

    bool isConnected() override;
    void waitConnected() override;
    P<IInStream> getInStream() override;
    P<IOutStream> getOutStream() override;
    P<INetAddress> getLocalAddress() override { return m_local; }
    P<INetAddress> getRemoteAddress() override { return m_remote; }
    void close() override;

    // Called by a stream of this connection when it is closed.
    virtual void streamClosed(IBase* stream);

    class CInStream : public CSocketInStream {
    public:
        CInStream(const P<CSocket>& socket, CSocketConnection* connection);
        ~CInStream() override;
        void close() override;
        void detach() { m_connection = nullptr; }

    private:
        CSocketConnection* m_connection;
    };

    class COutStream : public CSocketOutStream {
    public:
        COutStream(const P<CSocket>& socket, CSocketConnection* connection);
        ~COutStream() override;
        void close() override;
        void detach() { m_connection = nullptr; }

    private:
        CSocketConnection* m_connection;
    };

protected:
    void setAddresses(const INetAddress* local, const INetAddress* remote);
    const P<CSocket>& socket() const { return m_socket; }

private:
    P<CSocket> m_socket;
    P<INetAddress> m_local;
    P<INetAddress> m_remote;
    P<CInStream> m_in;
    P<COutStream> m_out;
};

// A TCP connection; its addresses are those of the socket's two ends (the remote one stays
// empty while the connect is under way).
class CTCPConnection : public CSocketConnection {
public:
    explicit CTCPConnection(const P<CSocket>& socket);
};

// Connects to ITCPAddress addresses; the kind and flag are not used. The connect runs on
// without waiting: its failure shows on the first read or write (or at once, when the system
// knows it at once). A port of -1 is port 65535.
class CTCPConnectionFactory : public CObject, public IConnectionFactory {
public:
    P<IConnection> tryCreateConnection(const INetAddress* address, std::int32_t kind,
                                       bool flag) override;
    // CCastError for an address that is no TCP address; CSocketError when the socket cannot
    // be made or the connect fails at once.
    P<IConnection> createConnection(const INetAddress* address, std::int32_t kind,
                                    bool flag) override;
};

}  // namespace vanto::net::win32
