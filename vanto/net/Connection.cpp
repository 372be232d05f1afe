/*
 * Keeps a list of connection factories and hands each request for a connection to them until one
 * returns a connection. The throwing form is built on the try form and differs only when nobody
 * answers. One mutex guards the list for adding, removing and searching.
 */
#include "vanto/net/Connection.h"

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto::net {

CConnectionManager::CConnectionManager() : m_mutex(createMutex()) {}

void CConnectionManager::addConnectionFactory(IConnectionFactory* factory) {
    CScopedLock lock(m_mutex);
    m_factories.add(factory);
}

bool CConnectionManager::removeConnectionFactory(IConnectionFactory* factory) {
    CScopedLock lock(m_mutex);
    return m_factories.remove(factory);
}

P<IConnection> CConnectionManager::tryCreateConnection(const INetAddress* address,
                                                       std::int32_t kind, bool flag) {
    CScopedLock lock(m_mutex);
    // Walking backwards lets a factory added later take precedence over an earlier one for the
    // same address.
    for (std::int32_t i = m_factories.getCount() - 1; i >= 0; --i) {
        if (auto* factory = interfaceCast<IConnectionFactory>(m_factories.get(i))) {
            // The factory runs while the lock is held, so a slow factory delays other threads that
            // use the registry.
            if (P<IConnection> connection = factory->tryCreateConnection(address, kind, flag)) {
                return connection;
            }
        }
    }
    return nullptr;
}

P<IConnection> CConnectionManager::createConnection(const INetAddress* address, std::int32_t kind,
                                                    bool flag) {
    // Factories are asked only through their try form, so null here means that each one declined;
    // an exception from a factory passes through unchanged.
    P<IConnection> connection = tryCreateConnection(address, kind, flag);
    if (!connection) {
        throw CError(lookupText("vanto.net.CConnectionManager.UnsupportedAddressType",
                                "Cannot create network connection. The address type is not "
                                "supported."));
    }
    return connection;
}

P<IConnectionManager>& getConnectionManager() {
    return globalObject<IConnectionManager>();
}

}  // namespace vanto::net
