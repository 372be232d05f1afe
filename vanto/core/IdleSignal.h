#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "vanto/core/IBase.h"

namespace vanto {

// An ordered list of connections, each a callable without arguments that belongs to an owner
// object; firing calls the connections in list order. Connections are not counted
// references: an owner disconnects before it dies. Connecting and disconnecting may happen on
// any thread and during a firing: a connection removed during a firing is not called later in
// it, one added during a firing is called from the next one on.
class CIdleSignal {
public:
    using ConnectionId = std::int64_t;

    CIdleSignal() = default;
    CIdleSignal(const CIdleSignal&) = delete;
    CIdleSignal& operator=(const CIdleSignal&) = delete;

    // Appends a connection; its id serves to disconnect it.
    ConnectionId connect(const IBase* owner, std::function<void()> call);
    template <class C>
    ConnectionId connect(C* owner, void (C::*method)()) {
        return connect(static_cast<const IBase*>(owner), [owner, method] { (owner->*method)(); });
    }

    bool disconnect(ConnectionId id);
    // Removes every connection of the owner; returns how many there were.
    int disconnectAll(const IBase* owner);
    void disconnectAll();

    bool hasConnections() const;
    int getConnectionCount() const;

    void fire();

private:
    struct Connection {
        ConnectionId id;
        const IBase* owner;
        std::function<void()> call;
    };

    mutable std::mutex m_mutex;
    std::vector<Connection> m_connections;
    ConnectionId m_nextId = 1;
};

}  // namespace vanto
