#pragma once

#include "graphics/GraphicElement.h"
#include "graphics/RealRect.h"

namespace graphics {

// A sheet of paper with a shadow one pixel right of and below its border: the page under a
// layout. The view's pointer passes over it. Upright always; keeps only the common XML.
class CGraphicPaper : public CGraphicElement {
public:
    CGraphicPaper();
    explicit CGraphicPaper(const CRealRect& rect);
    static vanto::P<CGraphicPaper> create() { return vanto::newObject<CGraphicPaper>(); }

    void paint(CPaintContext& context) override;
    vanto::P<CGraphicElement> clone() const override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }
};

}  // namespace graphics
