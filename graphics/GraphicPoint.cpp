/*
 * Sets up an element of zero size at a given centre, with the default and selectable flags
 * removed. It adds no painting of its own; its pen is only stored.
 */
#include "graphics/GraphicPoint.h"

#include <wx/gdicmn.h>

#include "graphics/GraphicTypes.h"

namespace graphics {

CGraphicPoint::CGraphicPoint() : m_pen(*wxBLACK_PEN) {
    removeFlags(kFlagDefault | kFlagSelectable);
    setSizeRaw({0.0, 0.0});
}

CGraphicPoint::CGraphicPoint(const CRealPoint& centre) : CGraphicPoint() {
    setCenter(centre);
    setSizeRaw({0.0, 0.0});
}

vanto::P<CGraphicElement> CGraphicPoint::clone() const {
    vanto::P<CGraphicPoint> copy = create();
    copy->copyFrom(this);
    return copy;
}

int CGraphicPoint::getType() const {
    return kGraphicTypePoint;
}

}  // namespace graphics
