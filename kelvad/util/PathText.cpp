/*
 * Handles path texts by character rules alone, except where a relative path needs the current
 * folder or a URI object needs the framework's path service. Wide and UTF-8 file URLs meet in
 * pathOfUrlRest, and the code that needs a folder or name uses splitPath. Text that is not in the
 * form a function converts generally comes back unchanged. No state is kept between calls.
 */
#include "kelvad/util/PathText.h"

#include <algorithm>
#include <vector>

#include "vanto/core/Pathes.h"
#include "vanto/core/System.h"

namespace {

constexpr std::size_t kLongPathLimit = 240;
constexpr std::size_t kMaxPath = 260;

// Only the text is folded, and only A to Z, so the prefix must be passed in lower case.
bool startsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Looks for a colon in second place only; no separator has to follow, so "C:" alone passes.
bool isDrivePath(std::u16string_view path) {
    return path.size() >= 2 && path[1] == u':';
}

void replaceAll(std::u16string& text, char16_t from, char16_t to) {
    std::replace(text.begin(), text.end(), from, to);
}

// The path of the part after "file:/" (the rules of fileUrlToPath).
std::u16string pathOfUrlRest(std::u16string rest) {
    if (rest.size() < 2) {
        return rest;
    }
    // Three slashes in the URL leave two here: "//C:/a" becomes "C:/a" and then "C:\a", while
    // "//home/a" becomes "home/a" and gets its leading slash back.
    if (rest.compare(0, 2, u"//") == 0) {
        rest.erase(0, 2);
        if (isDrivePath(rest)) {
            replaceAll(rest, u'/', u'\\');
            return rest;
        }
        // file:///home/a: a POSIX path, kept as it is.
        return u"/" + rest;
    }
    // Two slashes in the URL leave one: "/server/a" turns into "\server\a", and the added
    // backslash completes "\\server\a".
    replaceAll(rest, u'/', u'\\');
    return u"\\" + rest;
}

// "." and ".." folded, doubled separators dropped; the path begins with "/".
std::u16string normalisePosixPath(const std::u16string& path) {
    // Used as a stack: for "/a/./b//../c/" it holds a and b, ".." removes b, c is added, and the
    // result is "/a/c/". A ".." with nothing left to remove is ignored, so the path cannot climb
    // above the root.
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        // After the last separator find gives npos, which min turns into the length; start then
        // moves one past it and the loop ends.
        const std::size_t end = std::min(path.find(u'/', start), path.size());
        const std::u16string part = path.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::u16string out;
    for (const std::u16string& part : parts) {
        out += u"/" + part;
    }
    if (out.empty()) {
        out = u"/";
    } else if (path.back() == u'/') {
        // A non-empty result means the path had at least one part, so back() is valid here.
        out += u"/";
    }
    return out;
}

}  // namespace

bool isLocalFilePath(const std::u16string& path) {
    if (path.compare(0, 5, u"file:") == 0) {
        return true;
    }
    // Drive and "file:" texts hold a colon themselves, so they must be accepted before the last
    // test, which rejects any colon.
    if (isDrivePath(path)) {
        return true;
    }
    if (path.compare(0, 2, u"\\\\") == 0) {
        return true;
    }
    return path.find(u':') == std::u16string::npos;
}

std::u16string fileUrlToPath(const std::u16string& url) {
    if (!startsWithNoCase(url, u"file:/")) {
        return url;
    }
    return pathOfUrlRest(url.substr(6));
}

std::u16string fileUrlObjectToPath(std::string_view utf8Url) {
    return fileUrlToPath(utf8ToWstring(utf8Url));
}

std::string fileUrlToPathNarrow(std::string_view url) {
    const std::u16string wide = utf8ToWstring(url);
    // Two slashes are required here, while fileUrlToPath is content with one. The cut below still
    // removes only six characters, so the second slash remains for pathOfUrlRest to tell the forms
    // apart. Other text returns with its original bytes, without a trip through UTF-16.
    if (!startsWithNoCase(wide, u"file://")) {
        return std::string(url);
    }
    return wstringToUtf8(pathOfUrlRest(wide.substr(6)));
}

std::u16string toAbsolutePath(const std::u16string& path) {
    if (path.compare(0, 7, u"file://") == 0 || path.find(u':') != std::u16string::npos) {
        return path;
    }
    if (!path.empty() && (path[0] == u'/' || path.compare(0, 2, u"\\\\") == 0)) {
        // Network paths skip the folding, which splits at "/" only and would put a "/" in front of
        // them.
        return path[0] == u'/' ? normalisePosixPath(path) : path;
    }
    const vanto::P<vanto::IURI> current = vanto::getSystem()->getCurrentFolder();
    if (!current) {
        return {};
    }
    std::u16string folder = pathTextFromUri(current);
    if (folder.empty()) {
        return {};
    }
    // With the folder "/home/a", "../b" is joined to "/home/a/../b" and folds to "/home/b". An
    // empty path gives the folder with a slash at its end.
    return normalisePosixPath(folder + u"/" + path);
}

