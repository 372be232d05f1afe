#pragma once

#include "graphics/EffectDC.h"
#include "graphics/RealRect.h"
#include "vanto/core/Object.h"

namespace graphics {

// A drawable part of a graphic document with its bounding box in document units. Elements
// draw themselves into an effect drawing context for a source rectangle: the part of the
// document that the context's transformation maps onto its visible area. Reference-counted;
// GUI thread.
class CGraphicElement : public vanto::CObject {
public:
    explicit CGraphicElement(const CRealRect& boundingBox = {}) : m_boundingBox(boundingBox) {}

    const CRealRect& getBoundingBox() const { return m_boundingBox; }
    void setBoundingBox(const CRealRect& box) { m_boundingBox = box; }

    // Draws the element's part inside source.
    virtual void draw(IEffectDC& dc, const CRealRect& source) = 0;

private:
    CRealRect m_boundingBox;
};

}  // namespace graphics
