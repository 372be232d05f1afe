/*
 * Moves a URI from one folder to the same place below another. The path below the source folder is
 * taken as text, or for a relative URI its own path, then made fit for the target, cleaned of "."
 * and ".." and joined to the target folder. Query and fragment travel beside the path and may be
 * dropped or replaced on the way. Paths are compared as lists of cleaned segments, both to find
 * the part below the source and to check the joined result. Null is the answer to input that does
 * not fit; the code here throws nothing itself.
 */
#include "vanto/win32/UriRebase.h"

#include <string>
#include <string_view>
#include <vector>

#include "vanto/core/URI.h"
#include "vanto/win32/FileNameRules.h"

namespace vanto::win32 {
namespace {

using Segments = std::vector<std::u16string>;

String textOf(const std::u16string& text) {
    return String(text.data(), static_cast<std::int32_t>(text.size()));
}

// Null equals only null, so a missing authority differs from an empty one. The check comes first
// because the comparison below dereferences both strings.
bool sameText(const String& a, const String& b, bool ignoreCase) {
    if (a.isNull() || b.isNull()) {
        return a.isNull() == b.isNull();
    }
    return ignoreCase ? a->equalsIgnoreCase(*b, 0, -1) : a == b;
}

bool isAbsoluteFolder(const IURI* folder) {
    return folder && !folder->isEmpty() && !folder->isRelative() && folder->isHierarchical() &&
           folder->isFolder();
}

// The segments of a decoded path: empty and "." segments dropped, each ".." taking the
// segment before it away, or dropped itself at the top.
Segments cleanSegments(std::u16string_view path) {
    Segments segments;
    while (!path.empty()) {
        const std::size_t slash = path.find(u'/');
        const std::u16string_view segment = path.substr(0, slash);
        // After the last segment the path becomes empty, which ends the loop; a trailing slash
        // therefore leaves no segment behind.
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
        if (segment.empty() || segment == u".") {
            continue;
        }
        if (segment == u"..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
            continue;
        }
        segments.emplace_back(segment);
    }
    return segments;
}

std::u16string joinSegments(const Segments& segments, bool folder) {
    std::u16string path;
    for (const std::u16string& segment : segments) {
        if (!path.empty()) {
            path += u'/';
        }
        path += segment;
    }
    // The slash is added only after a segment: an empty list stays "" even for a folder, since "/"
    // would make the relative path absolute.
    if (folder && !path.empty()) {
        path += u'/';
    }
    return path;
}

// The decoded path of uri below the folder, or false when uri does not lie inside it.
bool pathBelow(const IURI& uri, const IURI& folder, std::u16string& below) {
    if (!uri.isHierarchical() || !sameText(uri.getScheme(), folder.getScheme(), true) ||
        !sameText(uri.getAuthority(), folder.getAuthority(), true)) {
        return false;
    }
    const Segments own = cleanSegments(uri.getPath().toStdU16String());
    const Segments base = cleanSegments(folder.getPath().toStdU16String());
    // Whole segments are compared, with case, so "/a/bc" is not below "/a/b". Equal paths pass and
    // give an empty rest.
    if (own.size() < base.size()) {
        return false;
    }
    for (std::size_t i = 0; i < base.size(); ++i) {
        if (own[i] != base[i]) {
            return false;
        }
    }
    // With the base "/a/b/", "/a/b/c/d.txt" has the segments a, b, c, d.txt; the first two are
    // skipped and "c/d.txt" remains.
    below =
        joinSegments(Segments(own.begin() + static_cast<std::ptrdiff_t>(base.size()), own.end()),
                     uri.isFolder());
    return true;
}

}  // namespace

P<IURI> rebaseUri(const IURI& uri, const IURI* sourceFolder, const IURI& targetFolder) {
    if (uri.isEmpty() || !isAbsoluteFolder(&targetFolder)) {
        return nullptr;
    }
    if (sourceFolder && sourceFolder->isEmpty()) {
        sourceFolder = nullptr;
    }
    std::u16string path;
    if (!uri.isRelative()) {
        if (!isAbsoluteFolder(sourceFolder) || !pathBelow(uri, *sourceFolder, path)) {
            return nullptr;
        }
    } else {
        path = uri.getPath().toStdU16String();
    }
    String query = uri.getQuery();
    String fragment = uri.getFragment();

    const String sourceScheme = sourceFolder ? sourceFolder->getScheme() : String(null);
    // Without a source folder the scheme is null and differs from "file", so a relative URI alone
    // also has its names made valid.
    if (isFileScheme(targetFolder) && !sameText(sourceScheme, targetFolder.getScheme(), true)) {
        // Names of a foreign file system: what a local name must not hold becomes "_" and the
        // character's code.
        const String valid = makeValidPath(textOf(path), String(null), false);
        path = valid.replaceAll(String("%"), String("_")).toStdU16String();
        query = String(null);
        fragment = String(null);
    }
    if ((targetFolder.isScheme(String("wpd")) || targetFolder.isScheme(String("wmd"))) &&
        targetFolder.hasFragment()) {
        query = String(null);
        fragment = targetFolder.getFragment();
    }

    // Read before the cleaning, which loses the trailing slash: "a/./b/" becomes the segments a
    // and b, and this flag restores "a/b/".
    const bool folder = !path.empty() && path.back() == u'/';
    const std::u16string below = joinSegments(cleanSegments(path), folder);
    const CURI relative(String(null), textOf(below), String(null), String(null), String(null),
                        query, fragment);
    const P<IURI> result = newObject<CURI>(targetFolder, relative);

    // The joined URI must still lie inside the target folder.
    std::u16string check;
    // Only the yes or no matters here; the path written to check is not used.
    if (!pathBelow(*result, targetFolder, check)) {
        return nullptr;
    }
    return result;
}

}  // namespace vanto::win32
