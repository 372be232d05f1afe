/*
 * Presents a Dropbox account as folders, files, thumbnails and streams, with the portal object
 * making the signed requests behind them. A folder listing is one metadata request whose answer
 * becomes a cursor; the cursor builds its file objects up front and puts them into the portal's
 * cache. Looking up a single URI tries that cache before it asks the service. Login has to come
 * first, because requests and thumbnail addresses are signed with the portal's OAuth client.
 * Failures inside the portal are thrown and pass through these classes to the caller.
 */
#include "portal/dropbox/DropBoxFileSystem.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "vanto/core/Array.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Icon.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/DateTimeParserRFC2822.h"
#include "vanto/data/FileTypes.h"
#include "vanto/data/MimeType.h"
#include "vanto/data/VariantContainers.h"

namespace portal::dropbox {

namespace {

// The trailing slash matters: relative names resolve below this URI only when it ends as a folder,
// and createFileObject compares the root path with the slash included.
const char16_t* const kRoot = u"dropbox:/dropbox/";
constexpr std::int32_t kStockClosedFolder = 3;
constexpr std::int32_t kStockOpenFolder = 4;

struct SThumbnailSize {
    const char16_t* name;
    std::int32_t width;
    std::int32_t height;
};
// The names are sent to the service as its "size" parameter, so they have to match its spelling.
// The ascending order also decides ties in getThumbnail.
constexpr std::array<SThumbnailSize, 5> kThumbnailSizes{
    {{u"small", 32, 32}, {u"s", 64, 64}, {u"m", 128, 128}, {u"l", 640, 480}, {u"xl", 1024, 768}}};

// Only the path is tested, not the scheme. The root itself passes; "/dropbox" without the closing
// slash does not.
bool isBelowRoot(const vanto::IURI& uri) {
    return uri.getPath().toStdU16String().rfind(u"/dropbox/", 0) == 0;
}

vanto::P<vanto::IURI> folderIcon(bool open) {
    return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(open ? kStockOpenFolder
                                                                            : kStockClosedFolder);
}

// Microseconds, with 0 for a null, empty or unreadable text. Because parser errors end here, a bad
// date does not cost a file object its thumbnails, which are read after it.
std::int64_t dateOf(const vanto::String& text) {
    if (text.isNull() || text.isEmpty()) {
        return 0;
    }
    try {
        vanto::CDateTimeParserRFC2822 parser;
        return parser.parse(text).toMicroseconds();
    } catch (const vanto::CException&) {
        return 0;
    }
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    // A text of spaces alone leaves both positions at npos, and substr would throw for that start,
    // hence the separate case. For " 2.5 " the positions are 1 and 3, so three characters are
    // kept.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The listing of the folder, or null when the service answers nothing.
vanto::P<vanto::IFileObjectCursor> listFolder(const vanto::P<CDropBox>& portal,
                                              const vanto::IURI& folder) {
    // The path brings its own leading slash, so "/dropbox/a/" becomes "metadata/dropbox/a/", which
    // the portal resolves against its API base.
    const vanto::P<vanto::IVariant> listing =
        portal->request(vanto::String(u"metadata") + folder.getPath(), {}, false);
    if (!listing) {
        return nullptr;
    }
    return vanto::newObject<CDropBox::CFileObjectCursor>(portal, folder, listing.get());
}

}  // namespace

// Suffixes are compared with case, "bytes" first, then the units in rising order, and a text
// without any of them has to be a plain integer.
std::int64_t parseDropBoxSize(const vanto::String& text) {
    const std::string value = text.toStdString();
    const auto endsWith = [&value](const char* unit) {
        const std::string suffix(unit);
        return value.size() >= suffix.size() &&
               value.compare(value.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    const auto integer = [](const std::string& digits) {
        std::int64_t number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // from_chars stops at the first character it can't use, so the end pointer is checked to
        // refuse trailing text such as "12x". A number too large for 64 bits reports an error and
        // is refused as well.
        if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
            throw vanto::CError(vanto::String(u"Invalid size"));
        }
        return number;
    };
    if (endsWith("bytes")) {
        // "0 bytes" loses its five-letter suffix, leaving "0 ", and trimming makes it "0". The
        // trim is needed because the integer check accepts no spaces.
        return integer(trimmed(value.substr(0, value.size() - 5)));
    }
    static constexpr std::array<const char*, 4> kUnits{"KB", "MB", "GB", "TB"};
    double factor = 1;
    for (const char* unit : kUnits) {
        // Multiplied before the test, so the first unit already stands for 1024 and the second for
        // 1048576. "2.5 KB" gives 2.5 * 1024 = 2560.
        factor *= 1024;
        if (endsWith(unit)) {
            const std::string number = trimmed(value.substr(0, value.size() - 2));
            double amount = 0;
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), amount);
            if (error != std::errc() || end != number.data() + number.size() || number.empty()) {
                throw vanto::CError(vanto::String(u"Invalid size"));
            }
            // Fractions of a byte are dropped: "1.3 KB" is 1331.2 and yields 1331.
            return static_cast<std::int64_t>(std::trunc(amount * factor));
        }
    }
    return integer(value);
}

vanto::P<vanto::IFileSystem> CDropBox::createFileSystem() {
    return vanto::newObject<CFileSystem>(vanto::P<CDropBox>(this));
}

// The file system.

std::int32_t CDropBox::CFileSystem::connect(vanto::gui::IWindow* parent) {
    // A login that isn't completed returns before m_connected is touched, so the earlier state
    // stays.
    if (!m_portal->login(parent)) {
        return kLoginNotCompleted;
    }
    // This request tries out the login with a real call. If the service refuses it, request throws
    // and m_connected keeps its former value.
    m_connected = m_portal->request(u"account/info", {}, false) != nullptr;
    return kConnected;
}

bool CDropBox::CFileSystem::isUriSupported(const vanto::IURI& uri) {
    return uri.getScheme() == vanto::String(u"dropbox");
}

vanto::P<vanto::IConstEnum> CDropBox::CFileSystem::getRootUris() {
    const vanto::P<vanto::IArray> roots = vanto::CArray::create(1);
    roots->add(vanto::newObject<vanto::CURI>(vanto::String(kRoot)).get());
    return roots->createConstEnum();
}

vanto::P<vanto::IFileObjectCursor> CDropBox::CFileSystem::createFolderContentsCursor(
    const vanto::IURI& folder, const vanto::String&) {
    return isBelowRoot(folder) ? listFolder(m_portal, folder) : nullptr;
}

vanto::P<vanto::IFileObject> CDropBox::CFileSystem::createFileObject(const vanto::IURI& uri) {
    const vanto::String path = uri.getPath();
    if (path == vanto::String(u"/dropbox/")) {
        return vanto::newObject<CRootFileObject>();
    }
    // "/dropbox/" has nine characters, so a shorter path can't lie below the root. The check also
    // guarantees a non-empty path for the back() call further down.
    if (path.getLength() < 9) {
        return nullptr;
    }
    // Hits come from earlier folder listings and save a request, but they show the item as it was
    // when listed. An object made below is not added to the cache.
    if (vanto::P<vanto::IFileObject> cached = m_portal->findCachedFileObject(uri)) {
        return cached;
    }
    const vanto::P<vanto::IVariant> metadata =
        m_portal->request(vanto::String(u"metadata") + path, {vanto::String(u"list=false")}, false);
    // The trailing slash is the only sign of a folder here. From "/dropbox/a/b/" the step "../"
    // leads to "/dropbox/a/", and from "/dropbox/a/c.txt" the step "./" leads to the same folder.
    // CFileObject then appends the item's name to that parent.
    const bool folder = path.toStdU16String().back() == u'/';
    const vanto::CURI parent(uri, vanto::CURI(vanto::String(folder ? u"../" : u"./")));
    return vanto::newObject<CFileObject>(m_portal, parent, metadata.get());
}

vanto::P<vanto::IURI> CDropBox::CFileSystem::getIconUri() {
    // A small blue box with a lighter lid, drawn in blue, green, red, alpha order.
    std::array<std::uint8_t, 16 * 16 * 4> pixels{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Four bytes per pixel, row by row: x = 2, y = 3 starts at (3 * 16 + 2) * 4 = 200.
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * 16 + x) * 4)];
            // The box covers columns 2 to 13 and rows 3 to 13, its lid rows 3 to 5. Pixels outside
            // get the body colour too, but alpha 0 keeps them invisible.
            const bool inside = x >= 2 && x <= 13 && y >= 3 && y <= 13;
            const bool lid = inside && y <= 5;
            pixel[0] = lid ? 0xF0 : 0xD8;
            pixel[1] = lid ? 0xB0 : 0x78;
            pixel[2] = lid ? 0x50 : 0x1E;
            pixel[3] = inside ? 0xFF : 0x00;
        }
    }
    return vanto::globalObject<vanto::IIconFactory>()->createEmbeddedIconUri(pixels.data(), 64, 16);
}

