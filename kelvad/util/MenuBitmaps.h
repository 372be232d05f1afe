#pragma once
// Pictures beside the entries of native menus, made from framework images at the menu size of
// the screen (16 pixels at 96 DPI). GUI thread.

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/menu.h>

#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

// The picture of the entry with the command id (in the menu or one of its sub-menus) becomes a
// copy of the image scaled to s x s, s = 16 x DPI / 96; the image itself stays as it is (it
// may be shared, as cached images are). Nothing for a null image or an id the menu lacks.
// Raises CCastError when the image is not an RGBA image. The bitmap is appended to bitmaps,
// which the caller keeps as long as the menu.
void setMenuItemImage(wxMenu& menu, int commandId, vanto::gui::IImage* image,
                      std::vector<wxBitmap>& bitmaps);
// The same for the entry at the position.
void setMenuItemImageByPosition(wxMenu& menu, int position, vanto::gui::IImage* image,
                                std::vector<wxBitmap>& bitmaps);
// The picture loaded from the path or URI text (no loader options); nothing when it does not
// load.
void setMenuItemIconFromUri(wxMenu& menu, int commandId, const vanto::String& uri,
                            std::vector<wxBitmap>& bitmaps);
