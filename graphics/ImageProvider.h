#pragma once

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/string.h>
#include <wx/window.h>

#include "vanto/core/IBase.h"

namespace graphics::components {

// A source of pictures that the hosting application offers the graphic editors (such as the
// cover-art search, number 1). GUI thread.
class IImageProvider : public virtual vanto::IBase {
public:
    virtual int getId() = 0;
    // The menu text of the source.
    virtual wxString getDisplayName() = 0;
    // Lets the user pick a picture over the parent; a new bitmap the caller owns, or null.
    virtual wxBitmap* acquireImage(wxWindow* parent, const wxArrayString& searchTerms) = 0;
};

}  // namespace graphics::components