vanto::P<vanto::IStreamFactory> CDropBox::CFileSystem::createStreamFactory(const vanto::IURI&) {
    // The factory shares this portal and with it the login, so its streams are signed by the same
    // client.
    return vanto::newObject<CStreamFactory>(m_portal);
}

// File objects.

CDropBox::CFileObject::CFileObject(const vanto::P<CDropBox>& portal, const vanto::IURI& folder,
                                   const vanto::IVariant* metadata)
    : m_portal(portal) {
    const auto* const item = vanto::strictCast<const vanto::CVariantMap>(metadata);
    if (item == nullptr) {
        throw vanto::CCastError(metadata, typeid(vanto::CVariantMap));
    }
    // An item without the flag counts as a file. Kind, name and URI are set before the try block,
    // so an error there leaves the object usable.
    m_isFile = !item->getBool(u"is_dir", false);
    const vanto::String path = item->getString(u"path", u"");
    m_name = vanto::CURI(vanto::String(vanto::null), path, vanto::String(vanto::null),
                         vanto::String(vanto::null), vanto::String(vanto::null),
                         vanto::String(vanto::null), vanto::String(vanto::null))
                 .getFileName();
    // Folders get a trailing slash, which createFileObject relies on to recognise them and which
    // lets their children resolve below them: "b/" in "/dropbox/a/" gives "/dropbox/a/b/".
    const vanto::CURI relative(vanto::String(vanto::null), m_isFile ? m_name : m_name + u"/",
                               vanto::String(vanto::null), vanto::String(vanto::null),
                               vanto::String(vanto::null), vanto::String(vanto::null),
                               vanto::String(vanto::null));
    m_uri = vanto::newObject<vanto::CURI>(folder, relative);
    try {
        // The size is read first, so when it throws, the date and the thumbnails are skipped with
        // it.
        m_size = parseDropBoxSize(item->getString(u"size", u""));
        m_modified = dateOf(item->getString(u"modified", u""));
        if (item->getBool(u"thumb_exists", false)) {
            for (const SThumbnailSize& size : kThumbnailSizes) {
                // A placeholder such as "thumb:/m?size=m", which only carries the size name. The
                // real address is built and signed in getThumbnail, so listing a folder signs
                // nothing per thumbnail.
                const vanto::CURI uri(vanto::String(u"thumb:/") + size.name + u"?size=" +
                                      size.name);
                m_thumbnails.push_back(vanto::newObject<vanto::CThumbnail>(
                    &uri, vanto::CSize{size.width, size.height},
                    vanto::CMimeType(vanto::String(u"image/jpeg"))));
            }
        }
    } catch (const vanto::CException&) {
        // The rest of the metadata stays unread.
    }
}

