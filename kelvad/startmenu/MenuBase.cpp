/*
 * Keeps the ordered item list of a menu and does its measuring, placing, hit testing, mouse
 * handling and painting. setBounds sizes the window and lets layoutItems give each visible item a
 * box; hitTest searches those boxes, and the mouse handlers turn its result into the hot and
 * pressed marks. Adding an item changes the list but places nothing, so a layout has to follow
 * before the item can be hit or drawn in its place. Derived menus step in through overrides such
 * as setHotItem, paintBackground and onItemClicked.
 */
#include "kelvad/startmenu/MenuBase.h"

#include <algorithm>

#include "kelvad/startmenu/CategoryMenuItem.h"
#include "kelvad/startmenu/MenuDrawing.h"
#include "kelvad/startmenu/MenuGeometry.h"
#include "kelvad/startmenu/MenuItem.h"

namespace diraredezu4 {

CMenuBase::CMenuBase(ModuleInstance instance, bool animated, wxWindow* parent,
                     std::int32_t controlId, COLORREF background, COLORREF highlight,
                     COLORREF third, std::uint32_t style)
    : CWindow(instance, parent, 0, style, controlId),
      m_backgroundColour(background),
      m_highlightColour(highlight),
      m_thirdColour(third),
      m_bordered((style & kStyleBorder) != 0),
      m_animated(animated) {}

CMenuBase::~CMenuBase() {
    m_hotItem = nullptr;
    m_pressedItem = nullptr;
    m_backgroundImages = nullptr;
}

void CMenuBase::setBackgroundImages(const vanto::P<IImage>& images) {
    m_backgroundImages = images;
}

void CMenuBase::setMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) {
    m_margins = {left, top, right, bottom};
}

void CMenuBase::setItemInsets(std::int32_t first, std::int32_t second, std::int32_t third,
                              std::int32_t fourth) {
    m_itemInsets = {first, second, third, fourth};
}

// Without a border, margins of 4 above and below, two visible items of 20 and 30 and a spacing of
// 2 give 8 + 20 + 2 + 30 = 60. With side margins of 5 and 200 available, items are measured at
// 190, and a widest item of 120 reports 130.
std::int32_t CMenuBase::getPreferredHeight(std::int32_t availableWidth, std::int32_t* outWidth) {
    const std::int32_t inner = availableWidth - (m_bordered ? 2 * kBorderSize : 0);
    const std::int32_t sides = m_margins.left + m_margins.right;
    std::int32_t height = m_margins.top + m_margins.bottom;
    std::int32_t widest = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const vanto::P<IMenuItem>& item = m_items[i];
        if (!item->isVisible()) {
            continue;
        }
        std::int32_t itemWidth = 0;
        height += item->getPreferredHeight(inner - sides, &itemWidth);
        widest = std::max(widest, itemWidth + sides);
        if (i + 1 < m_items.size()) {
            height += m_itemSpacing;
        }
    }
    if (m_bordered) {
        height += 2 * kBorderSize;
        widest += 2 * kBorderSize;
    }
    if (outWidth != nullptr) {
        *outWidth = widest;
    }
    return height;
}

void CMenuBase::setBounds(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    CWindow::setBounds(x, y, width, height);
    // Must follow the resize, because layoutItems reads the new size through getSize.
    layoutItems();
}

void CMenuBase::layoutItems() {
    const std::int32_t clientWidth = getSize().width - (m_bordered ? 2 * kBorderSize : 0);
    // The same subtraction as in getPreferredHeight, so an item is placed at the width it was
    // measured for.
    const std::int32_t width = clientWidth - m_margins.right - m_margins.left;
    std::int32_t y = m_margins.top;
    for (const vanto::P<IMenuItem>& item : m_items) {
        // A hidden item takes no space but keeps its old box, which is why hitTest checks
        // visibility as well.
        if (!item->isVisible()) {
            continue;
        }
        const std::int32_t height = item->getPreferredHeight(width, nullptr);
        // With a top margin of 4, heights of 20 and 30 and a spacing of 2, the items start at y =
        // 4 and y = 26.
        item->setBounds(m_margins.left, y, width, height);
        y += height + m_itemSpacing;
    }
}

vanto::P<IMenuItem> CMenuBase::hitTest(std::int32_t x, std::int32_t y) const {
    for (const vanto::P<IMenuItem>& item : m_items) {
        if (item->isVisible() && boxContains(item->getBounds(), x, y)) {
            return item;
        }
    }
    // Margins and the gaps between items give null, which clears the hot mark when the pointer is
    // there.
    return nullptr;
}

// Shared by the hot and the pressed mark; the member pointer selects which setter is called. The
// old item is unmarked before the new one is marked, so at most one item carries each mark.
void CMenuBase::moveMark(vanto::P<IMenuItem>& marked, const vanto::P<IMenuItem>& item,
                         void (IMenuItem::*mark)(bool)) {
    // Mouse moves within one item end here and cause no repaint.
    if (item == marked) {
        return;
    }
    if (marked) {
        (marked.get()->*mark)(false);
    }
    if (item) {
        (item.get()->*mark)(true);
    }
    marked = item;
    invalidate();
}

// The flag has no effect at this level; CMenu's override uses it to decide whether to close its
// submenu.
void CMenuBase::setHotItem(const vanto::P<IMenuItem>& item, bool) {
    moveMark(m_hotItem, item, &IMenuItem::setHot);
}

void CMenuBase::setPressedItem(const vanto::P<IMenuItem>& item) {
    moveMark(m_pressedItem, item, &IMenuItem::setPressed);
}

std::intptr_t CMenuBase::windowProc(const SWindowMessage& message) {
    return CWindow::windowProc(message);
}

