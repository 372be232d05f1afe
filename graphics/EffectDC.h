#pragma once

#include <wx/affinematrix2d.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "graphics/RealRect.h"

namespace graphics {

// The drawing context graphic elements draw into: a wx DC with a transformation from
// document units to the DC's pixels, the visible area in pixels (drawing is clipped to it)
// and the raster operation of the drawing. GUI thread.
class IEffectDC {
public:
    virtual ~IEffectDC() = default;

    virtual wxDC& getDC() = 0;
    virtual const wxAffineMatrix2D& getTransform() const = 0;
    virtual const wxRect& getVisibleArea() const = 0;
    virtual wxRasterOperationMode getRasterOperation() const = 0;

    // The pixels that a rectangle in document units covers (rounded outwards).
    wxRect toPixels(const CRealRect& rect) const;
    // Fills a rectangle in document units with a colour.
    void fillRect(const CRealRect& rect, const wxColour& colour);
};

// An effect drawing context over a DC of type DC (a wxMemoryDC on a bitmap, mostly) that
// outlives it; clips to the visible area while it lives. The raster operation is told to the
// elements, which mix pixels themselves where they need it: the DC keeps drawing with copy,
// because the cairo DCs draw nothing at all under the other raster operations (on the fresh
// transparent bitmaps that elements render into, "or" and copy give the same pixels).
template <class DC>
class TEffectDC : public IEffectDC {
public:
    TEffectDC(DC& dc, const wxAffineMatrix2D& transform, const wxRect& visibleArea,
              wxRasterOperationMode rasterOperation)
        : m_dc(dc),
          m_transform(transform),
          m_visibleArea(visibleArea),
          m_rasterOperation(rasterOperation),
          m_clip(dc, visibleArea) {}

    TEffectDC(const TEffectDC&) = delete;
    TEffectDC& operator=(const TEffectDC&) = delete;

    wxDC& getDC() override { return m_dc; }
    const wxAffineMatrix2D& getTransform() const override { return m_transform; }
    const wxRect& getVisibleArea() const override { return m_visibleArea; }
    wxRasterOperationMode getRasterOperation() const override { return m_rasterOperation; }

private:
    DC& m_dc;
    wxAffineMatrix2D m_transform;
    wxRect m_visibleArea;
    wxRasterOperationMode m_rasterOperation;
    wxDCClipper m_clip;
};

}  // namespace graphics
