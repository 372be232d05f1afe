#pragma once

#include <cstdint>
#include <functional>

#include "graphics/RealPoint.h"
#include "graphics/animation/IAnimation.h"
#include "vanto/core/Object.h"

class wxDC;

namespace graphics::animation {

// Steps and draws one animation at a point of a plain device context (progress rows of
// lists): each paintAt advances the animation by at most one frame once its delay has passed
// and draws the current frame there at its own size. It keeps a reference to the animation it
// painted last; painting another one restarts its clock. GUI thread; raises nothing.
class CAnimationPainter : public vanto::CObject {
public:
    // Milliseconds of a steady clock; wraps around.
    using TickSource = std::function<std::uint32_t()>;

    // ticks: the clock to measure with; the system's steady clock when empty.
    explicit CAnimationPainter(TickSource ticks = {});

    // loop: at its last frame the animation starts again; else it stays there.
    virtual void paintAt(IAnimation& animation, bool loop, wxDC* dc, const CRealPoint& position);
    // Milliseconds until the animation's next frame is due (at least 1); its delay when the
    // clock has not started.
    virtual int getTimeLeft(IAnimation& animation, bool loop);

private:
    std::uint32_t now() const;

    TickSource m_ticks;
    std::uint32_t m_lastTick = 0;
    vanto::P<IAnimation> m_animation;
};

}  // namespace graphics::animation
