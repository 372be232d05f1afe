#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"

namespace vanto::gui {

// What code outside the GUI back end may do with a native window handle it was given (the
// host's main window, say) and with the GUI thread's event queue, for work that keeps the GUI
// thread busy. A window system offers it when its back end can; handles are those the back end
// hands out (a zero handle is ignored). GUI thread only.
class INativeWindowServices : public virtual IBase {
public:
    virtual void setNativeWindowEnabled(std::uint64_t handle, bool enabled) = 0;
    // False for a zero handle.
    virtual bool isNativeWindowEnabled(std::uint64_t handle) = 0;
    // Runs the events pending now (paints, input), without waiting for more.
    virtual void processPendingEvents() = 0;
};

}  // namespace vanto::gui
