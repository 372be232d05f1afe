#pragma once
// What the painted buttons and panels share when they draw: the fill under everything, the
// part of a master background that lies behind the control, and the dimmed text colour of a
// disabled control. GUI thread.

#include <cstdint>

#include "kelvad/controls/MasterBackground.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"

// Where a control's piece of a master background comes from and where it goes.
struct SMasterBackgroundPart {
    vanto::CRect source;        // in the background image
    vanto::CPoint destination;  // in the control's client area
};

// The piece of an image of imageSize, laid over the screen rectangle background, that lies
// under the control's screen rectangle: cut to the image on every side; false when nothing of
// the image lies under the control.
bool masterBackgroundPart(const vanto::CRect& control, const vanto::CRect& background,
                          vanto::CSize imageSize, SMasterBackgroundPart& part);

// Draws the provider's master background of the kind that lies under the control's screen
// rectangle, unscaled; nothing without a provider or a background.
void drawMasterBackground(vanto::gui::IDraw& draw, IMasterBackgroundProvider* provider,
                          std::int32_t kind, const vanto::CRect& controlOnScreen);

// Fills the area with the control skin's colour 2, else the system's button face colour.
void fillControlFace(vanto::gui::IDraw& draw, vanto::CSize size);

// Each of red, green and blue halved (0x00BBGGRR).
constexpr std::uint32_t dimmedTextColour(std::uint32_t colour) {
    return (colour >> 1) & 0x007F7F7Fu;
}
