#pragma once

#include <wx/bitmap.h>

#include "graphics/RealMargins.h"
#include "graphics/animation/Animation.h"

namespace graphics::animation {

// A frame animation drawn over a fixed background picture (menus whose buttons animate over
// a still backdrop): paint draws the background stretched into the rectangle, then the
// frames. The scale margins given at construction are kept for the owner; drawing does not
// use them. A new empty animation of this kind (createNew) is a plain frame animation. GUI
// thread; raises nothing.
class CLayeredAnimation : public CAnimation {
public:
    CLayeredAnimation(const wxBitmap& background, const CRealMargins& margins, int delay);

    const wxBitmap& getBackground() const { return m_background; }
    const CRealMargins& getMargins() const { return m_margins; }

    void paint(TEffectGraphicsContext& context, const CRealRect& rectangle) override;
    wxString getTypeName() override { return "layered-animation"; }

private:
    wxBitmap m_background;
    CRealMargins m_margins;
};

}  // namespace graphics::animation
