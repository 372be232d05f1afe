#pragma once

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Animation.h"

namespace vanto::gui {

// A still image as a one-frame animation. Holds the image. One thread at a time.
class CImageAnimation : public CObject, public virtual IAnimation {
public:
    // A playback state of the one frame: the first advance after creation or reset reports a
    // change, later ones do not; no further frame is ever due.
    class CState : public CObject, public virtual IAnimationState {
    public:
        CState(IAnimation* animation, IImage* image);

        P<IAnimation> getAnimation() const override { return m_animation; }
        void reset() override { m_shown = false; }
        bool advance() override;
        std::int64_t getDelay() const override { return -1; }
        void draw(IDraw& surface, CPoint position, const CRect* source, bool flag) override;
        P<IImage> getImage() const override { return m_image; }

    private:
        P<IAnimation> m_animation;
        P<IImage> m_image;
        bool m_shown = false;
    };

    explicit CImageAnimation(IImage* image);

    CSize getSize() const override { return m_image->getSize(); }
    bool isOpaque() const override { return m_image->isOpaque(); }
    P<IAnimationState> createState() override;

private:
    P<IImage> m_image;
};

}  // namespace vanto::gui
