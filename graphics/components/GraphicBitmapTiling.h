#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <deque>
#include <memory>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace graphics::components {

// Renders a large graphic element (rolling credits) in tiles of a fixed size and keeps them,
// so that a view scrolling over the element renders only the tiles that come into view. Tiles
// lie on a grid from the document origin (only at non-negative coordinates). After each
// frame the oldest tiles go until keptTiles remain.
//
// draw raises vanto::CError "Cache size exceeded for CGraphicBitmapTiling" when a view would
// need more than kMaxTiles tiles in the cache (the tile that would pass the limit is not
// rendered); the frame then fails. Holds the element; GUI thread.
class CGraphicBitmapTiling : public vanto::CObject {
public:
    // The most tiles that one view may claim: bounds the memory of a frame.
    static constexpr std::size_t kMaxTiles = 40;

    // tilePixels: the bitmap size of a tile; tileUnits: its size in document units.
    CGraphicBitmapTiling(const vanto::P<CGraphicElement>& element, const wxSize& tilePixels,
                         int keptTiles, const CRealPoint& tileUnits);
    ~CGraphicBitmapTiling() override;

    CGraphicBitmapTiling(const CGraphicBitmapTiling&) = delete;
    CGraphicBitmapTiling& operator=(const CGraphicBitmapTiling&) = delete;

    // Renders the missing tiles of the view (document units), draws the tiles that meet it
    // into dc with the view's corner at (0, 0), then trims the cache.
    void draw(wxDC& dc, const CRealRect& view);
    // Forgets every tile.
    void clear();

    std::size_t getTileCount() const { return m_tiles.size(); }
    // The rectangle of the cached tile at index, oldest first.
    const CRealRect& getTileRect(std::size_t index) const { return m_tiles.at(index).rect; }

private:
    struct CTile {
        std::unique_ptr<wxBitmap> bitmap;
        CRealRect rect;
    };

    void ensureTiles(const CRealRect& view);
    bool isCached(const CRealRect& rect) const;

    std::deque<CTile> m_tiles;
    vanto::P<CGraphicElement> m_element;
    wxSize m_tilePixels;
    int m_keptTiles;
    CRealPoint m_tileUnits;
};

}  // namespace graphics::components
