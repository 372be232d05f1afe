#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/data/Rect.h"

namespace vanto::gui {

// The outline of a shaped window as a mask of one byte per pixel, non-zero where the window
// exists, row after row.
class IWindowShapeMask : public virtual IBase {
public:
    // Rebuilds the mask for a new window size when the mask adapts to it; true when it did.
    virtual bool adaptToWindowSize(CSize size) = 0;
    // The mask's width and height.
    virtual CSize getSize() const = 0;
    // width × height bytes; row y starts at y × width.
    virtual const std::uint8_t* getMaskBytes() const = 0;
};

}  // namespace vanto::gui
