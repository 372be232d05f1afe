#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Image.h"

namespace vanto::gui {

// A drawing surface whose pixels are at the same time an image.
class IImageDraw : public virtual IDraw {
public:
    // The surface's image (it views the surface's pixels and shows later drawing).
    virtual P<IImage> getImage() = 0;
};

}  // namespace vanto::gui
