#pragma once

#include <wx/bitmap.h>

#include <cstdint>
#include <span>

#include "graphics/GraphicDocumentMask.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"
#include "vanto/core/Ptr.h"

namespace graphics {

class CGraphicContainer;

// Renders documents into a new width × height bitmap with an alpha channel, for thumbnails,
// previews, skin images and exported pictures. The content rectangle is scaled by one factor
// into the bitmap less a pixel of margin on each side; with centre set the union of the
// documents' content boxes is centred; the whole is moved by offset. Document i is painted
// through mask i when that one is given (masks may be fewer than documents). Pixels that no
// element paints are fully transparent, partly covered ones partly. An empty content
// rectangle, a bitmap under 3 pixels a side or no document give a transparent bitmap; a width
// or height below 1 gives no bitmap. The mode is handed to the elements through the paint
// context (quality 0, final output). GUI thread.
wxBitmap renderDocumentsToBitmap(int width, int height, const CRealRect& content,
                                 std::span<const vanto::P<CGraphicContainer>> documents,
                                 std::span<const vanto::P<CGraphicDocumentMask>> masks, bool centre,
                                 const CRealPoint& offset, std::int32_t mode);
// One document, one mask; either may be empty.
wxBitmap renderDocumentToBitmap(int width, int height, const CRealRect& content,
                                const vanto::P<CGraphicContainer>& document,
                                const vanto::P<CGraphicDocumentMask>& mask, bool centre,
                                const CRealPoint& offset, std::int32_t mode);
// The document's content box as content rectangle.
wxBitmap renderDocumentContentToBitmap(int width, int height,
                                       const vanto::P<CGraphicContainer>& document,
                                       const vanto::P<CGraphicDocumentMask>& mask, bool centre,
                                       const CRealPoint& offset, std::int32_t mode);

}  // namespace graphics
