#pragma once

#include <cstdint>

#include "vanto/core/String.h"

namespace webbrowser {

// The browser window's option bits as the host answers its browser with them.

// Host flags: the theme always, then dialog style (option 0x80), flat scroll bars (0x02), no
// 3-D border (0x04), no scroll bars (0x01) and DPI awareness (0x10).
std::uint32_t hostFlags(std::uint32_t options);
// What the browser downloads: images, videos and background sounds, without the cache for
// option 0x100, resynchronised for 0x200.
std::uint32_t downloadControl(std::uint32_t options);
// Whether a context menu shows on an element of the tag: always on text inputs and text areas
// (the tag in any case), elsewhere unless option 0x08 turns menus off.
bool showsContextMenu(std::uint32_t options, const vanto::String& tagName);

}  // namespace webbrowser
