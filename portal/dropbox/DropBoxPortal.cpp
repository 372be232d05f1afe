/*
 * Logs in to the service through OAuth and turns API paths into signed GET requests with JSON
 * answers. Host names come from the settings at construction and form two base addresses, one for
 * metadata and one for content. Login installs the OAuth client that later signing depends on, so
 * it has to run before a request. A request resolves its path against a base, escapes the address,
 * signs it, sends it and either returns the parsed body or throws. The portal also keeps the cache
 * of file objects, shared under a lock, that folder listings fill.
 */
#include "portal/dropbox/DropBoxPortal.h"

#include "curl/HttpGet.h"
#include "curl/HttpInStream.h"
#include "portal/PortalException.h"
#include "portal/PortalSettings.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/VariantContainers.h"

namespace portal::dropbox {

namespace {

const char16_t* const kTitle = u"portal.dropbox.exception";

// The path has to start with a slash, since host and path are simply joined.
vanto::P<vanto::IURI> httpsBase(const vanto::String& host, const char16_t* path) {
    return vanto::newObject<vanto::CURI>(vanto::String(u"https://") + host + path);
}

}  // namespace

// Has to run before signing: an OAuth signature covers the address text, so escaping afterwards
// would make it differ from what was signed. "a(1)" becomes "a%281%29".
vanto::String escapeApiPunctuation(const vanto::String& url) {
    return url.replaceAll(vanto::String(u"("), vanto::String(u"%28"))
        .replaceAll(vanto::String(u")"), vanto::String(u"%29"))
        .replaceAll(vanto::String(u","), vanto::String(u"%2C"));
}

// Members are initialised in the order of their declaration, so the hosts have to stay declared
// before the two bases made from them. An empty host is not refused here but by requireHosts, on
// login or request.
CDropBox::CDropBox()
    : m_webHost(readPortalSetting(kSettingWebHost)),
      m_apiHost(readPortalSetting(kSettingApiHost)),
      m_contentHost(readPortalSetting(kSettingContentHost)),
      m_apiBase(httpsBase(m_apiHost, u"/1/")),
      m_contentBase(httpsBase(m_contentHost, u"/1/")),
      m_cacheLock(vanto::createMutex()) {
    m_clientId = vanto::String(vanto::null);
    m_clientSecret = vanto::String(vanto::null);
    setParam(kParamConnectTextKey, u"portal.dropbox.filesystem.connect");
}

vanto::P<vanto::IURI> CDropBox::getUri() const {
    return vanto::newObject<vanto::CURI>(m_webHost);
}

vanto::P<vanto::IGUID> CDropBox::getId() const {
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{0B6F3D27-84C1-4E5A-9A3F-C2D71E8B4460}"));
    return id;
}

void CDropBox::requireHosts() const {
    if (m_webHost.isEmpty() || m_apiHost.isEmpty() || m_contentHost.isEmpty()) {
        // The exception takes a non-const reference to the portal as its source, which is why this
        // const method casts.
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::P<vanto::IBase>(const_cast<CDropBox*>(this)),
                               vanto::String(u"No Dropbox host is set."), kTitle);
    }
}

bool CDropBox::login(vanto::gui::IWindow* parent) {
    // Read before the hosts are checked, so a missing login parameter is reported ahead of a
    // missing host. It also comes before the client id and secret are handed to the client.
    const vanto::CURI callbackUri(readLoginParameters());
    requireHosts();
    // The two token addresses lie on the API host, while the page where the user grants access
    // lies on the web host.
    const auto client = vanto::newObject<oauth::COAuth>(
        *httpsBase(m_webHost, u"/"), *buildApiUri(u"oauth/request_token", false),
        *httpsBase(m_webHost, u"/1/oauth/authorize"), *buildApiUri(u"oauth/access_token", false),
        &callbackUri, m_clientId, m_clientSecret, getId()->toString(), parent);
    // Installed before the login runs, so a client can be present although the login was not
    // completed.
    setClient(client);
    client->setLoginWindowSize(940, 525);
    return runLogin([&client] { return client->login(); });
}

vanto::String CDropBox::signedUrl(const vanto::String& url,
                                  const std::vector<vanto::String>& parameters) {
    const vanto::P<oauth::COAuth>& oauth = client();
    // Tests only that login has set up a client, not that its token is still accepted; an outdated
    // token shows up as status 401 in request.
    if (!oauth) {
        throw CPortalException(CPortalException::kRequestFailed, vanto::P<vanto::IBase>(this),
                               vanto::String(u"Not logged in."), kTitle);
    }
    // The method name is part of an OAuth 1.0a signature, so the resulting address is good for GET
    // alone.
    return oauth->signRequest(url, parameters, vanto::String(u"GET"));
}

