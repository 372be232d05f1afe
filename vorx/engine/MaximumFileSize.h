#pragma once
// The largest file a volume can hold: 4 GiB - 1 on FAT (whose sizes are 32-bit), no limit
// (-1) on every other file system the suite writes to.

#include <cstdint>
#include <string_view>

#include "vorx/Text.h"

namespace vorx::engine {

inline constexpr int64_t kFatMaximumFileSize = 0xFFFFFFFFll;

// For a volume that is FAT or not.
int64_t maximumFileSizeOf(bool fat);
// For the volume that holds location (a path or "file://" locator): the nearest folder of it
// that exists is asked, so a file still to be written is answered for its folder's volume.
// -1 for a text that names no local path.
int64_t maximumFileSizeAt(std::string_view location);

// VORX_GetMaximumFileSize.
int64_t maximumFileSizeEntry(IString* location);

}  // namespace vorx::engine
