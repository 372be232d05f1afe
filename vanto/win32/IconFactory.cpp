/*
 * Turns icon URIs into icons, choosing the source by scheme: the icon theme, a picture file,
 * pixels inside the URI or an icon handed over. tryLoadIcon does the work and gives null when it
 * finds nothing; loadIcon wraps it and raises an error instead. getStockIconUri and
 * createEmbeddedIconUri build URIs that tryLoadIcon reads back, so the two stock tables must
 * agree, and so must the writer and the reader of the embedded record.
 */
#include "vanto/win32/IconFactory.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/HexBase64.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/URI.h"
#include "vanto/win32/Icon.h"
#include "vanto/win32/IconTheme.h"
#include "vanto/win32/IconURIs.h"
#include "vanto/win32/ProgramResources.h"
#include "vanto/win32/SystemImageList.h"
#include "vanto/win32/Win32IconHandleURI.h"
#include "vanto/win32/WindowsVersion.h"

namespace vanto {

void TGlobalObjectCreator<IIconFactory>::create(P<IIconFactory>& out) {
    out = newObject<win32::CIconFactory>();
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

// The URIs of one stock icon: newer is used when the system version is at least 6.0, older
// otherwise.
struct StockIcon {
    const char* newer;
    const char* older;
};

// The position is the kind given to getStockIconUri, so rows must keep their order. Each module
// and index named here needs a row in kStockPictures, or the URI finds no theme icon.
constexpr StockIcon kStockIcons[] = {
    {"winresicon:shell32.dll,-1", "winresicon:shell32.dll,-1"},
    {"winresicon:imageres.dll,-2", "winresicon:shell32.dll,-2"},
    {"winresicon:imageres.dll,-15", "winresicon:shell32.dll,-3"},
    {"winresicon:imageres.dll,-5", "winresicon:shell32.dll,-4"},
    {"winresicon:imageres.dll,-4", "winresicon:shell32.dll,-5"},
    {"winresicon:imageres.dll,-25", "winresicon:shell32.dll,-18"},
    {"winresicon:imageres.dll,-113", "winresicon:shell32.dll,-236"},
    {"winresicon:imageres.dll,-1024", "winresicon:shell32.dll,-44"},
    {"winresicon:shell32.dll,-242", "winresicon:shell32.dll,-242"},
    {"winresicon:shell32.dll,-299", "winresicon:shell32.dll,-299"},
    {"winresicon:imageres.dll,-61", "winresicon:shell32.dll,-302"},
    {"winresicon:shell32.dll,-319", "winresicon:shell32.dll,-319"},
    {"winresicon:explorer.exe,-101", "winresicon:explorer.exe,-101"},
};
// Taken for a kind outside the table. The missing ".dll" does no harm, since the lookup strips
// that suffix anyway.
constexpr const char* kDefaultStockIcon = "winresicon:shell32,-1";

// The pictures of the stock resources, by kind: an unknown file, a document, a program, a
// folder, an open folder, the network, a drive, a disc, the trash, a search, help, a shared
// item and the desktop.
struct StockPicture {
    // Written in lower case and without ".dll" or ".exe", because it is compared with the result
    // of withoutModuleSuffix.
    const char* module;
    std::int32_t index;
    const char* themeIcon;
};

// The two modules number their icons differently: -4 is the folder in shell32 but the open folder
// in imageres. Module and index must therefore match together.
constexpr StockPicture kStockPictures[] = {
    {"shell32", -1, "text-x-generic"},
    {"shell32", -2, "x-office-document"},
    {"imageres", -2, "x-office-document"},
    {"shell32", -3, "application-x-executable"},
    {"imageres", -15, "application-x-executable"},
    {"shell32", -4, "folder"},
    {"imageres", -5, "folder"},
    {"shell32", -5, "folder-open"},
    {"imageres", -4, "folder-open"},
    {"shell32", -18, "network-workgroup"},
    {"imageres", -25, "network-workgroup"},
    {"shell32", -236, "drive-harddisk"},
    {"imageres", -113, "drive-harddisk"},
    {"shell32", -44, "media-optical"},
    {"imageres", -1024, "media-optical"},
    {"shell32", -242, "user-trash"},
    {"shell32", -299, "system-search"},
    {"shell32", -302, "help-browser"},
    {"imageres", -61, "help-browser"},
    {"shell32", -319, "folder-publicshare"},
    {"explorer", -101, "user-desktop"},
};

String withoutModuleSuffix(const String& module) {
    String name = module.toLowerCase();
    for (const char* suffix : {".dll", ".exe"}) {
        const auto length = static_cast<std::int32_t>(std::strlen(suffix));
        // The name must be longer than the suffix, so "Shell32.DLL" becomes "shell32" but a bare
        // ".dll" stays as it is.
        if (name.getLength() > length &&
            name.substring(name.getLength() - length, name.getLength()) == String(suffix)) {
            return name.substring(0, name.getLength() - length);
        }
    }
    return name;
}

// Rebuilds the URI with the scheme "file" from its path and host, so that nativePathOfURI can
// convert the path of another scheme. A null result becomes the empty string, which iconOfFile
// turns into a null icon.
std::string localPathOfUriPath(const IURI& uri) {
    P<IURI> file;
    newURIFromParts(file, String("file"), uri.getPath(), uri.hasHost() ? uri.getHost() : String(),
                    String(null), String(null), String(null), String(null));
    const String path = nativePathOfURI(*file, false);
    return path.isNull() ? std::string() : path.toStdString();
}

P<IIcon> iconOfFile(const std::string& path, std::int32_t width, std::int32_t height) {
    std::error_code error;
    // The form of is_regular_file with an error code does not throw, so a missing or unreadable
    // file just gives no icon.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    return newObject<CIcon>(path, width, height);
}

P<IIcon> iconOfTheme(const String& name, std::int32_t size) {
    if (name.isNull() || name.isEmpty()) {
        return {};
    }
    return iconOfFile(findThemeIconFile(name.toStdString(), size), size, size);
}

// Reads the record written by createEmbeddedIconUri: width and height as 32-bit numbers, lowest
// byte first, then 4 bytes per pixel. A 16 by 16 icon takes 8 + 1024 bytes.
P<IIcon> iconOfEmbeddedRecord(const String& base64) {
    const std::u16string text = base64.toStdU16String();
    const P<IMemoryBlock> block = base64Decode(text.data(), static_cast<std::int32_t>(text.size()));
    const auto size = static_cast<std::size_t>(block->getSize());
    if (size < 8) {
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block->getData());
    const auto littleEndian = [bytes](std::size_t at) {
        return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
               (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
    };
    const std::uint32_t width = littleEndian(0);
    // Signed on purpose of the test below: a stored height with its top bit set turns negative and
    // is refused.
    const auto height = static_cast<std::int32_t>(littleEndian(4));
    // The record is read as it declares itself only when the pixels are all there.
    if (width == 0 || height <= 0 || width > 0x4000 || height > 0x4000) {
        return {};
    }
    // With both sides at most 0x4000 the product is at most 1 GiB, so it cannot overflow.
    const std::size_t pixelBytes = std::size_t{width} * static_cast<std::size_t>(height) * 4;
    // The size is known to be at least 8, so the subtraction cannot wrap. Extra bytes after the
    // pixels are ignored.
    if (size - 8 < pixelBytes) {
        return {};
    }
    std::vector<std::uint8_t> pixels(bytes + 8, bytes + 8 + pixelBytes);
    return newObject<CIcon>(static_cast<std::int32_t>(width), height, std::move(pixels));
}

}  // namespace

String themeIconOfStockResource(const String& module, std::int32_t index) {
    const String name = withoutModuleSuffix(module);
    for (const StockPicture& picture : kStockPictures) {
        // Every row has a negative index, so 0 or a positive index always ends in the null text.
        if (picture.index == index && name == String(picture.module)) {
            return String(picture.themeIcon);
        }
    }
    return String(null);
}

// The version is asked once, so a factory keeps to one column of the stock table.
CIconFactory::CIconFactory() : m_newerStockIcons(isWindowsVersionAtLeast(6, 0, -1, -1)) {}

P<IIcon> CIconFactory::loadIcon(const IURI& uri, std::int32_t width, std::int32_t height) {
    // Only a null result becomes the error below; an exception from tryLoadIcon, such as for a bad
    // "winsysicon" number, passes through unchanged.
    P<IIcon> icon = tryLoadIcon(uri, width, height);
    if (!icon) {
        throw CError(lookupText(String("vanto.gui.win32.CIconFactory.loadIcon"),
                                String("Error loading icon '%URI%'."))
                         .replaceAll(String("%URI%"), uri.toString()));
    }
    return icon;
}

P<IIcon> CIconFactory::tryLoadIcon(const IURI& uri, std::int32_t width, std::int32_t height) {
    // Each scheme branch returns on every path, so only a URI of none of these schemes reaches the
    // plain file case at the end.
    if (uri.isScheme(String("winsysicon"))) {
        const std::int32_t index = String::parseInt(uri.getSchemeSpecificPart());
        // The wanted width and height play no part here: the icon is looked up at the small size.
        return iconOfTheme(CSystemImageList::get().nameAt(index), kSmallIconSize);
    }
    if (uri.isScheme(String("iconfile"))) {
        const String fragment = uri.getFragment();
        // Picture files hold one icon: the file itself is icon 0 as well as the whole file.
        if (fragment.isNull() || fragment.isEmpty() || fragment == String("-1") ||
            fragment == String("0")) {
            return iconOfFile(localPathOfUriPath(uri), kSmallIconSize, kSmallIconSize);
        }
        return {};
    }
    if (uri.isScheme(String("winresicon"))) {
        // A URI such as "winresicon:shell32.dll,-4" may have no path; the text after the scheme
        // then serves instead.
        const String path = uri.getPath().isNull() ? uri.getSchemeSpecificPart() : uri.getPath();
        const std::u16string pathText = path.toStdU16String();
        const auto commaAt = pathText.find(u',');
        const auto comma =
            commaAt == std::u16string::npos ? -1 : static_cast<std::int32_t>(commaAt);
        String module = path;
        std::int32_t index = 0;
        if (comma >= 0) {
            // "shell32.dll,-4" splits into the module "shell32.dll" and the index -4. Without a
            // comma the whole text is the module and the index stays 0.
            module = path.substring(0, comma);
            index = String::parseIntOr(path.substring(comma + 1, path.getLength()), 0);
        }
        // One side of 16 is enough for the small icon; any other request, such as 24 by 24, gets
        // 32.
        const std::int32_t size =
            (width == kSmallIconSize || height == kSmallIconSize) ? kSmallIconSize : kLargeIconSize;
        // This lookup must come before the test for index 0 below, which would refuse the negative
        // indexes of the stock icons.
        const String themeIcon = themeIconOfStockResource(module, index);
        if (!themeIcon.isNull()) {
            return iconOfTheme(themeIcon, size);
        }
        P<IURI> moduleUri;
        newURIFromParts(moduleUri, String("file"), module, String(), String(null), String(null),
                        String(null), String(null));
        if (index != 0) {
            return {};
        }
        // A program's first icon is the suite's icon from its resources; any other file
        // named as module is an icon file itself.
        const std::string modulePath = localPathOfUriPath(*moduleUri);
        if (isProgramFile(modulePath)) {
            return iconOfFile(programIconFile(modulePath, size), size, size);
        }
        return iconOfFile(modulePath, size, size);
    }
    if (uri.isScheme(String("embeddedresourceicon"))) {
        return iconOfEmbeddedRecord(uri.getPath());
    }
    if (uri.isScheme(String("winModRes"))) {
        return {};
    }
    if (uri.isScheme(String("winHandle"))) {
        // A URI that only carries the scheme but is no CWin32IconHandleURI holds no icon, so it
        // gives null.
        CWin32IconHandleURI* handleUri = queryWin32IconHandleURI(&uri);
        return handleUri ? handleUri->releaseHandle() : P<IIcon>();
    }
    const String path = nativePathOfURI(uri, false);
    if (path.isNull() || path.isEmpty()) {
        return {};
    }
    return iconOfFile(path.toStdString(), width, height);
}

P<IURI> CIconFactory::getStockIconUri(std::int32_t kind) {
    const char* text = kDefaultStockIcon;
    // The sign is tested before the cast, which would turn -1 into a huge number. With 13 rows,
    // kinds 0 to 12 are in the table and 13 gets the default.
    if (kind >= 0 && static_cast<std::size_t>(kind) < std::size(kStockIcons)) {
        const StockIcon& stock = kStockIcons[kind];
        text = m_newerStockIcons ? stock.newer : stock.older;
    }
    P<IURI> uri;
    return newURIFromString(uri, String(text));
}

P<IURI> CIconFactory::createEmbeddedIconUri(const void* pixels, std::int32_t stride,
                                            std::int32_t rows) {
    // A negative stride means that each next row lies lower in memory. The width follows from the
    // stride alone: -64 gives 64 bytes, or 16 pixels, so rows must have no padding.
    const std::int32_t rowBytes = std::abs(stride);
    const std::uint32_t width = static_cast<std::uint32_t>(rowBytes / 4);
    std::vector<std::uint8_t> record;
    const auto put = [&record](std::uint32_t value) {
        // Lowest byte first, as iconOfEmbeddedRecord reads it: 16 is stored as the hexadecimal
        // bytes 10 00 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            record.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    put(width);
    put(static_cast<std::uint32_t>(rows));
    // The pointer must be at the first row to store, which for a negative stride is the one
    // highest in memory; abs(stride) bytes are read from each row.
    const auto* row = static_cast<const std::uint8_t*>(pixels);
    for (std::int32_t i = 0; i < rows; ++i) {
        record.insert(record.end(), row, row + rowBytes);
        row += stride;
    }
    const String text = base64Encode(record.data(), static_cast<std::int32_t>(record.size()));
    return P<IURI>(makeSchemeURI(String("embeddedresourceicon"), text));
}

}  // namespace vanto::win32
