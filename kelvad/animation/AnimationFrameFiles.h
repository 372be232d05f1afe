#pragma once

#include <string>
#include <string_view>
#include <vector>

// The frame files of a skin animation: the files of a folder whose names match a pattern such
// as "busy_*" followed by ".jng" or ".png". Four searches in this order, the first with a match
// giving the whole list: the active skin's folder with ".jng", then ".png", then the fallback
// skin's folder with ".jng", then ".png". Folders end in "/" (an empty folder is skipped). The
// list is sorted by plain byte order of the full paths, so that only zero-padded frame numbers
// play in numeric order.
std::vector<std::string> findAnimationFrameFiles(const std::string& pattern,
                                                 const std::string& activeFolder,
                                                 const std::string& fallbackFolder);

// Whether the file name matches the wildcard pattern: "*" any run of characters, "?" one
// character, every other character itself (case matters).
bool matchesFramePattern(std::string_view name, std::string_view pattern);
