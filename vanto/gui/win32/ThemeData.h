#pragma once

#include <cstdint>

class wxWindow;

namespace vanto::gui::win32 {

// An open theme of a window: the window that the native renderer draws for. Made by
// openThemeData, freed by closeThemeData.
struct SThemeData {
    wxWindow* window = nullptr;
};
using HTHEME = SThemeData*;

// Results of the theme operations.
inline constexpr std::int32_t kThemeOk = 0;
inline constexpr std::int32_t kThemeFailed = static_cast<std::int32_t>(0x80004005u);

// The push-button part of the "BUTTON" class and its states.
inline constexpr std::int32_t kPushButtonPart = 1;
enum EPushButtonState : std::int32_t {
    kPushButtonNormal = 1,
    kPushButtonHot = 2,
    kPushButtonPressed = 3,
    kPushButtonDisabled = 4,
    kPushButtonDefaulted = 5
};

}  // namespace vanto::gui::win32
