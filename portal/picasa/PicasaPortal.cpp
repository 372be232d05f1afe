#include "portal/picasa/PicasaPortal.h"

#include <openssl/rand.h>

#include "curl/HttpGet.h"
#include "curlpp/CurlBase.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "portal/PortalSettings.h"
#include "portal/picasa/PicasaFileSystem.h"
#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/URI.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/ISO8601Parser.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/MultipartInStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/StringInStream.h"
#include "vanto/data/XmlNode.h"

namespace portal::picasa {

namespace {

constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";
constexpr const char* kKindScheme = "http://schemas.google.com/g/2005#kind";

std::string picasaXmlText(const vanto::String& text) {
    std::string out;
    for (const char c : text.toStdString()) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string picasaEscape(const vanto::String& text) {
    return curlpp::CURLBase().escape(text).toStdString();
}

// 32 hexadecimal digits, new for every upload, so that no photo's bytes can end its part.
std::string picasaBoundary() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw vanto::CException(vanto::String(u"No boundary could be made for the upload."),
                                vanto::String(vanto::null));
    }
    return vanto::hexEncode(bytes, sizeof bytes).toStdString();
}

vanto::P<vanto::CXmlNode> picasaAnswerRoot(const vanto::P<vanto::CXmlDocument>& document) {
    if (!document) {
        throw CPortalException(CPortalException::kRefused,
                               vanto::String(u"result document is null"), u"Picasa");
    }
    const vanto::P<vanto::CXmlNode> root = document->getRoot();
    if (!root) {
        throw CPortalException(CPortalException::kRefused,
                               vanto::String(u"result documentroot is null"), u"Picasa");
    }
    return root;
}

vanto::P<vanto::CXmlNode> picasaRequiredChild(const vanto::CXmlNode& root, const char16_t* name,
                                              const char16_t* missing) {
    const vanto::P<vanto::CXmlNode> child = root.getChildElement(name);
    if (!child) {
        throw CPortalException(CPortalException::kRefused, vanto::String(missing), u"Picasa");
    }
    return child;
}

// Sets the upload's name while it runs.
class CPicasaUploadName {
public:
    CPicasaUploadName(vanto::String& slot, const vanto::String& name) : m_slot(slot) {
        m_slot = name;
    }
    ~CPicasaUploadName() { m_slot = vanto::String(vanto::null); }
    CPicasaUploadName(const CPicasaUploadName&) = delete;
    CPicasaUploadName& operator=(const CPicasaUploadName&) = delete;

private:
    vanto::String& m_slot;
};

}  // namespace

PicasaIds parsePicasaUri(const vanto::IURI& uri) {
    PicasaIds ids;
    const std::u16string path = uri.getPath().isNull() ? u"" : uri.getPath().toStdU16String();
    if (path.rfind(u"/album/", 0) != 0) {
        return ids;
    }
    std::vector<std::u16string> pieces;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t slash = path.find(u'/', start);
        if (slash == std::u16string::npos) {
            pieces.push_back(path.substr(start));
            break;
        }
        pieces.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (pieces.size() <= 2) {
        return ids;
    }
    const auto text = [](const std::u16string& piece) {
        return vanto::String(piece.c_str(), static_cast<std::int32_t>(piece.size()));
    };
    ids.albumId = text(pieces[2]);
    ids.photoId = pieces.size() > 4 ? text(pieces[4]) : vanto::String(u"");
    ids.valid = true;
    return ids;
}

CPicasa::CPicasa()
    : m_accountsHost(readPortalSetting(kSettingGoogleAccountsHost)),
      m_serviceHost(readPortalSetting(kSettingServiceHost)),
      m_webHost(readPortalSetting(kSettingWebHost)),
      m_client(curlpp::http::newHTTPClient()),
      m_cacheLock(vanto::createMutex()) {
    setParam(kParamConnectTextKey, u"portal.picasa.filesystem.connect");
}

CPicasa::~CPicasa() = default;

