#pragma once

#include "vanto/core/String.h"

namespace vanto::win32 {

// Names and paths made safe for every file system the suite writes to. A character passes
// when its code is 32 or more, it is not 127 and none of < > : " / \ | ? *; any other is
// replaced by the replacement, or, when the replacement is the null text, by the %-escapes
// of its UTF-8 bytes ("%" and two upper-case hex digits per byte). An empty replacement drops
// the character.
String makeValidFileName(const String& name, const String& replacement);

// As makeValidFileName, but "/" passes, and with allowDriveColon a ":" passes at position 1,
// or at position 2 when the path begins with "/" (the colon of a drive path and of its URI
// form).
String makeValidPath(const String& path, const String& replacement, bool allowDriveColon);

}  // namespace vanto::win32
