#pragma once

#include "vanto/core/Array.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/net/NetAddress.h"

namespace vanto::net {

// A lookup that finishes later. getResult is empty when the lookup failed; what it does
// before the end depends on the resolver.
class INetNameResolution : public virtual IBase {
public:
    virtual P<IURI> getURI() = 0;
    // Never blocks.
    virtual bool isFinished() = 0;
    virtual void wait() = 0;
    virtual P<INetAddress> getResult() = 0;
    virtual void cancel() = 0;
};

// Turns URIs of the schemes it knows into addresses. The try forms give null for a URI the
// resolver does not take; the others raise.
class INetNameResolver : public virtual IBase {
public:
    virtual P<INetAddress> tryResolve(const IURI& uri) = 0;
    virtual P<INetAddress> resolve(const IURI& uri) = 0;
    virtual P<INetNameResolution> tryResolveAsync(const IURI& uri) = 0;
    virtual P<INetNameResolution> resolveAsync(const IURI& uri) = 0;
};

class INetNameResolverManager : public virtual INetNameResolver {
public:
    virtual void addNameResolver(INetNameResolver* resolver) = 0;
    virtual bool removeNameResolver(INetNameResolver* resolver) = 0;
};

// The registry of resolvers: asks them from the last added to the first, the first answer
// wins. One re-entrant lock is held for each whole lookup, also while the resolvers run (they
// may call back into the registry on the same thread). resolve raises CURIError
// "vanto.net.CNetNameResolverManager.CannotResolveName", resolveAsync
// "...NamingSchemeNotSupported" when no resolver answers.
class CNetNameResolverManager : public CObject, public INetNameResolverManager {
public:
    CNetNameResolverManager();

    void addNameResolver(INetNameResolver* resolver) override;
    bool removeNameResolver(INetNameResolver* resolver) override;
    P<INetAddress> tryResolve(const IURI& uri) override;
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;

private:
    P<IMutex> m_mutex;
    CArray m_resolvers{10};
};

// The "tcp" and "udp" schemes: the host is looked up as the "dns" URI of its name through
// the process-wide registry; "tcp" gives a CTCPAddress with the URI's port (-1 without one),
// "udp" gives nothing (no UDP address exists). The throwing forms raise
// CURITypeNotSupportedError for other schemes; errors of the lookup pass through.
class CTCPUDPNameResolver : public CObject, public INetNameResolver {
public:
    P<INetAddress> tryResolve(const IURI& uri) override;
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;

    // A lookup of the host's "dns" URI seen as the lookup of the "tcp"/"udp" URI.
    class CResolution : public CObject, public INetNameResolution {
    public:
        CResolution(const IURI& uri, P<INetNameResolution> inner);
        P<IURI> getURI() override { return m_uri; }
        bool isFinished() override { return m_inner->isFinished(); }
        void wait() override { m_inner->wait(); }
        // Errors of the inner lookup pass through; a "tcp" result is computed once.
        P<INetAddress> getResult() override;
        void cancel() override { m_inner->cancel(); }

    private:
        P<IURI> m_uri;
        P<INetNameResolution> m_inner;
        P<INetAddress> m_result;
    };
};

// The process-wide registry (its creator is the network layer's, see vanto/net/win32).
P<INetNameResolverManager>& getNetNameResolverManager();
P<INetAddress> tryResolve(const IURI& uri);
P<INetAddress> resolve(const IURI& uri);
P<INetNameResolution> tryResolveAsync(const IURI& uri);
P<INetNameResolution> resolveAsync(const IURI& uri);

}  // namespace vanto::net

namespace vanto {

// Defined by the network layer: a CNetNameResolverManager with the "tcp"/"udp", "dns" and
// "dns-mx" resolvers, in that order.
template <>
struct TGlobalObjectCreator<net::INetNameResolverManager> {
    static void create(P<net::INetNameResolverManager>& out);
};

}  // namespace vanto
