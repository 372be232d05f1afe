#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// One mode of a display: its size and place on the desktop, refresh rate, colour depth and
// logical pixels per inch. Values the system does not tell read 0.
class IDisplaySetting : public virtual IBase {
public:
    virtual void getSize(std::int32_t& width, std::int32_t& height) const = 0;
    virtual void getPosition(std::int32_t& x, std::int32_t& y) const = 0;
    // In Hz.
    virtual std::int32_t getFrequency() const = 0;
    virtual std::int32_t getBitsPerPixel() const = 0;
    virtual std::int32_t getLogPixels() const = 0;
};

// A display attached to the desktop, with its current mode and the modes it offers.
class IDisplayInformation : public virtual IBase {
public:
    virtual String getDescription() const = 0;
    // The position and size of the current mode.
    virtual void getBounds(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                           std::int32_t& height) const = 0;
    virtual P<IDisplaySetting> getCurrentSetting() const = 0;
    // The IDisplaySetting objects of the modes, in the system's order.
    virtual P<IArray> getSettings() const = 0;
};

}  // namespace vanto