std::u16string addLongPathPrefix(const std::u16string& path) {
    // The length counts UTF-16 units: 239 stay as they are, 240 get the prefix. The second test
    // keeps a prefix from being added twice.
    if (path.size() < kLongPathLimit || path.compare(0, 4, u"\\\\?\\") == 0) {
        return path;
    }
    if (path.compare(0, 2, u"\\\\") == 0) {
        // One of the two leading backslashes is dropped, since the other one separates "UNC" from
        // the server: "\\server\a" becomes "\\?\UNC\server\a".
        return u"\\\\?\\UNC" + path.substr(1);
    }
    if (isDrivePath(path)) {
        return u"\\\\?\\" + path;
    }
    return path;
}

std::u16string removeLongPathPrefix(const std::u16string& path) {
    if (path.compare(0, 4, u"\\\\?\\") != 0) {
        return path;
    }
    // Must be tested before the plain prefix is cut, because both begin with the same four
    // characters. Dropping seven leaves "\server\a", which needs one more backslash in front.
    if (path.compare(0, 7, u"\\\\?\\UNC") == 0) {
        return u"\\" + path.substr(7);
    }
    return path.substr(4);
}

void splitPath(const std::u16string& path, std::u16string& folder, std::u16string& name) {
    const std::size_t separator = path.find_last_of(u"/\\");
    if (separator == std::u16string::npos) {
        folder.clear();
        name = path;
        return;
    }
    // path is read again after folder is written, so folder must not be the same string as path.
    // Put together, folder and name give the path again.
    folder = path.substr(0, separator + 1);
    name = path.substr(separator + 1);
}

std::u16string fileExtensionW(const std::u16string& path) {
    std::u16string folder;
    std::u16string name;
    splitPath(path, folder, name);
    // Only the name is searched: "a.b/c" has no extension here, while extensionFromLastDot gives
    // ".b/c". A name such as ".profile" is an extension as a whole.
    const std::size_t dot = name.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : name.substr(dot);
}

std::u16string fileExtension(const std::u16string& path) {
    return fileExtensionW(path);
}

std::u16string extensionFromLastDot(const std::u16string& text) {
    const std::size_t dot = text.rfind(u'.');
    return dot == std::u16string::npos ? std::u16string() : text.substr(dot);
}

std::u16string stripTrailingSeparator(const std::u16string& path) {
    // At most one character goes, so "a//" becomes "a/" and the root "/" becomes empty.
    if (!path.empty() && (path.back() == u'\\' || path.back() == u'/')) {
        return path.substr(0, path.size() - 1);
    }
    return path;
}

std::u16string compactPathToWidth(const std::u16string& path, int width,
                                  const TextWidthMeasure& measure) {
    // The cheap tests stand first, so the measure is not called when they already decide.
    if (width <= 0 || path.size() >= kMaxPath || measure(path) <= width) {
        return path;
    }
    std::u16string folder;
    std::u16string name;
    splitPath(path, folder, name);
    const std::u16string ellipsis = u"...";
    if (!folder.empty()) {
        const char16_t separator = folder.back();
        // Drop folder characters from the end of the folder part until the rest fits.
        for (std::size_t keep = folder.size() - 1; keep-- > 0;) {
            const std::u16string candidate = folder.substr(0, keep) + ellipsis + separator + name;
            if (candidate.size() < path.size() && measure(candidate) <= width) {
                return candidate;
            }
        }
        // Tried without the length condition, which also serves a folder of one character, for
        // which the loop above has nothing to try.
        const std::u16string bare = ellipsis + separator + name;
        if (measure(bare) <= width) {
            return bare;
        }
    }
    // The name alone does not fit: its end gives way.
    for (std::size_t keep = name.size(); keep-- > 0;) {
        const std::u16string candidate = name.substr(0, keep) + ellipsis;
        if (measure(candidate) <= width) {
            return candidate;
        }
    }
    // Returned even when the dots alone are wider than the width, so the result can exceed it.
    return ellipsis;
}

std::u16string shortPathName(const std::u16string& path) {
    return path;
}

std::u16string removeInvalidFileNameChars(const std::u16string& name) {
    std::u16string out;
    out.reserve(name.size());
    // Surrogates are not among the removed characters, so pairs survive this walk by units. "a:b?"
    // gives "ab", and a name of nothing but removed characters gives an empty text.
    for (const char16_t c : name) {
        if (c >= 0x20 &&
            std::u16string_view(u"*\\:;?/<>|\"").find(c) == std::u16string_view::npos) {
            out += c;
        }
    }
    return out;
}

std::u16string pathTextFromUri(const vanto::P<vanto::IURI>& uri) {
    if (!uri) {
        return {};
    }
    return vanto::globalObject<vanto::IPathes>()->uriToPath(*uri, false).toStdU16String();
}
