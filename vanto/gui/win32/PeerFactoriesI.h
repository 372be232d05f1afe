#pragma once

namespace vanto::gui::win32 {

class IWin32WindowSystem;

// Registers the factories of the canvas window, image display, check box, scroll panel (with
// its content and top panels) and select field peers in the window system, in that order, under
// their type names
// ("vanto.gui.CoreCanvasWindowFactory", ...).
// The factories point to the window system without holding it: it holds them.
void registerPeerFactoriesI(IWin32WindowSystem& windowSystem);

}  // namespace vanto::gui::win32
