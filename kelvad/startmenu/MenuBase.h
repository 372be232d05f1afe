#pragma once

#include <cstdint>
#include <vector>

#include "kelvad/startmenu/MasterBackground.h"
#include "kelvad/startmenu/MenuInterfaces.h"
#include "kelvad/startmenu/Window.h"

namespace diraredezu4 {

// A menu window that holds and paints a column of items: each visible item as wide as the
// window inside its margins, item spacing between them. Tracks the item under the pointer
// (hot) and the one the left button went down on (pressed); a release over the pressed item
// clicks it. GUI thread only.
class CMenuBase : public CWindow, public virtual IMenuBase {
public:
    CMenuBase(ModuleInstance instance, bool animated, wxWindow* parent, std::int32_t controlId,
              COLORREF background, COLORREF highlight, COLORREF third, std::uint32_t style);
    ~CMenuBase() override;

    virtual std::int32_t getIconGap() const { return m_iconGap; }
    virtual SItemInsets getItemInsets() const { return m_itemInsets; }
    virtual void setBackgroundImages(const vanto::P<IImage>& images);
    virtual SImageMargins getMargins() const { return m_margins; }
    virtual void setMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom);
    virtual void layoutItems();
    // Makes the item hot (empty: none); closeSubMenu is for the menus that open submenus.
    virtual void setHotItem(const vanto::P<IMenuItem>& item, bool closeSubMenu);
    virtual void setPressedItem(const vanto::P<IMenuItem>& item);
    // The background images over the whole client area.
    virtual void paintBackground(vanto::gui::IDraw& draw);
    // The part of the background picture under the screen box (x, y, width, height), drawn at
    // the window's origin; false without a background.
    virtual bool drawMasterBackground(const CMasterBackground* background, vanto::gui::IDraw& draw,
                                      std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height);
    // Inserts a task item before index (-1 appends; an index outside 0 .. count appends).
    virtual vanto::P<IMenuItem> addMenuItem(IFontProvider& fonts, const vanto::String& title,
                                            const vanto::String& description,
                                            const vanto::P<IImage>& iconImages,
                                            const vanto::P<IImage>& rightImages,
                                            const vanto::P<IImage>& highlightImages,
                                            std::int32_t index);
    virtual vanto::P<IMenuItem> addCategoryItem(IFontProvider& fonts, const vanto::String& title,
                                                const vanto::P<IImage>& images, std::int32_t index);

    // IMenuBase
    COLORREF getBackgroundColour() const override { return m_backgroundColour; }
    COLORREF getHighlightColour() const override { return m_highlightColour; }
    vanto::P<IImage> getBackgroundImages() const override { return m_backgroundImages; }
    void setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height) override;
    std::int32_t getPreferredHeight(std::int32_t availableWidth, std::int32_t* outWidth) override;
    bool isAnimated() const override { return m_animated; }
    COLORREF getThirdColour() const override { return m_thirdColour; }
    std::int32_t getItemSpacing() const override { return m_itemSpacing; }
    std::int32_t getBadgeTotal() const override;
    using IMenuBase::addCategoryItem;
    using IMenuBase::addMenuItem;

    std::intptr_t windowProc(const SWindowMessage& message) override;
    void onPaint(vanto::gui::IDraw& draw) override;
    void onLButtonDown(std::int32_t x, std::int32_t y) override;
    void onLButtonUp(std::int32_t x, std::int32_t y) override;
    void onMouseMove(std::int32_t x, std::int32_t y) override;
    void onMouseLeave(std::int32_t x, std::int32_t y) override;
    void onMouseEnter(std::int32_t x, std::int32_t y) override;
    std::int32_t onSetCursor(std::int32_t hitTest, std::int32_t mouseMessage) override;
    SRect getBounds() const override;

    // Releases every item.
    void removeAllItems();
    void setItemSpacing(std::int32_t spacing) { m_itemSpacing = spacing; }
    void setItemInsets(std::int32_t first, std::int32_t second, std::int32_t third,
                       std::int32_t fourth);
    void setIconGap(std::int32_t gap) { m_iconGap = gap; }
    // The first visible item whose box holds the client point, or empty.
    vanto::P<IMenuItem> hitTest(std::int32_t x, std::int32_t y) const;
    // The background images' picture for no state, or empty.
    vanto::P<vanto::gui::IImage> getBackgroundImage() const;

    const std::vector<vanto::P<IMenuItem>>& getItems() const { return m_items; }
    const vanto::P<IMenuItem>& getHotItem() const { return m_hotItem; }
    const vanto::P<IMenuItem>& getPressedItem() const { return m_pressedItem; }
    bool isBordered() const { return m_bordered; }

protected:
    // Paints every visible item in list order.
    void paintItems(vanto::gui::IDraw& draw);
    void insertItem(const vanto::P<IMenuItem>& item, std::int32_t index);

private:
    // Moves a mark (hot, pressed) from the marked item to item and repaints.
    void moveMark(vanto::P<IMenuItem>& marked, const vanto::P<IMenuItem>& item,
                  void (IMenuItem::*mark)(bool));

    vanto::P<IMenuItem> m_hotItem;
    vanto::P<IMenuItem> m_pressedItem;
    SImageMargins m_margins{4, 4, 4, 4};
    SItemInsets m_itemInsets{2, 2, 0, 0};
    std::vector<vanto::P<IMenuItem>> m_items;
    vanto::P<IImage> m_backgroundImages;
    COLORREF m_backgroundColour;
    COLORREF m_highlightColour;
    COLORREF m_thirdColour;
    std::int32_t m_itemSpacing = 2;
    std::int32_t m_iconGap = 2;
    bool m_bordered;
    bool m_animated;
};

}  // namespace diraredezu4
