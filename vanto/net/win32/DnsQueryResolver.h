#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/Signal.h"
#include "vanto/core/Thread.h"
#include "vanto/net/NameResolver.h"

namespace vanto::net::win32 {

class CDnsQuery;

// Answers URIs of one scheme (compared without regard to case) by asking the DNS for one
// record type: A (1) gives the address of the first address record of the answer, MX (15)
// looks up the first mail exchanger of the answer (the first listed, not the most preferred)
// by a second query of type A for its name. Alias records ahead of the asked type are passed
// over. Queries go to the system's name servers, or to the one set with setNameServer. The
// synchronous forms run the query on the calling thread, the asynchronous ones on a worker.
// resolve and resolveAsync raise CError "invalid uri for CDnsQueryResolver" for other schemes.
class CDnsQueryResolver : public INetNameResolver, public CObject {
public:
    static constexpr std::uint16_t kTypeA = 1;
    static constexpr std::uint16_t kTypeMX = 15;

    CDnsQueryResolver(const String& scheme, std::uint16_t type);

    // Asks only this server (an IPv4 address in host order, a UDP port) from now on; address
    // 0 goes back to the system's servers. Any thread.
    static void setNameServer(std::uint32_t address, std::uint16_t port);

    // Null when the scheme is not this resolver's or the query failed.
    P<INetAddress> tryResolve(const IURI& uri) override;
    // Raises what the query stored.
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;

    // One query. An asynchronous one runs on a worker that holds only the query's own record,
    // so the resolution may be released at any time.
    class CResolution : public CObject, public INetNameResolution {
    public:
        CResolution(std::uint16_t type, const IURI& uri, bool asynchronous);

        P<IURI> getURI() override;
        bool isFinished() override;
        void wait() override;
        // Raises the stored error as a CException with its message and title, or CError
        // "CDnsQueryResolver::CResolution has not finished its name resolution yet" before
        // the end.
        P<INetAddress> getResult() override;
        // Marks the resolution cancelled and waits for an asynchronous one to end.
        void cancel() override;

    private:
        P<CDnsQuery> m_query;
        bool m_asynchronous;
        P<IThread> m_thread;
    };

private:
    bool accepts(const IURI& uri) const;

    String m_scheme;
    std::uint16_t m_type;
};

// The "dns-mx" scheme: the address of a domain's mail exchanger.
class CMXNameResolver : public CDnsQueryResolver {
public:
    CMXNameResolver() : CDnsQueryResolver("dns-mx", kTypeMX) {}
};

}  // namespace vanto::net::win32
