#include "vanto/win32/IconURIs.h"

#include <charconv>
#include <string>

namespace {

bool startsWithSlash(const vanto::String& text) {
    return text.getLength() > 0 && text->charAt(0) == u'/';
}

vanto::String withoutLeadingSlash(const vanto::String& text) {
    return startsWithSlash(text) ? text.substring(1, text.getLength()) : text;
}

template <class T>
T decimalOf(const vanto::String& text) {
    const std::string digits = text.toStdString();
    T value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return 0;
    }
    return value;
}

}  // namespace

vanto::P<vanto::CURI> makeSchemeURI(const vanto::String& scheme, const vanto::String& path) {
    using vanto::null;
    using vanto::String;
    return vanto::newObject<vanto::CURI>(scheme, path, String(null), String(null), String(null),
                                         String(null), String(null));
}

namespace vanto::win32 {

P<IURI> makeSystemIconUri(std::int32_t index) {
    P<IURI> uri;
    return newURIFromString(uri, String("winsysicon:") + String::fromInt(index));
}

P<IURI> makeIconFileUri(const String& path, std::int32_t index) {
    const P<IURI> file = uriOfNativePath(path);
    P<IURI> uri;
    return newURIFromParts(uri, String("iconfile"), file->getPath(),
                           file->hasHost() ? file->getHost() : String(), String(null), String(null),
                           String(null), String::fromInt(index));
}

std::uint64_t handleFromWinHandleUri(const IURI& uri) {
    const String path = uri.getPath();
    if (path.isNull()) {
        return 0;
    }
    return decimalOf<std::uint64_t>(withoutLeadingSlash(path));
}

std::int64_t moduleFromWinModResUri(const IURI& uri) {
    const String authority = uri.getAuthority();
    if (authority.isNull() || authority.isEmpty()) {
        return 0;
    }
    return decimalOf<std::int64_t>(authority);
}

String resourceNameFromWinModResUri(const IURI& uri) {
    const String path = uri.getPath();
    if (path.isNull()) {
        return path;
    }
    return withoutLeadingSlash(path).replaceAll("*", "#");
}

}  // namespace vanto::win32
