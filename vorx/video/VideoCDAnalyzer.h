#pragma once
// The component's video-CD source analyzer and the options objects of simple-video parts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vorx/Video.h"

namespace vorx::video {

// Turns a source's locator text into a local path; none for a locator it cannot read.
using LocalPathResolver = std::function<std::optional<std::string>(std::string_view)>;

// A new analyzer (one reference for the caller). It reads sources through resolve and asks the
// stop question of the video area's manager (the current manager when the area has none).
IVideoCDSourceAnalyzer* createVideoCDSourceAnalyzer(LocalPathResolver resolve);

// New options (one reference for the caller) naming standard.
IVideoCDOptions* createVideoCDOptions(VideoCDStandard standard);

}  // namespace vorx::video
