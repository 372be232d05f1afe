#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/data/Stream.h"
#include "vanto/net/NetAddress.h"

namespace vanto::net {

// A connection with one input and one output stream. The streams are null once closed; the
// connection ends when both are closed.
class IConnection : public virtual IBase {
public:
    virtual bool isConnected() = 0;
    virtual void waitConnected() = 0;
    virtual P<IInStream> getInStream() = 0;
    virtual P<IOutStream> getOutStream() = 0;
    virtual P<INetAddress> getLocalAddress() = 0;
    virtual P<INetAddress> getRemoteAddress() = 0;
    virtual void close() = 0;
};

// Makes connections to the addresses it knows; the try form gives null for another kind of
// address. The integer and the flag are passed on unchanged; no factory gives them a meaning
// yet.
class IConnectionFactory : public virtual IBase {
public:
    virtual P<IConnection> tryCreateConnection(const INetAddress* address, std::int32_t kind,
                                               bool flag) = 0;
    virtual P<IConnection> createConnection(const INetAddress* address, std::int32_t kind,
                                            bool flag) = 0;
};

class IConnectionManager : public virtual IConnectionFactory {
public:
    virtual void addConnectionFactory(IConnectionFactory* factory) = 0;
    virtual bool removeConnectionFactory(IConnectionFactory* factory) = 0;
};

// The registry of connection factories: asked from the last added to the first under one
// re-entrant lock; createConnection raises CError
// "vanto.net.CConnectionManager.UnsupportedAddressType" when none answers.
class CConnectionManager : public CObject, public IConnectionManager {
public:
    CConnectionManager();

    void addConnectionFactory(IConnectionFactory* factory) override;
    bool removeConnectionFactory(IConnectionFactory* factory) override;
    P<IConnection> tryCreateConnection(const INetAddress* address, std::int32_t kind,
                                       bool flag) override;
    P<IConnection> createConnection(const INetAddress* address, std::int32_t kind,
                                    bool flag) override;

private:
    P<IMutex> m_mutex;
    CArray m_factories{10};
};

// The process-wide registry (its creator is the network layer's, see vanto/net/win32).
P<IConnectionManager>& getConnectionManager();

}  // namespace vanto::net

namespace vanto {

// Defined by the network layer: a CConnectionManager with the TCP connection factory.
template <>
struct TGlobalObjectCreator<net::IConnectionManager> {
    static void create(P<net::IConnectionManager>& out);
};

}  // namespace vanto
