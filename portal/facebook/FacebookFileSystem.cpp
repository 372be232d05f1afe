/*
 * Turns "facebook:" addresses into file objects, folder cursors and streams. Each request splits
 * the address into segments, picks the photos or videos branch and asks the portal for the
 * matching items. The objects build their own addresses in the same layout, so an address taken
 * from a listing can be passed back to open the item. The pieces that build addresses and those
 * that split them must therefore change together. Albums are fetched once and kept, while photos
 * and videos are asked for each time.
 */
#include "portal/facebook/FacebookFileSystem.h"

#include <array>

#include "vanto/core/Cast.h"
#include "vanto/core/Icon.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileTypes.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/Thumbnail.h"

namespace portal::facebook {

namespace {

// "photos/7/12.jpg" gives "photos", "7" and "12.jpg". The last two may overlap: in "videos/5.mp4"
// both are "5.mp4". A trailing slash leaves fileName empty, which marks a folder.
struct FacebookSegments {
    std::u16string first;
    std::u16string second;
    std::u16string fileName;
};

// The path after "facebook:", split as the layout names its parts.
FacebookSegments facebookSegments(const vanto::IURI& uri) {
    std::u16string path = uri.toString().toStdU16String();
    // Without a colon, find() returns npos, and npos + 1 wraps to 0, so the whole text is kept.
    path = path.substr(path.find(u':') + 1);
    // Makes "facebook:/photos/" and "facebook:photos/" split alike.
    while (!path.empty() && path.front() == u'/') {
        path.erase(0, 1);
    }
    FacebookSegments segments;
    const auto slash = path.find(u'/');
    // Without a slash the count is npos, and the whole path becomes the first segment.
    segments.first = path.substr(0, slash);
    if (slash != std::u16string::npos) {
        const auto second = path.find(u'/', slash + 1);
        // In "photos/7/12.jpg" the slashes stand at 6 and 8, so the length is 8 - 6 - 1 = 1 and
        // the segment is "7".
        segments.second = path.substr(
            slash + 1, second == std::u16string::npos ? std::u16string::npos : second - slash - 1);
    }
    const auto last = path.rfind(u'/');
    segments.fileName = last == std::u16string::npos ? path : path.substr(last + 1);
    return segments;
}

vanto::String facebookText(const std::u16string& text) {
    return vanto::String(text.c_str(), static_cast<std::int32_t>(text.size()));
}

// Cuts the extension off at the first or the last dot: "a.b.jpg" becomes "a" or "a.b". A text
// without a dot comes back whole, and one that starts with its only dot becomes empty.
std::u16string facebookCut(const std::u16string& text, bool atLast) {
    const auto dot = atLast ? text.rfind(u'.') : text.find(u'.');
    return dot == std::u16string::npos ? text : text.substr(0, dot);
}

// The framework tells a null text from an empty one. Names and addresses are joined from the
// result, so a missing id or extension simply adds nothing.
vanto::String orEmpty(const vanto::String& text) {
    return text.isNull() ? vanto::String(u"") : text;
}

}  // namespace

vanto::P<vanto::IURI> facebookUri(const vanto::String& path) {
    return vanto::newObject<vanto::CURI>(vanto::String(u"facebook:") + path);
}

vanto::P<vanto::IURI> CFacebookFolderObject::getIconUri(bool open) {
    return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(open ? 4 : 3);
}

vanto::String CFacebookPhotosFileObject::getName() {
    return vanto::lookupText(vanto::String(u"portal.facebook.photos"), vanto::String(u"Photos"));
}

// The address uses a fixed word and not the looked-up name, because facebookSegments results are
// compared with "photos".
vanto::P<vanto::IURI> CFacebookPhotosFileObject::getUri() {
    return facebookUri(u"photos/");
}

vanto::String CFacebookVideosFileObject::getName() {
    return vanto::lookupText(vanto::String(u"portal.facebook.videos"), vanto::String(u"Videos"));
}

vanto::P<vanto::IURI> CFacebookVideosFileObject::getUri() {
    return facebookUri(u"videos/");
}

// Replaces the 0 that plain folders answer; the service's text is converted anew on each call.
std::int64_t CFacebookAlbumFileObject::getModifiedTimeMicros() {
    return graphTimeMicros(m_album->getModifiedTimeText());
}

std::int64_t CFacebookAlbumFileObject::getCreatedTimeMicros() {
    return graphTimeMicros(m_album->getCreatedTimeText());
}

// The trailing slash is needed: it leaves the file name empty, and by that createFileObject tells
// an album from a photo.
vanto::P<vanto::IURI> CFacebookAlbumFileObject::getUri() {
    return facebookUri(vanto::String(u"photos/") + orEmpty(m_album->getId()) + u"/");
}

// The icon depends on the extension alone, so open is ignored. Null when there is no extension or
// its type is not registered.
vanto::P<vanto::IURI> CFacebookMediaFileObject::getIconUri(bool) {
    const vanto::String type = extension();
    if (type.isNull() || type.isEmpty()) {
        return nullptr;
    }
    const vanto::P<vanto::IFileType> known = vanto::getFileTypesManager()->getFileType(type);
    return known ? known->getIconUri() : nullptr;
}

// Same lookup as for the icon, with a null text where nothing is known.
vanto::String CFacebookMediaFileObject::getTypeName() {
    const vanto::String type = extension();
    if (type.isNull() || type.isEmpty()) {
        return vanto::String(vanto::null);
    }
    const vanto::P<vanto::IFileType> known = vanto::getFileTypesManager()->getFileType(type);
    return known ? known->getDescription() : vanto::String(vanto::null);
}

// Falls back to the id when the photo has no name. No dot is added here, so the extension has to
// bring its own: id 12 with ".jpg" gives "12.jpg".
vanto::String CFacebookPhotoFileObject::getName() {
    const vanto::String name = orEmpty(m_photo->getName());
    return (name.isEmpty() ? orEmpty(m_photo->getId()) : name) + orEmpty(extension());
}

std::int64_t CFacebookPhotoFileObject::getModifiedTimeMicros() {
    return graphTimeMicros(m_photo->getModifiedTimeText());
}

std::int64_t CFacebookPhotoFileObject::getCreatedTimeMicros() {
    return graphTimeMicros(m_photo->getCreatedTimeText());
}

// Uses the id even when the photo has a name, since createFileObject and the stream factory take
// the id back out of the address.
vanto::P<vanto::IURI> CFacebookPhotoFileObject::getUri() {
    return facebookUri(vanto::String(u"photos/") + m_albumId + u"/" + orEmpty(m_photo->getId()) +
                       orEmpty(extension()));
}

vanto::P<vanto::IThumbnail> CFacebookPhotoFileObject::getThumbnail(std::int32_t size) {
    // The wanted area is computed in 64 bits: a size of 50000 gives 2,500,000,000, more than 32
    // bits can hold.
    const GraphImage image =
        m_photo->getImageSource(static_cast<std::int64_t>(size) * static_cast<std::int64_t>(size));
    if (image.source.isNull() || image.source.isEmpty()) {
        return nullptr;
    }
    const vanto::CURI uri(image.source);
    return vanto::newObject<vanto::CThumbnail>(
        &uri,
        vanto::CSize{static_cast<std::int32_t>(image.width),
                     static_cast<std::int32_t>(image.height)},
        vanto::CMimeType(vanto::String(u"image"), vanto::String(u"jpeg")));
}

vanto::String CFacebookVideoFileObject::getName() {
    const vanto::String name = orEmpty(m_video->getName());
    return (name.isEmpty() ? orEmpty(m_video->getId()) : name) + orEmpty(extension());
}

std::int64_t CFacebookVideoFileObject::getModifiedTimeMicros() {
    return graphTimeMicros(m_video->getModifiedTimeText());
}

std::int64_t CFacebookVideoFileObject::getCreatedTimeMicros() {
    return graphTimeMicros(m_video->getCreatedTimeText());
}

// Videos have no album level, so the file name directly follows the first segment, and
// createFileObject reads the id from there.
vanto::P<vanto::IURI> CFacebookVideoFileObject::getUri() {
    return facebookUri(vanto::String(u"videos/") + orEmpty(m_video->getId()) +
                       orEmpty(extension()));
}

// The cursor's getters all come through here. The reference points at an object that the list
// owns, so it must not outlive the list.
vanto::IFileObject& CFacebookFileObjectCursor::item() const {
    auto* const object = vanto::interfaceCast<vanto::IFileObject>(m_items->get(m_index));
    if (object == nullptr) {
        throw vanto::CError(vanto::String(u"The cursor stands on no item."));
    }
    return *object;
}

bool CFacebookFileObjectCursor::next() {
    // The index stops at the count, so calling next() again after the end keeps returning false.
    // With two items it goes -1, 0, 1, 2; an empty list ends on the first call.
    if (m_index < m_items->getCount()) {
        ++m_index;
    }
    return m_index < m_items->getCount();
}

std::int32_t CFacebookFileSystem::connect(vanto::gui::IWindow* parent) {
    // A second call does not log in again; it reports kFailed although the connection stands.
    if (m_connected) {
        return kFailed;
    }
    // A login that was not completed leaves the flag false, so connect() can be tried again.
    m_connected = m_portal->login(parent);
    return m_connected ? kConnected : kLoginNotCompleted;
}

// Looks at the scheme alone. An address such as "facebook:other/" passes here but gets null from
// the functions that create objects and cursors.
bool CFacebookFileSystem::isUriSupported(const vanto::IURI& uri) {
    return uri.getScheme() == vanto::String(u"facebook");
}

vanto::P<vanto::IConstEnum> CFacebookFileSystem::getRootUris() {
    const vanto::P<vanto::IArray> roots = vanto::CArray::create(10);
    roots->add(facebookUri(u"photos/").get());
    roots->add(facebookUri(u"videos/").get());
    return roots->createConstEnum();
}

const vanto::P<vanto::IArray>& CFacebookFileSystem::albums() {
    // If fetching throws, the member stays unset and the next call asks again. Once filled, it is
    // not refreshed, so albums created later do not show up in this file system.
    if (!m_albums) {
        m_albums = m_portal->getAlbumList(vanto::String(vanto::null));
    }
    return m_albums;
}

// Builds the complete list before the cursor is returned, so errors from the portal surface here
// and not in next(). Returns null when the first segment is neither "photos" nor "videos".
vanto::P<vanto::IFileObjectCursor> CFacebookFileSystem::createFolderContentsCursor(
    const vanto::IURI& folder, const vanto::String&) {
    const FacebookSegments segments = facebookSegments(folder);
    const vanto::P<vanto::IArray> items = vanto::CArray::create(10);
    if (segments.first == u"photos" && segments.second.empty()) {
        for (std::int32_t i = 0; i < albums()->getCount(); ++i) {
            const vanto::P<CAlbum> album(vanto::interfaceCast<CAlbum>(albums()->get(i)));
            // Entries that are not albums are left out.
            if (album) {
                items->add(vanto::newObject<CFacebookAlbumFileObject>(m_portal, album).get());
            }
        }
    } else if (segments.first == u"photos") {
        // The id goes straight to the portal without a look into the album list. Each photo gets
        // it too, because its address contains the album.
        const vanto::String albumId = facebookText(segments.second);
        const vanto::P<vanto::IArray> photos = m_portal->getPhotoList(albumId);
        for (std::int32_t i = 0; i < photos->getCount(); ++i) {
            const vanto::P<CPhoto> photo(vanto::interfaceCast<CPhoto>(photos->get(i)));
            items->add(vanto::newObject<CFacebookPhotoFileObject>(albumId, photo).get());
        }
    } else if (segments.first == u"videos") {
        // Videos form one flat list, so a second segment in the address makes no difference.
        const vanto::P<vanto::IArray> videos = m_portal->getVideoList();
        for (std::int32_t i = 0; i < videos->getCount(); ++i) {
            const vanto::P<CVideo> video(vanto::interfaceCast<CVideo>(videos->get(i)));
            items->add(vanto::newObject<CFacebookVideoFileObject>(video).get());
        }
    } else {
        return nullptr;
    }
    return vanto::newObject<CFacebookFileObjectCursor>(items);
}

// Resolves a single address: "photos/" and "videos/" give the fixed folders, "photos/7/" an album,
// "photos/7/12.jpg" the photo with id 12. Returns null when nothing matches.
vanto::P<vanto::IFileObject> CFacebookFileSystem::createFileObject(const vanto::IURI& uri) {
    const FacebookSegments segments = facebookSegments(uri);
    // Cut at the first dot, so the id is what stands before it.
    const std::u16string cut = facebookCut(segments.fileName, false);
    if (segments.first == u"photos") {
        if (segments.second.empty()) {
            return vanto::newObject<CFacebookPhotosFileObject>();
        }
        // No file name means an album, found in the cached list. The slash decides: "photos/7" has
        // the file name "7" and is looked up as a photo.
        if (cut.empty()) {
            for (std::int32_t i = 0; i < albums()->getCount(); ++i) {
                const vanto::P<CAlbum> album(vanto::interfaceCast<CAlbum>(albums()->get(i)));
                if (album && album->getId() == facebookText(segments.second)) {
                    return vanto::newObject<CFacebookAlbumFileObject>(m_portal, album);
                }
            }
            return nullptr;
        }
        // The photo is found by its id alone; the album segment is not checked against it and only
        // goes into the new object's address.
        const vanto::P<vanto::CVariantMap> object = m_portal->getObject(facebookText(cut));
        return object ? vanto::P<vanto::IFileObject>(vanto::newObject<CFacebookPhotoFileObject>(
                            facebookText(segments.second), vanto::newObject<CPhoto>(object)))
                      : nullptr;
    }
    if (segments.first == u"videos") {
        if (segments.second.empty()) {
            return vanto::newObject<CFacebookVideosFileObject>();
        }
        // Takes the second segment, which for "videos/5.mp4" is the file name, and cuts it to "5".
        const vanto::P<vanto::CVariantMap> object =
            m_portal->getObject(facebookText(facebookCut(segments.second, false)));
        return object ? vanto::P<vanto::IFileObject>(vanto::newObject<CFacebookVideoFileObject>(
                            vanto::newObject<CVideo>(object)))
                      : nullptr;
    }
    return nullptr;
}

vanto::P<vanto::IURI> CFacebookFileSystem::getIconUri() {
    // A white "f" on a blue square; stored blue, green, red, alpha.
    std::array<std::uint8_t, 1024> pixels{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // A row has 16 pixels of 4 bytes, so 16 rows fill the 1024 bytes. The pixel at x = 8,
            // y = 3 starts at (3 * 16 + 8) * 4 = 224.
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * 16 + x) * 4)];
            // The stem runs down to the last row; the top stroke and the crossbar overlap it, so
            // the three join into one letter.
            const bool stem = x >= 8 && x <= 9 && y >= 3;
            const bool top = y >= 2 && y <= 3 && x >= 8 && x <= 12;
            const bool bar = y >= 7 && y <= 8 && x >= 6 && x <= 11;
            const bool white = stem || top || bar;
            pixel[0] = white ? 0xFF : 0x98, pixel[1] = white ? 0xFF : 0x59;
            pixel[2] = white ? 0xFF : 0x3B, pixel[3] = 0xFF;
        }
    }
    return vanto::globalObject<vanto::IIconFactory>()->createEmbeddedIconUri(pixels.data(), 64, 16);
}

