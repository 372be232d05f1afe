#pragma once

#include <cstdint>

#include "kelvad/startmenu/MenuInterfaces.h"
#include "vanto/core/Object.h"

namespace diraredezu4 {

// What every menu entry has: the font provider of its menu, the box the menu's layout gives it,
// its command id, its click handler and its badge images. The font provider and the menus an
// item refers to own the item (through their item list), so the item does not own them.
class CMenuItemBase : public vanto::CObject, public virtual IMenuItem {
public:
    explicit CMenuItemBase(IFontProvider& fonts);
    // Tells the handler first.
    ~CMenuItemBase() override;

    // Stores the box, then relayout.
    virtual void setBox(const vanto::CRect& box);

    void setHandler(const vanto::P<IHandler>& handler) override { m_handler = handler; }
    // The handler's onPrettyMenuItemClicked and true; false without a handler.
    bool click() override;
    void setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) override;
    vanto::CRect getBounds() const override { return m_box; }
    std::int32_t getId() const override { return m_id; }
    void setId(std::int32_t id) override { m_id = id; }
    void setBadgeImage(const vanto::P<IImage>& images) override { m_badgeImages = images; }

protected:
    IFontProvider& fonts() const { return *m_fonts; }
    std::int32_t insetX() const { return m_fonts->getItemInsets()[0]; }
    std::int32_t insetY() const { return m_fonts->getItemInsets()[1]; }
    std::int32_t gap() const { return m_fonts->getIconGap(); }
    const vanto::P<IImage>& badgeImages() const { return m_badgeImages; }

    vanto::CRect m_box;

private:
    IFontProvider* m_fonts;
    std::int32_t m_id = 0;
    vanto::P<IHandler> m_handler;
    vanto::P<IImage> m_badgeImages;
};

// A task item: icon at the left, title with an optional description under it, an optional
// image at the right edge, a highlight for hover and press, and an optional badge (a small
// picture with a number) on the icon's bottom-right corner.
class CMenuItem : public CMenuItemBase {
public:
    CMenuItem(IMenuBase& container, IFontProvider& fonts, const vanto::String& title,
              const vanto::String& description, const vanto::P<IImage>& iconImages,
              const vanto::P<IImage>& rightImages, const vanto::P<IImage>& highlightImages);

    // The picture of each set for the item's state (hot, pressed, not open), or empty; the
    // highlight only on menus with background images.
    virtual vanto::P<vanto::gui::IImage> getRightImage();
    virtual vanto::P<vanto::gui::IImage> getIconImage();
    virtual vanto::P<vanto::gui::IImage> getHighlightImage();

    std::int32_t getPreferredHeight(std::int32_t availableWidth, std::int32_t* outWidth) override;
    void setHot(bool hot) override { m_hot = hot; }
    void setSelected(bool selected) override { m_selected = selected; }
    void setPressed(bool pressed) override { m_pressed = pressed; }
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void paint(vanto::gui::IDraw& draw) override;
    bool isSubMenuItem() const override { return false; }
    // The hand.
    std::int32_t onSetCursor(std::int32_t hitTest, std::int32_t mouseMessage) override;
    void setBadgeCount(std::int32_t count) override { m_badgeCount = count; }
    std::int32_t getBadgeCount() const override { return m_badgeCount; }
    void relayout() override;

    bool isHot() const { return m_hot; }
    bool isPressed() const { return m_pressed; }
    bool isSelected() const { return m_selected; }
    const vanto::String& getTitle() const { return m_title; }

protected:
    IMenuBase& container() const { return *m_container; }
    // The state picture of a set (empty without the set).
    vanto::P<vanto::gui::IImage> statePicture(const vanto::P<IImage>& images, bool open) const;
    const vanto::P<IImage>& iconImages() const { return m_iconImages; }
    const vanto::P<IImage>& rightImages() const { return m_rightImages; }
    const vanto::P<IImage>& highlightImages() const { return m_highlightImages; }

private:
    // The width left for the texts in an item of the width.
    std::int32_t textWidthFor(std::int32_t width) const;
    void paintBadge(vanto::gui::IDraw& draw, const vanto::gui::IImage& icon, std::int32_t iconY);
    void paintText(vanto::gui::IDraw& draw, const vanto::CRect& box, const vanto::String& text,
                   bool title);

    std::int32_t m_iconWidth;
    std::int32_t m_rightImageWidth;
    std::int32_t m_iconHeight;
    std::int32_t m_rightImageHeight;
    std::int32_t m_textBlockHeight = 0;
    std::int32_t m_titleHeight = 0;
    std::int32_t m_textWidth = 0;
    bool m_hot = false;
    bool m_selected = false;
    bool m_pressed = false;
    vanto::P<IImage> m_iconImages;
    vanto::P<IImage> m_rightImages;
    vanto::P<IImage> m_highlightImages;
    IMenuBase* m_container;
    vanto::String m_title;
    vanto::String m_description;
    bool m_visible = true;
    std::int32_t m_badgeCount = 0;
};

// A task item that owns a submenu window and opens it beside its menu when hovered. Its
// pictures show the open state while the submenu is visible; its badge is the submenu's total.
class CSubMenuItem : public CMenuItem {
public:
    CSubMenuItem(IWindow& menuWindow, IMenuBase& container, IFontProvider& fonts,
                 const vanto::P<ISubMenu>& subMenu, const vanto::String& title,
                 const vanto::String& description, const vanto::P<IImage>& iconImages,
                 const vanto::P<IImage>& rightImages, const vanto::P<IImage>& highlightImages);

    vanto::P<vanto::gui::IImage> getRightImage() override;
    vanto::P<vanto::gui::IImage> getIconImage() override;
    vanto::P<vanto::gui::IImage> getHighlightImage() override;
    bool isSubMenuItem() const override { return true; }
    // The badge is the submenu's total; a count of its own is ignored.
    void setBadgeCount(std::int32_t) override {}
    std::int32_t getBadgeCount() const override;

    // Opens the submenu beside the menu, level with this item; false when it is open already.
    bool openSubMenu();
    const vanto::P<ISubMenu>& getSubMenu() const { return m_subMenu; }
    // The submenu as the container its builder fills.
    IMenuBase* getSubMenuItems() const;

private:
    bool isOpen() const { return m_subMenu->isVisible(); }

    vanto::P<ISubMenu> m_subMenu;
    IWindow* m_menuWindow;
};

}  // namespace diraredezu4
