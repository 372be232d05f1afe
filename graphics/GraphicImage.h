#pragma once

#include <wx/bitmap.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// A picture placed in a graphic document: the bitmap stretched over the element's bounding
// box. The picture scaled to the size last drawn is kept, so that repainting an unchanged view
// does not scale again. Reference-counted; GUI thread.
class CGraphicImage : public CGraphicElement {
public:
    static vanto::P<CGraphicImage> create();

    // Width and height in document units; the top-left corner stays.
    void setSize(const CRealPoint& size);
    // Keeps a copy of the bitmap.
    void setBitmap(const wxBitmap& bitmap);
    const wxBitmap& getBitmap() const { return m_bitmap; }

    void paint(CPaintContext& context) override;

private:
    wxBitmap m_bitmap;
    wxBitmap m_scaled;
};

}  // namespace graphics