// The address is not needed here, since the factory looks at the one passed with each stream
// request.
vanto::P<vanto::IStreamFactory> CFacebookFileSystem::createStreamFactory(const vanto::IURI&) {
    return vanto::newObject<CFacebookStreamFactory>(m_portal);
}

vanto::P<vanto::IInStream> CFacebookStreamFactory::tryCreateInStream(const vanto::IURI& uri,
                                                                     std::int32_t shareMode) {
    if (uri.getScheme() == vanto::String(u"facebook")) {
        // The id is the file name up to its last dot. A folder address has no file name and gives
        // null before the portal is asked.
        const std::u16string id = facebookCut(facebookSegments(uri).fileName, true);
        return id.empty() ? nullptr : m_portal->getSourceStream(facebookText(id));
    }
    return CStreamFactoryBaseOAuth::tryCreateInStream(uri, shareMode);
}

// Differs from tryCreateInStream in that a missing "facebook:" stream becomes an exception. Other
// schemes keep the base class's behaviour.
vanto::P<vanto::IInStream> CFacebookStreamFactory::createInStream(const vanto::IURI& uri,
                                                                  std::int32_t shareMode) {
    if (uri.getScheme() != vanto::String(u"facebook")) {
        return CStreamFactoryBaseOAuth::createInStream(uri, shareMode);
    }
    if (const vanto::P<vanto::IInStream> stream = tryCreateInStream(uri, shareMode)) {
        return stream;
    }
    throw vanto::CError(vanto::String(u"could not create facebook stream"));
}

}  // namespace portal::facebook
