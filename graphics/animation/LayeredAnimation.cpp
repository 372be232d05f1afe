/*
 * Adds a fixed backdrop to the frame animation: the base class does all loading, timing and
 * scaling, and only painting is extended.
 */
#include "graphics/animation/LayeredAnimation.h"

#include "graphics/EffectGraphicsContext.h"

namespace graphics::animation {

CLayeredAnimation::CLayeredAnimation(const wxBitmap& background, const CRealMargins& margins,
                                     int delay)
    // A copy of its own: the caller's bitmap may change after this.
    : CAnimation(delay),
      m_background(background.IsOk() ? background.GetSubBitmap(wxRect(0, 0, background.GetWidth(),
                                                                      background.GetHeight()))
                                     : wxBitmap()),
      m_margins(margins) {}

void CLayeredAnimation::paint(TEffectGraphicsContext& context, const CRealRect& rectangle) {
    // The backdrop is stretched over the whole rectangle and has to come first, since frames drawn
    // before it would be covered.
    context.DrawBitmap(m_background, rectangle.x, rectangle.y, rectangle.width, rectangle.height);
    CAnimation::paint(context, rectangle);
}

}  // namespace graphics::animation
