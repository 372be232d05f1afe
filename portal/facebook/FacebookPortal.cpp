#include "portal/facebook/FacebookPortal.h"

#include "curl/HttpInStream.h"
#include "curlpp/CurlBase.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "portal/PortalSettings.h"
#include "portal/facebook/FacebookFileSystem.h"
#include "vanto/core/Cast.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/URI.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/StreamFactory.h"

namespace portal::facebook {

namespace {

vanto::String facebookEscape(const vanto::String& text) {
    return curlpp::CURLBase().escape(text);
}

vanto::String facebookPath(const char16_t* prefix, const vanto::String& id,
                           const char16_t* suffix) {
    return vanto::String(prefix) + facebookEscape(id) + suffix;
}

// Sets the upload's name while it runs.
class CFacebookUploadName {
public:
    CFacebookUploadName(vanto::String& slot, const vanto::String& name) : m_slot(slot) {
        m_slot = name;
    }
    ~CFacebookUploadName() { m_slot = vanto::String(vanto::null); }
    CFacebookUploadName(const CFacebookUploadName&) = delete;
    CFacebookUploadName& operator=(const CFacebookUploadName&) = delete;

private:
    vanto::String& m_slot;
};

}  // namespace

CFacebook::CFacebook()
    : m_webHost(readPortalSetting(kSettingWebHost)),
      m_graphHost(readPortalSetting(kSettingGraphHost)),
      m_client(curlpp::http::newHTTPClient()) {
    setParam(kParamConnectTextKey, u"portal.facebook.filesystem.connect");
    m_client->addListener(this);
}

CFacebook::~CFacebook() {
    m_client->removeListener(this);
}

vanto::P<vanto::IURI> CFacebook::getUri() const {
    return vanto::newObject<vanto::CURI>(m_webHost);
}

vanto::P<vanto::IGUID> CFacebook::getId() const {
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{2D7F4B93-8E15-4A6C-9B30-F1C8E25A7D06}"));
    return id;
}

void CFacebook::requireHosts() const {
    if (m_webHost.isEmpty() || m_graphHost.isEmpty()) {
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::P<vanto::IBase>(const_cast<CFacebook*>(this)),
                               vanto::String(u"No Facebook host is set."), kErrorTitle);
    }
}

bool CFacebook::login(vanto::gui::IWindow* parent) {
    readClientParameters();
    const vanto::String scope = getParam(kParamScope, vanto::String(vanto::null));
    requireHosts();
    return runLogin([&] {
        const vanto::String web = vanto::String(u"https://") + m_webHost;
        const auto client = vanto::newObject<oauth2::COAuth2>(
            vanto::CURI(web), vanto::CURI(web + u"/dialog/oauth"),
            vanto::CURI(web + u"/connect/login_success.html"), m_clientId, m_clientSecret, scope,
            getId()->toString(), parent);
        setClient(client);
        client->setLoginWindowSize(1025, 630);
        return client->login(oauth2::COAuth2::grantImplicit);
    });
}

vanto::P<vanto::IFileSystem> CFacebook::createFileSystem() {
    return vanto::newObject<CFacebookFileSystem>(vanto::P<CFacebook>(this));
}

vanto::String CFacebook::graphUrl(const vanto::String& pathAndQuery) const {
    requireHosts();
    return appendAccessToken(vanto::String(u"https://") + m_graphHost + pathAndQuery);
}

vanto::String CFacebook::appendAccessToken(const vanto::String& url) const {
    const bool hasQuery = url.toStdU16String().find(u'?') != std::u16string::npos;
    const vanto::String token = client() ? client()->getAccessToken() : vanto::String(u"");
    return url + (hasQuery ? u"&access_token=" : u"?access_token=") + facebookEscape(token);
}

vanto::P<vanto::CVariantMap> CFacebook::executeRequest(curlpp::http::IHTTPRequest& request) {
    const vanto::CScopedLock held(getRequestLock());
    const auto response = vanto::newObject<curlpp::http::CJsonResponse>();
    const std::int32_t status = m_client->execute(&request, response.get());
    if (status == 200) {
        return response->getMap();
    }
    if (status == 400) {
        logout();
        if (const vanto::P<vanto::CVariantMap> error =
                response->getMap() ? response->getMap()->getMap(u"error") : nullptr) {
            const vanto::String type = error->getString(u"type", vanto::null);
            throw CPortalException(
                CPortalException::kRefused, error->getString(u"message", vanto::null),
                vanto::String(kErrorTitle) + u"->" + (type.isNull() ? type : type.toLowerCase()));
        }
    }
    throw CPortalException(CPortalException::kOther, response->getBodyText(),
                           vanto::String(u"portal.exception"));
}

