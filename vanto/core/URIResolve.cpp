#include <vector>

#include "vanto/core/Tokenizer.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIText.h"

namespace vanto {

using namespace uri_detail;

namespace {

bool startsWithSlash(const Text& text) {
    return text && !text->empty() && text->front() == u'/';
}

// The segments of an escaped path: the path without one leading "/", cut at each "/". A
// final "/" ends the last segment; two "/" in a row give an empty segment.
std::vector<std::u16string> segmentsOf(const Text& path) {
    std::vector<std::u16string> segments;
    if (!path) {
        return segments;
    }
    std::u16string_view rest(*path);
    if (rest.starts_with(u'/')) {
        rest.remove_prefix(1);
    }
    CStringTokenizerEnum tokens(makeString(rest), u'/');
    while (tokens.hasMoreTokens()) {
        segments.push_back(tokens.nextToken().toStdU16String());
    }
    return segments;
}

}  // namespace

void CURI::resolve(const IURI& base) {
    Fields& f = m_fields;
    if (!f.relative) {
        return;
    }
    if (!f.scheme && !f.authority && !f.path && !f.query) {
        // A fragment-only or empty reference: the base with this reference's fragment. The
        // scheme-specific part follows the new fragment.
        Text escapedFragment = std::move(f.escapedFragment);
        assign(base);
        f.escapedFragment = std::move(escapedFragment);
        f.fragment = decoded(f.escapedFragment);
        if (f.hierarchical) {
            rebuildSchemeSpecificPart(f);
        } else {
            f.escapedSchemeSpecificPart = f.escapedPath.value_or(u"");
            if (f.escapedFragment) {
                *f.escapedSchemeSpecificPart += u'#';
                *f.escapedSchemeSpecificPart += *f.escapedFragment;
            }
        }
        f.schemeSpecificPart = decoded(f.escapedSchemeSpecificPart);
        return;
    }

    if (base.hasScheme()) {
        f.scheme = textOf(base.getScheme());
    }
    if (!f.escapedAuthority) {
        const Text baseAuthority = textOf(base.getEscapedAuthority());
        if (baseAuthority) {
            f.escapedAuthority = baseAuthority;
        }
        if (!startsWithSlash(f.escapedPath)) {
            const Text basePath = textOf(base.getEscapedPath());
            std::u16string merged;
            if (basePath) {
                const std::size_t slash = basePath->rfind(u'/');
                if (slash != std::u16string::npos) {
                    merged = basePath->substr(0, slash + 1);
                }
            } else if (baseAuthority && f.escapedPath) {
                // Below an authority a path begins with "/", or its first segment would run
                // into the host.
                merged = u"/";
            }
            if (f.escapedPath) {
                merged += *f.escapedPath;
            }
            setEscapedPath(f, normalisePath(std::move(merged)));
        }
    }
    rebuildSchemeSpecificPart(f);
    parseAuthority(f);
    computeDecoded(f, true);
    f.relative = !f.scheme;
}

void CURI::relativize(const IURI& base) {
    Fields& f = m_fields;
    if (f.relative || !base.hasScheme() || textOf(base.getScheme()) != f.scheme) {
        return;
    }
    const Text basePath = textOf(base.getEscapedPath());
    const std::vector<std::u16string> own = segmentsOf(f.escapedPath);
    const std::vector<std::u16string> baseSegments = segmentsOf(basePath);
    std::size_t common = 0;
    while (common < own.size() && common < baseSegments.size() &&
           own[common] == baseSegments[common]) {
        ++common;
    }
    if (common == 0 && !startsWithSlash(basePath)) {
        return;
    }
    std::u16string path;
    for (std::size_t i = common; i < baseSegments.size(); ++i) {
        path += u"../";
    }
    for (std::size_t i = common; i < own.size(); ++i) {
        path += own[i];
        path += u'/';
    }
    if (!path.empty() && !isFolder()) {
        path.pop_back();
    }
    f.scheme.reset();
    f.escapedAuthority.reset();
    f.relative = true;
    f.hierarchical = true;
    setEscapedPath(f, std::move(path));
    parseAuthority(f);
    rebuildSchemeSpecificPart(f);
    computeDecoded(f, true);
}

P<IURI> CURI::getFolderURI() const {
    const Fields& f = m_fields;
    if (!f.folder) {
        return nullptr;
    }
    return newObject<CURI>(getScheme(), stringOf(f.folder), getHost(), getPortText(), getUserInfo(),
                           getQuery(), getFragment());
}

P<IURI> CURI::toFolderURI() const {
    return isFolder() ? clone() : getFolderURI();
}

}  // namespace vanto
