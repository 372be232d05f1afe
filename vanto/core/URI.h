#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

namespace uri_detail {

// The parts of a URI as UTF-16 text; an absent part is an empty optional.
using Text = std::optional<std::u16string>;

struct Fields {
    Text scheme;
    Text escapedSchemeSpecificPart;
    Text schemeSpecificPart;
    Text escapedAuthority;
    Text authority;
    Text escapedUserInfo;
    Text userInfo;
    Text host;
    Text portText;
    std::int32_t port = -1;
    Text escapedPath;
    Text path;
    Text escapedFileName;
    Text fileName;
    Text escapedName;
    Text name;
    Text escapedExtension;
    Text extension;
    Text escapedFolder;
    Text folder;
    Text escapedQuery;
    Text query;
    Text escapedFragment;
    Text fragment;
    bool relative = true;
    bool hierarchical = true;
};

}  // namespace uri_detail

// The framework's URI value. Parsed from text (scheme, authority with user info, host and
// port, path, query, fragment; opaque and hierarchical forms; relative references), built
// from decoded parts with %-escaping, resolved against a base and made relative to one.
//
// Nothing is rejected: a bad escape stays text, any text before the first ":" is a scheme
// (so C:\x is scheme C with the opaque path \x), and an authority whose port is not a number
// keeps no user info, host or port.
class CURI : public CObject, public IURI {
public:
    // The empty URI: every part absent, port -1, relative and hierarchical.
    CURI();
    // Parses a text.
    explicit CURI(const String& text);
    // Builds a URI from decoded parts, null for absent ones. Raises CParseError when the port
    // text is not a port number.
    CURI(const String& scheme, const String& path, const String& host, const String& portText,
         const String& userInfo, const String& query, const String& fragment);
    // Copies of any URI, field by field through its getters.
    CURI(const CURI& other);
    explicit CURI(const IURI& other);
    // The relative URI resolved against the base.
    CURI(const IURI& base, const IURI& relative);
    CURI& operator=(const CURI&) = delete;
    ~CURI() override;

    void assign(const CURI& other);
    void assign(const IURI& other);
    // Replaces the decoded query and its escaping; nothing else is rebuilt.
    void setQuery(const String& query);

    // %-escaping of one component: every character below 128 that is not a letter, a digit,
    // one of - _ . ! ~ * ' ( ) or in the allowed set becomes "%" and two upper-case hex
    // digits; characters of 128 and above stay. The null text stays null.
    static String escape(const String& text, const String& allowed);
    static String escapeAll(const String& text);
    // The character itself when it is ASCII, else the %-escaped bytes of its UTF-8 form.
    static String escapeCodePoint(std::uint32_t codePoint);
    // Every character of 128 and above as the %-escaped bytes of its UTF-8 form.
    static String escapeNonASCII(const String& text);
    // Decodes the %-escapes; escaped UTF-8 sequences become their character, any other byte
    // of 128 and above is read as Latin-1. "+" stays. A decoded "%" is never decoded again.
    static String unescape(const String& text);
    // The same for characters of 128 and above only; ASCII escapes stay as written.
    static String unescapeNonASCII(const String& text);

    // IURI
    bool isEmpty() const override;
    bool isRelative() const override;
    bool isHierarchical() const override;
    bool isFolder() const override;
    bool hasScheme() const override;
    bool isScheme(const String& scheme) const override;
    String getScheme() const override;
    String getSchemeSpecificPart() const override;
    String getEscapedSchemeSpecificPart() const override;
    bool hasAuthority() const override;
    String getAuthority() const override;
    String getEscapedAuthority() const override;
    bool hasUserInfo() const override;
    String getUserInfo() const override;
    String getEscapedUserInfo() const override;
    bool hasHost() const override;
    String getHost() const override;
    bool hasPort() const override;
    String getPortText() const override;
    std::int32_t getPort() const override;
    bool hasPath() const override;
    String getPath() const override;
    String getEscapedPath() const override;
    bool hasFileName() const override;
    String getFileName() const override;
    String getEscapedFileName() const override;
    bool hasName() const override;
    String getName() const override;
    String getEscapedName() const override;
    bool isExtension(const String& extension) const override;
    bool hasExtension() const override;
    String getExtension() const override;
    String getEscapedExtension() const override;
    bool hasFolder() const override;
    String getFolder() const override;
    String getEscapedFolder() const override;
    P<IURI> getFolderURI() const override;
    P<IURI> toFolderURI() const override;
    bool hasQuery() const override;
    String getQuery() const override;
    String getEscapedQuery() const override;
    P<IEnum> getQueryParameterNames() const override;
    String getQueryParameter(const String& name) const override;
    bool hasFragment() const override;
    String getFragment() const override;
    String getEscapedFragment() const override;
    bool isAbsolutePath() const override;
    bool isAbsoluteFolder() const override;
    void resolve(const IURI& base) override;
    void relativize(const IURI& base) override;
    P<IURI> clone() const override;
    String toASCIIString() const override;
    String toUTF8String() const override;

    // IBase
    String toString() const override;

private:
    // Builds the URIs of a folder's entries from a template of the fields.
    friend class CFolderEntryParts;

    void parse(const String& text);
    std::u16string textForm() const;

    uri_detail::Fields m_fields;
};

// Creation functions: each stores a new URI in the holder, releasing what it held, and
// returns the holder.
P<IURI>& newURIFromString(P<IURI>& uri, const String& text);
P<IURI>& newURIWithBase(P<IURI>& uri, const IURI& base, const IURI& relative);
P<IURI>& newURICopy(P<IURI>& uri, const IURI& source);
P<IURI>& newURIFromParts(P<IURI>& uri, const String& scheme, const String& path, const String& host,
                         const String& portText, const String& userInfo, const String& query,
                         const String& fragment);

// Whether the URI's scheme is "file", in any case.
bool isFileScheme(const IURI& uri);
// A "file" URI or a URI without a scheme: the URIs that name local files.
bool isLocalFileURI(const IURI& uri);

// The local file-system path of a URI. An empty URI gives the empty text. A "file" URI (any
// case) or a URI without a scheme gives its decoded path; with a non-empty host it gives "//",
// the host and the path. Any other URI gives its text when keepForeign is set, else the empty
// text.
String nativePathOfURI(const IURI& uri, bool keepForeign);
// The reverse: "//host/rest" gives a "file" URI with that host and the path "/rest"; an
// absolute path gives a "file" URI with an empty host (file:///...); any other text a
// relative URI with that path.
P<IURI> uriOfNativePath(const String& path);

// The Windows form of a URI's path, for stored data that carries one: as nativePathOfURI,
// with one leading "/" removed, "\\host\" before a path on a host and every "/" turned into
// "\". From 240 characters on, a host path becomes "\\?\UNC\" + the path without its first
// two characters and a drive path "\\?\" + path; any other long path raises CError.
String windowsPathOfURI(const IURI& uri, bool keepForeign);
// The reverse: a leading "\\?\" (and "UNC\" after it) is undone and every "\" becomes "/";
// then "//host/rest" gives a "file" URI on that host, "X:..." a "file" URI with the path
// "/X:...", and any other text a relative URI with that path.
P<IURI> uriOfWindowsPath(const String& path);

}  // namespace vanto
