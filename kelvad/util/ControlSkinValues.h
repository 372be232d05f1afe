#pragma once
// The colours and fonts of the application's optional control skin by number, as the main
// program's controls ask for them (0 "FormForeground", 2 "FormBackground"; font 0
// "FormDefault", 1 "FormHeadline"). GUI thread.

#include <cstdint>
#include <optional>

#include "common/skin/IBaseSkinProvider.h"

// None without a skin, for a number outside the skin's set and for a value the skin does not
// define.
std::optional<std::uint32_t> controlSkinColour(vanto::gui::IBaseSkinProvider* skin, int index);
std::optional<vanto::gui::SSkinFont> controlSkinFont(vanto::gui::IBaseSkinProvider* skin,
                                                     int index);
