#pragma once

#include <cstdint>

#include "vanto/core/Enum.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// A URI as the rest of the framework sees it. Every part is kept twice: as written, with its
// %-escapes (the escaped getters), and decoded (the plain getters). An absent part is the
// null text; a present part may be the empty text. The "has" operations test for presence.
//
// toString (of IBase) gives the text form: scheme and ":", "//" and the escaped authority,
// the escaped path, "?" and the escaped query, "#" and the escaped fragment, each only when
// present.
class IURI : public virtual IBase {
public:
    // No scheme, user info, host, port text, query or fragment, and no or an empty path.
    virtual bool isEmpty() const = 0;
    // Without a scheme.
    virtual bool isRelative() const = 0;
    // False only for an opaque URI (a scheme followed by a part that does not begin with "/").
    virtual bool isHierarchical() const = 0;
    // The decoded path ends with "/".
    virtual bool isFolder() const = 0;

    virtual bool hasScheme() const = 0;
    // False without a scheme, else whether the scheme equals the name ignoring case.
    virtual bool isScheme(const String& scheme) const = 0;
    virtual String getScheme() const = 0;
    // Everything after the scheme's ":" (for a relative reference the whole text).
    virtual String getSchemeSpecificPart() const = 0;
    virtual String getEscapedSchemeSpecificPart() const = 0;

    virtual bool hasAuthority() const = 0;
    virtual String getAuthority() const = 0;
    virtual String getEscapedAuthority() const = 0;
    virtual bool hasUserInfo() const = 0;
    virtual String getUserInfo() const = 0;
    virtual String getEscapedUserInfo() const = 0;
    // The host as written (never decoded).
    virtual bool hasHost() const = 0;
    virtual String getHost() const = 0;
    virtual bool hasPort() const = 0;
    virtual String getPortText() const = 0;
    // The port number, -1 without a port.
    virtual std::int32_t getPort() const = 0;

    virtual bool hasPath() const = 0;
    virtual String getPath() const = 0;
    virtual String getEscapedPath() const = 0;
    // The last segment of a path that does not end with "/".
    virtual bool hasFileName() const = 0;
    virtual String getFileName() const = 0;
    virtual String getEscapedFileName() const = 0;
    // The file name, or for a folder path its own last segment without the "/".
    virtual bool hasName() const = 0;
    virtual String getName() const = 0;
    virtual String getEscapedName() const = 0;
    // Without an extension: whether the text is empty; else whether the extension equals the
    // text ignoring case (the text includes the ".", as in ".xml").
    virtual bool isExtension(const String& extension) const = 0;
    // From the last "." of the file name to its end, the "." included.
    virtual bool hasExtension() const = 0;
    virtual String getExtension() const = 0;
    virtual String getEscapedExtension() const = 0;
    // The path up to and including the "/" before the last segment.
    virtual bool hasFolder() const = 0;
    virtual String getFolder() const = 0;
    virtual String getEscapedFolder() const = 0;
    // A new URI for the folder part; an empty pointer when there is no folder.
    virtual P<IURI> getFolderURI() const = 0;
    // A copy of this URI when it is a folder, else getFolderURI.
    virtual P<IURI> toFolderURI() const = 0;

    virtual bool hasQuery() const = 0;
    virtual String getQuery() const = 0;
    virtual String getEscapedQuery() const = 0;
    // The names of the query's parameters (the pieces between "&", each up to its "="), in
    // order, as text objects.
    virtual P<IEnum> getQueryParameterNames() const = 0;
    // The value of the parameter whose name matches ignoring case, or the null text.
    virtual String getQueryParameter(const String& name) const = 0;

    virtual bool hasFragment() const = 0;
    virtual String getFragment() const = 0;
    virtual String getEscapedFragment() const = 0;

    // The decoded path, or the decoded folder, begins with "/".
    virtual bool isAbsolutePath() const = 0;
    virtual bool isAbsoluteFolder() const = 0;

    // Resolves this relative reference against a base, in place.
    virtual void resolve(const IURI& base) = 0;
    // Makes this URI relative to a base, in place.
    virtual void relativize(const IURI& base) = 0;
    // A new independent copy.
    virtual P<IURI> clone() const = 0;
    // The text form with every character of code 128 or more written as the %-escaped bytes
    // of its UTF-8 form.
    virtual String toASCIIString() const = 0;
    // The text form as UTF-8.
    virtual String toUTF8String() const = 0;
};

}  // namespace vanto
