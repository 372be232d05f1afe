#include "vanto/gui/ImageAnimation.h"

namespace vanto::gui {

CImageAnimation::CImageAnimation(IImage* image) : m_image(image) {}

P<IAnimationState> CImageAnimation::createState() {
    return newObject<CState>(this, m_image.get());
}

CImageAnimation::CState::CState(IAnimation* animation, IImage* image)
    : m_animation(animation), m_image(image) {}

bool CImageAnimation::CState::advance() {
    if (m_shown) {
        return false;
    }
    m_shown = true;
    return true;
}

void CImageAnimation::CState::draw(IDraw& surface, CPoint position, const CRect* source,
                                   bool flag) {
    surface.drawImage(position, *m_image, source, flag);
}

}  // namespace vanto::gui
