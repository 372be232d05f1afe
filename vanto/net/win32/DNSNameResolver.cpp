/*
 * Resolves "dns" URIs to IPv4 addresses by running the blocking getaddrinfo on a worker thread. A
 * CResolution shares a CHostLookup with its worker, which stores the answer there under a lock and
 * then posts a message to the resolution's window. onMessage passes that message to complete,
 * which copies the answer and marks the resolution finished. wait therefore processes window
 * messages until that happens, and the synchronous forms are the asynchronous ones followed by
 * wait.
 */
#include "vanto/net/win32/DNSNameResolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <mutex>
#include <string>

#include "vanto/core/Errors.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/Thread.h"
#include "vanto/net/win32/SocketError.h"

namespace vanto::net::win32 {

// The record of one host lookup, shared by the resolution and its worker thread: the worker
// holds it while it runs, so the resolution may go at any time.
class CHostLookup : public CObject {
public:
    CHostLookup(std::string host, vanto::win32::WindowHandle window, std::uint32_t message)
        : m_host(std::move(host)), m_window(window), m_message(message) {}

    void run() {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        // With one socket type set, an address is not listed again for each type.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // Called without the lock, since it may block for long and answer must not wait for it.
        const int result = getaddrinfo(m_host.c_str(), nullptr, &hints, &found);
        {
            const std::lock_guard lock(m_mutex);
            if (result != 0) {
                m_errorCode = lookupErrorCodeOf(result, errno);
            } else {
                for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
                    if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in)) {
                        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
                        // Turns network byte order into the value with the first octet on top: the
                        // bytes 10, 0, 0, 1 become 0x0a000001. The first IPv4 entry wins.
                        m_address = ntohl(address->sin_addr.s_addr);
                        m_found = true;
                        break;
                    }
                }
            }
        }
        if (found) {
            freeaddrinfo(found);
        }
        // Posted last, when the answer is stored and the lock is free, because the receiver
        // fetches the answer as soon as it handles the message.
        vanto::win32::postMessage(m_window, m_message, 0, 0);
    }

    // The code (0 on success) and the address when one was found.
    std::int32_t answer(bool& found, std::uint32_t& address) {
        const std::lock_guard lock(m_mutex);
        found = m_found;
        address = m_address;
        return m_errorCode;
    }

private:
    const std::string m_host;
    const vanto::win32::WindowHandle m_window;
    const std::uint32_t m_message;
    // Guards the three fields below, which the worker writes and the resolution reads. The fields
    // above are const and need no lock.
    std::mutex m_mutex;
    std::int32_t m_errorCode = 0;
    std::uint32_t m_address = 0;
    bool m_found = false;
};

namespace {

// The host lookup's "not found" code.
constexpr std::int32_t kHostNotFound = 11001;
// Out of resources: no worker could be started.
constexpr std::int32_t kNoResources = 10055;

// RFC 6761: names under "invalid" never resolve; no server is asked.
bool isInvalidName(const std::string& host) {
    std::string lower;
    for (const char c : host) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // A name may end in the root's dot: "Host.INVALID." is compared as "host.invalid".
    while (!lower.empty() && lower.back() == '.') {
        lower.pop_back();
    }
    // The eight characters include the dot, so "a.invalid" matches but "notinvalid" does not.
    return lower == "invalid" ||
           (lower.size() > 8 && lower.compare(lower.size() - 8, 8, ".invalid") == 0);
}

}  // namespace

CDNSNameResolver::CDNSNameResolver() : m_mutex(createMutex()) {}

P<INetNameResolution> CDNSNameResolver::tryResolveAsync(const IURI& uri) {
    if (!uri.isScheme("dns") || uri.hasHost() || uri.hasAuthority() || uri.hasQuery() ||
        uri.hasFragment() || !uri.hasPath() || uri.getPath().isEmpty()) {
        return nullptr;
    }
    CScopedLock lock(m_mutex);
    return newObject<CResolution>(P<CDNSNameResolver>(this), uri, kLookupMessage);
}

