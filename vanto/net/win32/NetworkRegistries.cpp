// The creators of the process-wide network registries: which resolvers and connection
// factories exist.

#include "vanto/net/Connection.h"
#include "vanto/net/NameResolver.h"
#include "vanto/net/win32/DefaultNameResolvers.h"
#include "vanto/net/win32/SocketConnection.h"

namespace vanto {

void TGlobalObjectCreator<net::INetNameResolverManager>::create(
    P<net::INetNameResolverManager>& out) {
    const auto manager = newObject<net::CNetNameResolverManager>();
    manager->addNameResolver(newObject<net::CTCPUDPNameResolver>().get());
    net::win32::registerDefaultNameResolvers(*manager);
    out = manager;
}

void TGlobalObjectCreator<net::IConnectionManager>::create(P<net::IConnectionManager>& out) {
    const auto manager = newObject<net::CConnectionManager>();
    manager->addConnectionFactory(newObject<net::win32::CTCPConnectionFactory>().get());
    out = manager;
}

}  // namespace vanto
