/*
 * Turns typed text and URIs into folder locations that the tree can look up. Typed text is tried
 * as a URI with a known scheme first and as a local path after that, with a leading "~" replaced
 * by the home folder; both ways end in checkFolderLocation, which lets only existing places
 * through. Unusable input gives a null pointer instead of an exception. The other functions bring
 * URIs into folder form, list a file system's roots and classify names.
 */
#include "common/components/wx/FolderLocation.h"

#include <string>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"

namespace common::components::wx {
namespace {

// The kind of the system's standard folders that is the user's home.
constexpr std::int32_t kHomeFolderKind = 9;

bool existsAsFileOrFolder(const vanto::IURI& uri) {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    return system->fileExists(uri) || system->folderExists(uri);
}

bool isTypedUriScheme(const vanto::IURI& uri) {
    for (const char* scheme : {"file", "wia", "wpd", "wmd"}) {
        if (uri.isScheme(vanto::String(scheme))) {
            return true;
        }
    }
    return false;
}

}  // namespace

vanto::P<vanto::IURI> checkFolderLocation(const vanto::IURI& uri) {
    if (existsAsFileOrFolder(uri)) {
        return uri.clone();
    }
    vanto::String text = uri.toString();
    const std::u16string units = text.toStdU16String();
    if (units.empty() || units.back() != u'/') {
        text += u"/";
    }
    vanto::P<vanto::IURI> folder;
    try {
        vanto::newURIFromString(folder, text);
    } catch (const vanto::CException&) {
        return nullptr;
    }
    if (folder->isScheme(vanto::String("file")) && existsAsFileOrFolder(*folder)) {
        return folder;
    }
    return nullptr;
}

// A URI with a known scheme is decided by checkFolderLocation alone, and null there is final. Text
// that is no URI, or has another scheme or none, such as "~/docs", goes on to be read as a path.
vanto::P<vanto::IURI> parseLocation(const vanto::String& text) {
    if (text.isNull() || text.isEmpty()) {
        return nullptr;
    }
    vanto::P<vanto::IURI> uri;
    try {
        vanto::newURIFromString(uri, text);
    } catch (const vanto::CException&) {
        uri = nullptr;
    }
    if (uri && uri->hasScheme() && isTypedUriScheme(*uri)) {
        return checkFolderLocation(*uri);
    }
    vanto::P<vanto::IURI> local;
    try {
        local = vanto::globalObject<vanto::IPathes>()->pathToUri(expandHomeFolder(text));
    } catch (const vanto::CException&) {
        return nullptr;
    }
    return local ? checkFolderLocation(*local) : nullptr;
}

// The length is tested first because front() needs at least one character.
bool isHiddenName(const vanto::String& name) {
    return !name.isNull() && name.getLength() > 0 && name.toStdU16String().front() == u'.';
}

// True for "/srv", "~" and "~/docs", but not for "~abc" or "docs".
bool isFullTypedPath(const vanto::String& text) {
    const std::u16string units = text.isNull() ? std::u16string() : text.toStdU16String();
    return units.starts_with(u'/') || units == u"~" || units.starts_with(u"~/");
}

// With the home folder "/home/u/", the text "~/docs" loses its tilde, the home path loses its last
// slash, and the result is "/home/u/docs". Text without a leading "~" part, or a home folder that
// cannot be found, gives the text back unchanged.
vanto::String expandHomeFolder(const vanto::String& text) {
    const std::u16string units = text.isNull() ? std::u16string() : text.toStdU16String();
    if (units != u"~" && !units.starts_with(u"~/")) {
        return text;
    }
    const vanto::P<vanto::IURI> home = vanto::getSystem()->getStandardFolder(kHomeFolderKind);
    std::u16string path =
        home ? vanto::nativePathOfURI(*home, false).toStdU16String() : std::u16string();
    if (path.empty()) {
        return text;
    }
    // Stops at one character, so a home folder of "/" does not become empty.
    while (path.size() > 1 && path.back() == u'/') {
        path.pop_back();
    }
    path += units.substr(1);
    return vanto::String(path.data(), static_cast<std::int32_t>(path.size()));
}

// The slash goes onto the path and not onto the whole text, so a query or fragment stays behind
// it: "/a#x" becomes "/a/#x". An empty path becomes "/".
vanto::P<vanto::IURI> toFolderUri(const vanto::IURI& uri) {
    const vanto::String path = uri.hasPath() ? uri.getPath() : vanto::String(u"");
    const std::u16string units = path.toStdU16String();
    if (!units.empty() && units.back() == u'/') {
        return uri.clone();
    }
    vanto::String folderPath = path;
    folderPath += u"/";
    vanto::P<vanto::IURI> folder;
    vanto::newURIFromParts(folder, uri.getScheme(), folderPath, uri.getHost(), uri.getPortText(),
                           uri.getUserInfo(), uri.getQuery(), uri.getFragment());
    return folder;
}

std::vector<vanto::P<vanto::IURI>> rootUrisOf(vanto::IFileSystem& fileSystem) {
    std::vector<vanto::P<vanto::IURI>> roots;
    const vanto::P<vanto::IConstEnum> uris = fileSystem.getRootUris();
    while (uris && uris->hasMore()) {
        const vanto::PC<vanto::IBase> item = uris->nextConst();
        // Entries that are not URIs are skipped. The others are cloned, so the list does not
        // depend on the enumeration's objects.
        if (const auto* uri = vanto::interfaceCast<vanto::IURI>(item.get())) {
            roots.push_back(uri->clone());
        }
    }
    return roots;
}

}  // namespace common::components::wx