vanto::P<vanto::IURI> CDropBox::CFileObject::getIconUri(bool open) {
    if (!m_isFile) {
        return folderIcon(open);
    }
    // Files take the icon of their registered type, whatever the open flag says; an unknown type
    // gives null.
    const vanto::P<vanto::IFileType> type = vanto::getFileTypesManager()->getFileTypeOf(*m_uri);
    return type ? type->getIconUri() : nullptr;
}

vanto::String CDropBox::CFileObject::getTypeName() {
    const vanto::P<vanto::IFileType> type = vanto::getFileTypesManager()->getFileTypeOf(*m_uri);
    return type ? type->getDescription() : vanto::String(vanto::null);
}

vanto::P<vanto::IThumbnail> CDropBox::CFileObject::getThumbnail(std::int32_t size) {
    const vanto::CThumbnail* nearest = nullptr;
    double distance = 99999999.0;
    for (const vanto::P<vanto::CThumbnail>& thumbnail : m_thumbnails) {
        const vanto::CSize offered = thumbnail->getSize();
        const double dx = static_cast<double>(offered.width - size);
        const double dy = static_cast<double>(offered.height - size);
        // Distance between the offered size and a square of the wanted one. For 100, "s" is about
        // 50.9 away and "m" about 39.6, so "m" wins. The strict comparison keeps the earlier entry
        // on a tie: 48 lies equally far from "small" and "s" and takes "small".
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d < distance) {
            distance = d;
            nearest = thumbnail.get();
        }
    }
    if (nearest == nullptr) {
        return nullptr;
    }
    // Signed anew on each call and not downloaded here. Without a login client the signing throws.
    const vanto::String url = m_portal->signGetUrl(
        *m_portal->buildApiUri(vanto::String(u"thumbnails") + m_uri->getPath(), true),
        {vanto::String(u"format=JPEG"),
         vanto::String(u"size=") + nearest->getUri()->getQueryParameter(u"size")});
    const vanto::CURI signedUri(url);
    return vanto::newObject<vanto::CThumbnail>(&signedUri, nearest->getSize(),
                                               nearest->getMimeType());
}