vanto::P<vanto::CVariantMap> CFacebook::getJson(const vanto::String& url) {
    const vanto::CURI uri(url);
    return executeRequest(*curlpp::http::newHTTPGetRequest(uri));
}

vanto::P<vanto::CVariantMap> CFacebook::getObject(const vanto::String& id) {
    return getJson(graphUrl(facebookPath(u"/", id, u"")));
}

vanto::String CFacebook::getApplicationName() {
    const vanto::P<vanto::CVariantMap> application = getObject(m_clientId);
    if (!application) {
        throw CPortalException(CPortalException::kRequestFailed, vanto::P<vanto::IBase>(this),
                               vanto::String(u"application name fetching failed"), kErrorTitle);
    }
    return application->getString(u"name", vanto::null);
}

template <class Item>
vanto::P<vanto::IArray> CFacebook::listOf(const vanto::String& url, const char16_t* missing) {
    const vanto::P<vanto::CVariantMap> answer = getJson(url);
    const vanto::P<vanto::CVariantArray> data = answer ? answer->getArray(u"data") : nullptr;
    if (!data) {
        throw CPortalException(CPortalException::kRequestFailed, vanto::P<vanto::IBase>(this),
                               vanto::String(missing), kErrorTitle);
    }
    const vanto::P<vanto::IArray> items = vanto::CArray::create(10);
    for (std::int32_t i = 0; i < data->getCount(); ++i) {
        if (const vanto::P<vanto::CVariantMap> object = data->getMap(i)) {
            items->add(vanto::newObject<Item>(object).get());
        }
    }
    return items;
}

vanto::P<vanto::IArray> CFacebook::getAlbumList(const vanto::String& userId) {
    return listOf<CAlbum>(
        graphUrl(userId.isNull() ? vanto::String(u"/me/albums?limit=1000")
                                 : facebookPath(u"/", userId, u"/albums?limit=1000")),
        u"Missing data (getAlbumList)");
}

vanto::P<vanto::IArray> CFacebook::getPhotoList(const vanto::String& albumId) {
    return listOf<CPhoto>(graphUrl(facebookPath(u"/", albumId, u"/photos")),
                          u"Missing data (getPhotoList)");
}

vanto::P<vanto::IArray> CFacebook::getVideoList() {
    return listOf<CVideo>(graphUrl(u"/me/videos/uploaded"), u"Missing data (getVideoList)");
}

vanto::P<vanto::IArray> CFacebook::getPostsPage(vanto::String& next, const vanto::String& userId) {
    const vanto::P<vanto::IArray> page = vanto::CArray::create(10);
    if (next.isNull()) {
        return page;
    }
    const vanto::String url =
        !next.isEmpty() ? appendAccessToken(next)
                        : graphUrl(userId.isNull() ? vanto::String(u"/me/feed")
                                                   : facebookPath(u"/", userId, u"/feed"));
    const vanto::P<vanto::CVariantMap> answer = getJson(url);
    const vanto::P<vanto::CVariantArray> data = answer ? answer->getArray(u"data") : nullptr;
    for (std::int32_t i = 0; data && i < data->getCount(); ++i) {
        if (const vanto::P<vanto::CVariantMap> object = data->getMap(i)) {
            page->add(vanto::newObject<CPost>(object).get());
        }
    }
    const vanto::P<vanto::CVariantMap> paging = answer ? answer->getMap(u"paging") : nullptr;
    const vanto::String link = paging ? paging->getString(u"next", u"") : vanto::String(u"");
    const vanto::CURI linked(link);
    const bool follow = !link.isEmpty() &&
                        linked.getScheme().toLowerCase() == vanto::String(u"https") &&
                        isServiceUri(linked, m_graphHost);
    next = follow ? link : vanto::String(vanto::null);
    return page;
}

