/*
 * Keeps a URI as a set of optional UTF-16 texts, most of them in both an escaped and a decoded
 * form, and answers the getters straight from that set. Parsing cuts the escaped parts out of the
 * text and derives the decoded ones from them; building from parts escapes first and then takes
 * the same last step. Both fill a local Fields and move it into m_fields only when it is complete.
 * The text forms are joined from the scheme and the escaped fields alone, so a change to a decoded
 * field shows there only if its escaped twin changes too.
 */
#include "vanto/core/URI.h"

#include "vanto/core/StringUnits.h"
#include "vanto/core/URIText.h"

namespace vanto {

using namespace uri_detail;

namespace {

constexpr auto npos = std::u16string::npos;

// Absent and empty texts both give false; the empty test must come first, since back() on an empty
// string is undefined.
bool endsWithSlash(const Text& text) {
    return text && !text->empty() && text->back() == u'/';
}

bool startsWithSlash(const Text& text) {
    return text && !text->empty() && text->front() == u'/';
}

}  // namespace

CURI::CURI() = default;

CURI::CURI(const String& text) {
    parse(text);
}

// The scheme, host and port text are taken as given; only user info, path, query and fragment are
// escaped.
CURI::CURI(const String& scheme, const String& path, const String& host, const String& portText,
           const String& userInfo, const String& query, const String& fragment) {
    Fields f;
    f.scheme = textOf(scheme);
    // Only a null scheme makes the URI relative; an empty one counts as present.
    f.relative = !f.scheme;
    f.hierarchical = true;
    f.escapedUserInfo = escaped(textOf(userInfo), kUserInfoAllowed);
    f.host = textOf(host);
    f.portText = textOf(portText);
    // A bad port text raises CParseError out of the constructor here, whereas parseAuthority
    // catches the same error and drops the parts.
    if (f.portText) {
        f.port = parsePort(*f.portText);
    }
    if (f.escapedUserInfo || f.host || f.portText) {
        std::u16string authority;
        if (f.escapedUserInfo) {
            authority += *f.escapedUserInfo;
            authority += u'@';
        }
        if (f.host) {
            authority += *f.host;
        }
        if (f.portText) {
            authority += u':';
            authority += *f.portText;
        }
        f.escapedAuthority = std::move(authority);
    }
    if (!path.isNull()) {
        std::u16string p = path.toStdU16String();
        // Without the slash the path would run into the authority: host "h" and path "a" would be
        // written "//ha".
        if (f.host && (p.empty() || p.front() != u'/')) {
            p.insert(p.begin(), u'/');
        }
        setEscapedPath(f, normalisePath(uri_detail::escape(p, kPathAllowed)));
    }
    f.escapedQuery = escaped(textOf(query), kQueryAllowed);
    f.escapedFragment = escaped(textOf(fragment), kQueryAllowed);
    // The order matters: this joins the escaped parts set above, and computeDecoded then decodes
    // the result. The false tells it that the path has already been normalised.
    rebuildSchemeSpecificPart(f);
    computeDecoded(f, false);
    m_fields = std::move(f);
}

CURI::CURI(const CURI& other) : CObject(other), IURI(other), m_fields(other.m_fields) {}

CURI::CURI(const IURI& other) {
    assign(other);
}

// The object first becomes a copy of the relative URI and is then resolved in place, so neither
// argument changes.
CURI::CURI(const IURI& base, const IURI& relative) {
    assign(relative);
    resolve(base);
}

CURI::~CURI() = default;

void CURI::assign(const CURI& other) {
    m_fields = other.m_fields;
}

// A null text from a getter becomes an absent field and an empty one stays present, so the
// difference survives the copy.
void CURI::assign(const IURI& other) {
    // Another URI of this class hands over its fields as they are: going through the getters
    // made and converted two dozen texts for every copy (a file stream copies its URI).
    if (const auto* uri = dynamic_cast<const CURI*>(&other)) {
        assign(*uri);
        return;
    }
    Fields f;
    f.scheme = textOf(other.getScheme());
    f.escapedSchemeSpecificPart = textOf(other.getEscapedSchemeSpecificPart());
    f.schemeSpecificPart = textOf(other.getSchemeSpecificPart());
    f.escapedAuthority = textOf(other.getEscapedAuthority());
    f.authority = textOf(other.getAuthority());
    f.escapedUserInfo = textOf(other.getEscapedUserInfo());
    f.userInfo = textOf(other.getUserInfo());
    f.host = textOf(other.getHost());
    f.portText = textOf(other.getPortText());
    f.port = other.getPort();
    f.escapedPath = textOf(other.getEscapedPath());
    f.path = textOf(other.getPath());
    f.escapedFileName = textOf(other.getEscapedFileName());
    f.fileName = textOf(other.getFileName());
    f.escapedName = textOf(other.getEscapedName());
    f.name = textOf(other.getName());
    f.escapedExtension = textOf(other.getEscapedExtension());
    f.extension = textOf(other.getExtension());
    f.escapedFolder = textOf(other.getEscapedFolder());
    f.folder = textOf(other.getFolder());
    f.escapedQuery = textOf(other.getEscapedQuery());
    f.query = textOf(other.getQuery());
    f.escapedFragment = textOf(other.getEscapedFragment());
    f.fragment = textOf(other.getFragment());
    f.relative = other.isRelative();
    f.hierarchical = other.isHierarchical();
    m_fields = std::move(f);
}

// A null query makes both fields absent, and textForm then writes no "?"; an empty one leaves a
// bare "?".
void CURI::setQuery(const String& query) {
    m_fields.query = textOf(query);
    m_fields.escapedQuery = escaped(m_fields.query, kQueryAllowed);
}

void CURI::parse(const String& input) {
    Fields f;
    // Escaped non-ASCII characters become literal characters; ASCII escapes stay.
    std::u16string text = uri_detail::unescape(input.toStdU16String(), 0x80);

    // Whichever of these four comes first decides. A ":" after one of the others is ordinary text,
    // so "a/b:c" has no scheme.
    const std::size_t delimiter = text.find_first_of(u":/?#");
    if (delimiter == npos || text[delimiter] != u':') {
        f.relative = true;
        f.escapedSchemeSpecificPart = std::move(text);
    } else {
        f.relative = false;
        f.scheme = text.substr(0, delimiter);
        f.escapedSchemeSpecificPart = text.substr(delimiter + 1);
    }

    // This refers into f itself, so nothing below may change escapedSchemeSpecificPart while parts
    // are still being cut from it.
    const std::u16string& part = *f.escapedSchemeSpecificPart;
    // Only a text with a scheme can be opaque, as in "mailto:x"; a "?" or "#" in it then stays in
    // the path.
    if (!f.relative && (part.empty() || part.front() != u'/')) {
        // Opaque: the whole scheme-specific part is the path.
        f.hierarchical = false;
        f.escapedPath = part;
    } else {
        f.hierarchical = true;
        std::size_t at = 0;
        bool pathFollows = true;
        if (part.starts_with(u"//")) {
            const std::size_t end = std::min(part.find_first_of(u"/?#", 2), part.size());
            f.escapedAuthority = part.substr(2, end - 2);
            parseAuthority(f);
            at = end;
            pathFollows = at < part.size() && part[at] == u'/';
        }
        if (pathFollows) {
            const std::size_t end = std::min(part.find_first_of(u"?#", at), part.size());
            setEscapedPath(f, part.substr(at, end - at));
            at = end;
        }
        if (at < part.size() && part[at] == u'?') {
            // Only "#" ends the query, so a further "?" belongs to it.
            const std::size_t end = std::min(part.find(u'#', at + 1), part.size());
            f.escapedQuery = part.substr(at + 1, end - at - 1);
            at = end;
        }
        if (at < part.size() && part[at] == u'#') {
            f.escapedFragment = part.substr(at + 1);
        }
    }
    // Runs last because it reads the escaped fields set above; true asks for the decoded path to
    // be normalised.
    computeDecoded(f, true);
    m_fields = std::move(f);
}

// Uses the escaped fields because decoded ones could not be parsed back: a "%3F" in the path would
// turn into a "?" that starts a query. Present but empty parts still write their delimiter.
std::u16string CURI::textForm() const {
    const Fields& f = m_fields;
    std::u16string text;
    if (f.scheme) {
        text += *f.scheme;
        text += u':';
    }
    if (f.escapedAuthority) {
        text += u"//";
        text += *f.escapedAuthority;
    }
    if (f.escapedPath) {
        text += *f.escapedPath;
    }
    if (f.escapedQuery) {
        text += u'?';
        text += *f.escapedQuery;
    }
    if (f.escapedFragment) {
        text += u'#';
        text += *f.escapedFragment;
    }
    return text;
}

String CURI::toString() const {
    return makeString(textForm());
}

// Parsing turns escaped non-ASCII characters into literal ones; this escapes them again, so "é"
// comes out as "%C3%A9".
String CURI::toASCIIString() const {
    return makeString(uri_detail::escapeNonASCII(textForm()));
}

String CURI::toUTF8String() const {
    return toString().toUTF8();
}

// The cast picks the IURI constructor, whose assign finds a CURI behind the reference and copies
// the fields directly.
P<IURI> CURI::clone() const {
    return newObject<CURI>(static_cast<const IURI&>(*this));
}

// An empty path counts as no path, but an empty query or fragment counts as content, so "?" is not
// empty.
bool CURI::isEmpty() const {
    const Fields& f = m_fields;
    return !f.scheme && !f.userInfo && !f.host && !f.portText && !f.query && !f.fragment &&
           (!f.path || f.path->empty());
}

bool CURI::isRelative() const {
    return m_fields.relative;
}
bool CURI::isHierarchical() const {
    return m_fields.hierarchical;
}
// Judged by the last character of the decoded path alone; the file system is not asked.
bool CURI::isFolder() const {
    return endsWithSlash(m_fields.path);
}

bool CURI::hasScheme() const {
    return m_fields.scheme.has_value();
}
// Without a scheme the answer is false for every argument, even an empty one; isExtension differs
// there.
bool CURI::isScheme(const String& scheme) const {
    String units;
    return m_fields.scheme && equalsIgnoreCase(*m_fields.scheme, utf16Units(scheme, units));
}
// As in the other text getters, an absent part comes back as the null text and a present but empty
// one as an empty text.
String CURI::getScheme() const {
    return stringOf(m_fields.scheme);
}
String CURI::getSchemeSpecificPart() const {
    return stringOf(m_fields.schemeSpecificPart);
}
String CURI::getEscapedSchemeSpecificPart() const {
    return stringOf(m_fields.escapedSchemeSpecificPart);
}

bool CURI::hasAuthority() const {
    return m_fields.authority.has_value();
}
String CURI::getAuthority() const {
    return stringOf(m_fields.authority);
}
String CURI::getEscapedAuthority() const {
    return stringOf(m_fields.escapedAuthority);
}
bool CURI::hasUserInfo() const {
    return m_fields.userInfo.has_value();
}
String CURI::getUserInfo() const {
    return stringOf(m_fields.userInfo);
}
String CURI::getEscapedUserInfo() const {
    return stringOf(m_fields.escapedUserInfo);
}
bool CURI::hasHost() const {
    return m_fields.host.has_value();
}
String CURI::getHost() const {
    return stringOf(m_fields.host);
}
bool CURI::hasPort() const {
    return m_fields.portText.has_value();
}
String CURI::getPortText() const {
    return stringOf(m_fields.portText);
}
// Is -1 when there is no port; parseAuthority clears the number and the port text together.
std::int32_t CURI::getPort() const {
    return m_fields.port;
}

bool CURI::hasPath() const {
    return m_fields.path.has_value();
}
String CURI::getPath() const {
    return stringOf(m_fields.path);
}
String CURI::getEscapedPath() const {
    return stringOf(m_fields.escapedPath);
}
bool CURI::hasFileName() const {
    return m_fields.fileName.has_value();
}
String CURI::getFileName() const {
    return stringOf(m_fields.fileName);
}
String CURI::getEscapedFileName() const {
    return stringOf(m_fields.escapedFileName);
}
bool CURI::hasName() const {
    return m_fields.name.has_value();
}
String CURI::getName() const {
    return stringOf(m_fields.name);
}
String CURI::getEscapedName() const {
    return stringOf(m_fields.escapedName);
}
bool CURI::isExtension(const String& extension) const {
    if (!m_fields.extension) {
        // A missing extension matches only an empty argument.
        return extension.isEmpty();
    }
    String units;
    return equalsIgnoreCase(*m_fields.extension, utf16Units(extension, units));
}
bool CURI::hasExtension() const {
    return m_fields.extension.has_value();
}
String CURI::getExtension() const {
    return stringOf(m_fields.extension);
}
String CURI::getEscapedExtension() const {
    return stringOf(m_fields.escapedExtension);
}
bool CURI::hasFolder() const {
    return m_fields.folder.has_value();
}
String CURI::getFolder() const {
    return stringOf(m_fields.folder);
}
String CURI::getEscapedFolder() const {
    return stringOf(m_fields.escapedFolder);
}

bool CURI::hasQuery() const {
    return m_fields.query.has_value();
}
String CURI::getQuery() const {
    return stringOf(m_fields.query);
}
String CURI::getEscapedQuery() const {
    return stringOf(m_fields.escapedQuery);
}
bool CURI::hasFragment() const {
    return m_fields.fragment.has_value();
}
String CURI::getFragment() const {
    return stringOf(m_fields.fragment);
}
String CURI::getEscapedFragment() const {
    return stringOf(m_fields.escapedFragment);
}

// Looks for a leading "/" only: "C:\x" parses as scheme C with the path "\x" and is not absolute
// here.
bool CURI::isAbsolutePath() const {
    return startsWithSlash(m_fields.path);
}
bool CURI::isAbsoluteFolder() const {
    return startsWithSlash(m_fields.folder);
}

P<IURI>& newURIFromString(P<IURI>& uri, const String& text) {
    uri = newObject<CURI>(text);
    return uri;
}

// The new object is complete before the holder is assigned, so base or relative may be the very
// URI it holds.
P<IURI>& newURIWithBase(P<IURI>& uri, const IURI& base, const IURI& relative) {
    uri = newObject<CURI>(base, relative);
    return uri;
}

P<IURI>& newURICopy(P<IURI>& uri, const IURI& source) {
    uri = newObject<CURI>(source);
    return uri;
}

// If the port text is bad, CParseError leaves before the assignment and the holder keeps its old
// URI.
P<IURI>& newURIFromParts(P<IURI>& uri, const String& scheme, const String& path, const String& host,
                         const String& portText, const String& userInfo, const String& query,
                         const String& fragment) {
    uri = newObject<CURI>(scheme, path, host, portText, userInfo, query, fragment);
    return uri;
}

bool isFileScheme(const IURI& uri) {
    static const String file(u"file");
    return uri.isScheme(file);
}

// A drive path such as "C:\x" has the scheme C and therefore does not count as local.
bool isLocalFileURI(const IURI& uri) {
    return !uri.hasScheme() || isFileScheme(uri);
}

}  // namespace vanto
