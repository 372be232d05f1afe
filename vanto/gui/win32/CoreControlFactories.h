#pragma once

#include "vanto/gui/WindowSystem.h"

namespace vanto::gui::win32 {

class IWin32WindowSystem;

// Registers the factories of frames, modal frames, buttons, image buttons, text fields, text
// areas, edit fields and edit areas in the window system, in that order, under their type
// names ("vanto.gui.CoreFrameWindowFactory", ...). The factories point to the window system
// without holding it: it holds them.
void registerCoreControlFactories(IWin32WindowSystem& windowSystem);

}  // namespace vanto::gui::win32
