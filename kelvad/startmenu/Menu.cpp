/*
 * Runs a top-level menu that shows one submenu at a time and supplies fonts, colours and opacities
 * for drawing items. A hover change arrives in setHotItem, which passes a submenu item on to
 * setOpenSubMenu; that method hides the old submenu, stores the new item and opens it. Because the
 * submenu is a window of its own, leaving this window does not close it; the check timer does so
 * once the pointer is in neither. The font getters pick a description by state and otherwise use a
 * fallback font that is made once per group.
 */
#include "kelvad/startmenu/Menu.h"

#include "kelvad/startmenu/SubMenuMoving.h"

namespace diraredezu4 {

namespace {

// The description a state asks for: hot before pressed before normal.
const vanto::P<CFontInfo>& stateDescription(const vanto::P<CFontInfo>& normal,
                                            const vanto::P<CFontInfo>& hot,
                                            const vanto::P<CFontInfo>& pressed, bool isHot,
                                            bool isPressed) {
    // An item held down under the pointer is both hot and pressed, and hot wins. The choice
    // ignores whether the chosen description is null; colourOf then gives black and opacityOf
    // gives 1.0.
    if (isHot) {
        return hot;
    }
    if (isPressed) {
        return pressed;
    }
    return normal;
}

COLORREF colourOf(const vanto::P<CFontInfo>& description) {
    return description ? description->getColour() : 0;
}

double opacityOf(const vanto::P<CFontInfo>& description) {
    return description ? description->getOpacity() : 1.0;
}

// The default font, or the default font in the size and weight of the description.
vanto::P<vanto::gui::IFont> fallbackFont(const vanto::P<CFontInfo>& sizedLike) {
    // With a description of size 14 bold this is the default font derived at 14 bold; without one
    // it is the default font unchanged.
    vanto::P<vanto::gui::IFont> font = getDefaultFont();
    if (sizedLike) {
        font = deriveFont(*font, sizedLike->getSize(), sizedLike->isBold());
    }
    return font;
}

}  // namespace

CMenu::CMenu(ModuleInstance instance, bool animated, wxWindow* parent, std::int32_t controlId,
             const SMenuFonts& fonts, COLORREF background, COLORREF highlight, COLORREF third,
             const vanto::P<CMasterBackground>& masterBackground)
    : CMenuBase(instance, animated, parent, controlId, background, highlight, third, kStyleChild),
      m_masterBackground(masterBackground),
      m_fonts(fonts) {
    // The returned id is kept because onTimer compares against it and the destructor stops the
    // timer by it.
    m_checkTimerId = port().startTimer(kCheckTimerId, kCheckTimerMilliseconds);
}

CMenu::~CMenu() {
    // Released directly, not through setOpenSubMenu, so that no hide or repaint is started during
    // destruction.
    m_openSubMenu = nullptr;
    // Items that somebody else still holds outlive the menu: their submenus must not reach
    // back into it.
    for (const vanto::P<IMenuItem>& item : getItems()) {
        if (auto* subMenuItem = dynamic_cast<CSubMenuItem*>(item.get())) {
            if (auto* subMenu = dynamic_cast<CSubMenuMoving*>(subMenuItem->getSubMenu().get())) {
                subMenu->detachFromMenu();
            }
        }
    }
    // Has to follow the loop, since the item list is the way to the submenus that must be
    // detached.
    CMenuBase::removeAllItems();
    port().stopTimer(m_checkTimerId);
}

void CMenu::removeAllItems() {
    // m_openSubMenu holds a reference of its own, so clearing the list alone would leave the
    // submenu open.
    setOpenSubMenu(nullptr);
    CMenuBase::removeAllItems();
}

vanto::P<CSubMenuItem> CMenu::addSubMenu(wxWindow* subMenuParent, std::int32_t controlId,
                                         const vanto::String& title,
                                         const vanto::String& description,
                                         const vanto::P<IImage>& iconImages,
                                         const vanto::P<IImage>& rightImages,
                                         const vanto::P<IImage>& highlightImages,
                                         std::int32_t index, std::uint32_t style) {
    // The submenu receives this menu in four roles and so refers back to it, which is why the
    // destructor detaches it. The child style is added whatever style the caller passes.
    const vanto::P<ISubMenu> subMenu = vanto::newObject<CSubMenuMoving>(
        *this, *this, *this, *this, subMenuParent, controlId, style | kStyleChild);
    const vanto::P<CSubMenuItem> item = vanto::newObject<CSubMenuItem>(
        *this, *this, *this, subMenu, title, description, iconImages, rightImages, highlightImages);
    insertItem(item, index);
    return item;
}

void CMenu::setMasterBackground(const vanto::P<CMasterBackground>& background) {
    // Requests no repaint, so the new picture shows at the next paint; null removes it.
    m_masterBackground = background;
}

bool CMenu::isMouseInside() const {
    // A pointer over the open submenu counts as inside this menu. Code that means this window
    // alone calls CWindow::isMouseInside explicitly, as onCheckTimer does.
    return CWindow::isMouseInside() ||
           (m_openSubMenu && m_openSubMenu->getSubMenu()->isMouseInside());
}

std::intptr_t CMenu::windowProc(const SWindowMessage& message) {
    return CMenuBase::windowProc(message);
}

void CMenu::onMouseLeave(std::int32_t x, std::int32_t y) {
    CMenuBase::onMouseLeave(x, y);
    // A null item clears the hover mark but leaves the submenu open, so the pointer can cross into
    // it.
    setHotItem(nullptr, true);
    invalidate();
}

void CMenu::onTimer(std::int32_t timerId) {
    if (timerId == m_checkTimerId) {
        onCheckTimer();
    }
}

void CMenu::onCheckTimer() {
    // Also applies while the pointer is in the submenu: the item here loses its mark, yet its
    // submenu stays open.
    if (getHotItem() && !CWindow::isMouseInside()) {
        setHotItem(nullptr, true);
    }
    if (m_openSubMenu) {
        const vanto::P<ISubMenu> subMenu = m_openSubMenu->getSubMenu();
        // While the pointer is in either window the submenu stays, and only its own hover is
        // dropped if the pointer has left it. A tick that finds the pointer in neither window
        // closes it.
        if (CWindow::isMouseInside() || subMenu->isMouseInside()) {
            subMenu->dropHotItemIfMouseOutside();
        } else {
            setOpenSubMenu(nullptr);
        }
    }
}

void CMenu::setHotItem(const vanto::P<IMenuItem>& item, bool closeSubMenu) {
    // Movement within one item stops here, so a submenu closed by a click does not reopen until
    // the hot item changes.
    if (item == getHotItem()) {
        return;
    }
    // The mark is moved first because setOpenSubMenu reads getHotItem to decide about repainting.
    CMenuBase::setHotItem(item, closeSubMenu);
    // A submenu item opens its submenu whatever closeSubMenu says. A plain item closes the open
    // one only with closeSubMenu set, and null leaves it alone.
    if (item && item->isSubMenuItem()) {
        setOpenSubMenu(vanto::P<CSubMenuItem>(dynamic_cast<CSubMenuItem*>(item.get())));
    } else if (closeSubMenu && item) {
        setOpenSubMenu(nullptr);
    }
}

void CMenu::setOpenSubMenu(const vanto::P<CSubMenuItem>& item) {
    if (item == m_openSubMenu) {
        return;
    }
    // The old submenu is hidden before the new one opens, so the two are not shown together.
    if (m_openSubMenu) {
        m_openSubMenu->getSubMenu()->hide();
    }
    m_openSubMenu = item;
    if (m_openSubMenu) {
        m_openSubMenu->openSubMenu();
    }
    // With an item still hot, the repaint is left to moveMark, which invalidates whenever the hot
    // item changes.
    if (!m_openSubMenu && !getHotItem()) {
        invalidate();
    }
}

void CMenu::paintBackground(vanto::gui::IDraw& draw) {
    // The picture is located by its window's screen rect, so this menu's position must be in
    // screen coordinates too. It is drawn first because the menu's own background images go over
    // it.
    const SRect rect = CWindow::getScreenRect();
    drawMasterBackground(m_masterBackground.get(), draw, rect.left, rect.top, rect.width(),
                         rect.height());
    CMenuBase::paintBackground(draw);
}

void CMenu::onItemClicked(IMenuItem& item) {
    // A click that returns false, as a category heading's does, leaves an open submenu as it is.
    if (item.click()) {
        setOpenSubMenu(nullptr);
    }
}

vanto::P<IMenuItem> CMenu::addCategoryItem(const vanto::String& title,
                                           const vanto::P<IImage>& images) {
    // Index -1 appends the heading; the menu itself serves as font provider.
    return CMenuBase::addCategoryItem(*this, title, images, -1);
}

vanto::P<IMenuItem> CMenu::addMenuItem(const vanto::String& title, const vanto::String& description,
                                       const vanto::P<IImage>& iconImages,
                                       const vanto::P<IImage>& rightImages,
                                       const vanto::P<IImage>& highlightImages,
                                       std::int32_t index) {
    return CMenuBase::addMenuItem(*this, title, description, iconImages, rightImages,
                                  highlightImages, index);
}

void CMenu::closeSubMenu() {
    setOpenSubMenu(nullptr);
    invalidate();
}

void CMenu::reset() {
    setOpenSubMenu(nullptr);
    // Takes the path of a real mouse leave to clear the hot item.
    onMouseLeave(-1, -1);
    invalidate();
}

vanto::P<vanto::gui::IFont> CMenu::groupFont(const vanto::P<CFontInfo>& normal,
                                             const vanto::P<CFontInfo>& hot,
                                             const vanto::P<CFontInfo>& pressed, bool isHot,
                                             bool isPressed, vanto::P<vanto::gui::IFont>& fallback,
                                             bool sizedFallback) {
    // A state without its own description does not borrow the normal one. If an item is hot but
    // not pressed and only the normal description exists, all three tests fail and the fallback is
    // used. With sizedFallback the fallback takes the normal description's size and weight,
    // otherwise it is the plain default font.
    if (isHot && hot) {
        return hot->getFont();
    }
    if (isPressed && pressed) {
        return pressed->getFont();
    }
    if (!isHot && !isPressed && normal) {
        return normal->getFont();
    }
    if (!fallback) {
        fallback = sizedFallback ? fallbackFont(normal) : getDefaultFont();
    }
    return fallback;
}

vanto::P<vanto::gui::IFont> CMenu::getTitleFont(bool hot, bool pressed) {
    return groupFont(m_fonts.titleNormal, m_fonts.titleHot, m_fonts.titlePressed, hot, pressed,
                     m_titleFallback, false);
}

vanto::P<vanto::gui::IFont> CMenu::getDescriptionFont(bool hot, bool pressed) {
    return groupFont(m_fonts.descriptionNormal, m_fonts.descriptionHot, m_fonts.descriptionPressed,
                     hot, pressed, m_descriptionFallback, true);
}

vanto::P<vanto::gui::IFont> CMenu::getCategoryFont() {
    // With both flags false, only the category description or the fallback can be chosen.
    return groupFont(m_fonts.category, nullptr, nullptr, false, false, m_categoryFallback, false);
}

vanto::P<vanto::gui::IFont> CMenu::getBadgeFont(bool hot) {
    const vanto::P<CFontInfo>& description = hot ? m_fonts.badgeHot : m_fonts.badgeNormal;
    if (description) {
        return description->getFont();
    }
    if (!m_badgeFallback) {
        // The size comes from the normal badge even for a hot one: if badgeHot is missing and
        // badgeNormal is 9 bold, a hot badge uses the default font at 9 bold.
        m_badgeFallback = fallbackFont(m_fonts.badgeNormal);
    }
    return m_badgeFallback;
}

const vanto::P<CFontInfo>& CMenu::titleDescription(bool hot, bool pressed) const {
    return stateDescription(m_fonts.titleNormal, m_fonts.titleHot, m_fonts.titlePressed, hot,
                            pressed);
}

const vanto::P<CFontInfo>& CMenu::descriptionDescription(bool hot, bool pressed) const {
    return stateDescription(m_fonts.descriptionNormal, m_fonts.descriptionHot,
                            m_fonts.descriptionPressed, hot, pressed);
}

COLORREF CMenu::getTitleColour(bool hot, bool pressed) const {
    return colourOf(titleDescription(hot, pressed));
}

COLORREF CMenu::getDescriptionColour(bool hot, bool pressed) const {
    return colourOf(descriptionDescription(hot, pressed));
}

COLORREF CMenu::getCategoryColour() const {
    return colourOf(m_fonts.category);
}

COLORREF CMenu::getBadgeColour(bool hot) const {
    // A missing hot description gives black, not the normal badge's colour.
    return colourOf(hot ? m_fonts.badgeHot : m_fonts.badgeNormal);
}

// Uses the same selection as getTitleColour, so colour and opacity come from one description.
double CMenu::getTitleOpacity(bool hot, bool pressed) const {
    return opacityOf(titleDescription(hot, pressed));
}

double CMenu::getDescriptionOpacity(bool hot, bool pressed) const {
    return opacityOf(descriptionDescription(hot, pressed));
}

double CMenu::getCategoryOpacity() const {
    return opacityOf(m_fonts.category);
}

}  // namespace diraredezu4
