#pragma once

#include <wx/bitmap.h>

#include "graphics/GraphicDocument.h"
#include "graphics/RealRect.h"
#include "vanto/core/Ptr.h"

namespace graphics {

class CPaintContext;

// A container whose painted shape is a clipping mask: where its elements paint (in any colour
// but black) masked painting shows the document, elsewhere the device keeps its content. The
// bitmap that carries the mask is built on demand for the paint context's device area and kept
// until an element of the mask changes, the mask's device rectangle moves by a pixel or the
// device area changes its size. Reference-counted; GUI thread.
class CGraphicDocumentMask : public CGraphicContainer {
public:
    static vanto::P<CGraphicDocumentMask> create();

    // Drops the cached bitmap (the bounding box is refreshed when an update bracket closes).
    void onElementChanged(CGraphicBase* element) override;

    // A bitmap of the device area's size whose wxMask is transparent outside the mask's
    // elements; kept by the mask object until the next change or call. Not valid when the
    // device area is empty.
    wxBitmap& getMaskBitmap(const CPaintContext& context);

private:
    wxBitmap m_maskBitmap;
    CRealRect m_maskRect;
};

}  // namespace graphics
