#pragma once

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// The path service: native paths of URIs and back, tests of paths and file names, and
// environment strings. The process-wide one is globalObject<IPathes>(), made by the system
// layer.
class IPathes : public virtual IBase {
public:
    // The native path of a "file" URI or of a URI without a scheme; an empty URI gives the
    // empty text; a URI of another scheme gives its text when keepNonFileUris is set, else
    // the null text.
    virtual String uriToPath(const IURI& uri, bool keepNonFileUris) = 0;
    // The URI of a native path ("file" URI for an absolute path, else a relative URI).
    virtual P<IURI> pathToUri(const String& path) = 0;
    virtual bool isRelativePath(const String& path) = 0;
    virtual String getPathSeparator() = 0;
    // Whether the URI names an existing file (folders answer false).
    virtual bool fileExists(const IURI& uri) = 0;
    // False when the name holds characters that file names must not hold; each occurrence is
    // appended to offenders, separated by ", ".
    virtual bool checkFileName(const String& name, String& offenders) = 0;
    // Whether uri is other itself or, when other is a folder URI, lies inside it.
    virtual bool isSameOrInside(const IURI& uri, const IURI& other) = 0;
    // Every "%NAME%" of a defined environment variable replaced by its value.
    virtual String expandEnvironmentStrings(const String& text) = 0;
    // A leading known folder replaced by "%NAME%" of its environment variable.
    virtual String unexpandEnvironmentStrings(const String& text) = 0;
};

template <>
struct TGlobalObjectCreator<IPathes> {
    static void create(P<IPathes>& out);
};

}  // namespace vanto
