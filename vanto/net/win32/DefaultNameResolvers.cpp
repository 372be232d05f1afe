#include "vanto/net/win32/DefaultNameResolvers.h"

#include "vanto/net/win32/DNSNameResolver.h"
#include "vanto/net/win32/DnsQueryResolver.h"

namespace vanto::net::win32 {

void registerDefaultNameResolvers(INetNameResolverManager& registry) {
    registry.addNameResolver(newObject<CDNSNameResolver>().get());
    registry.addNameResolver(newObject<CMXNameResolver>().get());
}

}  // namespace vanto::net::win32
