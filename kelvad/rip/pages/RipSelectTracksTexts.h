#pragma once
// The select-tracks page's files read their texts through these (the wx forms through
// wxutil/WxText.h, which comes with them).

#include <string>

#include <wx/string.h>

#include "vanto/core/String.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace selecttracks {

// The localised text of the key, English default.
inline std::u16string text(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

}  // namespace selecttracks