P<INetNameResolution> CDNSNameResolver::resolveAsync(const IURI& uri) {
    P<INetNameResolution> resolution = tryResolveAsync(uri);
    if (!resolution) {
        throw CURIError(lookupText("vanto.CDNSNameResolver.UnsupportedNamingScheme",
                                   "The network name '%URI%' could not be resolved to an "
                                   "address because the naming scheme is not supported."),
                        &uri);
    }
    return resolution;
}

P<INetAddress> CDNSNameResolver::resolve(const IURI& uri) {
    const P<INetNameResolution> resolution = resolveAsync(uri);
    // The error code is not part of the interface, so the class itself is needed; tryResolveAsync
    // creates no other kind.
    auto* lookup = strictCast<CResolution>(resolution);
    lookup->wait();
    P<INetAddress> result = lookup->getResult();
    if (!result) {
        throw CSocketError(lookup->getErrorCode());
    }
    return result;
}

P<INetAddress> CDNSNameResolver::tryResolve(const IURI& uri) {
    const P<INetNameResolution> resolution = tryResolveAsync(uri);
    if (!resolution) {
        return nullptr;
    }
    resolution->wait();
    // Null here can also mean a failed lookup; its error code is not passed on.
    return resolution->getResult();
}

CDNSNameResolver::CResolution::CResolution(const P<CDNSNameResolver>& resolver, const IURI& uri,
                                           std::uint32_t message)
    : m_resolver(resolver), m_uri(uri.clone()), m_done(createSignal()), m_message(message) {
    // Listening starts before the worker does, so its message cannot come too early to be heard.
    m_window.addMessageListener(this);
    const std::string host = uri.getPath().toStdString();
    // Finished at once with "not found", without a worker.
    if (isInvalidName(host)) {
        m_errorCode = kHostNotFound;
        m_done->set();
        return;
    }
    m_lookup = newObject<CHostLookup>(host, m_window.getHandle(), message);
    // Set before the worker starts, because complete ignores an answer while this is false.
    m_running = true;
    try {
        createThroughThreadManager(bindMethodCallback(m_lookup.get(), &CHostLookup::run, true));
    } catch (const CException&) {
        // The lookup did not start: it is finished, and says so to whoever waits.
        m_running = false;
        m_errorCode = kNoResources;
        m_done->set();
    }
}

CDNSNameResolver::CResolution::~CResolution() {
    // Releases whoever waits on the signal. The worker is not stopped; it runs to its end on the
    // CHostLookup it holds.
    cancel();
    m_window.removeMessageListener(this);
}

void CDNSNameResolver::CResolution::onMessage(std::uint32_t message, std::uintptr_t,
                                              std::intptr_t) {
    if (message == m_message) {
        complete();
    }
}

void CDNSNameResolver::CResolution::complete() {
    // The message may still arrive after a cancel; the answer is then dropped and the result stays
    // empty.
    if (!m_running) {
        return;
    }
    bool found = false;
    std::uint32_t address = 0;
    m_errorCode = m_lookup->answer(found, address);
    if (m_errorCode == 0 && found) {
        m_result = newObject<CIPAddress>(address);
    }
    // Ends the lookup the same way as a cancel by the caller. It comes last so that the code and
    // result are in place before the signal is set.
    cancel();
}

void CDNSNameResolver::CResolution::wait() {
    // Handlers run inside the loop and might release the last outside reference; this one keeps
    // the object alive until the loop ends.
    const P<CResolution> self(this);
    while (m_running) {
        m_window.processNextWindowMessage();
    }
}

void CDNSNameResolver::CResolution::cancel() {
    // Only the first call has an effect, so cancelling a finished lookup changes nothing and keeps
    // its result.
    if (m_running) {
        m_running = false;
        m_done->set();
    }
}

}  // namespace vanto::net::win32
