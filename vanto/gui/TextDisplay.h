#pragma once

#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto::gui {

// A window that shows its window text as its content (buttons, text fields, edit fields and
// the controls built on them). No operations of its own.
class ITextDisplay : public virtual IWindow {};

// The peer of a text display. No operations of its own.
class ICoreTextDisplay : public virtual ICoreWindow {};

}  // namespace vanto::gui
