#include "vanto/net/win32/DnsQueryResolver.h"

#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netinet/in.h>
#include <resolv.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "vanto/core/Errors.h"
#include "vanto/core/URI.h"

namespace vanto::net::win32 {

namespace {

// Host-order IPv4 address (high 32 bits) and port (low 16 bits) of the set name server.
std::atomic<std::uint64_t> s_nameServer{0};
// A server that does not answer is asked twice, two seconds apart, not the system's default.
constexpr int kRetries = 2;
constexpr int kRetransmitSeconds = 2;
constexpr int kAnswerSize = 65536;

}  // namespace

// The record of one query, shared by the resolution and its worker thread.
class CDnsQuery : public CObject {
public:
    CDnsQuery(std::uint16_t type, const IURI& uri)
        : m_type(type), m_uri(newObject<CURI>(uri)), m_done(createSignal()) {}

    void run() {
        m_error = nullptr;
        try {
            query();
        } catch (const CException& error) {
            m_error = error.clone();
        } catch (...) {
            m_error =
                newObject<CError>("unknown error during address resolution in CDnsQueryResolver");
        }
        m_done->set();
    }

    const std::uint16_t m_type;
    const P<CURI> m_uri;
    const P<ISignal> m_done;
    // Written by the query before the signal is set, read only after it is seen set.
    P<INetAddress> m_result;
    P<CException> m_error;
    std::atomic<bool> m_cancelled{false};

private:
    void query();
};

void CDnsQuery::query() {
    const std::string name = m_uri->getPath().toStdString();
    struct ResolverState {
        struct ::__res_state state {};
        ~ResolverState() { res_nclose(&state); }
    };
    const auto resolver = std::make_unique<ResolverState>();
    res_state state = &resolver->state;
    if (res_ninit(state) != 0) {
        throw CURIError("Could not resolve uri \"%URI%\" in CDnsQueryResolver", m_uri.get());
    }
    state->retry = kRetries;
    state->retrans = kRetransmitSeconds;
    if (const std::uint64_t server = s_nameServer.load(); server != 0) {
        state->nscount = 1;
        state->nsaddr_list[0].sin_family = AF_INET;
        state->nsaddr_list[0].sin_addr.s_addr = htonl(static_cast<std::uint32_t>(server >> 16));
        state->nsaddr_list[0].sin_port = htons(static_cast<std::uint16_t>(server & 0xffff));
    }
    std::vector<unsigned char> answer(kAnswerSize);
    const int length = res_nquery(state, name.c_str(), ns_c_in, m_type, answer.data(), kAnswerSize);
    ns_msg message{};
    if (length < 0 || ns_initparse(answer.data(), length, &message) != 0) {
        throw CURIError("Could not resolve uri \"%URI%\" in CDnsQueryResolver", m_uri.get());
    }
    if (m_type != CDnsQueryResolver::kTypeA && m_type != CDnsQueryResolver::kTypeMX) {
        throw CError("type is not implemented for CDnsQueryResolver");
    }
    // The first record of the asked type; aliases and other records before it are passed over.
    const int count = ns_msg_count(message, ns_s_an);
    for (int i = 0; i < count; ++i) {
        ns_rr record{};
        if (ns_parserr(&message, ns_s_an, i, &record) != 0 || ns_rr_type(record) != m_type) {
            continue;
        }
        if (m_type == CDnsQueryResolver::kTypeA) {
            if (ns_rr_rdlen(record) != 4) {
                continue;
            }
            std::uint32_t address = 0;
            std::memcpy(&address, ns_rr_rdata(record), 4);
            m_result = newObject<CIPAddress>(ntohl(address));
            return;
        }
        if (ns_rr_rdlen(record) < 3) {
            continue;
        }
        char exchanger[NS_MAXDNAME];
        if (ns_name_uncompress(ns_msg_base(message), ns_msg_end(message), ns_rr_rdata(record) + 2,
                               exchanger, sizeof exchanger) < 0) {
            continue;
        }
        const CURI hostURI("dns-a", String::fromUTF8Bytes(exchanger), String(null), String(null),
                           String(null), String(null), String(null));
        const auto lookup = newObject<CDnsQuery>(CDnsQueryResolver::kTypeA, hostURI);
        lookup->run();
        if (lookup->m_error) {
            throw CException(lookup->m_error->getMessage(), lookup->m_error->getTitle());
        }
        m_result = lookup->m_result;
        return;
    }
}

CDnsQueryResolver::CDnsQueryResolver(const String& scheme, std::uint16_t type)
    : m_scheme(scheme), m_type(type) {}

void CDnsQueryResolver::setNameServer(std::uint32_t address, std::uint16_t port) {
    s_nameServer.store(address == 0 ? 0 : (std::uint64_t{address} << 16) | port);
}

bool CDnsQueryResolver::accepts(const IURI& uri) const {
    return uri.getScheme().toLowerCase().toStdString() == m_scheme.toLowerCase().toStdString();
}

P<INetAddress> CDnsQueryResolver::tryResolve(const IURI& uri) {
    if (!accepts(uri)) {
        return nullptr;
    }
    try {
        return newObject<CResolution>(m_type, uri, false)->getResult();
    } catch (const CException&) {
        return nullptr;
    }
}

P<INetAddress> CDnsQueryResolver::resolve(const IURI& uri) {
    if (!accepts(uri)) {
        throw CError("invalid uri for CDnsQueryResolver");
    }
    return newObject<CResolution>(m_type, uri, false)->getResult();
}

P<INetNameResolution> CDnsQueryResolver::tryResolveAsync(const IURI& uri) {
    if (!accepts(uri)) {
        return nullptr;
    }
    return newObject<CResolution>(m_type, uri, true);
}

P<INetNameResolution> CDnsQueryResolver::resolveAsync(const IURI& uri) {
    if (!accepts(uri)) {
        throw CError("invalid uri for CDnsQueryResolver");
    }
    return newObject<CResolution>(m_type, uri, true);
}

CDnsQueryResolver::CResolution::CResolution(std::uint16_t type, const IURI& uri, bool asynchronous)
    : m_query(newObject<CDnsQuery>(type, uri)), m_asynchronous(asynchronous) {
    if (!asynchronous) {
        m_query->run();
        return;
    }
    try {
        m_thread =
            createThroughThreadManager(bindMethodCallback(m_query.get(), &CDnsQuery::run, true));
    } catch (const CException& error) {
        // The worker did not start: the resolution ends with its error at once.
        m_query->m_error = error.clone();
        m_query->m_done->set();
    }
}

P<IURI> CDnsQueryResolver::CResolution::getURI() {
    return m_query->m_uri;
}

bool CDnsQueryResolver::CResolution::isFinished() {
    return m_query->m_done->isSet();
}

void CDnsQueryResolver::CResolution::wait() {
    m_query->m_done->waitFor(-1);
}

P<INetAddress> CDnsQueryResolver::CResolution::getResult() {
    if (!m_query->m_done->isSet()) {
        throw CError("CDnsQueryResolver::CResolution has not finished its name resolution yet");
    }
    if (m_query->m_error) {
        throw CException(m_query->m_error->getMessage(), m_query->m_error->getTitle());
    }
    return m_query->m_result;
}

void CDnsQueryResolver::CResolution::cancel() {
    m_query->m_cancelled = true;
    if (m_asynchronous) {
        wait();
    }
}

}  // namespace vanto::net::win32
