#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanto::win32 {

// The folders that hold icon themes, in the order of the freedesktop icon-theme rules:
// ~/.icons, $XDG_DATA_HOME/icons, then "icons" in every folder of $XDG_DATA_DIRS.
std::vector<std::string> iconThemeBaseFolders();

// The file of the themed icon with the name at the size: the themes "Adwaita" then "hicolor"
// are searched in every base folder for a folder of that exact size, then for a scalable
// picture, then for the nearest size; the name loses its last "-" part and is searched again
// when nothing is found ("text-x-python" falls back to "text-x"), and /usr/share/pixmaps is
// the last resort. Empty when there is none. Symbolic variants are passed over.
std::string findThemeIconFile(const std::string& name, std::int32_t size,
                              const std::vector<std::string>& baseFolders);
std::string findThemeIconFile(const std::string& name, std::int32_t size);

// Whether the themes "Adwaita" or "hicolor" of the base folders have an icon of exactly this
// name at any size. The names are gathered once per process.
bool hasThemeIcon(const std::string& name);

}  // namespace vanto::win32
