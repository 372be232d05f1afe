#pragma once

#include <cstdint>

#include "kelvad/startmenu/MenuItem.h"

namespace diraredezu4 {

// A heading: its text centred between two copies of its decoration picture, or, without text,
// the picture stretched over the inner width as a separator line. It cannot be clicked or
// pressed and shows the arrow.
class CCategoryMenuItem : public CMenuItemBase, public ICategoryMenuItem {
public:
    CCategoryMenuItem(IFontProvider& fonts, const vanto::String& title,
                      const vanto::P<IImage>& images);

    std::int32_t getPreferredHeight(std::int32_t availableWidth, std::int32_t* outWidth) override;
    bool click() override { return false; }
    void setHot(bool hot) override { m_hot = hot; }
    void setSelected(bool) override {}
    void setPressed(bool) override {}
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void paint(vanto::gui::IDraw& draw) override;
    bool isSubMenuItem() const override { return false; }
    std::int32_t onSetCursor(std::int32_t hitTest, std::int32_t mouseMessage) override;
    void setBadgeCount(std::int32_t) override {}
    std::int32_t getBadgeCount() const override { return 0; }
    void relayout() override;

    std::int32_t getSideWidth() const { return m_sideWidth; }

private:
    // The width left for the text in a heading of the width.
    std::int32_t textWidthFor(std::int32_t width) const;

    vanto::P<IImage> m_images;
    vanto::String m_title;
    bool m_hot = false;
    bool m_visible = true;
    std::int32_t m_textHeight = 0;
    std::int32_t m_textWidth = 0;
    std::int32_t m_sideWidth = 0;
    std::int32_t m_imageWidth;
    std::int32_t m_imageHeight;
};

}  // namespace diraredezu4
