#pragma once

#include <cstdint>

#include "kelvad/startmenu/MenuBase.h"

namespace diraredezu4 {

// A submenu window beside the menu that owns its item: an item container that takes its
// colours, item spacing and fonts from that menu and draws the page behind it (the menu's
// master background) instead of a background colour. On an animated menu it slides in from
// the left during 700 ms while fading in (a frame every 20 ms, timer 19); hiding it stops the
// animation at once. A click on one of its items that a handler takes closes it.
class CSubMenuMoving : public CMenuBase, public ISubMenu {
public:
    static constexpr std::int32_t kOpenTimerId = 19;

    enum class EAnimation { none, opening };

    // The menu's font provider, window, item container and menu interfaces; the submenu's
    // parent window, control id and style.
    CSubMenuMoving(IFontProvider& fonts, IWindow& menuWindow, IMenuBase& parentContainer,
                   IMenu& parentMenu, wxWindow* parent, std::int32_t controlId,
                   std::uint32_t style);
    ~CSubMenuMoving() override;

    // The shown width at t (0 .. 1) of the animation, and the content's opacity.
    virtual std::int32_t getSlideWidth(double t) const;
    virtual double getFadeOpacity(double t) const;

    // Screen coordinates, kept at the current size.
    void moveTo(std::int32_t x, std::int32_t y) override;
    // Parent client coordinates; the box is the target of the animation.
    void setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) override;
    SRect getBounds() const override;
    void onPaint(vanto::gui::IDraw& draw) override;
    void onMouseLeave(std::int32_t x, std::int32_t y) override;
    void onTimer(std::int32_t timerId) override;

    // IMenuBase
    void onItemClicked(IMenuItem& item) override;
    vanto::P<IMenuItem> addCategoryItem(const vanto::String& title,
                                        const vanto::P<IImage>& images) override;
    vanto::P<IMenuItem> addMenuItem(const vanto::String& title, const vanto::String& description,
                                    const vanto::P<IImage>& iconImages,
                                    const vanto::P<IImage>& rightImages,
                                    const vanto::P<IImage>& highlightImages,
                                    std::int32_t index) override;
    using CMenuBase::addCategoryItem;
    using CMenuBase::addMenuItem;

    // ISubMenu
    bool isMouseInside() const override;
    bool dropHotItemIfMouseOutside() override;
    bool isVisible() const override;
    SRect getParentScreenRect() const override;
    SRect getScreenRect() const override;
    SImageMargins getMargins() const override;
    void openAt(std::int32_t x, std::int32_t y) override;
    // At once, also while sliding: the animation stops with it.
    void hide() override;
    void setBackgroundImages(const vanto::P<IImage>& images) override;
    void setMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                    std::int32_t bottom) override;

    // The owning menu is going while somebody still holds the item: hidden for good, and the
    // references to the menu are dropped.
    void detachFromMenu();

    EAnimation getAnimation() const { return m_animation; }
    // The running animation's timer id, -1 when none runs.
    std::int32_t getOpenTimerId() const { return m_openTimerId; }

private:
    // The content: background images and items.
    void paintContent(vanto::gui::IDraw& draw);
    void stopOpenTimer();

    IWindow* m_menuWindow;
    IMenuBase* m_parentContainer;
    IMenu* m_parentMenu;
    IFontProvider* m_fonts;
    EAnimation m_animation = EAnimation::none;
    vanto::CRect m_target{0, 0, 100, 50};
    std::int32_t m_openTimerId = -1;
    std::uint32_t m_startTick = 0;
};

}  // namespace diraredezu4
