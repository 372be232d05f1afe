#pragma once

#include <wx/string.h>

namespace graphics {

// The text in the order in which circle text lays its characters out: every maximal run of
// right-to-left characters (bidi type R or AL) is reversed in place; all other characters keep
// their places.
wxString circleTextVisualOrder(const wxString& text);

}  // namespace graphics
