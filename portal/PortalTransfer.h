#pragma once
// How a portal hears of its HTTP client's transfers: the listener that relays the client's
// progress to the portal's own listeners, and the scope that keeps a portal registered on its
// client for one transfer only.

#include "curlpp/HTTPInterfaces.h"
#include "portal/PortalBase.h"

namespace portal {

// A portal that is an HTTP listener of its client: redirects are taken, locations ignored, and
// progress goes to the portal's listeners (kind 2 for uploads, 1 otherwise) under the name
// transferName gives; a listener's false aborts the transfer.
template <class Base>
class TPortalHTTPListener : public Base, public curlpp::http::IHTTPListener {
public:
    bool onRedirect(const vanto::IURI&) override { return true; }
    void onLocation(const vanto::IURI&) override {}
    bool onProgress(std::int32_t direction, std::int64_t total, std::int64_t now,
                    std::int64_t bytesPerSecond) override {
        return this->notifyTransfer(transferName(), direction, total, now, bytesPerSecond);
    }

protected:
    // The name progress records carry; the null text unless a portal names its uploads.
    virtual vanto::String transferName() const { return vanto::String(vanto::null); }
};

// Registers the listener on the client while the scope lasts, also when the transfer fails.
class CTransferListening {
public:
    CTransferListening(curlpp::http::IHTTPClient& client, curlpp::http::IHTTPListener& listener)
        : m_client(client), m_listener(listener) {
        m_client.addListener(&m_listener);
    }
    ~CTransferListening() { m_client.removeListener(&m_listener); }
    CTransferListening(const CTransferListening&) = delete;
    CTransferListening& operator=(const CTransferListening&) = delete;

private:
    curlpp::http::IHTTPClient& m_client;
    curlpp::http::IHTTPListener& m_listener;
};

}  // namespace portal
