/*
 * Derives the dependent fields of a URI from its escaped ones: it splits an authority, joins the
 * text after the scheme and decodes the parts. The functions work in place on the caller's Fields,
 * and computeDecoded has to come after the escaped fields are final.
 */
#include <limits>

#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/core/URIText.h"

namespace vanto::uri_detail {

std::int32_t parsePort(const std::u16string& portText) {
    // An unsigned decimal number; one that does not fit the signed 32-bit port is as much
    // an error as one that does not fit the parser's result.
    const std::uint32_t port = String::parseUnsigned(makeString(portText), 10);
    // A larger value would turn negative in the cast; 4294967295 would become -1, the mark for no
    // port.
    if (port > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        throw CParseError(String("Error parsing integer."));
    }
    return static_cast<std::int32_t>(port);
}

// Clears its results first, so nothing of an earlier authority remains.
void parseAuthority(Fields& f) {
    f.escapedUserInfo.reset();
    f.host.reset();
    f.portText.reset();
    f.port = -1;
    if (!f.escapedAuthority) {
        return;
    }
    const std::u16string& authority = *f.escapedAuthority;
    std::size_t hostStart = 0;
    if (const std::size_t at = authority.find(u'@'); at != std::u16string::npos) {
        f.escapedUserInfo = authority.substr(0, at);
        hostStart = at + 1;
    }
    // Looking for "]" as well keeps the colons of an IPv6 host out of the port: "[::1]" is all
    // host, while "[::1]:80" has port 80. In "u:p@h" the last colon lies before hostStart, so
    // there is no port.
    const std::size_t last = authority.find_last_of(u":]");
    if (last != std::u16string::npos && authority[last] == u':' && last >= hostStart) {
        f.host = authority.substr(hostStart, last - hostStart);
        f.portText = authority.substr(last + 1);
        try {
            f.port = parsePort(*f.portText);
        } catch (const CParseError&) {
            // The escaped authority itself stays, so the URI's text still shows it unchanged.
            f.escapedUserInfo.reset();
            f.host.reset();
            f.portText.reset();
            f.port = -1;
        }
    } else {
        f.host = authority.substr(hostStart);
    }
}

// Uses the same order and delimiters as CURI::textForm, without the scheme.
void rebuildSchemeSpecificPart(Fields& f) {
    std::u16string part;
    if (f.escapedAuthority) {
        part += u"//";
        part += *f.escapedAuthority;
    }
    if (f.escapedPath) {
        part += *f.escapedPath;
    }
    if (f.escapedQuery) {
        part += u'?';
        part += *f.escapedQuery;
    }
    if (f.escapedFragment) {
        part += u'#';
        part += *f.escapedFragment;
    }
    f.escapedSchemeSpecificPart = std::move(part);
}

// Decoding follows splitting, so a decoded "%40" or "%3F" is never taken for a delimiter.
void computeDecoded(Fields& f, bool normalise) {
    f.schemeSpecificPart = decoded(f.escapedSchemeSpecificPart);
    f.authority = decoded(f.escapedAuthority);
    f.userInfo = decoded(f.escapedUserInfo);
    f.path = decoded(f.escapedPath);
    if (f.path && normalise && f.hierarchical) {
        f.path = normalisePath(std::move(*f.path));
    }
    f.query = decoded(f.escapedQuery);
    f.fragment = decoded(f.escapedFragment);
    splitPath(f);
}

}  // namespace vanto::uri_detail
