#pragma once
// The name resolvers every program of the suite registers beside the TCP/UDP resolver.

#include "vanto/net/NameResolver.h"

namespace vanto::net::win32 {

// Adds, in this order, a DNS name resolver ("dns") and an MX name resolver ("dns-mx") to the
// registry, which keeps its own references. Called once by the creator of the process-wide
// name-resolver manager, after the TCP/UDP resolver.
void registerDefaultNameResolvers(INetNameResolverManager& registry);

}  // namespace vanto::net::win32
