#pragma once

#include <cstdint>

#include <wx/window.h>

#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/Ptr.h"

class IMenuDescriptor;
namespace diraredezu4 {
class CMenu;
}

// A plain child window ("MenuBarParent") that owns one animated menu and keeps it covering its
// client area, one pixel beyond it on every side. The menu is shown while the host is shown.
// GUI thread.
class CMenuBarParentBase : public wxWindow {
public:
    static constexpr const char* kWindowName = "MenuBarParent";

    // Created hidden.
    explicit CMenuBarParentBase(wxWindow* parent, const wxRect& rect);
    ~CMenuBarParentBase() override;

    // The menu's preferred height and width at the width; without a menu the client size.
    virtual std::int32_t GetPreferredHeight(std::int32_t width, std::int32_t* outWidth);
    // Shows or hides the host, then the menu with it.
    bool Show(bool show = true) override;
    const vanto::P<diraredezu4::CMenu>& GetHostedMenu() const { return m_menu; }

protected:
    // Replaces the hosted menu: the old one is hidden and emptied; a null description leaves
    // the host empty. False when no menu was made.
    bool ReplaceMenu(IMenuDescriptor* description, wxWindow* submenuParent,
                     const diraredezu4::SImageMargins& margins);
    // The menu's bounds for a client width; its preferred height.
    std::int32_t LayoutMenu(std::int32_t width);
    void ShowMenuWithHost();
    void ReleaseMenu();

private:
    void OnSize(wxSizeEvent& event);
    void OnShow(wxShowEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);

    vanto::P<diraredezu4::CMenu> m_menu;
};

// The host of the start page's menu: it takes the menu's height.
class CMenuBarParent : public CMenuBarParentBase {
public:
    using CMenuBarParentBase::CMenuBarParentBase;
    // The client area keeps its left, top and right edges and becomes as high as the menu.
    void SetMenu(IMenuDescriptor* description, wxWindow* submenuParent,
                 const diraredezu4::SImageMargins& margins);
};

// The host of a status page's follow-up menu: the menu is laid out for the given size.
class CMenuBarParentEx : public CMenuBarParentBase {
public:
    using CMenuBarParentBase::CMenuBarParentBase;
    void SetMenu(IMenuDescriptor* description, wxWindow* submenuParent,
                 const diraredezu4::SImageMargins& margins, const wxSize& size);
};
