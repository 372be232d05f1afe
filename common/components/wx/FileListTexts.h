#pragma once

#include <cstdint>

#include "vanto/core/String.h"

namespace common::components::wx {

// The file list's Size column: empty for a negative size; above 1,048,576 bytes whole
// megabytes and " MB", above 1,024 bytes whole kilobytes and " KB", else the bytes and
// " Bytes".
vanto::String fileListSizeText(std::int64_t size);

// Whether a name typed for a new folder or a rename stays one entry of the shown folder: no
// "/" or NUL in it, and neither "." nor "..". The empty name is decided by the caller.
bool isPlainEntryName(const vanto::String& name);

}  // namespace common::components::wx
