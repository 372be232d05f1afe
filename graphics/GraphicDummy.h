#pragma once

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"

namespace graphics {

// An element that draws nothing and only occupies a rectangle of at least its minimum size;
// other modules derive their own elements from it. Copies keep the common state only.
class CGraphicDummy : public CGraphicElement {
public:
    CGraphicDummy();
    static vanto::P<CGraphicDummy> create() { return vanto::newObject<CGraphicDummy>(); }

    // Takes effect with the next size set.
    void setMinimumSize(const CRealPoint& size) { m_minimumSize = size; }
    const CRealPoint& getMinimumSize() const { return m_minimumSize; }

    void setSizeRaw(const CRealPoint& size) override;
    vanto::P<CGraphicElement> clone() const override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }

private:
    CRealPoint m_minimumSize;
};

// The direction of the vector from one point to another (they must differ), in radians in
// [0, 2π); y grows downwards, so (0, 0) to (0, 10) is π/2.
double vectorAngle(const CRealPoint& from, const CRealPoint& to);
// Whether the angle in degrees, truncated, is a multiple of 90.
bool isMultipleOf90(double angle);

}  // namespace graphics
