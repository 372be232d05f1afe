#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"

class wxMenu;

namespace vanto::gui::win32 {

// The native side of a menu: its wx menu, and the execution of its commands, which core
// windows route to it when one of its items is chosen.
class IWin32CoreMenu : public virtual IBase {
public:
    virtual wxMenu* getHMENU() = 0;
    virtual void executeCommand(std::int32_t id) = 0;
};

}  // namespace vanto::gui::win32
