#pragma once

namespace vanto::gui::win32 {

class IWin32WindowSystem;

// Registers the factories of the file dialog, the folder dialog and the message box in the
// window system, in that order, under their type names ("vanto.gui.FileDialogFactory", ...).
// The dialog factories keep nothing: the dialogs they make are plain objects.
void registerPeerFactoriesII(IWin32WindowSystem& windowSystem);

}  // namespace vanto::gui::win32
