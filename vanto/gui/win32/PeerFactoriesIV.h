#pragma once

namespace vanto::gui::win32 {

class IWin32WindowSystem;

// Registers the factories of the tab view peer and of the menu peers (menu item, separator,
// sub-menu, pop-up menu, window menu) in the window system, in that order, under their type
// names ("vanto.gui.CoreTabViewFactory", ...). The factories point to the window system
// without holding it: it holds them.
void registerPeerFactoriesIV(IWin32WindowSystem& windowSystem);

}  // namespace vanto::gui::win32
