#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/gui/MenuInterfaces.h"

class wxMenu;
class wxMenuBar;

namespace vanto::gui::win32 {

class IWin32Bitmap;

// A native menu: the wxMenu of a pop-up or sub-menu, or the wxMenuBar of a window menu.
struct SMenuHandle {
    wxMenu* menu = nullptr;
    wxMenuBar* bar = nullptr;
};

// The native side of a menu. Root menus hand out the command ids of their tree and run its
// commands; sub-menus pass those requests to their parent's peer. Every element rule finds
// the element's entry by the element's position in this menu (indexOf) and does nothing for
// an element the menu does not list. GUI thread only.
class IWin32CoreMenu : public virtual ICoreMenu {
public:
    virtual SMenuHandle getMenuHandle() = 0;
    // A new id, unique within the root menu; ids are never handed out twice.
    virtual std::int32_t allocateCommandId(IMenuElement* element) = 0;
    // Forgets the element's id; false when it had none.
    virtual bool releaseCommandId(IMenuElement* element) = 0;
    // CCastError when the element is no menu element.
    virtual void addChild(IBase* element) = 0;
    virtual void removeChild(IBase* element) = 0;
    // Activates the element of the id and answers its result (its entry shows the element's
    // check state again afterwards); 0 when no element has the id.
    virtual std::int32_t dispatchCommand(std::int32_t id) = 0;
    virtual void setElementEnabled(IMenuElement* element, bool enabled) = 0;
    virtual void setElementChecked(IMenuElement* element, bool checked) = 0;
    // Shown as given: an ampersand is no mnemonic mark.
    virtual void setElementText(IMenuElement* element, const String& text) = 0;
    // Nothing for a null bitmap.
    virtual void setElementBitmap(IMenuElement* element, IWin32Bitmap* bitmap) = 0;
    virtual void setElementCommandId(IMenuElement* element, std::int32_t id) = 0;
    // Redraws a menu bar.
    virtual void refresh() = 0;
};

}  // namespace vanto::gui::win32
