/*
 * Runs an OAuth 1.0 login and signs requests with the token it yields. login fetches a request
 * token, lets the user authorise it in a browser window, then exchanges it for the access token;
 * the steps hand over through m_requestToken and m_requestTokenSecret and must run in that order.
 * The access token is saved in protected form, and the constructor restores it while it is young
 * enough, so that login can return at once. signRequest and signURI use the access token but do
 * not start a login. Failed steps throw COAuthException, while a cancelled window makes login
 * return false.
 */
#include "oauth/OAuth.h"

#include <oauth.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "oauth/OAuthException.h"
#include "oauth/TokenProtection.h"
#include "oauth/WebBrowserHandler.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/core/TimeManager.h"
#include "vanto/data/StringInStream.h"
#include "webbrowser/LoginBrowser.h"

namespace oauth {

namespace {

using vanto::String;

// liboauth hands out malloc memory, which must go back through free rather than delete.
struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};
using CText = std::unique_ptr<char, FreeDeleter>;

std::int64_t now() {
    return vanto::getTimeManager()->getCurrentTimeMs();
}

// The bytes for liboauth; null for an absent text.
const char* cText(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

// The address of a URI as signatures use it: scheme, host, the port when one is written, and
// the escaped path.
std::string baseURL(const vanto::IURI& uri) {
    std::string url = uri.getScheme().toStdString() + "://" + uri.getHost().toStdString();
    if (uri.getPort() >= 0) {
        url += ":" + std::to_string(uri.getPort());
    }
    return url + uri.getEscapedPath().toStdString();
}

std::string addQuery(std::string url, const std::string& query) {
    if (query.empty()) {
        return url;
    }
    return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace

COAuth::COAuth(const vanto::IURI& replyBaseURL, const vanto::IURI& requestTokenURL,
               const vanto::IURI& authorizationURL, const vanto::IURI& accessTokenURL,
               const vanto::IURI* callbackURI, const String& consumerKey,
               const String& consumerSecret, const String& storeName, vanto::gui::IWindow* parent)
    : m_requestTokenURL(requestTokenURL.clone()),
      m_authorizationURL(authorizationURL.clone()),
      m_accessTokenURL(accessTokenURL.clone()),
      m_replyBaseURL(replyBaseURL.clone()),
      m_callbackURI(callbackURI ? callbackURI->clone() : nullptr),
      m_consumerKey(consumerKey),
      m_consumerSecret(consumerSecret),
      m_requestToken(vanto::null),
      m_requestTokenSecret(vanto::null),
      m_accessToken(vanto::null),
      m_accessTokenSecret(vanto::null),
      m_storeName(storeName),
      m_store(openTokenStore(kStoreGUID, storeName)),
      m_parent(parent) {
    // The default -1 means nothing was saved; logout writes the same value.
    m_created = m_store->getInt64("created", -1);
    // The limit is inclusive: with a lifetime of 500, a token saved at 1000 is restored at 1500
    // but not at 1501.
    if (m_created >= 0 && m_created + kTokenLifetimeMs >= now()) {
        const auto token = unprotectToken(m_store->getString("acctok", String(vanto::null)));
        const auto secret = unprotectToken(m_store->getString("accsec", String(vanto::null)));
        // A value that does not decrypt for this user is no token.
        if (token && secret) {
            m_accessToken = *token;
            m_accessTokenSecret = *secret;
        }
    }
}

// Read when runBrowser places the window, so a change counts from the next login on.
void COAuth::setLoginWindowSize(std::int32_t width, std::int32_t height) {
    m_windowWidth = width;
    m_windowHeight = height;
}

bool COAuth::login() {
    // A restored or earlier token ends the login without asking the server; logout must clear it
    // before a new login can take place.
    if (!m_accessToken.isNull() && !m_accessToken.isEmpty() && !m_accessTokenSecret.isNull() &&
        !m_accessTokenSecret.isEmpty()) {
        return true;
    }
    m_cancelled = false;
    fetchRequestToken();
    const String reached = runBrowser();
    // Null stands only for a cancelled window; the other failures of runBrowser throw.
    if (reached.isNull()) {
        m_cancelled = true;
        return false;
    }
    Parameters fromCallback;
    const vanto::P<vanto::IURI> callback = parseReachedURL(reached);
    // Passes on the callback's own parameters, such as oauth_verifier. oauth_token is skipped
    // because runBrowser has already put it into m_requestToken, from which the signing adds it.
    // The address is known to parse here, since runBrowser throws otherwise.
    for (const auto& [name, value] : parseParameters(callback->getEscapedQuery().toStdString())) {
        if (name.rfind("oauth_", 0) == 0 && name != "oauth_token") {
            fromCallback.emplace_back(name, value);
        }
    }
    fetchAccessToken(fromCallback);
    return true;
}

std::string COAuth::withCallback(const vanto::IURI& url) const {
    std::string text = url.toString().toStdString();
    if (m_callbackURI && !m_callbackURI->isEmpty()) {
        // The callback is escaped because its own ":", "/" and "?" would otherwise mix with the
        // outer address.
        text = addQuery(text, "oauth_callback=" + escapeQueryValue(m_callbackURI->toString()));
    }
    return text;
}

// Signs the address as a POST and sends the signed parameters as a form body. The failure text
// serves both a failed signature and an empty reply; callers pass other replies to checkProblem
// before reading tokens from them.
std::string COAuth::postSigned(const std::string& url, const String& token,
                               const String& tokenSecret, const char* failure) {
    const std::string key = m_consumerKey.toStdString();
    const std::string secret = m_consumerSecret.toStdString();
    const std::string tokenText = token.isNull() ? std::string() : token.toStdString();
    const std::string tokenSecretText =
        tokenSecret.isNull() ? std::string() : tokenSecret.toStdString();
    char* arguments = nullptr;
    const CText signedURL(oauth_sign_url2(url.c_str(), &arguments, OA_HMAC, "POST", key.c_str(),
                                          secret.c_str(), cText(tokenText),
                                          cText(tokenSecretText)));
    // Takes ownership before the check below, so the arguments are freed on the throwing path too.
    const CText body(arguments);
    if (!signedURL) {
        throw COAuthException(failure);
    }
    const auto request = vanto::newObject<curlpp::http::CHTTPRawPostRequest>(
        String::fromUTF8Bytes(signedURL.get()),
        vanto::newObject<vanto::CStringInStream>(body ? body.get() : ""),
        "application/x-www-form-urlencoded");
    const vanto::P<curlpp::http::IHTTPResponse> response =
        curlpp::http::newHTTPClient()->executeNew(request.get());
    const String text = response->getBodyText();
    if (text.isNull() || text.isEmpty()) {
        throw COAuthException(failure);
    }
    return text.toStdString();
}

// The reply is bare query text such as "oauth_token=a&oauth_token_secret=b". Putting it behind the
// reply base address and a "?" lets the URI class split it. Both outputs are assigned before they
// are checked, so they may hold unusable values after a throw.
void COAuth::parseTokenReply(const std::string& reply, String& token, String& secret) {
    const vanto::CURI parsed(
        String::fromUTF8Bytes(m_replyBaseURL->toString().toStdString() + "?" + reply));
    token = parsed.getQueryParameter("oauth_token");
    secret = parsed.getQueryParameter("oauth_token_secret");
    if (token.isNull() || token.isEmpty()) {
        throw COAuthException("Error parsing reply. No Token");
    }
    if (secret.isNull() || secret.isEmpty()) {
        throw COAuthException("Error parsing reply. No Secret");
    }
}

void COAuth::fetchRequestToken() {
    // No token exists yet, so this request is signed with the consumer key and secret alone.
    const std::string reply = postSigned(withCallback(*m_requestTokenURL), String(vanto::null),
                                         String(vanto::null), "Error getting request token");
    checkProblem(reply);
    parseTokenReply(reply, m_requestToken, m_requestTokenSecret);
}

// Opens the login window on the signed authorization address and blocks until the done signal.
// Returns the address the browser reached, or null when the user cancelled, and leaves the
// authorised token in m_requestToken.
String COAuth::runBrowser() {
    const vanto::P<siec2::ILoginBrowserFactory> factory = siec2::getLoginBrowserFactory();
    const vanto::P<vanto::ISignal> done = vanto::createSignal();
    const vanto::P<siec2::ILoginBrowser> browser = factory->createLoginBrowser(m_parent);
    // Without a callback address the first page the browser reaches ends the login.
    const vanto::CURI none;
    const auto handler = vanto::newObject<CWebBrowserHandler>(
        browser, done, m_callbackURI ? *m_callbackURI : static_cast<const vanto::IURI&>(none));
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    vanto::getSystemInformation()->getWorkArea(left, top, width, height);
    // Centres the window in the work area: with left 100, width 1820 and a window 820 wide, x is
    // (1820 - 820) / 2 + 100 = 600. Adding left and top keeps it right when the area does not
    // start at 0.
    browser->setPosition((width - m_windowWidth) / 2 + left, (height - m_windowHeight) / 2 + top);
    browser->setSize(m_windowWidth, m_windowHeight);
    browser->show();

    const std::string key = m_consumerKey.toStdString();
    const std::string secret = m_consumerSecret.toStdString();
    const std::string token = m_requestToken.toStdString();
    const std::string tokenSecret = m_requestTokenSecret.toStdString();
    // Without an argument pointer liboauth puts the parameters and the signature into the returned
    // address, which a browser can open directly; the null method then means GET.
    const CText signedURL(oauth_sign_url2(withCallback(*m_authorizationURL).c_str(), nullptr,
                                          OA_HMAC, nullptr, key.c_str(), secret.c_str(),
                                          token.c_str(), tokenSecret.c_str()));
    if (!signedURL) {
        throw COAuthException("OAuth login failed - no auth token");
    }
    browser->navigate(String::fromUTF8Bytes(signedURL.get()));
    factory->runUntil(*done);
    // Asked before the result address is examined, so that a cancelled window does not end in an
    // exception.
    if (handler->isCancelled()) {
        return String(vanto::null);
    }
    const String reached = handler->getResultURL();
    const vanto::P<vanto::IURI> parsed = parseReachedURL(reached);
    if (reached.isEmpty() || !parsed) {
        throw COAuthException("OAuth login failed - no auth token");
    }
    // Comes before the token test, so a problem it raises takes precedence over the plain
    // missing-token message.
    checkProblem(parsed->getEscapedQuery().toStdString());
    const String requestToken = parsed->getQueryParameter("oauth_token");
    if (requestToken.isNull() || requestToken.isEmpty()) {
        throw COAuthException("OAuth login failed - no request token");
    }
    // Only the token is replaced; the secret from fetchRequestToken stays and signs the access
    // token request with it.
    m_requestToken = requestToken;
    return reached;
}

// Merges the access address's own query with the callback's parameters, then exchanges the request
// token for the access token and saves it.
void COAuth::fetchAccessToken(const Parameters& fromCallback) {
    Parameters query = parseParameters(m_accessTokenURL->getEscapedQuery().toStdString());
    for (const auto& parameter : fromCallback) {
        if (!parameter.second.empty()) {
            query.push_back(parameter);
        }
    }
    // Names and values are escaped anew when joined: "a=1" from the address and a verifier "v"
    // become "a=1&oauth_verifier=v". baseURL drops the original query, so its parameters are not
    // sent twice.
    std::string queryText;
    for (const auto& [name, value] : query) {
        queryText += (queryText.empty() ? "" : "&") +
                     escapeQueryValue(String::fromUTF8Bytes(name)) + "=" +
                     escapeQueryValue(String::fromUTF8Bytes(value));
    }
    const std::string reply =
        postSigned(addQuery(baseURL(*m_accessTokenURL), queryText), m_requestToken,
                   m_requestTokenSecret, "Error getting access token");
    checkProblem(reply);
    // Parsed into locals, so a reply without a token or secret throws before the members or the
    // store change.
    String token;
    String secret;
    parseTokenReply(reply, token, secret);
    m_accessToken = token;
    m_accessTokenSecret = secret;
    m_created = now();
    m_store->setString("acctok", protectToken(token));
    m_store->setString("accsec", protectToken(secret));
    // The time belongs to the saved pair: in a fresh store the constructor would otherwise read -1
    // and ignore both tokens.
    m_store->setInt64("created", m_created);
    m_store->flush();
}

// Clears both the store and the members. The store alone would leave this object logged in, and
// the members alone would let the next object restore the token. No request goes to the server.
void COAuth::logout() {
    m_store->setString("acctok", String(vanto::null));
    m_store->setString("accsec", String(vanto::null));
    m_store->setInt64("created", -1);
    m_store->flush();
    m_accessToken = String(vanto::null);
    m_accessTokenSecret = String(vanto::null);
    m_created = -1;
}

// Returns the address with the parameters, the OAuth fields and the signature in its query, or
// null when signing fails. Parameters are unescaped "name=value" texts.
String COAuth::signRequest(const String& url, const std::vector<String>& parameters,
                           const String& httpMethod) {
    int count = 0;
    char** arguments = nullptr;
    // The address has to be the first entry of the array. liboauth duplicates each text, so the
    // temporaries may go at the end of the statement.
    oauth_add_param_to_array(&count, &arguments, url.toStdString().c_str());
    for (const String& parameter : parameters) {
        oauth_add_param_to_array(&count, &arguments, parameter.toStdString().c_str());
    }
    // The method is part of the signed text, where case counts: "get" and "GET" would give
    // different signatures.
    const std::string method = httpMethod.toUpperCase().toStdString();
    const std::string key = m_consumerKey.toStdString();
    const std::string secret = m_consumerSecret.toStdString();
    const std::string token = m_accessToken.isNull() ? std::string() : m_accessToken.toStdString();
    const std::string tokenSecret =
        m_accessTokenSecret.isNull() ? std::string() : m_accessTokenSecret.toStdString();
    // Signing appends the OAuth fields to the array and may move it, hence the addresses of count
    // and arguments; the array is freed only afterwards.
    const CText signedURL(oauth_sign_array2(&count, &arguments, nullptr, OA_HMAC, method.c_str(),
                                            key.c_str(), secret.c_str(), cText(token),
                                            cText(tokenSecret)));
    oauth_free_array(&count, &arguments);
    return signedURL ? String::fromUTF8Bytes(signedURL.get()) : String(vanto::null);
}

String COAuth::signURI(const vanto::IURI& uri, const String& httpMethod) {
    std::vector<String> parameters;
    for (const auto& [name, value] : parseParameters(uri.getEscapedQuery().toStdString())) {
        if (!value.empty()) {
            // liboauth escapes what it signs: the entries are the plain texts.
            parameters.push_back(String::fromUTF8Bytes(name + "=" + value));
        }
    }
    return signRequest(String::fromUTF8Bytes(baseURL(uri)), parameters, httpMethod);
}

}  // namespace oauth
