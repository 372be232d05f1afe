/*
 * Logs in to YouTube over OAuth 2 and uploads videos in two requests. The login registers a client
 * whose access token uploadVideo sends as a bearer header. The upload first announces the title,
 * description, tags and file size as a POST, then PUTs the file to the address that the answer's
 * Location header names. The provider at the end recognises web addresses of the service and
 * creates the portal objects.
 */
#include "portal/youtube/YoutubePortal.h"

#include "curlpp/CurlBase.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "portal/PortalSettings.h"
#include "vanto/core/Cast.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/JsonPrinter.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/StringInStream.h"
#include "vanto/data/VariantContainers.h"
#include "vanto/data/VariantCreation.h"

namespace portal::youtube {

namespace {

// Puts title, description and tags under "snippet" and the visibility under "status", the two
// parts that the upload URL names in its part parameter. Without tags the list is still set, but
// empty. The visibility is fixed, so each upload asks to be public.
vanto::String youtubeVideoJson(const vanto::String& title, const vanto::String& description,
                               const std::vector<vanto::String>& tags) {
    const auto snippet = vanto::newVariantMap();
    snippet->setString(u"title", title);
    snippet->setString(u"description", description);
    const auto tagList = vanto::newVariantArray();
    for (const vanto::String& tag : tags) {
        tagList->add(vanto::newVariantString(tag).get());
    }
    snippet->set(u"tags", tagList.get());
    const auto status = vanto::newVariantMap();
    status->setString(u"privacyStatus", u"public");
    const auto body = vanto::newVariantMap();
    body->set(u"snippet", snippet.get());
    body->set(u"status", status.get());
    return vanto::jsonValueToString(body, false);
}

}  // namespace

// The hosts are read once here, so a changed setting reaches only portals created afterwards.
CYoutube::CYoutube()
    : m_accountsHost(readPortalSetting(kSettingGoogleAccountsHost)),
      m_apiHost(readPortalSetting(kSettingApiHost)),
      m_webHost(readPortalSetting(kSettingWebHost)),
      m_redirectUri(readPortalSetting(kSettingRedirectUri)),
      m_client(curlpp::http::newHTTPClient()) {}

CYoutube::~CYoutube() = default;

vanto::P<vanto::IURI> CYoutube::getUri() const {
    return vanto::newObject<vanto::CURI>(m_webHost);
}

vanto::P<vanto::IGUID> CYoutube::getId() const {
    // login also passes this id as the name of the token store, so another value would cut the
    // portal off from tokens kept under the old one.
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{7C2A9E14-5B3F-4D86-A1E7-93F04B6D2C58}"));
    return id;
}

void CYoutube::requireHosts() const {
    if (m_accountsHost.isEmpty() || m_apiHost.isEmpty() || m_webHost.isEmpty() ||
        m_redirectUri.isEmpty()) {
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::P<vanto::IBase>(const_cast<CYoutube*>(this)),
                               vanto::String(u"No YouTube host is set."), kErrorTitle);
    }
}

bool CYoutube::login(vanto::gui::IWindow* parent) {
    readClientParameters();
    const vanto::String scope = getParam(kParamScope, vanto::String(vanto::null));
    requireHosts();
    // The host check comes before runLogin, as the URIs built inside would otherwise lack their
    // host.
    return runLogin([&] {
        const auto client = vanto::newObject<oauth2::COAuth2>(
            vanto::CURI(vanto::String(u"https://") + m_accountsHost),
            vanto::CURI(vanto::String(u"https://") + m_accountsHost + u"/o/oauth2/auth"),
            vanto::CURI(m_redirectUri), m_clientId, m_clientSecret, scope, getId()->toString(),
            parent);
        setClient(client);
        client->setLoginWindowSize(1025, 630);
        return client->login(oauth2::COAuth2::grantImplicit);
    });
}

