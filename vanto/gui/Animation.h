#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Image.h"

namespace vanto::gui {

class IAnimationState;

// A picture that may change over time, played through independent states.
class IAnimation : public virtual IBase {
public:
    virtual CSize getSize() const = 0;
    virtual bool isOpaque() const = 0;
    virtual P<IAnimationState> createState() = 0;
};

// One playback position of an animation. One thread at a time.
class IAnimationState : public virtual IBase {
public:
    virtual P<IAnimation> getAnimation() const = 0;
    // Playback starts again at the first frame.
    virtual void reset() = 0;
    // Shows the next frame; true when the picture may have changed.
    virtual bool advance() = 0;
    // Milliseconds until the next frame is due; -1 when none is.
    virtual std::int64_t getDelay() const = 0;
    // Draws the current frame with the surface's drawImage.
    virtual void draw(IDraw& surface, CPoint position, const CRect* source, bool flag) = 0;
    // The current frame.
    virtual P<IImage> getImage() const = 0;
};

}  // namespace vanto::gui
