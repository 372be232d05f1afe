#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/URI.h"
#include "vanto/data/ValueStore.h"
#include "vanto/gui/FrameWindowInterfaces.h"

namespace oauth2 {

// The OAuth 2 login of one web service (implicit grant): the service's authorisation page is
// shown in a login browser window until the browser reaches the redirect address, whose
// fragment carries the access token. A random "state" goes with every request and a reply
// with another state, or none, is refused. The token is kept with its expiry time in the
// user's registry ("HKEY_CURRENT_USER/Software/Quilmont/common/<store GUID>/<store name>"),
// encrypted for the user ("acctok"); a stored value that does not decrypt is no token.
// Failures raise COAuthException; a closed login window is no failure (login gives false).
// No token, secret or login URL reaches a log or an error text. GUI thread only.
class COAuth2 : public vanto::CObject {
public:
    enum Grant : std::int32_t {
        grantAuthorizationCode = 0,
        grantImplicit = 1,
        grantResourceOwnerPassword = 2,
        grantClientCredentials = 3
    };
    enum ResponseType : std::int32_t { responseCode = 0, responseToken = 1 };

    // Loads a stored token that has not expired.
    COAuth2(const vanto::IURI& serviceURL, const vanto::IURI& authorizationURL,
            const vanto::IURI& redirectURI, const vanto::String& clientId,
            const vanto::String& clientSecret, const vanto::String& scope,
            const vanto::String& storeName, vanto::gui::IWindow* parent);

    void setLoginWindowSize(std::int32_t width, std::int32_t height);
    // True when a valid token is there afterwards; false when the user closed the window.
    bool login(std::int32_t grant);
    void logout();

    vanto::String getAccessToken() const { return m_accessToken; }
    vanto::String getTokenType() const { return m_tokenType; }
    // Milliseconds of the time manager; -1 without a token.
    std::int64_t getExpires() const { return m_expires; }
    bool isCancelled() const { return m_cancelled; }

    // The names of grants and response types; COAuthException for unknown values.
    static vanto::String grantName(std::int32_t grant);
    static vanto::String responseTypeName(std::int32_t type);

private:
    void authorize(std::int32_t responseType);
    // The URL the browser reached, or the null text when the window was closed.
    vanto::String runBrowser(const vanto::String& url);
    void checkError(const vanto::String& url);
    void readTokenResponse(const vanto::String& url);

    vanto::P<vanto::IURI> m_serviceURL;
    vanto::P<vanto::IURI> m_redirectURI;
    vanto::P<vanto::IURI> m_authorizationURL;
    vanto::String m_clientId;
    vanto::String m_clientSecret;
    vanto::String m_storeName;
    vanto::String m_scope;
    vanto::String m_accessToken;
    vanto::String m_tokenType;
    vanto::String m_state;
    std::int64_t m_expires = -1;
    std::int32_t m_windowWidth = 640;
    std::int32_t m_windowHeight = 480;
    std::int64_t m_created = -1;
    vanto::P<vanto::IValueStore> m_store;
    bool m_cancelled = false;
    vanto::gui::IWindow* m_parent;
};

}  // namespace oauth2
