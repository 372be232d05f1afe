/*
 * Turns a menu description into the view inside the burger menu's frame. CreateView has the
 * description build the menu and keeps it in m_menu; the later calls for height, position, picture
 * and reset go to that menu, and until it exists they do nothing or report a height of 0.
 * SetBackdrop goes to the description instead, so it does not wait for the view.
 */
#include "kelvad/startpage/BurgerMenuDescription.h"

#include <utility>

#include "kelvad/skin/SkinManager.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startmenu/MenuImages.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/TaskMenuHost.h"

CBurgerMenuDescription::CBurgerMenuDescription(vanto::P<IMenuDescriptor> description)
    : m_description(std::move(description)) {}

wxWindow* CBurgerMenuDescription::CreateView(wxWindow* frame) {
    if (!m_description) {
        return nullptr;
    }
    ITaskMenuHost* const host = getTaskMenuHost();
    // Without a task-menu host the menu is still built, with default margins.
    const SSkinMargins margins =
        host ? host->GetMenuMargins(taskmenu::kStyleBurger, kMarginMainBackground, {})
             : SSkinMargins{};
    m_description->CreatePrettyMenu(frame, 0, frame, margins);
    m_menu = m_description->GetBuiltMenu();
    // The description can end up without a menu; the null result then reaches the caller before
    // show is called.
    if (!m_menu) {
        return nullptr;
    }
    m_menu->show();
    return m_menu->getNativeWindow();
}

int CBurgerMenuDescription::GetPreferredHeight(int width) {
    return m_menu ? m_menu->getPreferredHeight(width, nullptr) : 0;
}

void CBurgerMenuDescription::SetViewBounds(const wxRect& bounds) {
    if (m_menu) {
        m_menu->setBounds(bounds.x, bounds.y, bounds.width, bounds.height);
    }
}

void CBurgerMenuDescription::MoveView(int x, int y) {
    if (m_menu) {
        m_menu->moveTo(x, y);
    }
}

void CBurgerMenuDescription::SetPanelImage(const vanto::P<vanto::gui::IImage>& image) {
    if (m_menu && image) {
        m_menu->setBackgroundImages(vanto::newObject<diraredezu4::CFixedSizeImages>(image, image));
    }
}

void CBurgerMenuDescription::SetBackdrop(const vanto::P<IMasterBackground>& backdrop) {
    if (backdrop) {
        m_description->SetMasterBackground(backdrop->getImage(), backdrop->getWindow());
    }
}

void CBurgerMenuDescription::ResetView() {
    if (m_menu) {
        m_menu->reset();
    }
}
