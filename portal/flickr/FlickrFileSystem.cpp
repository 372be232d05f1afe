#include "portal/flickr/FlickrFileSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "portal/PortalException.h"
#include "vanto/core/Array.h"
#include "vanto/core/Icon.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"

namespace portal::flickr {

namespace {

constexpr std::int32_t kStockClosedFolder = 3;
constexpr std::int32_t kStockOpenFolder = 4;

// A "flickr" URI on the web host (host[:port]): the path escaped by the URI itself, the query
// given in its escaped form (its values were escaped by queryEscaped).
vanto::P<vanto::IURI> flickrUri(const vanto::String& webHost, const vanto::String& path,
                                const vanto::String& query) {
    const std::u16string host = webHost.toStdU16String();
    const auto colon = host.find(u':');
    const vanto::String name(host.substr(0, colon).c_str(),
                             static_cast<std::int32_t>(host.substr(0, colon).size()));
    const vanto::String port =
        colon == std::u16string::npos
            ? vanto::String(vanto::null)
            : vanto::String(host.substr(colon + 1).c_str(),
                            static_cast<std::int32_t>(host.size() - colon - 1));
    const vanto::CURI base(vanto::String(u"flickr"), path, name, port, vanto::String(vanto::null),
                           vanto::String(vanto::null), vanto::String(vanto::null));
    return query.isNull() ? vanto::newObject<vanto::CURI>(base)
                          : vanto::newObject<vanto::CURI>(base.toString() + u"?" + query);
}

bool isBelowRoot(const vanto::IURI& uri) {
    return uri.getPath().toStdU16String().rfind(u"/photosets/", 0) == 0;
}

bool hasQuery(const vanto::IURI& uri) {
    const vanto::String query = uri.getQuery();
    return !query.isNull() && !query.isEmpty();
}

// The decoded value of a parameter of the escaped query, so that an escaped "&" or "=" inside
// a value stays part of it; empty when absent.
vanto::String parameter(const vanto::IURI& uri, const char16_t* name) {
    const std::u16string query =
        uri.getEscapedQuery().isNull() ? std::u16string() : uri.getEscapedQuery().toStdU16String();
    const std::u16string wanted = std::u16string(name) + u"=";
    for (std::size_t start = 0; start <= query.size();) {
        const std::size_t end = std::min(query.find(u'&', start), query.size());
        const std::u16string piece = query.substr(start, end - start);
        if (piece.rfind(wanted, 0) == 0) {
            // The URI's own decoding of a query that holds the one value.
            const std::u16string escaped = piece.substr(wanted.size());
            const vanto::CURI single(
                vanto::String(u"x:/?") +
                vanto::String(escaped.c_str(), static_cast<std::int32_t>(escaped.size())));
            return single.getQuery();
        }
        start = end + 1;
    }
    return vanto::String(u"");
}

vanto::String directoryTypeName(const char16_t* key, const char16_t* fallback) {
    if (const vanto::P<vanto::IFileType> type =
            vanto::getFileTypesManager()->getFileType(vanto::String(u"Directory"))) {
        return type->getDescription();
    }
    return key ? vanto::lookupText(vanto::String(key), vanto::String(fallback))
               : vanto::String(fallback);
}

}  // namespace

vanto::P<vanto::IURI> CFolderObject::getIconUri(bool open) {
    return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(open ? kStockOpenFolder
                                                                            : kStockClosedFolder);
}

vanto::String CPhotosetsFileObject::getName() {
    return vanto::lookupText(vanto::String(u"portal.flickr.photosets.name"),
                             vanto::String(u"Albums"));
}

vanto::String CPhotosetsFileObject::getTypeName() {
    return directoryTypeName(nullptr, u"Photosets");
}

CPhotosetFileObject::CPhotosetFileObject(const vanto::P<CPhotoset>& photoset,
                                         const vanto::String& webHost)
    : m_photoset(photoset),
      m_name(photoset->getTitle().isEmpty() ? photoset->getId() : photoset->getTitle()) {
    m_uri = flickrUri(webHost, vanto::String(u"/photosets/") + m_name + u"/",
                      vanto::String(u"photosetid=") + queryEscaped(photoset->getId()));
}

vanto::String CPhotosetFileObject::getTypeName() {
    return directoryTypeName(u"portal.flickr.photoset.type_name", u"Album");
}

CPhotoFileObject::CPhotoFileObject(const vanto::P<CPhotoset>& photoset,
                                   const vanto::P<CPhoto>& photo, const vanto::String& webHost)
    : m_photoset(photoset),
      m_photo(photo),
      m_name((photo->getTitle().isEmpty() ? photo->getId() : photo->getTitle()) + u".jpg") {
    m_uri = flickrUri(
        webHost,
        vanto::String(u"/photosets/") + photoset->getId() + u"/" + photo->getId() + u".jpg",
        vanto::String(u"photosetid=") + queryEscaped(photoset->getId()) + u"&photoid=" +
            queryEscaped(photo->getId()));
}

vanto::P<vanto::IURI> CPhotoFileObject::getIconUri(bool) {
    const vanto::P<vanto::IFileType> type = vanto::getFileTypesManager()->getFileType(u".jpg");
    return type ? type->getIconUri() : nullptr;
}

vanto::String CPhotoFileObject::getTypeName() {
    const vanto::P<vanto::IFileType> type = vanto::getFileTypesManager()->getFileType(u".jpg");
    return type ? type->getDescription() : vanto::String(vanto::null);
}

vanto::P<vanto::IThumbnail> CPhotoFileObject::getThumbnail(std::int32_t size) {
    vanto::P<vanto::IThumbnail> nearest;
    double best = 99999999.0;
    for (const vanto::P<vanto::CThumbnail>& thumbnail : m_photo->getThumbnails()) {
        const vanto::CSize offered = thumbnail->getSize();
        const double dx = static_cast<double>(offered.width - size);
        const double dy = static_cast<double>(offered.height - size);
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance < best) {
            best = distance;
            nearest = thumbnail;
        }
    }
    return nearest;
}

