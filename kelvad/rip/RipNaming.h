#pragma once
// The rules that turn tag values and naming patterns into valid folder and file names of
// ripped tracks, and the default output folder.

#include <cstdint>
#include <string>

// Every occurrence of pattern in text replaced by value (case-sensitive).
std::u16string replaceAllText(std::u16string text, std::u16string_view pattern,
                              std::u16string_view value);
// The decimal text of a number, with "0" put in front up to minDigits characters.
std::u16string decimalText(std::int64_t value, std::size_t minDigits = 1);

// The user's music folder after the XDG user-directory rules (the home folder when the user
// has none), ending in "/".
std::u16string xdgMusicFolder();
