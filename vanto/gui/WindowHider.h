#pragma once

#include "vanto/core/IBase.h"

namespace vanto::gui {

// Hides a top-level window from the screen and from the task bar and later restores it as it
// was.
class IWindowHider : public virtual IBase {
public:
    virtual bool isHidden() = 0;
    // Restores a window this hider hid; nothing otherwise.
    virtual void show() = 0;
    // Hides the window unless this hider already hid it.
    virtual void hide() = 0;
};

}  // namespace vanto::gui
