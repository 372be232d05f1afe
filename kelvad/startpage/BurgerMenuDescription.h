#pragma once

#include "kelvad/startpage/BurgerMenu.h"
#include "vanto/core/Ptr.h"

class IMenuDescriptor;
namespace diraredezu4 {
class CMenu;
}

// The burger menu's content made from the main window's burger-menu description (a task menu
// of the burger style): its animated menu is the view, drawn over the panel picture and the
// backdrop. Holds the description by reference; the animated menu it builds belongs to the
// description, its window to the burger menu's frame. GUI thread only.
class CBurgerMenuDescription : public IBurgerMenuContent {
public:
    explicit CBurgerMenuDescription(vanto::P<IMenuDescriptor> description);

    wxWindow* CreateView(wxWindow* frame) override;
    int GetPreferredHeight(int width) override;
    void SetViewBounds(const wxRect& bounds) override;
    void MoveView(int x, int y) override;
    void SetPanelImage(const vanto::P<vanto::gui::IImage>& image) override;
    void SetBackdrop(const vanto::P<IMasterBackground>& backdrop) override;
    void ResetView() override;

    diraredezu4::CMenu* GetMenu() const { return m_menu.get(); }

private:
    vanto::P<IMenuDescriptor> m_description;
    vanto::P<diraredezu4::CMenu> m_menu;
};
