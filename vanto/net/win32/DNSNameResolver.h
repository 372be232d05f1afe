#pragma once

#include <cstdint>

#include "vanto/core/Mutex.h"
#include "vanto/core/Signal.h"
#include "vanto/net/NameResolver.h"
#include "vanto/win32/MessageWindow.h"

namespace vanto::net::win32 {

class CHostLookup;

// The "dns" scheme (dns: and a host name as the whole path): the IPv4 address of the host
// from the system's resolver. The lookup runs on a worker thread and answers with a message
// to a message-only window of the thread that started it, so a resolution finishes only
// while that thread handles its messages (resolve, wait, or its own loop). Names under the
// special-use domain "invalid" fail at once without a lookup. resolveAsync raises CURIError
// "vanto.CDNSNameResolver.UnsupportedNamingScheme" for other URIs; resolve raises
// CSocketError with the lookup's code when it fails.
class CDNSNameResolver : public CObject, public INetNameResolver {
public:
    // The message that carries the answer: 1000 above the first application message.
    static constexpr std::uint32_t kLookupMessage = 2024;

    CDNSNameResolver();

    P<INetAddress> tryResolve(const IURI& uri) override;
    P<INetAddress> resolve(const IURI& uri) override;
    P<INetNameResolution> tryResolveAsync(const IURI& uri) override;
    P<INetNameResolution> resolveAsync(const IURI& uri) override;

    // One lookup; belongs to the thread that made it. Releasing it early is safe: the worker
    // keeps only the lookup's own record and its answer to a window that is gone is dropped.
    class CResolution : public CObject,
                        public INetNameResolution,
                        public vanto::win32::CMessageWindow::IMessageListener {
    public:
        CResolution(const P<CDNSNameResolver>& resolver, const IURI& uri, std::uint32_t message);
        ~CResolution() override;

        P<IURI> getURI() override { return m_uri; }
        bool isFinished() override { return !m_running; }
        // Handles this window's messages until the answer came.
        void wait() override;
        // Null before the answer and when the lookup failed.
        P<INetAddress> getResult() override { return m_result; }
        void cancel() override;
        void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
        // The Windows Sockets code of the failed lookup; 0 when none failed.
        std::int32_t getErrorCode() const { return m_errorCode; }

    private:
        void complete();

        P<CDNSNameResolver> m_resolver;
        P<IURI> m_uri;
        bool m_running = false;
        vanto::win32::CMessageWindow m_window;
        P<ISignal> m_done;
        P<INetAddress> m_result;
        std::int32_t m_errorCode = 0;
        std::uint32_t m_message;
        P<CHostLookup> m_lookup;
    };

private:
    P<IMutex> m_mutex;
};

}  // namespace vanto::net::win32
