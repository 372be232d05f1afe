#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIText.h"

namespace vanto {

using namespace uri_detail;

namespace {

// Paths from this length on need the long-path forms on Windows.
constexpr std::size_t kWindowsLongPath = 240;

String foreignText(const IURI& uri, bool keepForeign) {
    return keepForeign ? uri.toString() : String("");
}

// A "file" URI on the host (present, possibly empty) with the path, or a relative URI with
// the path when there is no host and no scheme.
P<IURI> fileURI(const Text& host, const std::u16string& path, bool withScheme) {
    return newObject<CURI>(withScheme ? String("file") : String(null), makeString(path),
                           stringOf(host), String(null), String(null), String(null), String(null));
}

// "//host/rest" as host and "/rest" (the whole text after "//" is the host when it has no
// further "/").
void splitHostPath(std::u16string_view text, Text& host, std::u16string& path) {
    const std::u16string_view rest = text.substr(2);
    const std::size_t slash = std::min(rest.find(u'/'), rest.size());
    host = std::u16string(rest.substr(0, slash));
    path = u"/";
    if (slash < rest.size()) {
        path += rest.substr(slash + 1);
    }
}

}  // namespace

String nativePathOfURI(const IURI& uri, bool keepForeign) {
    if (uri.isEmpty()) {
        return String("");
    }
    if (!isLocalFileURI(uri)) {
        return foreignText(uri, keepForeign);
    }
    const String pathText = uri.getPath();
    const String hostText = uri.getHost();
    if (hostText.isEmpty()) {
        return pathText.isNull() ? String("") : pathText;
    }
    const std::u16string path = pathText.toStdU16String();
    const std::u16string host = hostText.toStdU16String();
    std::u16string result = u"//" + host;
    if (!path.starts_with(u'/')) {
        result += u'/';
    }
    return makeString(result + path);
}

P<IURI> uriOfNativePath(const String& nativePath) {
    const std::u16string text = nativePath.toStdU16String();
    if (text.starts_with(u"//")) {
        Text host;
        std::u16string path;
        splitHostPath(text, host, path);
        return fileURI(host, path, true);
    }
    if (text.starts_with(u'/')) {
        return fileURI(std::u16string(), text, true);
    }
    return fileURI(Text(), text, false);
}

String windowsPathOfURI(const IURI& uri, bool keepForeign) {
    if (uri.isEmpty()) {
        return String("");
    }
    if (!isLocalFileURI(uri)) {
        return foreignText(uri, keepForeign);
    }
    std::u16string path = uri.getPath().toStdU16String();
    if (path.starts_with(u'/')) {
        path.erase(0, 1);
    }
    const std::u16string host = uri.getHost().toStdU16String();
    if (!host.empty()) {
        path = u"\\\\" + host + u"\\" + path;
    }
    std::replace(path.begin(), path.end(), u'/', u'\\');
    if (path.size() < kWindowsLongPath) {
        return makeString(path);
    }
    if (path.starts_with(u"\\\\")) {
        return makeString(u"\\\\?\\UNC\\" + path.substr(2));
    }
    if (path.size() > 1 && path[1] == u':') {
        return makeString(u"\\\\?\\" + path);
    }
    throw CError(String("Error: Windows path is longer than MAX_PATH and the limit cannot be "
                        "circumvented (path='") +
                 makeString(path) + String("')."));
}

P<IURI> uriOfWindowsPath(const String& windowsPath) {
    std::u16string text = windowsPath.toStdU16String();
    if (text.starts_with(u"\\\\?\\")) {
        text.erase(0, 4);
        if (text.starts_with(u"UNC\\")) {
            text.replace(0, 4, u"\\\\");
        }
    }
    std::replace(text.begin(), text.end(), u'\\', u'/');
    if (text.starts_with(u"//")) {
        Text host;
        std::u16string path;
        splitHostPath(text, host, path);
        return fileURI(host, path, true);
    }
    if (text.size() > 1 && text[1] == u':') {
        return fileURI(Text(), u"/" + text, true);
    }
    return fileURI(Text(), text, false);
}

}  // namespace vanto
