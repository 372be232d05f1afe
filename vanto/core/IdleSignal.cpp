#include "vanto/core/IdleSignal.h"

#include <algorithm>
#include <utility>

namespace vanto {

CIdleSignal::ConnectionId CIdleSignal::connect(const IBase* owner, std::function<void()> call) {
    std::lock_guard lock(m_mutex);
    const ConnectionId id = m_nextId++;
    m_connections.push_back(Connection{id, owner, std::move(call)});
    return id;
}

bool CIdleSignal::disconnect(ConnectionId id) {
    std::lock_guard lock(m_mutex);
    return std::erase_if(m_connections, [id](const Connection& c) { return c.id == id; }) > 0;
}

int CIdleSignal::disconnectAll(const IBase* owner) {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(
        std::erase_if(m_connections, [owner](const Connection& c) { return c.owner == owner; }));
}

void CIdleSignal::disconnectAll() {
    std::lock_guard lock(m_mutex);
    m_connections.clear();
}

bool CIdleSignal::hasConnections() const {
    std::lock_guard lock(m_mutex);
    return !m_connections.empty();
}

int CIdleSignal::getConnectionCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_connections.size());
}

void CIdleSignal::fire() {
    std::vector<ConnectionId> ids;
    {
        std::lock_guard lock(m_mutex);
        ids.reserve(m_connections.size());
        for (const Connection& connection : m_connections) {
            ids.push_back(connection.id);
        }
    }
    for (const ConnectionId id : ids) {
        std::function<void()> call;
        {
            std::lock_guard lock(m_mutex);
            const auto found = std::find_if(m_connections.begin(), m_connections.end(),
                                            [id](const Connection& c) { return c.id == id; });
            if (found == m_connections.end()) {
                continue;  // disconnected by an earlier call of this firing
            }
            call = found->call;
        }
        call();
    }
}

}  // namespace vanto
