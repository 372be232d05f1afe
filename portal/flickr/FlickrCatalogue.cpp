#include "portal/flickr/FlickrCatalogue.h"

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "portal/PortalException.h"
#include "portal/flickr/FlickrPortal.h"
#include "vanto/core/Cast.h"
#include "vanto/core/URI.h"
#include "vanto/data/ISO8601Parser.h"
#include "vanto/data/JsonParser.h"
#include "vanto/data/MimeType.h"

namespace portal::flickr {

namespace {

const char16_t* const kExtras =
    u"license,date_upload,date_taken,owner_name,icon_server,original_format,last_update,geo,"
    u"tags,machine_tags,o_dims,views,media,path_alias,url_sq,url_t,url_s,url_m,url_o";

// A member that the service sends as a number or as its digits; -1 when absent.
std::int64_t numberOrText(const vanto::CVariantMap& json, const vanto::String& key) {
    const std::int64_t number = json.getInt64(key, -1);
    if (number != -1) {
        return number;
    }
    return vanto::String::parseInt64(json.getString(key, u"-1"));
}

vanto::String contentOf(const vanto::CVariantMap& json, const char16_t* key) {
    const vanto::P<vanto::CVariantMap> member = json.getMap(key);
    return member ? member->getString(u"_content", u"") : vanto::String(u"");
}

vanto::CDateTime unixTime(const vanto::String& text) {
    return vanto::CDateTime::fromUnixTime(vanto::String::parseInt64(text));
}

}  // namespace

vanto::String queryEscaped(const vanto::String& text) {
    static const char* const digits = "0123456789ABCDEF";
    std::string escaped;
    for (const unsigned char c : text.toStdString()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += digits[c >> 4];
            escaped += digits[c & 15];
        }
    }
    return vanto::String::fromUTF8Bytes(escaped);
}

vanto::String unwrapFlickrAnswer(const vanto::String& body) {
    std::u16string text = body.isNull() ? std::u16string() : body.toStdU16String();
    const auto first = text.find_first_not_of(u' ');
    const auto last = text.find_last_not_of(u' ');
    text = first == std::u16string::npos ? std::u16string() : text.substr(first, last - first + 1);
    static const std::u16string wrapper = u"jsonFlickrApi(";
    if (text.rfind(wrapper, 0) == 0 && !text.empty()) {
        text = text.substr(wrapper.size(), text.size() - wrapper.size() - 1);
    }
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

CPhotoset::CPhotoset(const vanto::CVariantMap& json)
    : m_title(contentOf(json, u"title")),
      m_description(contentOf(json, u"description")),
      m_id(json.getString(u"id", u"")),
      m_photos(json.getInt64(u"photos", -1)),
      m_videos(numberOrText(json, u"videos")) {}

CPhoto::CPhoto(const vanto::CVariantMap& json)
    : m_id(json.getString(u"id", u"")),
      m_secret(json.getString(u"secret", u"")),
      m_server(json.getString(u"server", u"")),
      m_title(json.getString(u"title", u"")),
      m_media(json.getString(u"media", u"")),
      m_farm(json.getInt64(u"farm", 0)) {
    for (const char16_t* suffix : {u"sq", u"t", u"s", u"m"}) {
        const vanto::String url = json.getString(vanto::String(u"url_") + suffix, u"");
        const std::int64_t height = numberOrText(json, vanto::String(u"height_") + suffix);
        const std::int64_t width = numberOrText(json, vanto::String(u"width_") + suffix);
        if (!url.isNull() && !url.isEmpty() && height > 0 && width > 0) {
            const vanto::CURI uri(url);
            m_thumbnails.push_back(vanto::newObject<vanto::CThumbnail>(
                &uri,
                vanto::CSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)},
                vanto::CMimeType(vanto::String(u"image/jpeg"))));
        }
    }
    const vanto::String taken = json.getString(u"datetaken", u"");
    if (!taken.isEmpty()) {
        vanto::CISO8601Parser parser;
        m_taken = parser.parse(taken);
    }
    m_uploaded = unixTime(json.getString(u"dateupload", u"0"));
    m_updated = unixTime(json.getString(u"lastupdate", u"0"));
}

CPortal& CPhotosets::portal() const {
    if (m_portal == nullptr) {
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::String(u"The Flickr portal of this catalogue is gone."),
                               kErrorTitle);
    }
    return *m_portal;
}

