#pragma once
// The folder browser's rules without a window: the form of a folder it selects and whether an
// item may be chosen. Paths are absolute POSIX paths.

#include <string>

// The folder's long form: "." and ".." levels and repeated or trailing separators removed (the
// root stays "/"). A relative or empty path is given back unchanged.
std::u16string longFormOfFolder(const std::u16string& folder);

// Whether OK may choose the item: it must exist and not be a read-only file (no write bits); a
// read-only folder may be chosen. A virtual item (empty path) may not.
bool canChooseBrowseItem(const std::u16string& path);
