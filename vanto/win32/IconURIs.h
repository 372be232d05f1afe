#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/URI.h"

// A new URI with the scheme and the path and every other part absent.
vanto::P<vanto::CURI> makeSchemeURI(const vanto::String& scheme, const vanto::String& path);

namespace vanto::win32 {

// The icon URIs of the system layer:
//   "winsysicon:N"           the icon N of the system image list (CSystemImageList);
//   "iconfile:" + path#N     the icon N of an icon-holding file, -1 or none: the file itself;
//   "winresicon:module,N"    the stock icon resource N of a system module (shell32.dll,
//                            imageres.dll...), or the icon file given as module;
//   "embeddedresourceicon:"  Base64 of (width, height, width x height BGRA pixels);
//   "winHandle:/N"           an icon held in memory by a CWin32IconHandleURI;
//   "winModRes://M/name"     a resource of module M ("*" standing for "#" in the name).

// "winsysicon:" followed by the index in decimal.
P<IURI> makeSystemIconUri(std::int32_t index);
// An "iconfile" URI with the host and path of the path's "file" URI and the index as fragment.
P<IURI> makeIconFileUri(const String& path, std::int32_t index);
// The path of a "winHandle" URI without its leading "/", read as a decimal number; 0 when
// the URI has no path or the text is no number.
std::uint64_t handleFromWinHandleUri(const IURI& uri);
// The authority of a "winModRes" URI read as a decimal number; 0 (the program's own module)
// when the authority is empty or absent.
std::int64_t moduleFromWinModResUri(const IURI& uri);
// The path of a "winModRes" URI without its leading "/" and with every "*" turned into "#";
// the null text when the URI has no path.
String resourceNameFromWinModResUri(const IURI& uri);

}  // namespace vanto::win32
