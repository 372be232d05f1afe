#pragma once

#include <array>
#include <cstdint>

#include "kelvad/startmenu/FontInfo.h"
#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Font.h"

namespace diraredezu4 {

// A rectangle given by its edges (left, top, right, bottom); right and bottom lie just
// outside. A box (x, y, width, height) is a vanto::CRect.
struct SRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    vanto::CRect box() const { return {left, top, width(), height()}; }
    static SRect fromBox(const vanto::CRect& box) {
        return {box.x, box.y, box.x + box.width, box.y + box.height};
    }
    bool operator==(const SRect&) const = default;
};

// The four item insets: items use the first as horizontal and the second as vertical inset;
// the other two are only stored.
using SItemInsets = std::array<std::int32_t, 4>;

// The module a window belongs to; passed through from the menu to its submenus.
using ModuleInstance = const void*;

class CMasterBackground;
class IMenuItem;

// What other menu objects need of a menu window.
class IWindow : public virtual vanto::IBase {
public:
    virtual ModuleInstance getInstance() const = 0;
    // The window's screen rect moved by the point.
    virtual SRect getScreenRectOffset(vanto::CPoint offset) const = 0;
    virtual SRect getScreenRect() const = 0;
};

// What items and submenus need of the menu that holds them.
class IMenuBase : public virtual vanto::IBase {
public:
    virtual COLORREF getBackgroundColour() const = 0;
    virtual COLORREF getHighlightColour() const = 0;
    virtual vanto::P<IImage> getBackgroundImages() const = 0;
    virtual void setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) = 0;
    virtual std::int32_t getPreferredHeight(std::int32_t availableWidth,
                                            std::int32_t* outWidth) = 0;
    virtual bool isAnimated() const = 0;
    virtual COLORREF getThirdColour() const = 0;
    virtual std::int32_t getItemSpacing() const = 0;
    virtual void onItemClicked(IMenuItem& item) = 0;
    // Appends a heading.
    virtual vanto::P<IMenuItem> addCategoryItem(const vanto::String& title,
                                                const vanto::P<IImage>& images) = 0;
    // Inserts a task item before index (-1 appends).
    virtual vanto::P<IMenuItem> addMenuItem(const vanto::String& title,
                                            const vanto::String& description,
                                            const vanto::P<IImage>& iconImages,
                                            const vanto::P<IImage>& rightImages,
                                            const vanto::P<IImage>& highlightImages,
                                            std::int32_t index) = 0;
    // The sum of the badge counts of the visible items.
    virtual std::int32_t getBadgeTotal() const = 0;
};

// What a submenu needs of the menu that opened it.
class IMenu : public virtual vanto::IBase {
public:
    virtual void closeSubMenu() = 0;
    // Closes the submenu, drops the hover and repaints.
    virtual void reset() = 0;
    virtual vanto::P<CMasterBackground> getMasterBackground() const = 0;
};

// What items need for drawing text (implemented by the top-level menu).
class IFontProvider : public virtual vanto::IBase {
public:
    virtual vanto::P<vanto::gui::IFont> getTitleFont(bool hot, bool pressed) = 0;
    virtual vanto::P<vanto::gui::IFont> getDescriptionFont(bool hot, bool pressed) = 0;
    virtual vanto::P<vanto::gui::IFont> getCategoryFont() = 0;
    virtual vanto::P<vanto::gui::IFont> getBadgeFont(bool hot) = 0;
    virtual COLORREF getTitleColour(bool hot, bool pressed) const = 0;
    virtual COLORREF getDescriptionColour(bool hot, bool pressed) const = 0;
    virtual COLORREF getCategoryColour() const = 0;
    virtual COLORREF getBadgeColour(bool hot) const = 0;
    virtual double getTitleOpacity(bool hot, bool pressed) const = 0;
    virtual double getDescriptionOpacity(bool hot, bool pressed) const = 0;
    virtual double getCategoryOpacity() const = 0;
    virtual SItemInsets getItemInsets() const = 0;
    virtual std::int32_t getIconGap() const = 0;
};

// A submenu window as the menu and the item that open it see it.
class ISubMenu : public virtual vanto::IBase {
public:
    virtual bool isMouseInside() const = 0;
    // Drops the hot item when the pointer is outside the submenu window.
    virtual bool dropHotItemIfMouseOutside() = 0;
    virtual bool isVisible() const = 0;
    virtual SRect getParentScreenRect() const = 0;
    virtual SRect getScreenRect() const = 0;
    virtual SImageMargins getMargins() const = 0;
    // Shows the submenu with its top-left corner at the screen point.
    virtual void openAt(std::int32_t x, std::int32_t y) = 0;
    virtual void hide() = 0;
    virtual void setBackgroundImages(const vanto::P<IImage>& images) = 0;
    virtual void setMargins(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) = 0;
};

// The cursor an item asks for.
enum class ECursor { arrow, hand };

// One entry of a menu.
class IMenuItem : public virtual vanto::IBase {
public:
    // The receiver of an item's clicks.
    class IHandler : public virtual vanto::IBase {
    public:
        virtual void onItemDestroyed(IMenuItem& item) = 0;
        virtual void onPrettyMenuItemClicked(IMenuItem& item) = 0;
    };

    virtual void setHandler(const vanto::P<IHandler>& handler) = 0;
    virtual std::int32_t getPreferredHeight(std::int32_t availableWidth,
                                            std::int32_t* outWidth) = 0;
    // Reports a click; true when a handler took it.
    virtual bool click() = 0;
    virtual void setHot(bool hot) = 0;
    virtual void setSelected(bool selected) = 0;
    virtual void setPressed(bool pressed) = 0;
    // Hidden items take no space and get no events from the menu's next layout on.
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void paint(vanto::gui::IDraw& draw) = 0;
    virtual bool isSubMenuItem() const = 0;
    virtual void setBounds(std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height) = 0;
    virtual vanto::CRect getBounds() const = 0;
    virtual std::int32_t onSetCursor(std::int32_t hitTest, std::int32_t mouseMessage) = 0;
    virtual std::int32_t getId() const = 0;
    virtual void setId(std::int32_t id) = 0;
    virtual void setBadgeImage(const vanto::P<IImage>& images) = 0;
    virtual void setBadgeCount(std::int32_t count) = 0;
    virtual std::int32_t getBadgeCount() const = 0;
    // Recomputes the text sizes for the current box.
    virtual void relayout() = 0;
};

// A heading of a menu.
class ICategoryMenuItem : public virtual IMenuItem {};

}  // namespace diraredezu4