vanto::String CDropBox::CRootFileObject::getName() {
    return vanto::lookupText(vanto::String(u"portal.dropbox.root"), vanto::String(u"Root folder"));
}

vanto::P<vanto::IURI> CDropBox::CRootFileObject::getUri() {
    return vanto::newObject<vanto::CURI>(vanto::String(kRoot));
}

vanto::P<vanto::IURI> CDropBox::CRootFileObject::getIconUri(bool open) {
    return folderIcon(open);
}

// Cursors.

CDropBox::CFileObjectCursor::CFileObjectCursor(const vanto::P<CDropBox>& portal,
                                               const vanto::IURI& folder,
                                               const vanto::IVariant* listing)
    : m_portal(portal), m_folder(folder.clone()) {
    const auto* const answer = vanto::strictCast<const vanto::CVariantMap>(listing);
    if (answer == nullptr) {
        throw vanto::CCastError(listing, typeid(vanto::CVariantMap));
    }
    const vanto::P<vanto::CVariantArray> contents = answer->getArray(u"contents");
    // A listing without "contents" makes an empty cursor. An item that is no map throws out of the
    // constructor, so there is no partial cursor.
    for (std::int32_t i = 0; contents && i < contents->getCount(); ++i) {
        const auto item = vanto::newObject<CFileObject>(m_portal, *m_folder, contents->at(i));
        // Listing a folder again replaces the cached objects of the same URIs with fresh ones.
        m_portal->cacheFileObject(item);
        m_items.push_back(item);
    }
}

bool CDropBox::CFileObjectCursor::next() {
    // The position starts at -1 and stops at the item count. With two items the calls give true,
    // true, false, and further calls stay false.
    if (m_current < static_cast<std::int32_t>(m_items.size())) {
        ++m_current;
    }
    return m_current < static_cast<std::int32_t>(m_items.size());
}

vanto::P<vanto::IFileObjectCursor> CDropBox::CFileObjectCursor::createSubFolderCursor() {
    // Sends a new metadata request for the current item, and throws when the cursor stands on
    // none.
    return listFolder(m_portal, *current().getUri());
}

CDropBox::CFileObject& CDropBox::CFileObjectCursor::current() const {
    if (m_current < 0 || m_current >= static_cast<std::int32_t>(m_items.size())) {
        throw vanto::CError(vanto::String(u"The cursor stands on no item."));
    }
    return *m_items[static_cast<std::size_t>(m_current)];
}

// Streams.

CStreamFactory::CStreamFactory(const vanto::P<CDropBox>& portal)
    : m_portal(portal ? portal : vanto::newObject<CDropBox>()) {}

vanto::P<vanto::IInStream> CStreamFactory::tryCreateInStream(const vanto::IURI& uri,
                                                             std::int32_t shareMode) {
    // The scheme decides: "dropbox" URIs go to the portal, which does not receive the share mode,
    // and other URIs take the base class's way.
    if (uri.getScheme() == vanto::String(u"dropbox")) {
        return m_portal->createFileInStream(uri);
    }
    return CStreamFactoryBaseOAuth::tryCreateInStream(uri, shareMode);
}

vanto::P<vanto::IInStream> CStreamFactory::createInStream(const vanto::IURI& uri,
                                                          std::int32_t shareMode) {
    if (uri.getScheme() == vanto::String(u"dropbox")) {
        return m_portal->createFileInStream(uri);
    }
    return CStreamFactoryBaseOAuth::createInStream(uri, shareMode);
}

}  // namespace portal::dropbox
