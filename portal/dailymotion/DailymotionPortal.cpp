#include "portal/dailymotion/DailymotionPortal.h"

#include "curlpp/CurlBase.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "portal/PortalSettings.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/URI.h"
#include "vanto/data/VariantContainers.h"

namespace portal::dailymotion {

namespace {

vanto::CURI dailymotionHttps(const vanto::String& host, const char16_t* path) {
    return vanto::CURI(vanto::String(u"https://") + host + path);
}

}  // namespace

CDailymotion::CDailymotion()
    : m_webHost(readPortalSetting(kSettingWebHost)),
      m_apiHost(readPortalSetting(kSettingApiHost)),
      m_redirectUri(readPortalSetting(kSettingRedirectUri)),
      m_client(curlpp::http::newHTTPClient()) {}

CDailymotion::~CDailymotion() = default;

vanto::P<vanto::IURI> CDailymotion::getUri() const {
    return vanto::newObject<vanto::CURI>(m_webHost);
}

vanto::P<vanto::IGUID> CDailymotion::getId() const {
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{B3F15A28-7D4C-4E61-8A92-C60E1D5B47A9}"));
    return id;
}

void CDailymotion::requireHosts() const {
    if (m_webHost.isEmpty() || m_apiHost.isEmpty() || m_redirectUri.isEmpty()) {
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::P<vanto::IBase>(const_cast<CDailymotion*>(this)),
                               vanto::String(u"No Dailymotion host is set."), kErrorTitle);
    }
}

bool CDailymotion::login(vanto::gui::IWindow* parent) {
    readClientParameters();
    const vanto::String scope = getParam(kParamScope, vanto::String(vanto::null));
    requireHosts();
    return runLogin([&] {
        const auto client = vanto::newObject<oauth2::COAuth2>(
            dailymotionHttps(m_webHost, u""), dailymotionHttps(m_apiHost, u"/oauth/authorize"),
            vanto::CURI(m_redirectUri), m_clientId, m_clientSecret, scope, getId()->toString(),
            parent);
        setClient(client);
        client->setLoginWindowSize(1025, 630);
        return client->login(oauth2::COAuth2::grantImplicit);
    });
}

vanto::P<curlpp::http::CJsonResponse> CDailymotion::send(curlpp::http::IHTTPRequest& request) {
    const vanto::String token = client() ? client()->getAccessToken() : vanto::String(vanto::null);
    request.addHeader(u"Authorization", vanto::String(u"Bearer ") + token);
    const auto response = vanto::newObject<curlpp::http::CJsonResponse>();
    m_lastStatus = m_client->execute(&request, response.get());
    return response;
}

void CDailymotion::upload(const vanto::IURI& file, const vanto::String& title,
                          const vanto::String& description) {
    requireHosts();
    const vanto::CScopedLock held(getRequestLock());
    m_lastStatus = -1;
    try {
        const vanto::String uploadUrl = [&] {
            const auto ask = vanto::newObject<curlpp::http::CHTTPPostRequest>(
                dailymotionHttps(m_apiHost, u"/file/upload"));
            const auto answer = send(*ask);
            return answer->getMap() ? answer->getMap()->getString(u"upload_url", u"")
                                    : vanto::String(u"");
        }();
        if (uploadUrl.isEmpty()) {
            throw CPortalException(CPortalException::kRefused,
                                   vanto::String(u"Failed to get upload url"), kErrorTitle);
        }
        vanto::String uploaded;
        {
            const auto post =
                vanto::newObject<curlpp::http::CHTTPFormPostRequest>(vanto::CURI(uploadUrl));
            post->addFile(file, curlpp::CURLBase().escape(title));
            const CTransferListening listening(*m_client, *this);
            const auto answer = send(*post);
            uploaded =
                answer->getMap() ? answer->getMap()->getString(u"url", u"") : vanto::String(u"");
        }
        if (uploaded.isEmpty()) {
            throw CPortalException(CPortalException::kRefused,
                                   vanto::String(u"Failed to get uploaded url"), kErrorTitle);
        }
        // The client escapes every field itself.
        const auto publish = vanto::newObject<curlpp::http::CHTTPPostRequest>(
            dailymotionHttps(m_apiHost, u"/me/videos"));
        publish->addPostData(u"url", uploaded);
        publish->addPostData(u"channel", u"shortfilms");
        if (!title.isEmpty()) {
            publish->addPostData(u"title", title);
        }
        if (!description.isEmpty()) {
            publish->addPostData(u"description", description);
        }
        publish->addPostData(u"published", u"1");
        send(*publish);
    } catch (const vanto::CException& error) {
        throw CPortalException(
            m_lastStatus, vanto::String(u"Failed to get upload url: '") + error.getMessage() + u"'",
            kErrorTitle);
    }
}

bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    return isServiceUri(uri, readPortalSetting(kSettingWebHost));
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CDailymotion>();
}

}  // namespace portal::dailymotion
