/*
 * Logs in to a web service with a token that arrives in the fragment of a redirect address. login
 * answers at once while a token is still valid; otherwise authorize builds the request URL,
 * runBrowser shows it and waits, and the address reached goes through checkError and then
 * readTokenResponse. The random state made at the start of authorize ties the two ends together,
 * so it must not change while the browser runs. Token and expiry time live both in members and in
 * the value store: the constructor loads them, readTokenResponse writes them and logout clears
 * both places.
 */
#include "oauth2/OAuth2.h"

#include <openssl/rand.h>

#include <string>

#include "oauth/OAuthSupport.h"
#include "oauth/TokenProtection.h"
#include "oauth/WebBrowserHandler.h"
#include "oauth2/OAuthException.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/core/TimeManager.h"
#include "webbrowser/LoginBrowser.h"

namespace oauth2 {

namespace {

using vanto::String;

// The store of OAuth 2 tokens; the OAuth 1.0a tokens have a GUID of their own.
constexpr const char* kStoreGUID = "{6C1F3E52-9A4B-4D77-B0E8-2F5A7C913D40}";
// Stands in when a reply has no expires_in: 3600 seconds put the expiry 3,600,000 ms after the
// reply was read.
constexpr std::int64_t kDefaultLifetimeSeconds = 3600;

struct ErrorText {
    const char* code;
    const char* description;
};

// Codes must be in lower case here, because checkError lowers the received code but not the entry
// it compares with.
constexpr ErrorText kErrorTexts[] = {
    {"invalid_request",
     "The request is missing a required parameter, includes an unsupported parameter value, or "
     "is otherwise malformed."},
    {"invalid_client",
     "Client authentication failed (e.g. unknown client, no client authentication included, or "
     "unsupported authentication method)."},
    {"invalid_grant",
     "The provided authorization grant (e.g. authorization code, resource owner credentials, "
     "client credentials) is invalid, expired, revoked, does not match the redirection URI used "
     "in the authorization request, or was issued to another client."},
    {"unauthorized_client",
     "The client is not authorized to request an authorization code using this method."},
    {"access_denied", "The resource owner or authorization server denied the request."},
    {"unsupported_response_type",
     "The authorization server does not support obtaining an authorization code using this "
     "method."},
    {"unsupported_grant_type",
     "The authorization grant type is not supported by the authorization server."},
    {"invalid_scope", "The requested scope is invalid, unknown, or malformed."},
    {"server_error",
     "The authorization server encountered an unexpected condition which prevented it from "
     "fulfilling the request."},
    {"temporarily_unavailable",
     "The authorization server is currently unable to handle the request due to a temporary "
     "overloading or maintenance of the server."},
};

// Milliseconds, the unit of m_expires and of the stored "created" and "expire"; a lifetime in
// seconds must be multiplied by 1000 before it is added.
std::int64_t now() {
    return vanto::getTimeManager()->getCurrentTimeMs();
}

// Changes the ASCII letters A to Z alone, whatever the locale: "Invalid_Scope" becomes
// "invalid_scope", and other bytes stay as they are.
std::string lower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The 16 random bytes are written as hex digits, which authorize can append to the URL without
// escaping. RAND_bytes gives 1 on success; with any other result the login ends here, before a
// window is opened.
String newState() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw COAuthException("No random state could be made for the login.");
    }
    return vanto::hexEncode(bytes, sizeof bytes);
}

}  // namespace

// The URIs are cloned, so the caller may pass temporaries. The parent window is kept as a plain
// pointer and not owned, so it must outlive the logins of this object.
COAuth2::COAuth2(const vanto::IURI& serviceURL, const vanto::IURI& authorizationURL,
                 const vanto::IURI& redirectURI, const String& clientId, const String& clientSecret,
                 const String& scope, const String& storeName, vanto::gui::IWindow* parent)
    : m_serviceURL(serviceURL.clone()),
      m_redirectURI(redirectURI.clone()),
      m_authorizationURL(authorizationURL.clone()),
      m_clientId(clientId),
      m_clientSecret(clientSecret),
      m_storeName(storeName),
      m_scope(scope.isEmpty() ? String(vanto::null) : scope),
      m_accessToken(vanto::null),
      m_tokenType(vanto::null),
      m_state(vanto::null),
      m_store(oauth::openTokenStore(kStoreGUID, storeName)),
      m_parent(parent) {
    m_created = m_store->getInt64("created", -1);
    // A missing entry and the -1 written by logout both read as "no token". Decryption is tried
    // just for an expiry time that has not passed; otherwise m_expires stays -1 and the next login
    // opens the browser. The token type is not stored and stays null after a load.
    const std::int64_t expire = m_store->getInt64("expire", -1);
    if (expire >= 0 && expire >= now()) {
        // A value that does not decrypt for this user is no token.
        if (const auto token =
                oauth::unprotectToken(m_store->getString("acctok", String(vanto::null)))) {
            m_accessToken = *token;
            m_expires = expire;
        }
    }
}