vanto::P<vanto::IURI> CPicasa::getUri() const {
    return vanto::newObject<vanto::CURI>(m_webHost);
}

vanto::P<vanto::IGUID> CPicasa::getId() const {
    static const vanto::P<vanto::IGUID> id = vanto::getGUIDFactory()->createGUID(
        vanto::String(u"{E6A3D0B5-2F84-4C19-B7D6-0A5C93E1F842}"));
    return id;
}

void CPicasa::requireHosts() const {
    if (m_accountsHost.isEmpty() || m_serviceHost.isEmpty() || m_webHost.isEmpty()) {
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::P<vanto::IBase>(const_cast<CPicasa*>(this)),
                               vanto::String(u"No Picasa host is set."), kErrorTitle);
    }
}

bool CPicasa::login(vanto::gui::IWindow* parent) {
    const vanto::CURI redirect(readLoginParameters());
    requireHosts();
    return runLogin([&] {
        const auto client = vanto::newObject<oauth2::COAuth2>(
            vanto::CURI(vanto::String(u"https://") + m_serviceHost),
            vanto::CURI(vanto::String(u"https://") + m_accountsHost + u"/o/oauth2/auth"), redirect,
            m_clientId, m_clientSecret, vanto::String(u"http://") + m_serviceHost + u"/data/",
            getId()->toString(), parent);
        setClient(client);
        client->setLoginWindowSize(920, 665);
        return client->login(oauth2::COAuth2::grantImplicit);
    });
}

vanto::P<vanto::IFileSystem> CPicasa::createFileSystem() {
    return vanto::newObject<CFileSystem>(vanto::P<CPicasa>(this));
}

vanto::String CPicasa::token() const {
    return client() ? client()->getAccessToken() : vanto::String(u"");
}

void CPicasa::refuseLogin() {
    logout();
}

std::string CPicasa::feedUrl(const std::string& path) const {
    requireHosts();
    return "https://" + m_serviceHost.toStdString() + "/data/feed/api/user/default/" + path +
           "?oauth_token=" + picasaEscape(token());
}

vanto::P<vanto::IVariant> CPicasa::feedRequest(const std::string& path,
                                               const std::vector<std::string>& parameters) {
    const vanto::CScopedLock held(getRequestLock());
    std::string url = feedUrl(path);
    for (const std::string& parameter : parameters) {
        url += "&" + parameter;
    }
    url += "&alt=json";
    const auto get = vanto::newObject<curl::CHttpGet>(vanto::String::fromUTF8Bytes(url));
    get->perform();
    const std::int32_t status = get->getResponseCode();
    if (status == 200) {
        return vanto::CJsonParser().parse(get->getBodyText());
    }
    if (status == 401) {
        refuseLogin();
    }
    throw CPortalException(CPortalException::kRequestFailed, vanto::P<vanto::IBase>(this),
                           vanto::String(u"Request perform failed: ") +
                               vanto::String::fromUTF8Bytes(path) + u" Statuscode: " +
                               vanto::String::fromInt64(status) + u" Result: " + get->getBodyText(),
                           kErrorTitle);
}

vanto::P<vanto::CXmlDocument> CPicasa::atomPost(curlpp::http::IHTTPRequest& request) {
    const vanto::CScopedLock held(getRequestLock());
    // Read as text first: a refusal's body need not be XML.
    const auto response = vanto::newObject<curlpp::http::CHTTPResponse>();
    const std::int32_t status = m_client->execute(&request, response.get());
    if (status == 200 || status == 201) {
        const std::string body = response->getBodyText().toStdString();
        if (body.empty()) {
            return nullptr;
        }
        const vanto::P<vanto::CXmlDocument> document = vanto::newXmlDocument();
        document->load(vanto::newObject<vanto::CStringInStream>(body.c_str()));
        return document;
    }
    if (status == 401) {
        refuseLogin();
    }
    throw CPortalException(CPortalException::kOther, response->getBodyText(),
                           vanto::String(u"portal.exception"));
}