vanto::IFileObject& CItemCursor::item() const {
    if (!m_current) {
        throw vanto::CError(vanto::String(u"The cursor stands on no item."));
    }
    return *m_current;
}

bool CPhotosetsFileObjectCursor::next() {
    const PhotosetList& photosets = m_catalogue->getPhotosets();
    if (m_index + 1 >= static_cast<std::int32_t>(photosets.size())) {
        return false;
    }
    ++m_index;
    m_current = vanto::newObject<CPhotosetFileObject>(photosets[static_cast<std::size_t>(m_index)],
                                                      m_webHost);
    return true;
}

vanto::P<vanto::IFileObjectCursor> CPhotosetsFileObjectCursor::createSubFolderCursor() {
    const PhotosetList& photosets = m_catalogue->getPhotosets();
    if (m_index < 0 || m_index >= static_cast<std::int32_t>(photosets.size())) {
        return nullptr;
    }
    return vanto::newObject<CPhotosetFileObjectCursor>(
        m_catalogue, photosets[static_cast<std::size_t>(m_index)], m_webHost);
}

bool CPhotosetFileObjectCursor::next() {
    const PhotoList& photos = m_catalogue->getPhotos(*m_photoset);
    if (photos.empty() || m_index + 1 >= static_cast<std::int32_t>(photos.size())) {
        return false;
    }
    ++m_index;
    m_current = vanto::newObject<CPhotoFileObject>(
        m_photoset, photos[static_cast<std::size_t>(m_index)], m_webHost);
    return true;
}

std::int32_t CFileSystem::connect(vanto::gui::IWindow* parent) {
    if (m_connected) {
        return kFailed;
    }
    m_connected = m_portal->login(parent);
    return m_connected ? kConnected : kLoginNotCompleted;
}

bool CFileSystem::isUriSupported(const vanto::IURI& uri) {
    return uri.getScheme() == vanto::String(u"flickr");
}

vanto::P<vanto::IURI> CFileSystem::rootUri() const {
    return flickrUri(m_portal->getUri()->toString(), vanto::String(u"/photosets/"),
                     vanto::String(vanto::null));
}

const vanto::P<CPhotosets>& CFileSystem::catalogue() const {
    if (!m_portal->getPhotosets()) {
        throw CPortalException(CPortalException::kRequestFailed,
                               vanto::String(u"Not logged in to Flickr."), kErrorTitle);
    }
    return m_portal->getPhotosets();
}

vanto::P<vanto::IConstEnum> CFileSystem::getRootUris() {
    const vanto::P<vanto::IArray> roots = vanto::CArray::create(1);
    roots->add(rootUri().get());
    return roots->createConstEnum();
}

vanto::P<vanto::IFileObjectCursor> CFileSystem::createFolderContentsCursor(
    const vanto::IURI& folder, const vanto::String&) {
    if (!isBelowRoot(folder)) {
        return nullptr;
    }
    const vanto::String webHost = m_portal->getUri()->toString();
    if (!hasQuery(folder)) {
        return vanto::newObject<CPhotosetsFileObjectCursor>(catalogue(), webHost);
    }
    const vanto::String id = parameter(folder, u"photosetid");
    const vanto::P<CPhotoset> photoset = id.isEmpty() ? nullptr : catalogue()->findPhotoset(id);
    return photoset
               ? vanto::P<vanto::IFileObjectCursor>(
                     vanto::newObject<CPhotosetFileObjectCursor>(catalogue(), photoset, webHost))
               : nullptr;
}

