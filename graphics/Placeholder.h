#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "graphics/RealRect.h"

class wxDC;

namespace graphics {

// What empty elements show in the editor: the icon above the hint text (the skin manager's
// styled text, style 2 when highlighted), the pair centred in the device rectangle; each part
// only when the rectangle has room for it.
void drawPlaceholder(wxDC& dc, const wxString& text, const CRealRect& rect, bool highlighted,
                     const wxBitmap& icon);

}  // namespace graphics
