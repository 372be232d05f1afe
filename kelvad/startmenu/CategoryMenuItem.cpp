/*
 * Lays out and draws a menu category: a wrapped title with the same image stretched on both sides
 * of it, or one image across the whole width when there is no title. getPreferredHeight measures
 * for a proposed width without changing the item, while relayout measures for the actual box and
 * stores the text size and side width. paint relies on those stored values, so relayout must run
 * after the box is set and before painting.
 */
#include "kelvad/startmenu/CategoryMenuItem.h"

#include <algorithm>

#include "kelvad/startmenu/MenuDrawing.h"
#include "kelvad/startmenu/WindowPort.h"

namespace diraredezu4 {

// Without images both sizes are 0, and the measuring then reserves no room for them.
CCategoryMenuItem::CCategoryMenuItem(IFontProvider& fonts, const vanto::String& title,
                                     const vanto::P<IImage>& images)
    : CMenuItemBase(fonts),
      m_images(images),
      m_title(title),
      m_imageWidth(images ? images->getWidth() : 0),
      m_imageHeight(images ? images->getHeight() : 0) {}

std::int32_t CCategoryMenuItem::textWidthFor(std::int32_t width) const {
    std::int32_t text = width - 2 * insetX();
    if (m_imageWidth > 0) {
        // Both sides give up an image's own width and a gap, so the title wraps before it would
        // squeeze the images below that width.
        text -= 2 * gap() + 2 * m_imageWidth;
    }
    return text;
}

std::int32_t CCategoryMenuItem::getPreferredHeight(std::int32_t availableWidth,
                                                   std::int32_t* outWidth) {
    std::int32_t textHeight = 0;
    std::int32_t lineWidth = 0;
    if (!m_title.isEmpty()) {
        textHeight = measureWrappedText(fonts().getCategoryFont().get(), m_title,
                                        textWidthFor(availableWidth), &lineWidth);
    }
    if (outWidth != nullptr) {
        std::int32_t width = lineWidth + 2 * insetX();
        if (m_imageWidth > 0) {
            width += 2 * m_imageWidth + 2 * gap();
        }
        *outWidth = width;
    }
    return std::max(textHeight, m_imageHeight) + 2 * insetY();
}

void CCategoryMenuItem::relayout() {
    m_textHeight = 0;
    m_textWidth = 0;
    if (!m_title.isEmpty()) {
        m_textHeight = measureWrappedText(fonts().getCategoryFont().get(), m_title,
                                          textWidthFor(m_box.width), &m_textWidth);
    }
    // The space left is shared equally; with insetX 10, gap 5, a box of 300 and text of 100, each
    // side gets (300 - 30 - 100) / 2 = 85. The text then starts at 100 and the right image runs
    // from 205 to 290. A title that leaves no space gives 0, and paint omits the images.
    m_sideWidth = std::max(0, (m_box.width - 2 * (insetX() + gap()) - m_textWidth) / 2);
}

void CCategoryMenuItem::paint(vanto::gui::IDraw& draw) {
    const vanto::CRect& box = m_box;
    if (m_images && m_sideWidth > 0) {
        const vanto::P<vanto::gui::IImage> image = m_images->getImage(m_hot, false, false);
        const std::int32_t imageY =
            box.y + insetY() + (box.height - 2 * insetY() - m_imageHeight) / 2;
        const SImageMargins margins = m_images->getMargins();
        if (m_title.isEmpty()) {
            drawImageInBox(draw,
                           {box.x + insetX(), imageY, box.width - 2 * insetX(), m_imageHeight},
                           image.get(), margins);
        } else {
            drawImageInBox(draw, {box.x + insetX(), imageY, m_sideWidth, m_imageHeight},
                           image.get(), margins);
            drawImageInBox(draw,
                           {box.x + insetX() + m_sideWidth + gap() + m_textWidth + gap(), imageY,
                            m_sideWidth, m_imageHeight},
                           image.get(), margins);
        }
    }
    if (!m_title.isEmpty()) {
        // Opacity, colour and font are set on the shared drawing target, so its state is saved
        // here and restored after the text.
        const vanto::P<vanto::gui::IDrawState> state = draw.saveState();
        draw.setOpacity(fonts().getCategoryOpacity());
        draw.setTextColor(fonts().getCategoryColour());
        draw.setFont(fonts().getCategoryFont().get());
        draw.drawTextBlock({box.x + insetX() + m_sideWidth + gap(),
                            box.y + box.height / 2 - m_textHeight / 2, m_textWidth, m_textHeight},
                           m_title, 0.0, 0.0, true, nullptr, 1.0);
        draw.restoreState(state.get());
    }
}

std::int32_t CCategoryMenuItem::onSetCursor(std::int32_t, std::int32_t) {
    // The position is ignored: the arrow applies over the title and the images alike.
    setCursor(ECursor::arrow);
    return 1;
}

}  // namespace diraredezu4