vanto::P<vanto::IFileObject> CFileSystem::createFileObject(const vanto::IURI& uri) {
    if (!isBelowRoot(uri)) {
        return nullptr;
    }
    if (!hasQuery(uri)) {
        return vanto::newObject<CPhotosetsFileObject>(catalogue(), rootUri());
    }
    const vanto::String setId = parameter(uri, u"photosetid");
    const vanto::String photoId = parameter(uri, u"photoid");
    if (setId.isEmpty()) {
        return nullptr;
    }
    const vanto::P<CPhotoset> photoset = catalogue()->findPhotoset(setId);
    if (!photoset) {
        return nullptr;
    }
    const vanto::String webHost = m_portal->getUri()->toString();
    if (photoId.isEmpty()) {
        return vanto::newObject<CPhotosetFileObject>(photoset, webHost);
    }
    const vanto::P<CPhoto> photo = catalogue()->findPhoto(setId, photoId);
    return photo ? vanto::P<vanto::IFileObject>(
                       vanto::newObject<CPhotoFileObject>(photoset, photo, webHost))
                 : nullptr;
}

vanto::P<vanto::IURI> CFileSystem::getIconUri() {
    // Two dots, blue and pink, on a clear ground; stored blue, green, red, alpha.
    std::array<std::uint8_t, 4096> pixels{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * 16 + x) * 4)];
            const int left = (x - 4) * (x - 4) + (y - 8) * (y - 8);
            const int right = (x - 11) * (x - 11) + (y - 8) * (y - 8);
            if (left <= 12) {
                pixel[0] = 0xDC, pixel[1] = 0x63, pixel[2] = 0x00, pixel[3] = 0xFF;
            } else if (right <= 12) {
                pixel[0] = 0x84, pixel[1] = 0x00, pixel[2] = 0xFF, pixel[3] = 0xFF;
            }
        }
    }
    return vanto::globalObject<vanto::IIconFactory>()->createEmbeddedIconUri(pixels.data(), 64, 16);
}

vanto::P<vanto::IStreamFactory> CFileSystem::createStreamFactory(const vanto::IURI&) {
    return vanto::newObject<CStreamFactory>(m_portal);
}

vanto::P<vanto::IInStream> CStreamFactory::tryCreateInStream(const vanto::IURI& uri,
                                                             std::int32_t shareMode) {
    if (uri.getScheme() != vanto::String(u"flickr")) {
        return CStreamFactoryBaseOAuth::tryCreateInStream(uri, shareMode);
    }
    const vanto::String setId = parameter(uri, u"photosetid");
    const vanto::String photoId = parameter(uri, u"photoid");
    if (setId.isEmpty() || photoId.isEmpty()) {
        throw vanto::CException(
            vanto::String(u"Missing Photoset ID and Photo ID for creating stream"),
            vanto::String(vanto::null));
    }
    const vanto::P<CPhotosets>& photosets = m_portal->getPhotosets();
    const vanto::P<CPhoto> photo = photosets ? photosets->findPhoto(setId, photoId) : nullptr;
    if (!photo) {
        throw vanto::CException(vanto::String(u"No such photo in the catalogue"),
                                vanto::String(vanto::null));
    }
    char farm[24];
    std::snprintf(farm, sizeof farm, "%lld", static_cast<long long>(photo->getFarm()));
    const vanto::CURI url(vanto::String(u"https://farm") + vanto::String::fromUTF8Bytes(farm) +
                          u"." + m_portal->getPhotoHost() + u"/" + photo->getServer() + u"/" +
                          photo->getId() + u"_" + photo->getSecret() + u"_b_d.jpg");
    return CStreamFactoryBaseOAuth::tryCreateInStream(url, shareMode);
}

vanto::P<vanto::IInStream> CStreamFactory::createInStream(const vanto::IURI& uri,
                                                          std::int32_t shareMode) {
    if (uri.getScheme() == vanto::String(u"flickr")) {
        throw vanto::CException(vanto::String(u"Unknown Uri Scheme: ") + uri.getScheme(),
                                vanto::String(vanto::null));
    }
    return CStreamFactoryBaseOAuth::createInStream(uri, shareMode);
}

}  // namespace portal::flickr