const PhotosetList& CPhotosets::getPhotosets() {
    if (m_photosets.empty()) {
        const vanto::P<vanto::CVariantMap> answer =
            request(vanto::String(u"https://") + portal().getApiHost() +
                    u"/services/rest/?format=json&per_page=500&method=flickr.photosets.getList");
        PhotosetList loaded;
        if (const vanto::P<vanto::CVariantMap> photosets = answer->getMap(u"photosets")) {
            if (const vanto::P<vanto::CVariantArray> list = photosets->getArray(u"photoset")) {
                for (std::int32_t i = 0; i < list->getCount(); ++i) {
                    if (const vanto::P<vanto::CVariantMap> item = list->getMap(i)) {
                        loaded.push_back(vanto::newObject<CPhotoset>(*item));
                    }
                }
            }
        }
        m_photosets = std::move(loaded);
    }
    return m_photosets;
}

const PhotoList& CPhotosets::getPhotos(const CPhotoset& photoset) {
    PhotoList& photos = m_photos[photoset.getId().toStdU16String()];
    if (photos.empty()) {
        const vanto::P<vanto::CVariantMap> answer =
            request(vanto::String(u"https://") + portal().getApiHost() +
                    u"/services/rest/?format=json&photoset_id=" + queryEscaped(photoset.getId()) +
                    u"&extras=" + kExtras + u"&method=flickr.photosets.getPhotos");
        PhotoList loaded;
        if (const vanto::P<vanto::CVariantMap> set = answer->getMap(u"photoset")) {
            if (const vanto::P<vanto::CVariantArray> list = set->getArray(u"photo")) {
                for (std::int32_t i = 0; i < list->getCount(); ++i) {
                    const vanto::P<vanto::CVariantMap> item = list->getMap(i);
                    if (item && item->getString(u"media", u"") == vanto::String(u"photo")) {
                        loaded.push_back(vanto::newObject<CPhoto>(*item));
                    }
                }
            }
        }
        // Kept only when the whole answer was read.
        photos = std::move(loaded);
    }
    return photos;
}

vanto::P<CPhotoset> CPhotosets::findPhotoset(const vanto::String& id) {
    for (const vanto::P<CPhotoset>& photoset : getPhotosets()) {
        if (photoset->getId() == id) {
            return photoset;
        }
    }
    return nullptr;
}

vanto::P<CPhoto> CPhotosets::findPhoto(const vanto::String& photosetId,
                                       const vanto::String& photoId) {
    const vanto::P<CPhotoset> photoset = findPhotoset(photosetId);
    if (!photoset) {
        return nullptr;
    }
    for (const vanto::P<CPhoto>& photo : getPhotos(*photoset)) {
        if (photo->getId() == photoId) {
            return photo;
        }
    }
    return nullptr;
}

vanto::P<vanto::CVariantMap> CPhotosets::request(const vanto::String& url) {
    CPortal& owner = portal();
    const vanto::P<oauth::COAuth> client = owner.getOAuth();
    if (!client) {
        throw CPortalException(CPortalException::kRequestFailed, vanto::String(u"Not logged in."),
                               kErrorTitle);
    }
    const vanto::String signedUrl = client->signURI(vanto::CURI(url), vanto::String(u"GET"));
    const auto request = vanto::newObject<curlpp::http::CHTTPGetRequest>(vanto::CURI(signedUrl));
    const auto response = vanto::newObject<curlpp::http::CHTTPResponse>();
    const std::int32_t status =
        curlpp::http::newHTTPClient()->execute(request.get(), response.get());
    const vanto::String body = unwrapFlickrAnswer(response->getBodyText());
    if (status == 401) {
        owner.logout();
    }
    if (status != 200) {
        throw CPortalException(CPortalException::kRequestFailed, body, kErrorTitle);
    }
    vanto::P<vanto::CVariantMap> answer;
    try {
        vanto::CJsonParser parser;
        const vanto::P<vanto::IVariant> parsed = parser.parse(body);
        answer = vanto::P<vanto::CVariantMap>(vanto::interfaceCast<vanto::CVariantMap>(parsed));
    } catch (const vanto::CException&) {
        answer = nullptr;
    }
    const vanto::String stat = answer ? answer->getString(u"stat", u"") : vanto::String(u"");
    if (stat == vanto::String(u"ok")) {
        return answer;
    }
    if (stat == vanto::String(u"fail")) {
        // Only a token the service no longer takes ends the login.
        if (answer->getInt64(u"code", 0) == 98) {
            owner.logout();
        }
        throw CPortalException(CPortalException::kRequestFailed, answer->getString(u"message", u""),
                               kErrorTitle);
    }
    throw CPortalException(CPortalException::kRequestFailed, body, kErrorTitle);
}

}  // namespace portal::flickr