vanto::P<portal::IAlbum> CPicasa::createAlbum(const vanto::String& title,
                                              const vanto::String& summary) {
    const std::string entry =
        std::string("<entry xmlns='") + kAtomNamespace +
        "' xmlns:media='http://search.yahoo.com/mrss/' "
        "xmlns:gphoto='http://schemas.google.com/photos/2007'>"
        "<title type='text'>" +
        picasaXmlText(title) + "</title><summary type='text'>" + picasaXmlText(summary) +
        "</summary><category scheme='" + kKindScheme +
        "' term='http://schemas.google.com/photos/2007#album'></category></entry>";
    const auto post = vanto::newObject<curlpp::http::CHTTPRawPostRequest>(
        vanto::String::fromUTF8Bytes(feedUrl("")),
        vanto::newObject<vanto::CStringInStream>(entry.c_str()),
        vanto::String(u"application/atom+xml"));
    const vanto::P<vanto::CXmlNode> root = picasaAnswerRoot(atomPost(*post));
    const vanto::String id =
        picasaRequiredChild(*root, u"gphoto:id", u"could not fetch id for new album")->getText();
    const vanto::String name =
        picasaRequiredChild(*root, u"title", u"could not fetch name for new album")->getText();
    std::int64_t time = 0;
    if (const vanto::P<vanto::CXmlNode> published = root->getChildElement(u"published")) {
        time = vanto::CISO8601Parser().parse(published->getText()).toMicroseconds();
    }
    const vanto::CURI uri(vanto::String(u"picasa"), vanto::String(u"/album/") + id + u"/",
                          vanto::String(vanto::null), vanto::String(vanto::null),
                          vanto::String(vanto::null), vanto::String(vanto::null),
                          vanto::String(vanto::null));
    return vanto::newObject<CAlbum>(id, name, uri, time, time);
}

vanto::P<vanto::IArray> CPicasa::getAlbums() {
    const vanto::P<vanto::IFileSystem> files = createFileSystem();
    const vanto::P<vanto::IArray> albums = vanto::CArray::create(10);
    const vanto::P<vanto::IFileObjectCursor> cursor =
        files->createFolderContentsCursor(*picasaRootUri());
    while (cursor && cursor->next()) {
        const vanto::P<vanto::IURI> uri = cursor->getUri();
        const PicasaIds ids = parsePicasaUri(*uri);
        if (!ids.valid || ids.albumId.isEmpty()) {
            continue;
        }
        albums->add(vanto::newObject<CAlbum>(ids.albumId, cursor->getName(), *uri,
                                             cursor->getCreatedTimeMicros(),
                                             cursor->getModifiedTimeMicros())
                        .get());
    }
    return albums;
}

vanto::P<portal::IPhoto> CPicasa::uploadPhoto(const vanto::P<vanto::IInStream>& photo,
                                              const vanto::String& fileName,
                                              const vanto::String& title,
                                              const vanto::String& summary,
                                              const vanto::String& albumId) {
    const std::string url = feedUrl("albumid/" + picasaEscape(albumId));
    const std::string boundary = picasaBoundary();
    const std::string head =
        "--" + boundary + "\nContent-Type: application/atom+xml\n\n<entry xmlns='" +
        kAtomNamespace + "'>\n<title>" + picasaXmlText(title.isEmpty() ? fileName : title) +
        "</title>\n<summary>" + picasaXmlText(summary) + "</summary>\n<category scheme='" +
        kKindScheme + "'\nterm='http://schemas.google.com/photos/2007#photo'/>\n</entry>\n--" +
        boundary + "\nContent-Type: image/jpeg\n\n";
    const std::string tail = "\n--" + boundary + "--\n";
    const auto body = vanto::newObject<vanto::CMultipartInStream>();
    body->addPart(vanto::newObject<vanto::CStringInStream>(head.c_str()));
    body->addPart(photo);
    body->addPart(vanto::newObject<vanto::CStringInStream>(tail.c_str()));
    const auto post = vanto::newObject<curlpp::http::CHTTPRawPostRequest>(
        vanto::String::fromUTF8Bytes(url), body,
        vanto::String::fromUTF8Bytes("multipart/related; boundary=\"" + boundary + "\""));
    vanto::P<vanto::CXmlDocument> answer;
    {
        const CPicasaUploadName naming(m_uploadName, fileName);
        const CTransferListening listening(*m_client, *this);
        answer = atomPost(*post);
    }
    const vanto::P<vanto::CXmlNode> root = picasaAnswerRoot(answer);
    const vanto::String id =
        picasaRequiredChild(*root, u"gphoto:id", u"could not fetch id for new album")->getText();
    const vanto::String stamp =
        picasaRequiredChild(*root, u"gphoto:timestamp", u"could not fetch id for new album")
            ->getText();
    std::int64_t time = 0;
    try {
        time = vanto::CDateTime::fromUnixTime(vanto::String::parseInt64(stamp) / 1000)
                   .toMicroseconds();
    } catch (const vanto::CException&) {
        time = 0;
    }
    return vanto::newObject<CPhoto>(id, title, time, time);
}

