#include "vanto/core/URIText.h"

namespace vanto::uri_detail {
namespace {

constexpr auto npos = std::u16string::npos;

// The first occurrence of the segment (".", "..") at or after from that stands at the start
// or right after "/", and is followed by "/" or the end of the path.
std::size_t findSegment(const std::u16string& path, std::u16string_view segment, std::size_t from) {
    for (std::size_t at = path.find(segment, from); at != npos; at = path.find(segment, at + 1)) {
        const std::size_t end = at + segment.size();
        if ((at == 0 || path[at - 1] == u'/') && (end == path.size() || path[end] == u'/')) {
            return at;
        }
    }
    return npos;
}

}  // namespace

std::u16string normalisePath(std::u16string path) {
    // Every "." segment goes, with the "/" after it.
    for (std::size_t at = findSegment(path, u".", 0); at != npos; at = findSegment(path, u".", 0)) {
        path.erase(at, at + 1 < path.size() ? 2 : 1);
    }
    // Each ".." takes the segment before it away, from left to right. A ".." with nothing
    // before it (at the start, after a leading "/", or after a ".." that stays) stays.
    std::size_t start = 0;
    for (std::size_t at = findSegment(path, u"..", start); at != npos;
         at = findSegment(path, u"..", start)) {
        if (at == start || (at == start + 1 && path[start] == u'/')) {
            start = at + 2;
            continue;
        }
        // Here at >= start + 2 and path[at - 1] is the "/" that ends the previous segment.
        std::size_t previous = start;
        const std::size_t slash = path.rfind(u'/', at - 2);
        if (slash != npos && slash >= start) {
            previous = slash + 1;
        }
        if (std::u16string_view(path).substr(previous, at - 1 - previous) == u"..") {
            start = at + 2;
            continue;
        }
        const std::size_t end = at + 2 < path.size() ? at + 3 : at + 2;
        path.erase(previous, end - previous);
    }
    return path;
}

void splitPath(Fields& f) {
    f.escapedFileName.reset();
    f.escapedName.reset();
    f.escapedExtension.reset();
    f.escapedFolder.reset();
    if (f.escapedPath) {
        const std::u16string& path = *f.escapedPath;
        if (!path.empty() && path.back() == u'/') {
            if (path.size() == 1) {
                f.escapedFolder = path;
            } else if (const std::size_t slash = path.rfind(u'/', path.size() - 2); slash != npos) {
                f.escapedName = path.substr(slash + 1, path.size() - 2 - slash);
                f.escapedFolder = path.substr(0, slash + 1);
            }
        } else {
            const std::size_t slash = path.rfind(u'/');
            f.escapedFileName = slash == npos ? path : path.substr(slash + 1);
            f.escapedName = f.escapedFileName;
            if (const std::size_t dot = f.escapedFileName->rfind(u'.'); dot != npos) {
                f.escapedExtension = f.escapedFileName->substr(dot);
            }
            if (slash != npos) {
                f.escapedFolder = path.substr(0, slash + 1);
            }
        }
    }
    f.fileName = decoded(f.escapedFileName);
    f.name = decoded(f.escapedName);
    f.extension = decoded(f.escapedExtension);
    f.folder = decoded(f.escapedFolder);
}

void setEscapedPath(Fields& f, std::u16string path) {
    if (path.empty() && f.hierarchical) {
        f.escapedPath.reset();
    } else {
        f.escapedPath = std::move(path);
    }
}

}  // namespace vanto::uri_detail
