/*
 * Turns URIs into network addresses through a list of resolvers, at once or through a resolution
 * object that gives its result later. The manager asks its resolvers in turn, and the free
 * functions at the end forward to the process-wide manager. The resolver for "tcp" and "udp" does
 * no name lookup itself: it rewrites the URI to a "dns" one, sends that through the same free
 * functions and combines the host address found with the port. A resolver for the "dns" scheme
 * therefore has to be registered as well.
 */
#include "vanto/net/NameResolver.h"

#include "vanto/core/Cast.h"
#include "vanto/core/Errors.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"

namespace vanto::net {

CNetNameResolverManager::CNetNameResolverManager() : m_mutex(createMutex()) {}

void CNetNameResolverManager::addNameResolver(INetNameResolver* resolver) {
    CScopedLock lock(m_mutex);
    m_resolvers.add(resolver);
}

bool CNetNameResolverManager::removeNameResolver(INetNameResolver* resolver) {
    CScopedLock lock(m_mutex);
    return m_resolvers.remove(resolver);
}

P<INetAddress> CNetNameResolverManager::tryResolve(const IURI& uri) {
    CScopedLock lock(m_mutex);
    // The resolver added last is asked first, and the first address found ends the search.
    for (std::int32_t i = m_resolvers.getCount() - 1; i >= 0; --i) {
        if (auto* resolver = interfaceCast<INetNameResolver>(m_resolvers.get(i))) {
            if (P<INetAddress> address = resolver->tryResolve(uri)) {
                return address;
            }
        }
    }
    return nullptr;
}

P<INetAddress> CNetNameResolverManager::resolve(const IURI& uri) {
    // tryResolve takes the same lock again on this thread, so the mutex has to be re-entrant. The
    // same holds for a resolver that calls back into the manager during the search.
    CScopedLock lock(m_mutex);
    P<INetAddress> address = tryResolve(uri);
    if (!address) {
        throw CURIError(lookupText("vanto.net.CNetNameResolverManager.CannotResolveName",
                                   "Error resolving the network name '%URI%'."),
                        &uri);
    }
    return address;
}

P<INetNameResolution> CNetNameResolverManager::tryResolveAsync(const IURI& uri) {
    CScopedLock lock(m_mutex);
    for (std::int32_t i = m_resolvers.getCount() - 1; i >= 0; --i) {
        if (auto* resolver = interfaceCast<INetNameResolver>(m_resolvers.get(i))) {
            if (P<INetNameResolution> resolution = resolver->tryResolveAsync(uri)) {
                return resolution;
            }
        }
    }
    return nullptr;
}

P<INetNameResolution> CNetNameResolverManager::resolveAsync(const IURI& uri) {
    CScopedLock lock(m_mutex);
    P<INetNameResolution> resolution = tryResolveAsync(uri);
    // Null here means that no resolver took the URI on, hence a different error from that of
    // resolve; whether the name exists shows only in the resolution's result.
    if (!resolution) {
        throw CURIError(
            lookupText("vanto.net.CNetNameResolverManager.NamingSchemeNotSupported",
                       "Error resolving the network name '%URI%'. The naming scheme is not "
                       "supported."),
            &uri);
    }
    return resolution;
}

namespace {

bool isTcpOrUdp(const IURI& uri) {
    return uri.isScheme("tcp") || uri.isScheme("udp");
}

// "dns:" and the host name, every other part absent.
CURI hostURI(const IURI& uri) {
    // Path, port and the rest are dropped, so URIs that differ only in their port ask for the same
    // name. The port is taken from the original URI afterwards.
    return CURI("dns", uri.getHost(), String(null), String(null), String(null), String(null),
                String(null));
}

// The address of a "tcp" URI from its host's address; nothing for "udp".
P<INetAddress> endpointAddress(const IURI& uri, const P<INetAddress>& host) {
    if (!host || !uri.isScheme("tcp")) {
        return nullptr;
    }
    // The host's address has to be an IP address; strictCast insists on that before the port is
    // joined to it.
    return newObject<CTCPAddress>(*strictCast<IIPAddress>(host), uri.getPort());
}

}  // namespace

P<INetAddress> CTCPUDPNameResolver::tryResolve(const IURI& uri) {
    if (!isTcpOrUdp(uri)) {
        return nullptr;
    }
    // The net:: prefix selects the free function; without it the name would mean this member,
    // which takes only "tcp" and "udp" and would return null for the "dns" URI.
    return endpointAddress(uri, net::tryResolve(hostURI(uri)));
}

P<INetAddress> CTCPUDPNameResolver::resolve(const IURI& uri) {
    if (!isTcpOrUdp(uri)) {
        // The throwing forms report a foreign scheme as an error, where the try forms return null
        // so that the manager can ask the next resolver.
        throw CURITypeNotSupportedError(&uri);
    }
    return endpointAddress(uri, net::resolve(hostURI(uri)));
}

P<INetNameResolution> CTCPUDPNameResolver::tryResolveAsync(const IURI& uri) {
    if (!isTcpOrUdp(uri)) {
        return nullptr;
    }
    P<INetNameResolution> inner = net::tryResolveAsync(hostURI(uri));
    return inner ? newObject<CResolution>(uri, inner) : nullptr;
}

P<INetNameResolution> CTCPUDPNameResolver::resolveAsync(const IURI& uri) {
    if (!isTcpOrUdp(uri)) {
        throw CURITypeNotSupportedError(&uri);
    }
    // No null check as in tryResolveAsync: the manager's resolveAsync throws when it has no
    // resolution to give.
    return newObject<CResolution>(uri, net::resolveAsync(hostURI(uri)));
}

CTCPUDPNameResolver::CResolution::CResolution(const IURI& uri, P<INetNameResolution> inner)
    : m_uri(uri.clone()), m_inner(std::move(inner)) {}

P<INetAddress> CTCPUDPNameResolver::CResolution::getResult() {
    // The address is built once and then returned from m_result. A null result is not remembered,
    // so the inner resolution is asked again on the next call.
    if (!m_result) {
        m_result = endpointAddress(*m_uri, m_inner->getResult());
    }
    return m_result;
}

P<INetNameResolverManager>& getNetNameResolverManager() {
    return globalObject<INetNameResolverManager>();
}

P<INetAddress> tryResolve(const IURI& uri) {
    return getNetNameResolverManager()->tryResolve(uri);
}

P<INetAddress> resolve(const IURI& uri) {
    return getNetNameResolverManager()->resolve(uri);
}

P<INetNameResolution> tryResolveAsync(const IURI& uri) {
    return getNetNameResolverManager()->tryResolveAsync(uri);
}

P<INetNameResolution> resolveAsync(const IURI& uri) {
    return getNetNameResolverManager()->resolveAsync(uri);
}

}  // namespace vanto::net