// Throws when a host is unset, when either request answers other than 200 or when the upload
// address is refused. A null result means the upload was accepted but the answer held no video id.
vanto::P<IVideo> CYoutube::uploadVideo(const vanto::IURI& file, const vanto::String& title,
                                       const vanto::String& description,
                                       const std::vector<vanto::String>& tags) {
    requireHosts();
    const std::uint64_t size = vanto::getSystem()->getFileSize(file);
    const vanto::String bearer =
        vanto::String(u"Bearer ") +
        (client() ? client()->getAccessToken() : vanto::String(vanto::null));
    // Held until the method returns, so the announcement and the transfer run as one unit under
    // the lock.
    const vanto::CScopedLock held(getRequestLock());

    // Kept in a named local so that the pointer handed to the stream stays valid until the request
    // has run.
    const std::string json = youtubeVideoJson(title, description, tags).toStdString();
    const auto announce = vanto::newObject<curlpp::http::CHTTPRawPostRequest>(
        vanto::String(u"https://") + m_apiHost +
            u"/upload/youtube/v3/videos?uploadType=resumable&part=snippet,status",
        vanto::newObject<vanto::CStringInStream>(json.c_str()), vanto::String(u"application/json"));
    announce->addHeader(u"Authorization", bearer);
    announce->addHeader(u"X-Upload-Content-Length",
                        vanto::String::fromInt64(static_cast<std::int64_t>(size)));
    announce->addHeader(u"X-Upload-Content-Type", u"application/octet-stream");
    const auto announced = vanto::newObject<curlpp::http::CHTTPResponse>();
    const std::int32_t first = m_client->execute(announce.get(), announced.get());
    // The status doubles as the error code: a 401 here reaches the caller as a CPortalException
    // with code 401.
    if (first != 200) {
        throw CPortalException(first,
                               vanto::String(u"could not initialize video upload: response") +
                                   announced->getBodyText(),
                               kErrorTitle);
    }

    // The bearer token goes only to the upload host, over https.
    const vanto::String location =
        announced->getHeader() ? announced->getHeader()->getValue(u"Location") : vanto::String(u"");
    const vanto::CURI target(location);
    if (target.getScheme().toLowerCase() != vanto::String(u"https") ||
        !isServiceUri(target, m_apiHost)) {
        throw CPortalException(CPortalException::kRequestFailed, vanto::P<vanto::IBase>(this),
                               vanto::String(u"could not upload video: the upload address '") +
                                   location + u"' is not on the upload host",
                               kErrorTitle);
    }

    const auto put = vanto::newObject<curlpp::http::CHTTPRawPutRequest>(
        location, vanto::getStreamManager()->createInStream(file, vanto::kShareRead),
        vanto::String(u"application/octet-stream"));
    put->addHeader(u"Authorization", bearer);
    // Read as text: a refusal's body need not be JSON.
    const auto answer = vanto::newObject<curlpp::http::CHTTPResponse>();
    std::int32_t status = 0;
    {
        // Lives only for this block, so the listening covers the file transfer and not the
        // announcement, and ends before a bad status throws.
        const CTransferListening listening(*m_client, *this);
        status = m_client->execute(put.get(), answer.get());
    }
    if (status != 200) {
        throw CPortalException(
            status, vanto::String(u"could not upload video: response") + answer->getBodyText(),
            kErrorTitle);
    }
    const vanto::P<vanto::IVariant> parsed = vanto::CJsonParser().parse(answer->getBodyText());
    // The cast gives null when the JSON is something other than an object, which then counts as an
    // answer without an id.
    const auto* const map = vanto::interfaceCast<vanto::CVariantMap>(parsed);
    const vanto::String id = map != nullptr ? map->getString(u"id", u"") : vanto::String(u"");
    if (id.isEmpty()) {
        return nullptr;
    }
    // The id comes from the service, so it is escaped to keep a character such as "&" from
    // starting another query parameter.
    return vanto::newObject<CVideo>(vanto::CURI(vanto::String(u"http://") + m_webHost +
                                                u"/watch?v=" + curlpp::CURLBase().escape(id)));
}

// Reads the web host on each call, so a changed setting takes effect here at once, unlike in a
// portal that already exists.
bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    return isServiceUri(uri, readPortalSetting(kSettingWebHost));
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CYoutube>();
}

}  // namespace portal::youtube
