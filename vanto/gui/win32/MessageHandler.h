#pragma once

#include "vanto/core/IBase.h"

class wxEvent;

namespace vanto::gui {
class ICoreWindow;
}

namespace vanto::gui::win32 {

// Sees the wx events of a core window before the core window itself. True handles the event:
// neither the core window nor wx's default processing gets it then.
class IWin32MessageHandler : public virtual IBase {
public:
    virtual bool handleMessage(ICoreWindow& window, wxEvent& event) = 0;
};

}  // namespace vanto::gui::win32
