#pragma once
// The skin values the controls draw with, from the application (ControlsHost.h) or their
// defaults without one.

#include <cstdint>
#include <optional>
#include <string>

#include "kelvad/controls/ControlsHost.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"

namespace skinlookup {

// The image of a name in the current skin's images folder (a path is taken as it is); null
// when missing.
vanto::P<vanto::gui::IImage> skinImage(const std::u16string& name);
// Title-bar colour of the index; black for the title and labels, white for the halo without
// a host.
std::uint32_t titlebarColor(int index);
std::optional<std::uint32_t> controlSkinColour(int index);
std::optional<SSkinFontDescription> controlSkinFont(int index);
// A framework font of a face, size and style (bits 1 bold, 2 italic, 4 underline).
vanto::P<vanto::gui::IFont> factoryFont(const vanto::String& face, std::int32_t size,
                                        std::int32_t style);
// The style bits of a control-skin font.
std::int32_t styleOf(const SSkinFontDescription& font);

}  // namespace skinlookup