// Read by runBrowser when it sets up the window, so a new size counts from the next login on.
void COAuth2::setLoginWindowSize(std::int32_t width, std::int32_t height) {
    m_windowWidth = width;
    m_windowHeight = height;
}

// login also uses this for its error text, so an unknown value such as 7 fails with this method's
// message instead of "not supported".
String COAuth2::grantName(std::int32_t grant) {
    switch (grant) {
        case grantAuthorizationCode:
            return "Authorization Code";
        case grantImplicit:
            return "Implicit";
        case grantResourceOwnerPassword:
            return "Resource-Owner-Password-Credentials";
        case grantClientCredentials:
            return "Client-Credentials";
        default:
            throw COAuthException(String::fromUTF8Bytes("Unknown authorization grant (" +
                                                        std::to_string(grant) + ")"));
    }
}

// These words go into the request URL as the response_type value; they are protocol text, not text
// for display.
String COAuth2::responseTypeName(std::int32_t type) {
    switch (type) {
        case responseCode:
            return "code";
        case responseToken:
            return "token";
        default:
            throw COAuthException(
                String::fromUTF8Bytes("Unknown response type (" + std::to_string(type) + ")"));
    }
}

// A valid token ends the call before the grant is looked at. The comparison includes the last
// millisecond: a token with m_expires equal to now() still counts.
bool COAuth2::login(std::int32_t grant) {
    if (m_expires >= 0 && now() <= m_expires && !m_accessToken.isNull()) {
        return true;
    }
    if (grant != grantAuthorizationCode && grant != grantImplicit) {
        throw COAuthException(String::fromUTF8Bytes("Authorization grant not supported (" +
                                                    grantName(grant).toStdString() + ")"));
    }
    // Without this reset a window closed in an earlier login would make this one answer false too.
    m_cancelled = false;
    authorize(grant == grantAuthorizationCode ? responseCode : responseToken);
    return !m_cancelled;
}

void COAuth2::authorize(std::int32_t responseType) {
    m_state = newState();
    std::string url = m_authorizationURL->toString().toStdString();
    // The address may bring a query of its own: "/auth" goes on with "?", "/auth?lang=en" with
    // "&".
    url += url.find('?') == std::string::npos ? "?" : "&";
    // The client id needs escaping because a bare "&" in it would start a new parameter: "client &
    // co" is sent as "client%20%26%20co".
    url += "response_type=" + responseTypeName(responseType).toStdString() +
           "&client_id=" + oauth::escapeQueryValue(m_clientId);
    if (!m_redirectURI->isEmpty()) {
        url += "&redirect_uri=" + oauth::escapeQueryValue(m_redirectURI->toString());
    }
    // After a login this may be the scope the service granted, since readTokenResponse overwrites
    // m_scope.
    if (!m_scope.isNull() && !m_scope.isEmpty()) {
        url += "&scope=" + oauth::escapeQueryValue(m_scope);
    }
    url += "&state=" + m_state.toStdString();

    const String reached = runBrowser(String::fromUTF8Bytes(url));
    if (reached.isNull()) {
        m_cancelled = true;
        return;
    }
    // Must come before the token is read: an error reply may have no fragment, and
    // readTokenResponse would then hide the service's reason behind "Error parsing response".
    checkError(reached);
    if (responseType == responseCode) {
        throw COAuthException("Response type not implemented (code)");
    }
    readTokenResponse(reached);
}

