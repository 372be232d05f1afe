#pragma once

#include "vanto/core/Object.h"
#include "vanto/gui/win32/Win32CoreMenu.h"

namespace vanto::gui::win32 {

class IWin32Bitmap;

// The peer of a menu item: an entry of its parent's native menu with a command id from the
// root menu. Its state goes through the parent's peer. The element is not held: it owns the
// peer. GUI thread only; CCastError when the parent's peer is no IWin32CoreMenu.
class CCoreMenuItem : public CObject, public virtual ICoreMenuItem {
public:
    static P<CCoreMenuItem> create(IMenuElement* element);
    explicit CCoreMenuItem(IMenuElement* element);
    ~CCoreMenuItem() override;

    void setEnabled(bool enabled) override;
    // The bitmap is given again after the text.
    void setText(const String& text) override;
    void setChecked(bool checked) override;
    // The image replaces the kept one; the item shows its bitmap (an image that is a bitmap of
    // this back end, else the image drawn on transparent pixels).
    void setImage(IImage* image);

private:
    void attach();

    IMenuElement* m_element;
    P<IImage> m_image;
    P<IWin32Bitmap> m_bitmap;
};

// The peer of a separator line in its parent's native menu.
class CCoreMenuSeparator : public CObject, public virtual ICoreMenuSeparator {
public:
    static P<CCoreMenuSeparator> create(IMenuElement* element);
    explicit CCoreMenuSeparator(IMenuElement* element);
    ~CCoreMenuSeparator() override;

    void setEnabled(bool) override {}

private:
    IMenuElement* m_element;
};

}  // namespace vanto::gui::win32
