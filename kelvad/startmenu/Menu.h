#pragma once

#include <cstdint>

#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/startmenu/MenuBase.h"
#include "kelvad/startmenu/MenuItem.h"

namespace diraredezu4 {

// The nine text descriptions of a menu: title and description each normal, hot and pressed,
// the category heading, the badge normal and hot.
struct SMenuFonts {
    vanto::P<CFontInfo> titleNormal;
    vanto::P<CFontInfo> titleHot;
    vanto::P<CFontInfo> titlePressed;
    vanto::P<CFontInfo> descriptionNormal;
    vanto::P<CFontInfo> descriptionHot;
    vanto::P<CFontInfo> descriptionPressed;
    vanto::P<CFontInfo> category;
    vanto::P<CFontInfo> badgeNormal;
    vanto::P<CFontInfo> badgeHot;
};

// The top-level task menu: a child window of its host that draws the part of the master
// background under it, then its background images and items. Hovering an item that owns a
// submenu opens the submenu beside the menu; hovering another item closes it; a check every
// 100 ms (timer 17) drops the hover once the pointer has left and closes the submenu once the
// pointer is in neither window. It provides the fonts of its items and of its submenus' items.
class CMenu : public CMenuBase, public IFontProvider, public IMenu {
public:
    static constexpr std::int32_t kCheckTimerId = 17;
    static constexpr std::int32_t kCheckTimerMilliseconds = 100;

    CMenu(ModuleInstance instance, bool animated, wxWindow* parent, std::int32_t controlId,
          const SMenuFonts& fonts, COLORREF background, COLORREF highlight, COLORREF third,
          const vanto::P<CMasterBackground>& masterBackground);
    ~CMenu() override;

    virtual void onCheckTimer();
    // Shows the item's submenu, hiding the one open before (empty: none).
    virtual void setOpenSubMenu(const vanto::P<CSubMenuItem>& item);

    // A task item that opens a submenu: the submenu is a child window of subMenuParent
    // (normally the main window, so that it may extend beyond the menu) with the style
    // (a child window always); fill it through the item's getSubMenuItems.
    vanto::P<CSubMenuItem> addSubMenu(wxWindow* subMenuParent, std::int32_t controlId,
                                      const vanto::String& title, const vanto::String& description,
                                      const vanto::P<IImage>& iconImages,
                                      const vanto::P<IImage>& rightImages,
                                      const vanto::P<IImage>& highlightImages, std::int32_t index,
                                      std::uint32_t style);
    void setMasterBackground(const vanto::P<CMasterBackground>& background);
    // Closes the open submenu and releases every item.
    void removeAllItems();
    const vanto::P<CSubMenuItem>& getOpenSubMenuItem() const { return m_openSubMenu; }

    // CWindow / CMenuBase
    bool isMouseInside() const override;
    std::intptr_t windowProc(const SWindowMessage& message) override;
    void onMouseLeave(std::int32_t x, std::int32_t y) override;
    void onTimer(std::int32_t timerId) override;
    void setHotItem(const vanto::P<IMenuItem>& item, bool closeSubMenu) override;
    void paintBackground(vanto::gui::IDraw& draw) override;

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

    // IMenu
    void closeSubMenu() override;
    void reset() override;
    vanto::P<CMasterBackground> getMasterBackground() const override { return m_masterBackground; }

    // IFontProvider
    vanto::P<vanto::gui::IFont> getTitleFont(bool hot, bool pressed) override;
    vanto::P<vanto::gui::IFont> getDescriptionFont(bool hot, bool pressed) override;
    vanto::P<vanto::gui::IFont> getCategoryFont() override;
    vanto::P<vanto::gui::IFont> getBadgeFont(bool hot) override;
    COLORREF getTitleColour(bool hot, bool pressed) const override;
    COLORREF getDescriptionColour(bool hot, bool pressed) const override;
    COLORREF getCategoryColour() const override;
    COLORREF getBadgeColour(bool hot) const override;
    double getTitleOpacity(bool hot, bool pressed) const override;
    double getDescriptionOpacity(bool hot, bool pressed) const override;
    double getCategoryOpacity() const override;
    SItemInsets getItemInsets() const override { return CMenuBase::getItemInsets(); }
    std::int32_t getIconGap() const override { return CMenuBase::getIconGap(); }

private:
    // The description of the title and the description text for a state: hot before pressed
    // before normal.
    const vanto::P<CFontInfo>& titleDescription(bool hot, bool pressed) const;
    const vanto::P<CFontInfo>& descriptionDescription(bool hot, bool pressed) const;
    // The font of a group of three descriptions; fallback is made once and kept.
    vanto::P<vanto::gui::IFont> groupFont(const vanto::P<CFontInfo>& normal,
                                          const vanto::P<CFontInfo>& hot,
                                          const vanto::P<CFontInfo>& pressed, bool isHot,
                                          bool isPressed, vanto::P<vanto::gui::IFont>& fallback,
                                          bool sizedFallback);

    vanto::P<CSubMenuItem> m_openSubMenu;
    vanto::P<CMasterBackground> m_masterBackground;
    std::int32_t m_checkTimerId;
    SMenuFonts m_fonts;
    vanto::P<vanto::gui::IFont> m_titleFallback;
    vanto::P<vanto::gui::IFont> m_descriptionFallback;
    vanto::P<vanto::gui::IFont> m_categoryFallback;
    vanto::P<vanto::gui::IFont> m_badgeFallback;
};

}  // namespace diraredezu4
