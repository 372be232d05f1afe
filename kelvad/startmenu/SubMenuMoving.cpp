/*
 * Shows a submenu window and slides it in when its menu is animated. Opening places the window,
 * shows it and starts a timer; each tick only asks for a repaint, and painting works out the frame
 * from the time elapsed, so late ticks skip frames rather than slow the slide. The frame that
 * passes the full duration stops the timer, as hiding does. The parent menu supplies the page
 * picture and is told about clicks and the mouse leaving, until it detaches itself.
 */
#include "kelvad/startmenu/SubMenuMoving.h"

#include "kelvad/startmenu/MenuGeometry.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace diraredezu4 {

// The menu's colours, spacing and animation setting are read once, here. The four pointers are
// kept without ownership.
CSubMenuMoving::CSubMenuMoving(IFontProvider& fonts, IWindow& menuWindow,
                               IMenuBase& parentContainer, IMenu& parentMenu, wxWindow* parent,
                               std::int32_t controlId, std::uint32_t style)
    : CMenuBase(menuWindow.getInstance(), parentContainer.isAnimated(), parent, controlId,
                parentContainer.getBackgroundColour(), parentContainer.getHighlightColour(),
                parentContainer.getThirdColour(), style),
      m_menuWindow(&menuWindow),
      m_parentContainer(&parentContainer),
      m_parentMenu(&parentMenu),
      m_fonts(&fonts) {
    setItemSpacing(parentContainer.getItemSpacing());
}

// The timer is stopped here while the port, which belongs to the base class, still exists.
CSubMenuMoving::~CSubMenuMoving() {
    stopOpenTimer();
}

std::int32_t CSubMenuMoving::getSlideWidth(double t) const {
    return slideWidth(t, m_target.width);
}

double CSubMenuMoving::getFadeOpacity(double t) const {
    return fadeOpacity(t);
}

void CSubMenuMoving::moveTo(std::int32_t x, std::int32_t y) {
    const vanto::CPoint client = port().screenToParentClient({x, y});
    CMenuBase::moveTo(client.x, client.y);
}

// Clears the start tick, so a running slide has to take its start time after the window was
// placed, as openAt does.
void CSubMenuMoving::setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height) {
    m_target = {x, y, width, height};
    m_startTick = 0;
    CWindow::setBounds(x, y, width, height);
    layoutItems();
}

// Answers from the stored target box, not from the port. CWindow::moveTo takes the size it keeps
// from here.
SRect CSubMenuMoving::getBounds() const {
    return SRect::fromBox(m_target);
}

void CSubMenuMoving::openAt(std::int32_t x, std::int32_t y) {
    // Drops the hover and press left from the last time the submenu was shown.
    setHotItem(nullptr, true);
    setPressedItem(nullptr);
    moveTo(x, y);
    // Set before the window is shown, so that a paint caused by showing it does not draw the
    // finished submenu first.
    m_animation = isAnimated() ? EAnimation::opening : EAnimation::none;
    CMenuBase::show();
    // A child of the main window: above the page that was made after it.
    port().raise();
    if (isAnimated()) {
        m_startTick = port().getTickCount();
        m_openTimerId = port().startTimer(kOpenTimerId, kSlideFrameMilliseconds);
    }
}

void CSubMenuMoving::hide() {
    stopOpenTimer();
    m_animation = EAnimation::none;
    CMenuBase::hide();
}

// May be called at any time and repeatedly: -1 marks that no timer runs.
void CSubMenuMoving::stopOpenTimer() {
    if (m_openTimerId != -1) {
        port().stopTimer(m_openTimerId);
        m_openTimerId = -1;
    }
}

void CSubMenuMoving::onTimer(std::int32_t timerId) {
    // Compares with the id of the running timer. After a stop that is -1, so a late tick cannot
    // start the animation again.
    if (timerId == m_openTimerId) {
        m_animation = EAnimation::opening;
        invalidate();
    }
}

// Hiding comes first and also ends the timer. Afterwards painting, mouse leave and clicks test
// m_parentMenu for null and do without the menu.
void CSubMenuMoving::detachFromMenu() {
    hide();
    m_menuWindow = nullptr;
    m_parentContainer = nullptr;
    m_parentMenu = nullptr;
}

