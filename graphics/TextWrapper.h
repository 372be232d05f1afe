#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "vanto/core/Object.h"

namespace graphics {

// Breaks a text into lines no wider than a number of pixels in a font, with line breaks
// after the separators " ,:-?." of each line; a word is never split, and the input's own
// line breaks stay. GUI thread.
class CTextWrapper : public vanto::CObject {
public:
    explicit CTextWrapper(const wxFont& font);

    wxString wrapText(const wxString& text, int maximumWidth);
    // The DC that measures in the wrapper's font.
    wxDC& getDC() { return m_dc; }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

}  // namespace graphics
