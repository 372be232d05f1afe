#pragma once
// Double-buffered painting of the skinned controls: everything is drawn on an off-screen
// surface of the client size, then copied to the window in one step. GUI thread.

#include <functional>

#include <wx/window.h>

#include "vanto/gui/Image.h"
#include "vanto/gui/win32/DIBDraw.h"

// Draws with draw (on a surface of the client size) and copies the result to the window;
// answers the paint event. Nothing is drawn for an empty client area.
void paintOffscreen(wxWindow& window,
                    const std::function<void(vanto::gui::win32::CDIBDraw& surface)>& draw);
// The surface's pixels as a wx bitmap with straight alpha.
wxBitmap surfaceBitmap(vanto::gui::win32::CDIBDraw& surface);
// The system colour of button faces as 0x00BBGGRR.
std::uint32_t buttonFaceColour();
// The SVG file rendered at the height with its width following the aspect ratio; null when it
// does not load.
vanto::P<vanto::gui::IImage> loadSvgAtHeight(const vanto::String& path, std::int32_t height);
// True when the path ends in ".svg", without regard to case.
bool isSvgPath(const std::u16string& path);