void CSubMenuMoving::onPaint(vanto::gui::IDraw& draw) {
    if (m_parentMenu == nullptr) {
        return;
    }
    // The screen position selects the part of the page picture that lies behind this window.
    const SRect r = CWindow::getScreenRect();
    const std::int32_t w = r.width();
    const std::int32_t h = r.height();
    const vanto::P<CMasterBackground> background = m_parentMenu->getMasterBackground();
    // Without a page picture behind it the submenu stands on the menu's colour.
    if (!drawMasterBackground(background.get(), draw, r.left, r.top, w, h)) {
        draw.setTextColor(getBackgroundColour() & 0xFFFFFF);
        draw.fillRect({0, 0, w, h});
    }
    if (!isAnimated() || m_animation != EAnimation::opening) {
        paintContent(draw);
        return;
    }
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const std::uint32_t elapsed = port().getTickCount() - m_startTick;
    if (elapsed > static_cast<std::uint32_t>(kSlideMilliseconds)) {
        // This frame is the last one.
        stopOpenTimer();
        m_animation = EAnimation::none;
    }
    const auto buffer = vanto::gui::win32::newDIBDraw({w, h});
    const double t = openingProgress(elapsed);
    // Zero or negative while sliding: with a target width of 200 and 50 shown it is -150, so the
    // last 50 columns of the content appear at the left edge.
    const std::int32_t offset = getSlideWidth(t) - m_target.width;
    // The page picture is taken at the shifted position, so it stands still on screen while the
    // items slide over it.
    if (!drawMasterBackground(background.get(), *buffer, r.left + offset, r.top, w, h)) {
        buffer->setTextColor(getBackgroundColour() & 0xFFFFFF);
        buffer->fillRect({0, 0, w, h});
    }
    // A factor under the items' own opacities, so that their texts fade in as well.
    buffer->multiplyOpacity(getFadeOpacity(t));
    paintContent(*buffer);
    draw.drawImage({offset, 0}, *buffer->getImage(), nullptr, false);
}

void CSubMenuMoving::paintContent(vanto::gui::IDraw& draw) {
    paintBackground(draw);
    paintItems(draw);
}

void CSubMenuMoving::onMouseLeave(std::int32_t x, std::int32_t y) {
    // The menu is reset before the base class handles the leave; a detached submenu skips this.
    if (m_parentMenu != nullptr) {
        m_parentMenu->reset();
    }
    CMenuBase::onMouseLeave(x, y);
}

void CSubMenuMoving::onItemClicked(IMenuItem& item) {
    // The menu pointer is tested after the click, because the handler may have detached this
    // submenu meanwhile.
    if (item.click() && m_parentMenu != nullptr) {
        m_parentMenu->closeSubMenu();
    }
}

// The fonts come from the menu's provider, which is why ISubMenu callers do not pass any.
vanto::P<IMenuItem> CSubMenuMoving::addCategoryItem(const vanto::String& title,
                                                    const vanto::P<IImage>& images) {
    return CMenuBase::addCategoryItem(*m_fonts, title, images, -1);
}

vanto::P<IMenuItem> CSubMenuMoving::addMenuItem(const vanto::String& title,
                                                const vanto::String& description,
                                                const vanto::P<IImage>& iconImages,
                                                const vanto::P<IImage>& rightImages,
                                                const vanto::P<IImage>& highlightImages,
                                                std::int32_t index) {
    return CMenuBase::addMenuItem(*m_fonts, title, description, iconImages, rightImages,
                                  highlightImages, index);
}

// This and the plain forwards below answer ISubMenu calls with what the window and container base
// classes already do.
bool CSubMenuMoving::isMouseInside() const {
    return CWindow::isMouseInside();
}

// Returns true whether or not an item was dropped, so the result does not tell if anything
// changed.
bool CSubMenuMoving::dropHotItemIfMouseOutside() {
    if (getHotItem() && !CWindow::isMouseInside()) {
        setHotItem(nullptr, true);
    }
    return true;
}

bool CSubMenuMoving::isVisible() const {
    return CWindow::isVisible();
}

SRect CSubMenuMoving::getParentScreenRect() const {
    return CWindow::getParentScreenRect();
}

SRect CSubMenuMoving::getScreenRect() const {
    return CWindow::getScreenRect();
}

SImageMargins CSubMenuMoving::getMargins() const {
    return CMenuBase::getMargins();
}

void CSubMenuMoving::setBackgroundImages(const vanto::P<IImage>& images) {
    CMenuBase::setBackgroundImages(images);
}

void CSubMenuMoving::setMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    CMenuBase::setMargins(left, top, right, bottom);
}

}  // namespace diraredezu4
