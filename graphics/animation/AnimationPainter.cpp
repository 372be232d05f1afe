/*
 * Advances an animation from inside the paint call, so frames move on only when the owner
 * repaints. paintAt asks getTimeLeft whether the current frame's time is up, steps if so, and then
 * draws whatever frame is current; both measure from the tick stored at the last step or change of
 * animation.
 */
#include "graphics/animation/AnimationPainter.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

#include <chrono>

namespace graphics::animation {

CAnimationPainter::CAnimationPainter(TickSource ticks) : m_ticks(std::move(ticks)) {}

std::uint32_t CAnimationPainter::now() const {
    if (m_ticks) {
        return m_ticks();
    }
    using namespace std::chrono;
    return std::uint32_t(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int CAnimationPainter::getTimeLeft(IAnimation& animation, bool /*loop*/) {
    const int delay = animation.getDelay();
    if (m_lastTick == 0) {
        return delay;
    }
    // Unsigned arithmetic: the tick counter may wrap.
    const std::uint32_t elapsed = now() - m_lastTick;
    // A result of 1 also means overdue, and paintAt steps on it: with a delay of 100, 40 elapsed
    // gives 60, while 150 elapsed gives 1, as does a delay of 0.
    return delay > 0 && elapsed < std::uint32_t(delay) ? delay - int(elapsed) : 1;
}

void CAnimationPainter::paintAt(IAnimation& animation, bool loop, wxDC* dc,
                                const CRealPoint& position) {
    if (m_animation.get() == &animation) {
        if (getTimeLeft(animation, loop) <= 1) {
            if (!animation.next() && loop) {
                animation.reset();
            }
            // Counting restarts from now and not from the moment the frame was due, so a late
            // repaint delays the later frames instead of skipping some.
            m_lastTick = now();
        }
    } else {
        m_animation = vanto::P<IAnimation>(&animation);
        m_lastTick = now();
    }
    const wxBitmap* frame = animation.getCurrentFrame();
    if (dc != nullptr && frame != nullptr && frame->IsOk()) {
        dc->DrawBitmap(*frame, int(position.x), int(position.y), false);
    }
}

}  // namespace graphics::animation
