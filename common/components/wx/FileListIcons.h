#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"

namespace vanto::gui {
class IBaseSkinProvider;
}

namespace common::components::wx {

// The icon-theme names of the stock icons the file controls ask for, by number: 1 a document,
// 3 a folder, 5 the online node, 8 rename, 11 a new folder, 12 the desktop. Other numbers give
// the document.
const char* fileListStockIconName(std::int32_t kind);
// The same as a "winsysicon" URI, which any icon factory of the system layer loads.
vanto::P<vanto::IURI> fileListStockIconUri(std::int32_t kind);

// Check-box states of composeListImage: unchecked, checked, undetermined as the file list
// draws them, hover and the plain undetermined flag.
inline constexpr int kListBoxUnchecked = 0;
inline constexpr int kListBoxChecked = 64;
inline constexpr int kListBoxUndetermined = 65;
inline constexpr int kListBoxHover = 16;
inline constexpr int kListBoxUndeterminedFlag = 128;

// One picture of a file list's image list, size pixels high: twice as wide with a check box
// (boxState >= 0) or when withBox asks for the room, filled with the background. The check box
// is the skin's picture when there is a skin, else the theme's; the icon (when valid) is drawn
// right of the box's square, or at the left without that room. GUI thread.
wxBitmap composeListImage(const wxBitmap& icon, bool withBox, int boxState,
                          const wxColour& background, vanto::gui::IBaseSkinProvider* skin,
                          int size);

}  // namespace common::components::wx
