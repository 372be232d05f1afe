#pragma once

#include "graphics/PaintContext.h"
#include "graphics/RealRect.h"
#include "vanto/core/Object.h"

namespace graphics {

// A drawable part of a graphic document with its bounding box in document units. Elements
// paint themselves through a paint context (DC, matrix from document units to device pixels,
// areas and settings of the pass). Reference-counted; GUI thread.
class CGraphicElement : public vanto::CObject {
public:
    explicit CGraphicElement(const CRealRect& boundingBox = {}) : m_boundingBox(boundingBox) {}

    const CRealRect& getBoundingBox() const { return m_boundingBox; }
    void setBoundingBox(const CRealRect& box) { m_boundingBox = box; }

    // Paints the element onto the context's DC.
    virtual void paint(CPaintContext& context) = 0;

private:
    CRealRect m_boundingBox;
};

}  // namespace graphics
