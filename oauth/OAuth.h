#pragma once

#include <cstdint>
#include <vector>

#include "oauth/OAuthSupport.h"
#include "vanto/core/Object.h"
#include "vanto/core/URI.h"
#include "vanto/data/ValueStore.h"
#include "vanto/gui/FrameWindowInterfaces.h"

namespace oauth {

// The three-legged OAuth 1.0a login of one web service and the signing of its API requests
// (HMAC-SHA1 through liboauth): a request token is fetched, the service's authorisation page
// is shown in a login browser window until the browser reaches the callback address, and the
// request token is exchanged for an access token. The token requests go through the suite's
// HTTP client, so they obey its TLS policy and time-outs. The access token and secret are kept
// for one day in the user's registry ("HKEY_CURRENT_USER/Software/Quilmont/common/<store
// GUID>/<store name>"), encrypted for the user; a stored value that does not decrypt is no
// token. Failures raise COAuthException or the HTTP client's errors; a closed login window is
// no failure (login gives false). No token, secret or signed URL reaches a log or an error
// text. GUI thread only.
class COAuth : public vanto::CObject {
public:
    // One day: how long a stored access token is used.
    static constexpr std::int64_t kTokenLifetimeMs = 86400000;
    // The store of OAuth 1.0a tokens; the OAuth 2 tokens have a GUID of their own.
    static constexpr const char* kStoreGUID = "{A83D5E10-47C2-4B9F-8E61-3D0B92F6C715}";

    COAuth(const vanto::IURI& replyBaseURL, const vanto::IURI& requestTokenURL,
           const vanto::IURI& authorizationURL, const vanto::IURI& accessTokenURL,
           const vanto::IURI* callbackURI, const vanto::String& consumerKey,
           const vanto::String& consumerSecret, const vanto::String& storeName,
           vanto::gui::IWindow* parent);

    // True when an access token is there afterwards; false when the user closed the window.
    bool login();
    void logout();
    void setLoginWindowSize(std::int32_t width, std::int32_t height);

    // The URL with the OAuth parameters of the access token added and signed; each parameter
    // is "name=value".
    vanto::String signRequest(const vanto::String& url,
                              const std::vector<vanto::String>& parameters,
                              const vanto::String& httpMethod);
    // The URI's query parameters with values, signed against its address (scheme, host, port
    // and path).
    vanto::String signURI(const vanto::IURI& uri, const vanto::String& httpMethod);

    vanto::String getAccessToken() const { return m_accessToken; }
    vanto::String getAccessTokenSecret() const { return m_accessTokenSecret; }
    bool isCancelled() const { return m_cancelled; }

private:
    void fetchRequestToken();
    // The callback address the browser reached; null when the window was closed.
    vanto::String runBrowser();
    void fetchAccessToken(const Parameters& fromCallback);
    // Sends the URL, signed with the given token, as a form POST and gives the reply body.
    std::string postSigned(const std::string& url, const vanto::String& token,
                           const vanto::String& tokenSecret, const char* failure);
    // The reply's "oauth_token" and "oauth_token_secret".
    void parseTokenReply(const std::string& reply, vanto::String& token, vanto::String& secret);
    // The URL with "oauth_callback" and the escaped callback address added, if there is one.
    std::string withCallback(const vanto::IURI& url) const;

    vanto::P<vanto::IURI> m_requestTokenURL;
    vanto::P<vanto::IURI> m_authorizationURL;
    vanto::P<vanto::IURI> m_accessTokenURL;
    vanto::P<vanto::IURI> m_replyBaseURL;
    vanto::P<vanto::IURI> m_callbackURI;
    vanto::String m_consumerKey;
    vanto::String m_consumerSecret;
    vanto::String m_requestToken;
    vanto::String m_requestTokenSecret;
    vanto::String m_accessToken;
    vanto::String m_accessTokenSecret;
    vanto::String m_storeName;
    std::int64_t m_created = -1;
    std::int32_t m_windowWidth = 640;
    std::int32_t m_windowHeight = 480;
    vanto::P<vanto::IValueStore> m_store;
    bool m_cancelled = false;
    vanto::gui::IWindow* m_parent;
};

}  // namespace oauth
