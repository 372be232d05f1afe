#pragma once

namespace vanto::gui::win32 {

class IWin32WindowSystem;

// Registers the factories of the table peers in the window system, in this order:
// "vanto.gui.CoreTableViewFactory", "vanto.gui.CoreCheckTableViewFactory".
void registerPeerFactoriesV(IWin32WindowSystem& windowSystem);

}  // namespace vanto::gui::win32
