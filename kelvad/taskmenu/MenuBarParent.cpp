/*
 * Hosts an animated menu inside a bare child window and keeps the menu's bounds and visibility in
 * step with that window. SetMenu in either subclass runs ReplaceMenu, then LayoutMenu, then
 * ShowMenuWithHost, and stops after the first step when no menu results. Later size and show
 * events repeat the layout and visibility steps. The state they share is m_menu, which is null
 * while the host is empty.
 */
#include "kelvad/taskmenu/MenuBarParent.h"

#include <wx/settings.h>

#include "kelvad/startmenu/Menu.h"
#include "kelvad/taskmenu/MenuDescriptor.h"

CMenuBarParentBase::CMenuBarParentBase(wxWindow* parent, const wxRect& rect) {
    // Hiding before Create makes the native window start out hidden, so no empty host flashes up.
    wxWindow::Hide();
    Create(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE, kWindowName);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    // The menu covers the host: erasing would only make it flicker.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &CMenuBarParentBase::OnSize, this);
    Bind(wxEVT_SHOW, &CMenuBarParentBase::OnShow, this);
    Bind(wxEVT_DESTROY, &CMenuBarParentBase::OnDestroy, this);
}

CMenuBarParentBase::~CMenuBarParentBase() {
    ReleaseMenu();
}

std::int32_t CMenuBarParentBase::GetPreferredHeight(std::int32_t width, std::int32_t* outWidth) {
    if (!m_menu) {
        const wxSize client = GetClientSize();
        if (outWidth) {
            *outWidth = client.GetWidth();
        }
        return client.GetHeight();
    }
    return m_menu->getPreferredHeight(width, outWidth);
}

bool CMenuBarParentBase::Show(bool show) {
    const bool changed = wxWindow::Show(show);
    // Must follow the base call, because it reads IsShown to decide whether the menu is shown or
    // hidden.
    ShowMenuWithHost();
    return changed;
}

bool CMenuBarParentBase::ReplaceMenu(IMenuDescriptor* description, wxWindow* submenuParent,
                                     const diraredezu4::SImageMargins& margins) {
    if (m_menu) {
        m_menu->hide();
        m_menu->removeAllItems();
    }
    // The false result keeps both SetMenu methods from going on to LayoutMenu, which needs a
    // non-null m_menu.
    if (!description) {
        m_menu = nullptr;
        return false;
    }
    description->CreatePrettyMenu(this, 0, submenuParent, margins);
    m_menu = description->GetBuiltMenu();
    return static_cast<bool>(m_menu);
}

std::int32_t CMenuBarParentBase::LayoutMenu(std::int32_t width) {
    const std::int32_t height = m_menu->getPreferredHeight(width, nullptr);
    const wxSize client = GetClientSize();
    // The width argument serves the height measurement, while the box follows the current client
    // width. With a client width of 200 and a preferred height of 80, the menu gets a 202 by 82
    // box at (-1, -1).
    m_menu->setBounds(-1, -1, client.GetWidth() + 2, height + 2);
    return height;
}

void CMenuBarParentBase::ShowMenuWithHost() {
    if (!m_menu) {
        return;
    }
    if (IsShown()) {
        m_menu->show();
    } else {
        m_menu->hide();
    }
}

void CMenuBarParentBase::ReleaseMenu() {
    if (m_menu) {
        m_menu->hide();
        m_menu->removeAllItems();
        m_menu = nullptr;
    }
}

void CMenuBarParentBase::OnSize(wxSizeEvent& event) {
    if (m_menu) {
        LayoutMenu(GetClientSize().GetWidth());
    }
    event.Skip();
}

void CMenuBarParentBase::OnShow(wxShowEvent& event) {
    ShowMenuWithHost();
    event.Skip();
}

void CMenuBarParentBase::OnDestroy(wxWindowDestroyEvent& event) {
    // Destroy events of child windows propagate up to this handler, so the check limits the
    // release to the host's own end. The destructor's later ReleaseMenu then finds m_menu null and
    // does nothing.
    if (event.GetEventObject() == this) {
        ReleaseMenu();
    }
    event.Skip();
}

void CMenuBarParent::SetMenu(IMenuDescriptor* description, wxWindow* submenuParent,
                             const diraredezu4::SImageMargins& margins) {
    if (!ReplaceMenu(description, submenuParent, margins)) {
        return;
    }
    const std::int32_t height = LayoutMenu(GetClientSize().GetWidth());
    // Keeps the width and takes over the menu's height. If the size changes, OnSize lays the menu
    // out again at the same width.
    SetClientSize(GetClientSize().GetWidth(), height);
    ShowMenuWithHost();
}

void CMenuBarParentEx::SetMenu(IMenuDescriptor* description, wxWindow* submenuParent,
                               const diraredezu4::SImageMargins& margins, const wxSize& size) {
    if (!ReplaceMenu(description, submenuParent, margins)) {
        return;
    }
    LayoutMenu(size.GetWidth());
    ShowMenuWithHost();
}
