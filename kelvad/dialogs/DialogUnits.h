#pragma once
// Controls of the dialogs placed from their templates' dialog-unit rectangles, the common
// look of the message boxes (default GUI font, the control skin's form background and the
// application's control skin), and Escape and the close box ending a box with Cancel even
// when it has no Cancel button.

#include <string>

#include <wx/dialog.h>

#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

namespace dialogs {

struct SUnitRect {
    int x = 0, y = 0, width = 0, height = 0;
};

wxPoint positionOf(wxWindow& dialog, const SUnitRect& rect);
wxSize sizeOf(wxWindow& dialog, const SUnitRect& rect);

// Font, background colour, client size in dialog units and the Cancel endings.
void prepareMessageDialog(wxDialog& dialog, int widthUnits, int heightUnits);
// Over the owner, on the screen without one.
void centreDialog(wxDialog& dialog);
// The application's control skin over the dialog's children.
void skinDialogControls(wxDialog& dialog);

// The skin icon of the name from the current skin's images folder (the default skin's when it
// has none); null when missing.
vanto::P<vanto::gui::IImage> loadDialogIcon(const std::u16string& name);

}  // namespace dialogs
