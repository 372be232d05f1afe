#pragma once

#include <cstdint>
#include <string>

namespace vanto::win32 {

// The resources shipped with the suite's programs (skins, language files, pictures) lie beside
// the program's folder: "<prefix>/share/tarnwell" when installed (the program in
// "<prefix>/bin"), "<build>/resources" in the build tree (the program in "<build>/bin").

// The resource folder of the program at path: the installed one when it exists, else the
// build tree's when that exists, else the installed one's path. Empty for an empty path.
std::string programResourceFolder(const std::string& program);

// True for a program file: an ELF file or a script ("#!").
bool isProgramFile(const std::string& path);

// Programs carry no icon resources here: the first icon (number 0) of one of the suite's
// programs is the suite's icon, rasterised at build time into "icons/tarnwell-<size>.png" of
// the resource folder (sizes 16 and 32). The picture file for the program at path and the icon
// size, or the empty text when the file is no program or there is no icon of that size.
std::string programIconFile(const std::string& program, std::int32_t size);

}  // namespace vanto::win32
