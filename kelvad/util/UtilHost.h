#pragma once
// What the main program's free helpers ask of the application object beyond the support
// services of kelvad/support/AppServices.h (settings, folders, the run report, placeholders).

#include <cstdint>
#include <optional>
#include <string>

#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

// The application's side of the helpers. The application registers itself with setUtilHost
// while it lives; tests register a fake. GUI thread, except FormatNumber and IsFeatureEnabled
// (any thread).
class IUtilHost {
public:
    virtual ~IUtilHost() = default;

    // The integer with the user locale's digit grouping, no decimals.
    virtual std::u16string FormatNumber(std::int64_t value) = 0;
    // Whether the build's feature set has the bit on.
    virtual bool IsFeatureEnabled(std::uint32_t feature) = 0;
    // The skin image of a name or path: the file itself when it exists, else the name with
    // ".jng" and then ".png" in the active skin's folder, with fallback also in the default
    // skin's; null when none is found.
    virtual vanto::P<vanto::gui::IImage> LoadSkinImage(const std::u16string& nameOrPath,
                                                       bool fallback) = 0;
    // Colour number index (0x00BBGGRR) of the application's control skin; none without one.
    virtual std::optional<std::uint32_t> GetControlSkinColour(int index) = 0;
};

// The registered host, null before one registers.
IUtilHost* getUtilHost();
// Registers the host (null unregisters); done before other threads start and after they end.
void setUtilHost(IUtilHost* host);
