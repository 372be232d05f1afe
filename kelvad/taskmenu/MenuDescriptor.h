#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <wx/bitmap.h>

#include "kelvad/startmenu/MenuImages.h"
#include "kelvad/taskmenu/MenuItem.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

class wxMenu;
class wxWindow;

namespace diraredezu4 {
class CMenu;
class IMenuBase;
}  // namespace diraredezu4

// A task menu as an ordered list of entries, shown either as an animated menu or as a classic
// menu with small icons.
class IMenuDescriptor : public virtual vanto::IBase {
public:
    // Releases every entry; a menu built earlier keeps its own items.
    virtual void RemoveAllItems() = 0;
    virtual void AddItem(int command, const vanto::String& text, const vanto::String& description,
                         const vanto::String& imageName, const vanto::String& iconName) = 0;
    virtual void AddSubmenu(const vanto::P<IMenuDescriptor>& submenu, const vanto::String& text,
                            const vanto::String& description, const vanto::String& imageName,
                            const vanto::String& iconName) = 0;
    virtual void AddSeparator() = 0;
    virtual void AddCategory(const vanto::String& text, const vanto::String& imageName,
                             bool noScaleX, bool noScaleY) = 0;
    virtual void SetItemSpacing(std::int32_t spacing) = 0;
    // Fills the menu anew from the list; the number of entries.
    virtual int BuildClassicMenu(wxMenu& menu) = 0;
    // The animated menu of the last CreatePrettyMenu; empty before.
    virtual const vanto::P<diraredezu4::CMenu>& GetBuiltMenu() const = 0;
    // Adds the list to an animated menu or submenu; top supplies the measuring font.
    virtual void FillMenu(diraredezu4::CMenu& top, diraredezu4::IMenuBase& target,
                          wxWindow* submenuParent) = 0;
    // Builds the animated menu as a child of parent and keeps it as the built menu.
    virtual void CreatePrettyMenu(wxWindow* parent, int controlId, wxWindow* submenuParent,
                                  const diraredezu4::SImageMargins& margins) = 0;
    virtual int GetItemCount() const = 0;
    // True while the built menu shows a submenu.
    virtual bool HasOpenSubmenu() const = 0;
    // The built menu draws the picture of the window behind it under itself.
    virtual void SetMasterBackground(const vanto::P<vanto::gui::IImage>& image,
                                     wxWindow* window) = 0;
    virtual int GetStyle() const = 0;
    // Shows or hides the File entries of this style as the open project allows.
    virtual void UpdateFileCommands() = 0;
    // The update notices and badged messages in the list and its submenus.
    virtual int CountNoticeItems() const = 0;
};

// The task-menu model of one menu style (0 main, 1 last page, 2 image project, 3 burger).
// The first descriptor of the process makes the pictures every descriptor shares (the right
// arrows, the submenu background and the selection highlight); a burger-menu descriptor makes
// its own submenu background. GUI thread.
class CMenuDescriptor : public vanto::CObject, public IMenuDescriptor {
public:
    explicit CMenuDescriptor(int style);
    ~CMenuDescriptor() override;

    void RemoveAllItems() override;
    void AddItem(int command, const vanto::String& text, const vanto::String& description,
                 const vanto::String& imageName, const vanto::String& iconName) override;
    void AddSubmenu(const vanto::P<IMenuDescriptor>& submenu, const vanto::String& text,
                    const vanto::String& description, const vanto::String& imageName,
                    const vanto::String& iconName) override;
    void AddSeparator() override;
    void AddCategory(const vanto::String& text, const vanto::String& imageName, bool noScaleX,
                     bool noScaleY) override;
    void SetItemSpacing(std::int32_t spacing) override { m_defaultItemSpacing = spacing; }
    int BuildClassicMenu(wxMenu& menu) override;
    const vanto::P<diraredezu4::CMenu>& GetBuiltMenu() const override { return m_builtMenu; }
    void FillMenu(diraredezu4::CMenu& top, diraredezu4::IMenuBase& target,
                  wxWindow* submenuParent) override;
    void CreatePrettyMenu(wxWindow* parent, int controlId, wxWindow* submenuParent,
                          const diraredezu4::SImageMargins& margins) override;
    int GetItemCount() const override { return static_cast<int>(m_items.size()); }
    bool HasOpenSubmenu() const override;
    void SetMasterBackground(const vanto::P<vanto::gui::IImage>& image, wxWindow* window) override;
    int GetStyle() const override { return m_style; }
    void UpdateFileCommands() override;
    int CountNoticeItems() const override;

    const std::vector<vanto::P<CMenuItem>>& GetItems() const { return m_items; }
    std::int32_t GetDefaultItemSpacing() const { return m_defaultItemSpacing; }
    const vanto::P<diraredezu4::IImage>& GetSubmenuBackground() const {
        return m_submenuBackground;
    }
    // The command of a classic menu's wx id (commands above the wx id range get ids of their
    // own); 0 for an id this descriptor did not give.
    int CommandOfClassicId(int id) const;

private:
    int ClassicIdOf(int command);
    void FillClassicMenu(wxMenu& menu, CMenuDescriptor& root);

    std::int32_t m_defaultItemSpacing = 2;
    int m_style;
    vanto::P<diraredezu4::IImage> m_submenuBackground;
    vanto::P<diraredezu4::CMenu> m_builtMenu;
    std::vector<vanto::P<CMenuItem>> m_items;
    std::vector<wxBitmap> m_classicBitmaps;
    std::map<int, int> m_classicCommands;
};

// A new descriptor of the style.
vanto::P<IMenuDescriptor> makeMenuDescriptor(int style);

// The pictures every descriptor shares, made by the first descriptor.
struct SSharedMenuImages {
    vanto::P<diraredezu4::IImage> rightArrows;
    vanto::P<diraredezu4::IImage> submenuBackground;
    vanto::P<diraredezu4::IImage> selection;
};
const SSharedMenuImages& sharedMenuImages();
