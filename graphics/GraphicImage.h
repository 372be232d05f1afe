#pragma once

#include <wx/bitmap.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"
#include "vanto/core/Ptr.h"

namespace graphics {

// A picture placed in a graphic document: the bitmap stretched over the element's bounding
// rectangle. The picture scaled to the size last drawn is kept, so that repainting an unchanged
// view does not scale again. Reference-counted; GUI thread.
class CGraphicImage : public CGraphicElement {
public:
    static vanto::P<CGraphicImage> create();

    void setSizeRaw(const CRealPoint& size) override;
    // Keeps a copy of the bitmap.
    void setBitmap(const wxBitmap& bitmap);
    const wxBitmap& getBitmap() const { return m_bitmap; }
    // No picture yet.
    bool isEmpty() const override { return !m_bitmap.IsOk(); }

    void paint(CPaintContext& context) override;
    vanto::P<CGraphicElement> clone() const override;
    void copyFrom(const vanto::IBase* object) override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }

private:
    wxBitmap m_bitmap;
    wxBitmap m_scaled;
};

}  // namespace graphics