String COAuth2::runBrowser(const String& url) {
    const vanto::P<siec2::ILoginBrowserFactory> factory = siec2::getLoginBrowserFactory();
    const vanto::P<vanto::ISignal> done = vanto::createSignal();
    const vanto::P<siec2::ILoginBrowser> browser = factory->createLoginBrowser(m_parent);
    // Built before navigate, so that it is in place when the first page is reported.
    const auto handler = vanto::newObject<CWebBrowserHandler>(browser, done, *m_redirectURI);
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    vanto::getSystemInformation()->getWorkArea(left, top, width, height);
    // Centres the window in the work area: 640 x 480 in an area of 1920 x 1040 at (0, 0) lands at
    // (640, 280). Adding left and top matters when the area does not begin at the screen's origin.
    browser->setPosition((width - m_windowWidth) / 2 + left, (height - m_windowHeight) / 2 + top);
    browser->setSize(m_windowWidth, m_windowHeight);
    browser->show();
    browser->navigate(url);
    // Blocks until the signal is set; the handler's answers below mean something only after that.
    factory->runUntil(*done);
    if (handler->isCancelled()) {
        return String(vanto::null);
    }
    return handler->getResultURL();
}

void COAuth2::checkError(const String& url) {
    const vanto::P<vanto::IURI> reached = oauth::parseReachedURL(url);
    if (!reached) {
        throw COAuthException("Error parsing response");
    }
    const auto query = oauth::parseParameters(reached->getEscapedQuery().toStdString());
    const std::string error = oauth::parameterValue(query, "error");
    if (error.empty()) {
        return;
    }
    // The service's own description wins over the table. A code that is in neither place gives an
    // empty message and shows in the title alone, in the spelling received.
    std::string description = oauth::parameterValue(query, "error_description");
    if (description.empty()) {
        for (const ErrorText& entry : kErrorTexts) {
            if (lower(error) == entry.code) {
                description = entry.description;
            }
        }
    }
    throw COAuthException(String::fromUTF8Bytes(description),
                          String::fromUTF8Bytes("oauth2.exception." + error));
}

// The checks come before the first assignment, so a reply refused by one of them leaves the former
// token and the store untouched.
void COAuth2::readTokenResponse(const String& url) {
    const vanto::P<vanto::IURI> reached = oauth::parseReachedURL(url);
    const std::string fragment = reached && reached->hasFragment()
                                     ? reached->getEscapedFragment().toStdString()
                                     : std::string();
    if (fragment.empty()) {
        throw COAuthException("Error parsing response");
    }
    const auto pairs = oauth::parseParameters(fragment);
    // The reply must answer this very request: another login's reply is refused.
    if (oauth::parameterValue(pairs, "state") != m_state.toStdString()) {
        throw COAuthException("The login reply does not belong to this login.");
    }
    const std::string token = oauth::parameterValue(pairs, "access_token");
    if (token.empty()) {
        throw COAuthException("Missing access token in response");
    }
    const std::string type = oauth::parameterValue(pairs, "token_type");
    if (type.empty()) {
        throw COAuthException("Missing access type in response");
    }
    std::string expiresIn = oauth::parameterValue(pairs, "expires_in");
    std::int64_t seconds = kDefaultLifetimeSeconds;
    if (!expiresIn.empty()) {
        // Text that is no number is reported as COAuthException, the type callers of login expect.
        try {
            seconds = String::parseInt64(String::fromUTF8Bytes(expiresIn));
        } catch (const vanto::CException&) {
            throw COAuthException("Error parsing response");
        }
    }
    // The time is taken once, so "created" and "expire" differ by exactly the lifetime: 120
    // seconds give created + 120000.
    const std::int64_t created = now();
    m_accessToken = String::fromUTF8Bytes(token);
    m_tokenType = String::fromUTF8Bytes(type);
    m_expires = created + seconds * 1000;
    if (const std::string scope = oauth::parameterValue(pairs, "scope"); !scope.empty()) {
        m_scope = String::fromUTF8Bytes(scope);
    }
    // The token is encrypted before it reaches the store; the flush follows once all three values
    // are set.
    m_store->setString("acctok", oauth::protectToken(m_accessToken));
    m_store->setInt64("created", created);
    m_store->setInt64("expire", m_expires);
    m_store->flush();
    m_created = created;
}

// Clears the store as well as the members, or the next object with this store name would load the
// token again. The service is not told; the token is merely forgotten here.
void COAuth2::logout() {
    m_store->setString("acctok", String(vanto::null));
    m_store->setString("accsec", String(vanto::null));
    m_store->setInt64("created", -1);
    m_store->setInt64("expire", -1);
    m_store->flush();
    m_accessToken = String(vanto::null);
    m_expires = -1;
    m_created = -1;
}

}  // namespace oauth2
