#pragma once

#include "vanto/gui/Draw.h"
#include "vanto/gui/RGBAImage.h"

namespace vanto::gui::win32 {

// The picture of draw-surfaces.png: a skin image painted by nine-patch scaling at three sizes
// and enlarged for 144 DPI, translucent shapes over a checkerboard, and the text operations.
class CShowcaseScene {
public:
    static constexpr std::int32_t kWidth = 960;
    static constexpr std::int32_t kHeight = 540;

    CShowcaseScene();
    void paint(IDraw& draw) const;

private:
    void paintCard(IDraw& draw, const CRect& card, const char* title) const;
    void paintSkins(IDraw& draw, const CRect& area) const;
    void paintTranslucency(IDraw& draw, const CRect& area) const;
    void paintText(IDraw& draw, const CRect& area) const;

    P<CRGBAImage> m_skin;
    P<IFont> m_title;
    P<IFont> m_body;
    P<IFont> m_label;
    P<IFont> m_large;
};

}  // namespace vanto::gui::win32