vanto::P<IGetPostsResult> CFacebook::getPosts(const vanto::String& userId) {
    const auto result = vanto::newObject<CGetPostsResult>(vanto::P<CFacebook>(this), userId);
    result->fetchNext();
    return result;
}

void CGetPostsResult::fetchNext() {
    m_page = m_portal->getPostsPage(m_next, m_userId);
}

vanto::P<portal::IPost> CGetPostsResult::getPost(std::int32_t index) const {
    return vanto::P<portal::IPost>(vanto::interfaceCast<portal::IPost>(m_page->get(index)));
}

vanto::P<vanto::IInStream> CFacebook::getSourceStream(const vanto::String& id) {
    const vanto::P<vanto::CVariantMap> object = getObject(id);
    const vanto::String source =
        object ? object->getString(u"source", vanto::null) : vanto::String(vanto::null);
    if (source.isNull() || source.isEmpty()) {
        return nullptr;
    }
    return vanto::newObject<curl::CHttpInStream>(source);
}

vanto::P<portal::IAlbum> CFacebook::createAlbum(const vanto::String& name,
                                                const vanto::String& ownerId) {
    const vanto::CURI uri(graphUrl(ownerId.isNull() ? vanto::String(u"/me/albums")
                                                    : facebookPath(u"/", ownerId, u"/albums")));
    const auto post = vanto::newObject<curlpp::http::CHTTPPostRequest>(uri);
    post->addPostData(u"name", name);
    const vanto::P<vanto::CVariantMap> answer = executeRequest(*post);
    if (!answer) {
        return nullptr;
    }
    const vanto::P<vanto::CVariantMap> full = getObject(answer->getString(u"id", vanto::null));
    return full ? vanto::P<portal::IAlbum>(vanto::newObject<CAlbum>(full)) : nullptr;
}

vanto::P<portal::IPhoto> CFacebook::uploadPhoto(const vanto::P<vanto::IInStream>& content,
                                                const vanto::String& fileName,
                                                const vanto::String& message,
                                                const vanto::String& albumId) {
    vanto::String album = albumId;
    if (album.isNull()) {
        // The default album is the one named as the application, ignoring case.
        const vanto::String application = getApplicationName();
        const vanto::String wanted =
            application.isNull() ? vanto::String(u"") : application.toLowerCase();
        const vanto::P<vanto::IArray> albums = getAlbumList(vanto::String(vanto::null));
        for (std::int32_t i = 0; album.isNull() && i < albums->getCount(); ++i) {
            const auto* const candidate = vanto::interfaceCast<portal::IAlbum>(albums->get(i));
            const vanto::String name =
                candidate ? candidate->getName() : vanto::String(vanto::null);
            if (!name.isNull() && name.toLowerCase() == wanted) {
                album = candidate->getId();
            }
        }
        if (album.isNull()) {
            const vanto::P<portal::IAlbum> made =
                createAlbum(application, vanto::String(vanto::null));
            if (made) {
                album = made->getId();
            }
        }
        if (album.isNull()) {
            throw CPortalException(CPortalException::kOther, vanto::String(u"Error creating album"),
                                   kErrorTitle);
        }
    }
    const auto post = vanto::newObject<curlpp::http::CHTTPFormPostRequest>(
        vanto::CURI(graphUrl(facebookPath(u"/", album, u"/photos"))));
    post->addFormData(u"message", message);
    post->addFileStream(content, fileName, fileName,
                        vanto::CMimeType(vanto::String(u"application/octet-stream")));
    vanto::P<vanto::CVariantMap> answer;
    {
        const CFacebookUploadName naming(m_uploadName, fileName);
        answer = executeRequest(*post);
    }
    if (!answer) {
        return nullptr;
    }
    const vanto::P<vanto::CVariantMap> full = getObject(answer->getString(u"id", vanto::null));
    return full ? vanto::P<portal::IPhoto>(vanto::newObject<CPhoto>(full)) : nullptr;
}

vanto::P<portal::IPhoto> CFacebook::uploadPhotoFile(const vanto::IURI& file,
                                                    const vanto::String& message,
                                                    const vanto::String& albumId) {
    return uploadPhoto(vanto::getStreamManager()->createInStream(file, vanto::kShareRead),
                       file.getFileName(), message, albumId);
}

bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    return isServiceUri(uri, readPortalSetting(kSettingWebHost));
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CFacebook>();
}

}  // namespace portal::facebook
