#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <memory>
#include <vector>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"
#include "vanto/core/Ptr.h"

namespace graphics::components {

class CGraphicBitmapTiling;

// The renderers that turn graphic documents into video frames: pages of elements faded in and
// out over their time slots, and scrolled content composed from cached tiles. Every bitmap
// made here is 32 bits with an alpha channel, transparent where nothing was drawn. GUI thread.

// The background type whose pages are composed without a background.
inline constexpr const char* kTransparentBackground = "bt_transparent";

// A new transparent bitmap; background, when given, drawn into it at (0, 0) without mask.
std::unique_ptr<wxBitmap> makeAlphaBitmap(int width, int height, const wxBitmap* background);

// Draws the element's part inside source into the bitmap, scaled uniformly so that source fits
// width × height pixels.
void renderElement(wxBitmap& bitmap, CGraphicElement& element, int width, int height,
                   const CRealRect& source);

// A copy whose every pixel's alpha is at most alpha (a bitmap without alpha counts as opaque).
std::unique_ptr<wxBitmap> limitAlpha(const wxBitmap& bitmap, int alpha);

// The alpha of a page at time t of its slot of length slot: rising over the first fade
// seconds and falling over the last along 270 × sin(π/2 × x), at most maximum, within 0..255.
int fadeAlpha(double t, double slot, double fade, int maximum);

// The frame at time of a list of pages, one element each, sharing the duration equally; every
// page is drawn with the first element's bounding box as source. Over the background unless
// the type is kTransparentBackground (then the page alone, its alpha limited by opacity too).
// None for an empty list or a time past the last slot.
std::unique_ptr<wxBitmap> renderPage(const std::vector<vanto::P<CGraphicElement>>& elements,
                                     const wxBitmap* background, const wxString& backgroundType,
                                     double duration, int width, int height, double time,
                                     int opacity);

// The frame at time of content that scrolls through a view of viewSize (document units) over
// the duration, from below the view's bottom edge to above its top edge: the background with
// the tiling's part of the view over it (no tiling: the background alone).
std::unique_ptr<wxBitmap> renderScrolled(CGraphicBitmapTiling* tiling, int width, int height,
                                         double duration, const wxBitmap* background,
                                         const CRealRect& content, const CRealPoint& viewSize,
                                         double time);

}  // namespace graphics::components
