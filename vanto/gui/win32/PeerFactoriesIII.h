#pragma once

namespace vanto::gui::win32 {

class IWin32WindowSystem;

// Registers the factories of the drop list, progress bar, slider and date-time picker peers in
// the window system, in that order, under their type names ("vanto.gui.CoreDropListFactory",
// ...). The factories point to the window system without holding it: it holds them.
void registerPeerFactoriesIII(IWin32WindowSystem& windowSystem);

}  // namespace vanto::gui::win32
