/*
 * Draws, measures and opens the entries of a start menu. The menu's layout gives an item its box,
 * which makes the item measure its texts and keep the sizes; painting then works from those kept
 * sizes, so a box must be set before the first paint. Pictures and badge counts are fetched
 * through virtual methods, which lets the submenu entry show its open state and its submenu's
 * total while sharing the painting code. A click goes to the handler, and opening a submenu works
 * out a screen position and passes it to the submenu window.
 */
#include "kelvad/startmenu/MenuItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kelvad/startmenu/MenuDrawing.h"
#include "kelvad/startmenu/MenuGeometry.h"
#include "kelvad/startmenu/WindowPort.h"

namespace diraredezu4 {

namespace {

// A missing image set counts as 0 wide. The layout code takes width 0 as "no such column" and then
// leaves out both the picture and its gap.
std::int32_t widthOf(const vanto::P<IImage>& images) {
    return images ? images->getWidth() : 0;
}
std::int32_t heightOf(const vanto::P<IImage>& images) {
    return images ? images->getHeight() : 0;
}

}  // namespace

// ---- CMenuItemBase

CMenuItemBase::CMenuItemBase(IFontProvider& fonts) : m_fonts(&fonts) {}

// The derived parts are already destroyed when this body runs, so the handler can use the item
// only for its identity and for what this base class implements itself.
CMenuItemBase::~CMenuItemBase() {
    if (m_handler) {
        m_handler->onItemDestroyed(*this);
    }
}

void CMenuItemBase::setBox(const vanto::CRect& box) {
    m_box = box;
    relayout();
}

// True means only that a handler was called, not what it did. CSubMenuMoving::onItemClicked closes
// the submenu on it.
bool CMenuItemBase::click() {
    if (!m_handler) {
        return false;
    }
    // The handler may drop the last other reference of this item.
    const vanto::P<IMenuItem> keep(this);
    m_handler->onPrettyMenuItemClicked(*this);
    return true;
}

// Goes through the virtual setBox, so the texts are measured again for the new box.
void CMenuItemBase::setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) {
    setBox({x, y, width, height});
}

// ---- CMenuItem

CMenuItem::CMenuItem(IMenuBase& container, IFontProvider& fonts, const vanto::String& title,
                     const vanto::String& description, const vanto::P<IImage>& iconImages,
                     const vanto::P<IImage>& rightImages, const vanto::P<IImage>& highlightImages)
    : CMenuItemBase(fonts),
      m_iconWidth(widthOf(iconImages)),
      m_rightImageWidth(widthOf(rightImages)),
      m_iconHeight(heightOf(iconImages)),
      m_rightImageHeight(heightOf(rightImages)),
      m_iconImages(iconImages),
      m_rightImages(rightImages),
      m_highlightImages(highlightImages),
      m_container(&container),
      m_title(title),
      m_description(description) {}

// The hot and pressed flags come from the item itself; only the open state is passed in, because a
// plain item has none.
vanto::P<vanto::gui::IImage> CMenuItem::statePicture(const vanto::P<IImage>& images,
                                                     bool open) const {
    return images ? images->getImage(m_hot, m_pressed, open) : nullptr;
}

vanto::P<vanto::gui::IImage> CMenuItem::getRightImage() {
    return statePicture(m_rightImages, false);
}

vanto::P<vanto::gui::IImage> CMenuItem::getIconImage() {
    return statePicture(m_iconImages, false);
}

// Without background images on the container there is no highlight picture, and paint fills the
// box with the highlight colour instead while the item is hot.
vanto::P<vanto::gui::IImage> CMenuItem::getHighlightImage() {
    if (!m_container->getBackgroundImages()) {
        return nullptr;
    }
    return statePicture(m_highlightImages, false);
}

// Takes off both side insets, then a gap and the picture width for each picture column in use.
// With width 200, inset 8, gap 6, an icon of 32 and a right image of 16: 200 - 16 - 38 - 22 = 124.
std::int32_t CMenuItem::textWidthFor(std::int32_t width) const {
    std::int32_t text = width - 2 * insetX();
    if (m_iconWidth > 0) {
        text -= gap() + m_iconWidth;
    }
    if (m_rightImageWidth > 0) {
        text -= gap() + m_rightImageWidth;
    }
    return text;
}

