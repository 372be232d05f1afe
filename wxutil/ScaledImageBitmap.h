#pragma once

#include <wx/bitmap.h>

#include "vanto/core/IURI.h"

namespace wxutil {

// The picture at the URI decoded by the framework's image loaders, asked for width x height
// (what a scalable format such as SVG is rendered at; other formats keep their own size), as a
// new bitmap with alpha that the caller owns. A picture that cannot be loaded gives a fully
// transparent bitmap of max(1, width) x max(1, height), and an error entry naming the URI and
// the reason goes to the log manager. GUI thread.
wxBitmap* loadScaledImageBitmap(const vanto::IURI& uri, int width, int height);

}  // namespace wxutil
