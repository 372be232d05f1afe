#pragma once

#include <string>
#include <string_view>

#include "bckprj/URI.h"

namespace bckprj {

// The local path of a URI: "file:///home/a/b" gives "/home/a/b", "file:/x" gives "/x" and
// "file://localhost/x" gives "/x"; a trailing "/" stays. "file://host/x" keeps the host as
// "//host/x", a path no local object has. A text of another scheme passes unchanged.
std::string pathFromUri(const IURI& uri);
std::string pathFromUriText(std::string_view text);

// The file URI of a local path: "/home/a" gives "file:///home/a". A relative path gives
// "file:" followed by it, which pathFromUri turns back into the same path.
vanto::P<IURI> uriFromPath(std::string_view path);

// The URI of the object's real path (every link resolved), with the trailing "/" of a folder
// URI kept. An object that cannot be opened gives the same URI, which is no error; a real
// path that cannot be read after the object opened raises CFilesystemObjectException.
vanto::P<IURI> finalUri(const IURI& uri);

}  // namespace bckprj