void CMenuBase::onMouseMove(std::int32_t x, std::int32_t y) {
    // A virtual call, so in a CMenu moving over an item can also open or close a submenu.
    setHotItem(hitTest(x, y), true);
    CWindow::onMouseMove(x, y);
}

void CMenuBase::onMouseEnter(std::int32_t x, std::int32_t y) {
    setHotItem(hitTest(x, y), true);
}

void CMenuBase::onMouseLeave(std::int32_t x, std::int32_t y) {
    CWindow::onMouseLeave(x, y);
}

void CMenuBase::onLButtonDown(std::int32_t x, std::int32_t y) {
    const vanto::P<IMenuItem> item = hitTest(x, y);
    setHotItem(item, true);
    // Pressing where no item lies sets null and so clears an earlier pressed mark.
    setPressedItem(item);
}

void CMenuBase::onLButtonUp(std::int32_t x, std::int32_t y) {
    const vanto::P<IMenuItem> item = hitTest(x, y);
    setHotItem(item, true);
    // A click counts only when the button is released over the item it was pressed on; pressing
    // one item and releasing over another does nothing.
    if (item && item == m_pressedItem) {
        onItemClicked(*item);
    }
}

std::int32_t CMenuBase::onSetCursor(std::int32_t hitTest, std::int32_t mouseMessage) {
    // The hot item chooses the cursor, so a heading can show the arrow; without one the window's
    // own handling applies.
    if (m_hotItem) {
        return m_hotItem->onSetCursor(hitTest, mouseMessage);
    }
    return CWindow::onSetCursor(hitTest, mouseMessage);
}

SRect CMenuBase::getBounds() const {
    return getScreenRect();
}

void CMenuBase::onPaint(vanto::gui::IDraw& draw) {
    const vanto::CSize size = getSize();
    // The mask keeps the 24 colour bits: 0xFF112233 becomes 0x112233.
    draw.setTextColor(m_backgroundColour & 0xFFFFFF);
    draw.fillRect({0, 0, size.width, size.height});
    // The fill has to come before this, as the background may have no picture or one that covers
    // only part of the menu. The items go last, on top.
    paintBackground(draw);
    paintItems(draw);
}

void CMenuBase::paintItems(vanto::gui::IDraw& draw) {
    for (const vanto::P<IMenuItem>& item : m_items) {
        if (item->isVisible()) {
            item->paint(draw);
        }
    }
}

vanto::P<vanto::gui::IImage> CMenuBase::getBackgroundImage() const {
    return m_backgroundImages ? m_backgroundImages->getImage(false, false, false) : nullptr;
}

void CMenuBase::paintBackground(vanto::gui::IDraw& draw) {
    const vanto::P<vanto::gui::IImage> image = getBackgroundImage();
    if (image) {
        const vanto::CSize size = getSize();
        drawImageInBox(draw, {0, 0, size.width, size.height}, image.get(),
                       m_backgroundImages->getMargins());
    }
}

// False means only that no background was given. True is returned even when nothing is drawn,
// because the picture is missing or no part of it applies. The box is in screen coordinates, like
// the background's rect.
bool CMenuBase::drawMasterBackground(const CMasterBackground* background, vanto::gui::IDraw& draw,
                                     std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height) {
    if (background == nullptr) {
        return false;
    }
    const vanto::P<vanto::gui::IImage>& image = background->getImage();
    if (!image) {
        return true;
    }
    const std::optional<SPicturePart> part =
        masterBackgroundPart(background->getScreenRect(), image->getSize(), {x, y, width, height});
    if (part) {
        draw.drawImage(part->destination, *image, &part->source, false);
    }
    return true;
}

void CMenuBase::insertItem(const vanto::P<IMenuItem>& item, std::int32_t index) {
    // In a list of three, index 1 inserts before the second item, while -1 and 7 both append.
    if (index < 0 || index > static_cast<std::int32_t>(m_items.size())) {
        m_items.push_back(item);
    } else {
        m_items.insert(m_items.begin() + index, item);
    }
}

vanto::P<IMenuItem> CMenuBase::addMenuItem(IFontProvider& fonts, const vanto::String& title,
                                           const vanto::String& description,
                                           const vanto::P<IImage>& iconImages,
                                           const vanto::P<IImage>& rightImages,
                                           const vanto::P<IImage>& highlightImages,
                                           std::int32_t index) {
    const vanto::P<IMenuItem> item = vanto::newObject<CMenuItem>(
        *this, fonts, title, description, iconImages, rightImages, highlightImages);
    insertItem(item, index);
    return item;
}

vanto::P<IMenuItem> CMenuBase::addCategoryItem(IFontProvider& fonts, const vanto::String& title,
                                               const vanto::P<IImage>& images, std::int32_t index) {
    // A heading gets the font provider but, unlike a menu item, no reference to the menu.
    const vanto::P<IMenuItem> item = vanto::newObject<CCategoryMenuItem>(fonts, title, images);
    insertItem(item, index);
    return item;
}

void CMenuBase::removeAllItems() {
    // The marks hold references too, so they are cleared with the list; otherwise a removed item
    // would still answer for the cursor.
    m_hotItem = nullptr;
    m_pressedItem = nullptr;
    m_items.clear();
}

std::int32_t CMenuBase::getBadgeTotal() const {
    std::int32_t total = 0;
    for (const vanto::P<IMenuItem>& item : m_items) {
        // Badges of 3 and 4 on visible items and 2 on a hidden one total 7; headings add 0.
        if (item->isVisible()) {
            total += item->getBadgeCount();
        }
    }
    return total;
}

}  // namespace diraredezu4