vanto::String CDropBox::signGetUrl(const vanto::IURI& uri,
                                   const std::vector<vanto::String>& parameters) {
    return signedUrl(uri.toString(), parameters);
}

vanto::P<vanto::IURI> CDropBox::buildApiUri(const vanto::String& path, bool content) const {
    // The path must not begin with a slash. Resolved against a base ending in "/1/",
    // "metadata/dropbox/a" gives "/1/metadata/dropbox/a", while a leading slash would replace the
    // "/1/".
    const vanto::CURI relative(vanto::String(vanto::null), path, vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null));
    return vanto::newObject<vanto::CURI>(content ? *m_contentBase : *m_apiBase, relative);
}

vanto::P<vanto::IVariant> CDropBox::request(const vanto::String& path,
                                            const std::vector<vanto::String>& parameters,
                                            bool content) {
    requireHosts();
    const vanto::String url = escapeApiPunctuation(buildApiUri(path, content)->toString());
    const auto get = vanto::newObject<curl::CHttpGet>(signedUrl(url, parameters));
    // Blocks the calling thread until the answer is there.
    get->perform();
    const std::int32_t status = get->getResponseCode();
    const vanto::String body = get->getBodyText();
    vanto::CJsonParser parser;
    if (status == 200) {
        try {
            // The parsed value is handed on as it is; callers test it for null themselves.
            return parser.parse(body);
        } catch (const vanto::CException&) {
            throw CPortalException(CPortalException::kOther, vanto::P<vanto::IBase>(this),
                                   vanto::String(u"Request perform failed: ") + path +
                                       u" Statuscode: " + vanto::String::fromInt(status) +
                                       u" Result: " + body,
                                   kTitle);
        }
    }
    if (status == 401 && client()) {
        // The service no longer takes the token: the next login asks the user again.
        client()->logout();
    }
    vanto::String error(vanto::null);
    try {
        const vanto::P<vanto::IVariant> parsed = parser.parse(body);
        // An answer that is JSON but no map leaves the error null, and the message then ends with
        // an empty error text.
        if (const auto* answer = vanto::interfaceCast<vanto::CVariantMap>(parsed)) {
            error = answer->getString(u"error", vanto::String(vanto::null));
        }
    } catch (const vanto::CException&) {
        // An error page that is no JSON names no error.
    }
    // Reached for each status other than 200, other success codes included.
    throw CPortalException(CPortalException::kRequestFailed, vanto::P<vanto::IBase>(this),
                           vanto::String(u"Request perform failed: ") + path + u" Statuscode: " +
                               vanto::String::fromInt(status) + u" Error: " +
                               (error.isNull() ? vanto::String(u"") : error),
                           kTitle);
}

vanto::P<vanto::IFileObject> CDropBox::findCachedFileObject(const vanto::IURI& uri) const {
    vanto::CScopedLock guard(m_cacheLock);
    // The key is the full URI text, so "/dropbox/a" and "/dropbox/a/" are different entries. The
    // result is copied while the lock is still held.
    const auto found = m_cache.find(uri.toString().toStdU16String());
    return found == m_cache.end() ? nullptr : found->second;
}

void CDropBox::cacheFileObject(const vanto::P<vanto::IFileObject>& object) {
    vanto::CScopedLock guard(m_cacheLock);
    m_cache[object->getUri()->toString().toStdU16String()] = object;
}

vanto::P<vanto::IInStream> CDropBox::createFileInStream(const vanto::IURI& uri) {
    const vanto::String path = uri.getPath();
    // Asks for the item first, so a missing file raises the service's error here and not later
    // from the stream. This costs one extra request per opened file.
    if (!request(vanto::String(u"metadata") + path, {vanto::String(u"list=false")}, false)) {
        throw vanto::CException(vanto::String(u"Could not create file stream"),
                                vanto::String(vanto::null));
    }
    const vanto::String url =
        escapeApiPunctuation(buildApiUri(vanto::String(u"files") + path, true)->toString());
    // The download address lies on the content host and is signed once, when the stream is made.
    return vanto::newObject<curl::CHttpInStream>(signedUrl(url, {}));
}

bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    // The setting is read on each call, so a changed host counts here at once, while an existing
    // portal keeps the hosts it was built with.
    return isServiceUri(uri, readPortalSetting(kSettingWebHost));
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CDropBox>();
}

}  // namespace portal::dropbox
