#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

namespace vanto::gui::win32 {

// The pixels the display shows now in a rectangle of the screen, read afresh from the root
// window (a screen DC's blit may hand back an earlier read). Parts outside the screen are
// clipped away, so the image may be smaller than asked; invalid when nothing can be read.
// GUI thread only.
wxImage readScreenPixels(const wxRect& screenRect);

}  // namespace vanto::gui::win32
