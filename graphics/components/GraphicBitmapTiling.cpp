/*
 * Draws a view of a large element from a queue of prerendered bitmaps. Each draw first renders the
 * grid cells that the view meets and the queue lacks, then paints the matching tiles, and trims
 * the queue last, so that fresh tiles survive until they are shown. Tiles leave in the order they
 * were made, not by last use.
 */
#include "graphics/components/GraphicBitmapTiling.h"

#include <algorithm>

#include "graphics/components/GraphicFrameRendering.h"
#include "vanto/core/Exception.h"

namespace graphics::components {

CGraphicBitmapTiling::CGraphicBitmapTiling(const vanto::P<CGraphicElement>& element,
                                           const wxSize& tilePixels, int keptTiles,
                                           const CRealPoint& tileUnits)
    : m_element(element), m_tilePixels(tilePixels), m_keptTiles(keptTiles), m_tileUnits(tileUnits) {
    // The negated comparisons also reject NaN. A tile size of zero units would keep the loops in
    // ensureTiles from ending.
    if (!m_element || tilePixels.GetWidth() <= 0 || tilePixels.GetHeight() <= 0 ||
        !(tileUnits.x > 0.0) || !(tileUnits.y > 0.0)) {
        throw vanto::CInvalidArgError(vanto::String("tile"), vanto::String("CGraphicBitmapTiling"));
    }
}

CGraphicBitmapTiling::~CGraphicBitmapTiling() {
    clear();
}

void CGraphicBitmapTiling::clear() {
    m_tiles.clear();
}

bool CGraphicBitmapTiling::isCached(const CRealRect& rect) const {
    for (const CTile& tile : m_tiles) {
        // Rectangles come from the same products of index and tile size each time, so a cell
        // compares equal to its own earlier tile.
        if (tile.rect.equals(rect)) {
            return true;
        }
    }
    return false;
}

void CGraphicBitmapTiling::ensureTiles(const CRealRect& view) {
    const double width = m_tileUnits.x;
    const double height = m_tileUnits.y;
    // Counts from the origin up to the view's far edges and skips cells that don't meet the view.
    // With tiles 100 high, a view from 250 to 450 renders rows 2, 3 and 4.
    for (int c = 0; view.x + view.width >= c * width; ++c) {
        for (int r = 0; view.y + view.height >= r * height; ++r) {
            const CRealRect rect(c * width, r * height, width, height);
            if (!rect.intersects(view) || isCached(rect)) {
                continue;
            }
            // The size includes tiles kept from earlier frames. Since draw calls this method
            // first, the exception leaves the target untouched.
            if (m_tiles.size() >= kMaxTiles) {
                throw vanto::CError(vanto::String("Cache size exceeded for CGraphicBitmapTiling"));
            }
            CTile tile{makeAlphaBitmap(m_tilePixels.GetWidth(), m_tilePixels.GetHeight(), nullptr),
                       rect};
            renderElement(*tile.bitmap, *m_element, m_tilePixels.GetWidth(),
                          m_tilePixels.GetHeight(), rect);
            m_tiles.push_back(std::move(tile));
        }
    }
}

void CGraphicBitmapTiling::draw(wxDC& dc, const CRealRect& view) {
    ensureTiles(view);
    // Taken from the width but used for both axes, so tiles join up only if tilePixels and
    // tileUnits have the same proportions.
    const double scale = m_tilePixels.GetWidth() / m_tileUnits.x;
    for (const CTile& tile : m_tiles) {
        if (tile.rect.intersects(view)) {
            dc.DrawBitmap(*tile.bitmap, static_cast<int>((tile.rect.x - view.x) * scale),
                          static_cast<int>((tile.rect.y - view.y) * scale), false);
        }
    }
    // If fewer tiles are kept than a view meets, some are rendered again on the next frame.
    while (m_tiles.size() > static_cast<std::size_t>(std::max(m_keptTiles, 0))) {
        m_tiles.pop_front();
    }
}

}  // namespace graphics::components