// Measures for a width that is only proposed and leaves the kept layout alone, so a menu can ask
// before it decides on a box. An empty text adds no height.
std::int32_t CMenuItem::getPreferredHeight(std::int32_t availableWidth, std::int32_t* outWidth) {
    const std::int32_t textWidth = textWidthFor(availableWidth);
    std::int32_t titleHeight = 0;
    std::int32_t titleWidth = 0;
    std::int32_t descriptionHeight = 0;
    std::int32_t descriptionWidth = 0;
    if (!m_title.isEmpty()) {
        titleHeight = measureWrappedText(fonts().getTitleFont(false, false).get(), m_title,
                                         textWidth, &titleWidth);
    }
    if (!m_description.isEmpty()) {
        descriptionHeight = measureWrappedText(fonts().getDescriptionFont(false, false).get(),
                                               m_description, textWidth, &descriptionWidth);
    }
    const std::int32_t textHeight = titleHeight + descriptionHeight;
    if (outWidth != nullptr) {
        // Adds back exactly what textWidthFor takes off, so the two must change together. With the
        // numbers given there and texts 90 and 110 wide: 110 + 16 + 38 + 22 = 186.
        std::int32_t width = std::max(titleWidth, descriptionWidth) + 2 * insetX();
        if (m_iconWidth > 0) {
            width += gap() + m_iconWidth;
        }
        if (m_rightImageWidth > 0) {
            width += gap() + m_rightImageWidth;
        }
        *outWidth = width;
    }
    // The tallest of text block, icon and right image decides. Texts of 18 and 14 make 32; with an
    // icon of 32, a right image of 16 and a vertical inset of 4 the item is 40 high.
    return std::max({textHeight, m_iconHeight, m_rightImageHeight}) + 2 * insetY();
}

// Fills the sizes that paint reads. It measures with the fonts of the normal state, so hovering
// does not move the texts.
void CMenuItem::relayout() {
    m_textWidth = textWidthFor(m_box.width);
    m_titleHeight = 0;
    std::int32_t descriptionHeight = 0;
    if (!m_title.isEmpty()) {
        m_titleHeight = measureWrappedText(fonts().getTitleFont(false, false).get(), m_title,
                                           m_textWidth, nullptr);
    }
    if (!m_description.isEmpty()) {
        descriptionHeight = measureWrappedText(fonts().getDescriptionFont(false, false).get(),
                                               m_description, m_textWidth, nullptr);
    }
    m_textBlockHeight = m_titleHeight + descriptionHeight;
}

void CMenuItem::paint(vanto::gui::IDraw& draw) {
    const vanto::CRect& box = m_box;
    const vanto::P<vanto::gui::IImage> highlight = getHighlightImage();
    // A highlight picture can only come from an existing set, so the margins of m_highlightImages
    // are read without another check.
    if (highlight) {
        drawImageInBox(draw, box, highlight.get(), m_highlightImages->getMargins());
    } else if (m_hot) {
        // Keeps the low 24 bits of the colour: 0xFF336699 becomes 0x336699.
        draw.setTextColor(m_container->getHighlightColour() & 0xFFFFFF);
        draw.fillRect(box);
    }
    if (m_iconWidth > 0) {
        const vanto::P<vanto::gui::IDrawState> state = draw.saveState();
        const vanto::P<vanto::gui::IImage> icon = getIconImage();
        // Centres the icon between the vertical insets. For a box at y 100 with height 60, inset 4
        // and an icon of 32: 100 + 4 + (60 - 8 - 32) / 2 = 114.
        const std::int32_t iconY =
            box.y + insetY() + (box.height - 2 * insetY() - m_iconHeight) / 2;
        if (icon) {
            draw.drawImage({box.x + insetX(), iconY}, *icon, nullptr, false);
        }
        draw.restoreState(state.get());
        // The badge sits on the icon, so without a picture for the current state it is left out
        // too. The icon's column stays reserved, as the text position depends on m_iconWidth
        // alone.
        if (icon) {
            paintBadge(draw, *icon, iconY);
        }
    }
    if (m_rightImageWidth > 0) {
        const vanto::P<vanto::gui::IImage> right = getRightImage();
        if (right) {
            draw.drawImage(
                {box.x + box.width - insetX() - m_rightImageWidth,
                 box.y + insetY() + (box.height - 2 * insetY() - m_rightImageHeight) / 2},
                *right, nullptr, false);
        }
    }
    std::int32_t textX = box.x + insetX();
    if (m_iconWidth > 0) {
        textX += gap() + m_iconWidth;
    }
    // Centres title and description as one block on the whole box. For y 100, height 60 and a
    // block of 32: 100 + 30 - 16 = 114.
    const std::int32_t textTop = box.y + box.height / 2 - m_textBlockHeight / 2;
    if (!m_title.isEmpty()) {
        paintText(draw, {textX, textTop, m_textWidth, m_titleHeight}, m_title, true);
    }
    // The description starts where the title ends. Without a title m_titleHeight is 0, so it gets
    // the whole block.
    if (!m_description.isEmpty()) {
        paintText(draw,
                  {textX, textTop + m_titleHeight, m_textWidth, m_textBlockHeight - m_titleHeight},
                  m_description, false);
    }
}

