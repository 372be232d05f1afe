#pragma once

class wxTopLevelWindow;

namespace wxutil {

// Gives the window the first icon of the program's own executable at 16 x 16 pixels (the
// suite's icon, see the system layer's icon factory). The window keeps its icon when none can
// be made. GUI thread.
void setWindowIconFromExecutable(wxTopLevelWindow& window);

}  // namespace wxutil
