#pragma once

#include "vanto/gui/WindowSystem.h"

namespace vanto::gui::win32 {

// Makes the process-wide window system of the back end: a CWindowSystem with its core-window
// factories, entered into the window-system registry under "default". Installed with
// setWindowSystemCreator; runs on the GUI thread once wx runs.
P<IWindowSystem> createWindowSystem();

}  // namespace vanto::gui::win32
