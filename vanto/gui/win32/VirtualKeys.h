#pragma once

#include <cstdint>

#include "vanto/core/Object.h"
#include "vanto/win32/KeyboardManager.h"

namespace vanto::gui::win32 {

// The system layer's virtual key of a wx key code (letters are upper case, as the keyboard
// reports them); 0 for a key the system layer does not know.
std::int32_t virtualKeyOfWxKey(int wxKey);

// The wx key code of a virtual key; 0 when there is none.
int wxKeyOfVirtualKey(std::int32_t virtualKey);

// The keyboard manager's key states, read from the display through wx. GUI thread.
class CWxKeyStateSource : public CObject, public vanto::win32::IKeyStateSource {
public:
    bool isVirtualKeyDown(std::int32_t virtualKey) override;
    bool isVirtualKeyDownAsync(std::int32_t virtualKey) override;
};

}  // namespace vanto::gui::win32
