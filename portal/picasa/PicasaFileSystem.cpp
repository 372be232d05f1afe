/*
 * Presents photo albums of a web service as a two-level file system with albums as folders and
 * photos as files. Requests go through the shared portal, whose JSON feed answers become file
 * objects that are entered in the portal's cache under way. Cursors step through a shared,
 * unchanging list of these objects, each with its own position. The root list is fetched once per
 * file system, the photos of an album at each listing. Content is opened through a stream factory
 * that hands this scheme's URIs to the portal.
 */
#include "portal/picasa/PicasaFileSystem.h"

#include <array>
#include <cmath>

#include "curlpp/CurlBase.h"
#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/data/DateTime.h"
#include "vanto/data/FileTypes.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/VariantContainers.h"

namespace portal::picasa {

namespace {

// Fills in the scheme and the path alone and leaves the other five parts null, so URIs built here
// differ in nothing but their path.
vanto::P<vanto::IURI> picasaUri(const vanto::String& path) {
    return vanto::newObject<vanto::CURI>(vanto::String(u"picasa"), path, vanto::String(vanto::null),
                                         vanto::String(vanto::null), vanto::String(vanto::null),
                                         vanto::String(vanto::null), vanto::String(vanto::null));
}

// The feed wraps each value in an object: for {"title": {"$t": "Rome"}} the member title gives
// "Rome". A missing member or a missing $t gives an empty text.
vanto::String picasaText(const vanto::CVariantMap& entry, const char16_t* member) {
    const vanto::P<vanto::CVariantMap> value = entry.getMap(member);
    return value ? value->getString(u"$t", u"") : vanto::String(u"");
}

// The reference points into the given value, so the caller must hold that value for as long as it
// uses the map. Any other kind of JSON value throws.
const vanto::CVariantMap& picasaObject(const vanto::P<vanto::IVariant>& value) {
    const auto* const map = vanto::interfaceCast<vanto::CVariantMap>(value);
    if (map == nullptr) {
        throw vanto::CException(vanto::String(u"The service's answer is not a JSON object."),
                                vanto::String(vanto::null));
    }
    return *map;
}

// Escaping keeps an id within one path segment of the request: a slash in it becomes %2F and
// cannot start a new segment.
std::string picasaPathEscape(const vanto::String& text) {
    return curlpp::CURLBase().escape(text).toStdString();
}

vanto::P<vanto::IFileType> picasaFileType(const vanto::IURI& uri) {
    const vanto::String extension = uri.getExtension();
    // A name without an extension has no file type, and the callers then answer null.
    return extension.isNull() || extension.isEmpty()
               ? nullptr
               : vanto::getFileTypesManager()->getFileType(extension);
}

}  // namespace

vanto::P<vanto::IURI> picasaRootUri() {
    return picasaUri(u"/");
}

// A kind of 1 makes a photo and any other value an album. The parent is needed because the
// object's URI is its path with the object's own part added.
CPicasa::CFileObject::CFileObject(const vanto::P<CPicasa>& portal, const vanto::IURI& parent,
                                  const vanto::CVariantMap& entry, std::int32_t kind)
    : m_portal(portal), m_name(picasaText(entry, u"title")), m_photo(kind == 1) {
    const vanto::String stamp = picasaText(entry, u"gphoto$timestamp");
    // The stamp is divided by 1000 before it serves as a Unix time, and the remainder is dropped:
    // 1500 and 1999 both become 1.
    m_time =
        vanto::CDateTime::fromUnixTime(vanto::String::parseInt64(stamp) / 1000).toMicroseconds();
    const vanto::String id = picasaText(entry, u"gphoto$id");
    const vanto::String parentPath = parent.getPath();
    if (!m_photo) {
        // Under the root path "/", id 12 gives "/album/12/". The closing slash lets photo paths be
        // appended directly.
        m_uri = picasaUri(parentPath + u"album/" + id + u"/");
        return;
    }
    m_size = vanto::String::parseInt64(picasaText(entry, u"gphoto$size"));
    // Under "/album/12/", photo 34 titled a.jpg becomes "/album/12/photo/34/a.jpg". This runs
    // before the name may gain ".mp4" below, so the URI keeps the title as the service sent it.
    m_uri = picasaUri(parentPath + u"photo/" + id + u"/" + m_name);
    const vanto::P<vanto::CVariantMap> group = entry.getMap(u"media$group");
    // Without a media group the photo simply has no thumbnails and its name stays as it is.
    if (!group) {
        return;
    }
    if (const vanto::P<vanto::CVariantArray> thumbnails = group->getArray(u"media$thumbnail")) {
        for (std::int32_t i = 0; i < thumbnails->getCount(); ++i) {
            const vanto::P<vanto::CVariantMap> thumbnail = thumbnails->getMap(i);
            const vanto::String url =
                thumbnail ? thumbnail->getString(u"url", u"") : vanto::String(u"");
            // An entry that is no object or has no address is skipped, and the rest are still
            // taken.
            if (url.isEmpty()) {
                continue;
            }
            const vanto::CURI address(url);
            m_thumbnails.push_back(vanto::newObject<vanto::CThumbnail>(
                &address,
                vanto::CSize{static_cast<std::int32_t>(thumbnail->getInt64(u"width", 0)),
                             static_cast<std::int32_t>(thumbnail->getInt64(u"height", 0))},
                vanto::CMimeType()));
        }
    }
    if (const vanto::P<vanto::CVariantArray> contents = group->getArray(u"media$content")) {
        for (std::int32_t i = 0; i < contents->getCount(); ++i) {
            const vanto::P<vanto::CVariantMap> content = contents->getMap(i);
            if (content && content->getString(u"type", u"") == vanto::String(u"video/mpeg4")) {
                // Icon and type name are derived from the extension, so a video needs one that
                // fits. A title of "clip" becomes "clip.mp4"; leaving the loop at the first match
                // keeps the ending from being added twice.
                m_name = m_name + u".mp4";
                break;
            }
        }
    }
}

vanto::P<vanto::IURI> CPicasa::CFileObject::getIconUri(bool open) {
    if (!m_photo) {
        return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(open ? 4 : 3);
    }
    // Only the extension is read from this URI. The "x:/" in front turns the bare name into the
    // path of a URI that can be parsed.
    const vanto::P<vanto::IFileType> type =
        picasaFileType(vanto::CURI(vanto::String(u"x:/") + m_name));
    return type ? type->getIconUri() : nullptr;
}

vanto::String CPicasa::CFileObject::getTypeName() {
    // Albums have no file type, so their type name is null.
    if (!m_photo) {
        return vanto::String(vanto::null);
    }
    const vanto::P<vanto::IFileType> type =
        picasaFileType(vanto::CURI(vanto::String(u"x:/") + m_name));
    return type ? type->getDescription() : vanto::String(vanto::null);
}

// Picks the thumbnail whose width and height together lie nearest to a square of the given size.
// For 200, one of 144 by 108 is about 107.7 away and one of 288 by 216 about 89.4, so the larger
// one wins. On a tie the earlier one stays, and with no thumbnails the result is null.
vanto::P<vanto::IThumbnail> CPicasa::CFileObject::getThumbnail(std::int32_t size) {
    vanto::P<vanto::IThumbnail> nearest;
    double best = 99999999.0;
    for (const vanto::P<vanto::CThumbnail>& thumbnail : m_thumbnails) {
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

CPicasa::CFileObject& CPicasa::CFileObjectCursor::item() const {
    // The cursor has no item before the first next, while the index is negative, nor after the
    // last one.
    if (m_index < 0 || m_index >= static_cast<std::int32_t>(m_items->size())) {
        throw vanto::CError(vanto::String(u"The cursor stands on no item."));
    }
    return *(*m_items)[static_cast<std::size_t>(m_index)];
}

bool CPicasa::CFileObjectCursor::next() {
    // The index stops at the list's size, so further calls after the end keep returning false.
    if (m_index < static_cast<std::int32_t>(m_items->size())) {
        ++m_index;
    }
    return m_index < static_cast<std::int32_t>(m_items->size());
}

vanto::P<vanto::IFileObjectCursor> CPicasa::CFileObjectCursor::createSubFolderCursor() {
    CFileObject& current = item();
    if (!current.isFolder()) {
        return nullptr;
    }
    // A temporary file system over the same portal makes the listing. The cursor it returns is
    // built from the portal and the items, so it does not need this file system afterwards.
    return CFileSystem(m_portal).createFolderContentsCursor(*current.getUri(),
                                                            vanto::String(vanto::null));
}

// A missing feed or entry array gives an empty list, which callers can tell from the null they
// return when a request gets no answer. An entry that is not an object throws and ends the whole
// listing.
std::shared_ptr<const PicasaItems> CPicasa::CFileSystem::itemsOf(
    const vanto::P<CPicasa>& portal, const vanto::IURI& folder,
    const vanto::P<vanto::IVariant>& answer, std::int32_t kind) {
    auto items = std::make_shared<PicasaItems>();
    const vanto::P<vanto::CVariantMap> feed = picasaObject(answer).getMap(u"feed");
    const vanto::P<vanto::CVariantArray> entries = feed ? feed->getArray(u"entry") : nullptr;
    for (std::int32_t i = 0; entries && i < entries->getCount(); ++i) {
        const auto item =
            vanto::newObject<CFileObject>(portal, folder, picasaObject(entries->get(i)), kind);
        // Caching each item lets createFileObject find it later by URI without another request.
        portal->cache(item);
        items->push_back(item);
    }
    return items;
}

std::int32_t CPicasa::CFileSystem::connect(vanto::gui::IWindow* parent) {
    if (!m_portal->login(parent)) {
        return kLoginNotCompleted;
    }
    // The test listing also fills m_rootItems, so a later root listing on this file system needs
    // no request.
    m_connected = createFolderContentsCursor(*picasaRootUri()) != nullptr;
    return kConnected;
}

bool CPicasa::CFileSystem::isUriSupported(const vanto::IURI& uri) {
    return uri.getScheme() == vanto::String(u"picasa");
}

vanto::P<vanto::IConstEnum> CPicasa::CFileSystem::getRootUris() {
    const vanto::P<vanto::IArray> roots = vanto::CArray::create(10);
    const vanto::P<vanto::IFileObjectCursor> albums = createFolderContentsCursor(*picasaRootUri());
    // next must come before getUri, since a new cursor stands on no item. If the root cannot be
    // listed, the enumeration is empty and not null.
    while (albums && albums->next()) {
        roots->add(albums->getUri().get());
    }
    return roots->createConstEnum();
}

vanto::P<vanto::IFileObjectCursor> CPicasa::CFileSystem::createFolderContentsCursor(
    const vanto::IURI& folder, const vanto::String&) {
    if (folder.getPath() == vanto::String(u"/")) {
        // The album list is kept once it has been fetched. A request without an answer stores
        // nothing, so the next call tries again.
        if (!m_rootItems) {
            const vanto::P<vanto::IVariant> answer = m_portal->feedRequest("", {"kind=album"});
            if (!answer) {
                return nullptr;
            }
            m_rootItems = itemsOf(m_portal, folder, answer, 0);
        }
        return vanto::newObject<CFileObjectCursor>(m_portal, folder, m_rootItems);
    }
    const PicasaIds ids = parsePicasaUri(folder);
    if (!ids.valid) {
        return nullptr;
    }
    // Photos are requested anew each time, so a second listing of an album shows what has changed
    // in it.
    const vanto::P<vanto::IVariant> answer =
        m_portal->feedRequest("albumid/" + picasaPathEscape(ids.albumId), {"kind=photo"});
    if (!answer) {
        return nullptr;
    }
    // Photos lie below the album's own path, whatever the folder URI named after it.
    const vanto::P<vanto::IURI> album = picasaUri(vanto::String(u"/album/") + ids.albumId + u"/");
    // The cursor gets the folder as the caller named it, while the items are built below the album
    // path.
    return vanto::newObject<CFileObjectCursor>(m_portal, folder,
                                               itemsOf(m_portal, *album, answer, 1));
}

vanto::P<vanto::IFileObject> CPicasa::CFileSystem::createFileObject(const vanto::IURI& uri) {
    // An object from an earlier listing or lookup is returned as it was then, without a request.
    if (const vanto::P<vanto::IFileObject> cached = m_portal->findCached(uri.toString())) {
        return cached;
    }
    const PicasaIds ids = parsePicasaUri(uri);
    if (!ids.valid || ids.albumId.isEmpty()) {
        return nullptr;
    }
    const bool photo = !ids.photoId.isEmpty();
    // Album 12 with photo 34 asks for "albumid/12/photoid/34", and album 12 alone for
    // "albumid/12".
    const std::string path = "albumid/" + picasaPathEscape(ids.albumId) +
                             (photo ? "/photoid/" + picasaPathEscape(ids.photoId) : "");
    const vanto::P<vanto::IVariant> answer = m_portal->feedRequest(path, {});
    if (!answer) {
        return nullptr;
    }
    // The feed itself describes the object here, whereas a listing takes its objects from the
    // feed's entry array.
    const vanto::P<vanto::CVariantMap> entry = picasaObject(answer).getMap(u"feed");
    if (!entry) {
        return nullptr;
    }
    // The parent is the same one a listing would use, so the constructor builds the URI on the
    // same pattern.
    const vanto::P<vanto::IURI> parent =
        photo ? picasaUri(vanto::String(u"/album/") + ids.albumId + u"/") : picasaRootUri();
    const auto object = vanto::newObject<CFileObject>(m_portal, *parent, *entry, photo ? 1 : 0);
    m_portal->cache(object);
    return object;
}

vanto::P<vanto::IURI> CPicasa::CFileSystem::getIconUri() {
    // Four petals, red, yellow, green and blue, on a clear ground; stored blue, green, red,
    // alpha.
    std::array<std::uint8_t, 1024> pixels{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * 16 + x) * 4)];
            // Doubling the coordinates puts the centre between pixels 7 and 8. The offsets run
            // from -15 to 15 in odd steps and are never 0, so each pixel falls clearly into one
            // quarter.
            const int dx = 2 * x - 15;
            const int dy = 2 * y - 15;
            // 196 is 14 squared, a radius of 7 pixels in doubled units. The corner pixel has 225 +
            // 225 = 450 and stays clear.
            if (dx * dx + dy * dy > 196) {
                continue;
            }
            const bool right = dx > 0;
            const bool lower = dy > 0;
            // The first rows get red on the left and yellow on the right, the later rows blue on
            // the left and green on the right.
            const std::uint8_t red = right ? (lower ? 0x34 : 0xFB) : (lower ? 0x42 : 0xEA);
            const std::uint8_t green = right ? (lower ? 0xA8 : 0xBC) : (lower ? 0x85 : 0x43);
            const std::uint8_t blue = right ? (lower ? 0x53 : 0x05) : (lower ? 0xF4 : 0x35);
            pixel[0] = blue, pixel[1] = green, pixel[2] = red, pixel[3] = 0xFF;
        }
    }
    // A row is 16 pixels of 4 bytes, hence 64 bytes, and 16 rows fill the 1024 bytes.
    return vanto::globalObject<vanto::IIconFactory>()->createEmbeddedIconUri(pixels.data(), 64, 16);
}

// The factory does not depend on the URI, as it decides by scheme when a stream is opened.
vanto::P<vanto::IStreamFactory> CPicasa::CFileSystem::createStreamFactory(const vanto::IURI&) {
    return vanto::newObject<CStreamFactory>(m_portal);
}

vanto::P<vanto::IInStream> CStreamFactory::tryCreateInStream(const vanto::IURI& uri,
                                                             std::int32_t shareMode) {
    // Only the portal can turn a URI of this scheme into content. Other schemes go to the base
    // class.
    if (uri.getScheme() == vanto::String(u"picasa")) {
        return m_portal->createContentStream(uri);
    }
    return CStreamFactoryBaseOAuth::tryCreateInStream(uri, shareMode);
}

vanto::P<vanto::IInStream> CStreamFactory::createInStream(const vanto::IURI& uri,
                                                          std::int32_t shareMode) {
    // Splits by scheme just as tryCreateInStream does; the two differ only in the base method that
    // serves other schemes.
    if (uri.getScheme() == vanto::String(u"picasa")) {
        return m_portal->createContentStream(uri);
    }
    return CStreamFactoryBaseOAuth::createInStream(uri, shareMode);
}

}  // namespace portal::picasa
