#pragma once

#include <cstdint>

#include <wx/window.h>

#include "kelvad/startmenu/MenuImages.h"

class CAnchorLayout;
class CMenuBarParent;
class CMenuBarParentEx;
class IMenuDescriptor;

// The place a page reserves for its animated menu. The placeholders paint nothing; the menu
// hosts they make are siblings over them (children of the placeholder's parent) and are shown
// and hidden with them. GUI thread.

// The start page's placeholder: one host that takes the menu's height, registered with the
// page's anchor layout; the placeholder then fits itself around the host.
class CMenuBarStatic : public wxWindow {
public:
    // layout may be null (then nothing is registered); it must outlive the placeholder.
    CMenuBarStatic(wxWindow* parent, int id, const wxRect& rect, CAnchorLayout* layout);

    // A null description removes the host from the layout and empties it.
    void SetMenu(IMenuDescriptor* description, std::int32_t anchorFlags, wxWindow* submenuParent,
                 const diraredezu4::SImageMargins& margins);
    bool Show(bool show = true) override;
    CMenuBarParent* GetHost() const { return m_host; }

private:
    void FitAroundHost();
    void OnShow(wxShowEvent& event);

    CMenuBarParent* m_host = nullptr;
    CAnchorLayout* m_layout;
};

// A status page's placeholder: one menu filling it, or two side by side, centred.
class CMenuBarStaticEx : public wxWindow {
public:
    CMenuBarStaticEx(wxWindow* parent, int id, const wxRect& rect);

    void SetMenus(IMenuDescriptor* first, IMenuDescriptor* second, wxWindow* submenuParent,
                  const diraredezu4::SImageMargins& margins);
    bool Show(bool show = true) override;
    CMenuBarParentEx* GetFirstHost() const { return m_hosts[0]; }
    CMenuBarParentEx* GetSecondHost() const { return m_hosts[1]; }
    // Places the hosts by their menus' sizes: a pair centred together, one host centred.
    void ArrangeHosts(bool resize);

private:
    void OnShow(wxShowEvent& event);

    CMenuBarParentEx* m_hosts[2] = {nullptr, nullptr};
    bool m_hasMenu[2] = {false, false};
};

// The area inside a placeholder where hosts go: its rect in the parent's client coordinates
// shrunk on every side by the system's border width + 1.
wxRect menuHostArea(const wxWindow& placeholder);
