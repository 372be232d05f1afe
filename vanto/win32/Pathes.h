#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/core/Pathes.h"

namespace vanto::win32 {

// The path service on POSIX paths. A "file" URI (or one without a scheme) stands for its
// decoded path; a URI on a host gives "//host/path". Paths have no length limit of their
// own and no long-path prefixes; the Windows forms of stored data are converted by
// windowsPathOfURI and uriOfWindowsPath. Stateless; every operation works on its arguments
// and the process's environment.
class CPathes : public CObject, public IPathes {
public:
    // Expanded and unexpanded environment strings hold at most this many characters.
    static constexpr std::int32_t kEnvironmentBufferSize = 32000;

    String uriToPath(const IURI& uri, bool keepNonFileUris) override;
    P<IURI> pathToUri(const String& path) override;
    // Paths that do not begin with "/" (the empty path too).
    bool isRelativePath(const String& path) override;
    // "/".
    String getPathSeparator() override;
    // True for an existing entry that is not a folder (symbolic links are followed).
    bool fileExists(const IURI& uri) override;
    // The characters refused are " * / : < > ? \ | (the set that keeps names portable to
    // every file system the suite writes to).
    bool checkFileName(const String& name, String& offenders) override;
    // Both URIs are compared in their normal form: the schemes equal ignoring case, neither
    // opaque; for a folder URI other, the path of uri begins with other's path, else the
    // paths are equal.
    bool isSameOrInside(const IURI& uri, const IURI& other) override;
    // "%NAME%" of a variable that is not defined stays as it is, as does a "%" without a
    // closing one. A result longer than the buffer raises CError "error expanding
    // environmental string".
    String expandEnvironmentStrings(const String& text) override;
    // The longest value among HOME and the XDG base and runtime folders that begins the text
    // as a whole folder is replaced by "%NAME%"; a text under none of them comes back as it
    // is. A result longer than the buffer raises CError "error unexpanding environmental
    // string".
    String unexpandEnvironmentStrings(const String& text) override;
};

}  // namespace vanto::win32