vanto::P<portal::IPhoto> CPicasa::uploadPhotoFile(const vanto::IURI& file,
                                                  const vanto::String& title,
                                                  const vanto::String& summary,
                                                  const vanto::String& albumId) {
    return uploadPhoto(vanto::getStreamManager()->createInStream(file, vanto::kShareRead), file.getFileName(),
                       title, summary, albumId);
}

vanto::P<vanto::IInStream> CPicasa::createContentStream(const vanto::IURI& uri) {
    const PicasaIds ids = parsePicasaUri(uri);
    if (!ids.valid || ids.albumId.isEmpty() || ids.photoId.isEmpty()) {
        return nullptr;
    }
    const vanto::P<vanto::IVariant> answer = feedRequest(
        "albumid/" + picasaEscape(ids.albumId) + "/photoid/" + picasaEscape(ids.photoId), {});
    const auto* const map = vanto::interfaceCast<vanto::CVariantMap>(answer);
    const vanto::P<vanto::CVariantMap> feed = map ? map->getMap(u"feed") : nullptr;
    const vanto::P<vanto::CVariantMap> group = feed ? feed->getMap(u"media$group") : nullptr;
    const vanto::P<vanto::CVariantArray> contents =
        group ? group->getArray(u"media$content") : nullptr;
    if (!contents) {
        return nullptr;
    }
    const auto contentAt = [&](std::int32_t i) { return contents->getMap(i); };
    for (std::int32_t i = 0; i < contents->getCount(); ++i) {
        const auto content = contentAt(i);
        if (content && content->getString(u"type", vanto::String(vanto::null)) ==
                           vanto::String(u"video/mpeg4")) {
            return vanto::newObject<CFileInStream>(content->getString(u"url", u""));
        }
    }
    for (std::int32_t i = 0; i < contents->getCount(); ++i) {
        const auto content = contentAt(i);
        const vanto::String url = content ? content->getString(u"url", u"") : vanto::String(u"");
        if (!url.isEmpty()) {
            return vanto::newObject<CFileInStream>(url);
        }
    }
    return nullptr;
}

vanto::P<vanto::IFileObject> CPicasa::findCached(const vanto::String& uri) const {
    const vanto::CScopedLock held(m_cacheLock);
    const auto found = m_cache.find(uri.toStdU16String());
    return found == m_cache.end() ? nullptr : found->second;
}

void CPicasa::cache(const vanto::P<vanto::IFileObject>& object) {
    const vanto::CScopedLock held(m_cacheLock);
    m_cache[object->getUri()->toString().toStdU16String()] = object;
}

bool CPortalProvider::canHandle(const vanto::IURI& uri) const {
    const vanto::String host = readPortalSetting(kSettingWebHost);
    return isServiceUri(uri, host) || isServiceUri(uri, vanto::String(u"www.") + host);
}

vanto::P<IPortal> CPortalProvider::createPortal() {
    return vanto::newObject<CPicasa>();
}

}  // namespace portal::picasa