void CMenuItem::paintBadge(vanto::gui::IDraw& draw, const vanto::gui::IImage& icon,
                           std::int32_t iconY) {
    // A virtual call: a submenu item answers with its submenu's total. Zero and negative counts
    // show no badge.
    const std::int32_t count = getBadgeCount();
    if (count <= 0 || !badgeImages()) {
        return;
    }
    const vanto::P<vanto::gui::IImage> badge = badgeImages()->getImage(false, false, false);
    if (!badge) {
        return;
    }
    const vanto::CSize badgeSize = badge->getSize();
    const vanto::CSize iconSize = icon.getSize();
    // Lines up the right edges of badge and icon, using the real picture sizes. With the box at x
    // 10, inset 8, an icon of 32 and a badge of 14 it starts at 36 and ends at 50, as the icon
    // does.
    const std::int32_t badgeX = m_box.x + insetX() + iconSize.width - badgeSize.width;
    const std::int32_t badgeY = iconY + iconSize.height - badgeSize.height;
    const vanto::P<vanto::gui::IDrawState> state = draw.saveState();
    draw.drawImage({badgeX, badgeY}, *badge, nullptr, false);
    draw.setTextColor(fonts().getBadgeColour(m_hot));
    draw.setFont(fonts().getBadgeFont(m_hot).get());
    const vanto::String text = vanto::String::fromUTF8Bytes(std::to_string(count));
    // The font has to be set before this, since the extent is measured with the current font.
    const vanto::CSize extent = draw.getTextExtent(text);
    // Centres the number, rounding down even when it is wider than the badge: 14 - 17 gives -1.5
    // and then -2, so the text sticks out 2 at the left and 1 at the right.
    draw.drawText(
        {badgeX + static_cast<std::int32_t>(std::floor((badgeSize.width - extent.width) * 0.5)),
         badgeY + static_cast<std::int32_t>(std::floor((badgeSize.height - extent.height) * 0.5))},
        text);
    draw.restoreState(state.get());
}

// Picks fonts, colours and opacity for the hot state, while the box comes from relayout. The saved
// state keeps the opacity from reaching whatever is drawn next.
void CMenuItem::paintText(vanto::gui::IDraw& draw, const vanto::CRect& box,
                          const vanto::String& text, bool title) {
    const vanto::P<vanto::gui::IDrawState> state = draw.saveState();
    if (title) {
        draw.setOpacity(fonts().getTitleOpacity(m_hot, false));
        draw.setTextColor(fonts().getTitleColour(m_hot, false));
        draw.setFont(fonts().getTitleFont(m_hot, false).get());
    } else {
        draw.setOpacity(fonts().getDescriptionOpacity(m_hot, false));
        draw.setTextColor(fonts().getDescriptionColour(m_hot, false));
        draw.setFont(fonts().getDescriptionFont(m_hot, false).get());
    }
    draw.drawTextBlock(box, text, 0.0, 0.0, true, nullptr, 1.0);
    draw.restoreState(state.get());
}

std::int32_t CMenuItem::onSetCursor(std::int32_t, std::int32_t) {
    setCursor(ECursor::hand);
    return 1;
}

// ---- CSubMenuItem

CSubMenuItem::CSubMenuItem(IWindow& menuWindow, IMenuBase& container, IFontProvider& fonts,
                           const vanto::P<ISubMenu>& subMenu, const vanto::String& title,
                           const vanto::String& description, const vanto::P<IImage>& iconImages,
                           const vanto::P<IImage>& rightImages,
                           const vanto::P<IImage>& highlightImages)
    : CMenuItem(container, fonts, title, description, iconImages, rightImages, highlightImages),
      m_subMenu(subMenu),
      m_menuWindow(&menuWindow) {}

// CMenuItem::paint calls this virtually, so the open picture appears without painting code of its
// own. It needs a submenu to be set, because isOpen uses the pointer unchecked.
vanto::P<vanto::gui::IImage> CSubMenuItem::getRightImage() {
    return statePicture(rightImages(), isOpen());
}

vanto::P<vanto::gui::IImage> CSubMenuItem::getIconImage() {
    return statePicture(iconImages(), isOpen());
}

vanto::P<vanto::gui::IImage> CSubMenuItem::getHighlightImage() {
    if (!container().getBackgroundImages()) {
        return nullptr;
    }
    return statePicture(highlightImages(), isOpen());
}

// A cast across to another interface of the same object. It gives null when there is no submenu or
// when the submenu is not an item container.
IMenuBase* CSubMenuItem::getSubMenuItems() const {
    return dynamic_cast<IMenuBase*>(m_subMenu.get());
}

std::int32_t CSubMenuItem::getBadgeCount() const {
    const IMenuBase* items = getSubMenuItems();
    return items != nullptr ? items->getBadgeTotal() : 0;
}

// A visible submenu is left where it is, so repeated hovering does not restart its animation.
bool CSubMenuItem::openSubMenu() {
    if (m_subMenu->isVisible()) {
        return false;
    }
    const SRect parent = m_subMenu->getParentScreenRect();
    const SRect menu = m_menuWindow->getScreenRect();
    const SRect subMenu = m_subMenu->getScreenRect();
    // Only the left and top of this rectangle belong to the item: CWindow::getScreenRectOffset
    // shifts the window's rectangle and keeps the window's size.
    const SRect item = m_menuWindow->getScreenRectOffset({m_box.x, m_box.y});
    const vanto::CPoint at =
        subMenuPosition(parent, menu, subMenu, item, m_subMenu->getMargins().top);
    m_subMenu->openAt(at.x, at.y);
    return true;
}

}  // namespace diraredezu4
