/*
 * Wraps a wxMenu that is filled item by item and then shown, with the user's choice as the result.
 */
#include "kelvad/taskmenu/PopupMenu.h"

#include <wx/menu.h>
#include <wx/window.h>

CPopupMenu::CPopupMenu() : m_menu(std::make_unique<wxMenu>()) {}

CPopupMenu::~CPopupMenu() = default;

void CPopupMenu::AddItem(const wxString& text, int commandId, const wxBitmap* bitmap) {
    auto* const item = new wxMenuItem(m_menu.get(), commandId, text);
    if (bitmap && bitmap->IsOk()) {
        m_bitmaps.push_back(*bitmap);
        // wxWidgets wants the bitmap set before Append on Windows; Append then hands the item to
        // the menu.
        item->SetBitmap(m_bitmaps.back());
    }
    m_menu->Append(item);
}

int CPopupMenu::ShowMenu(wxWindow& owner, const wxPoint& point) {
    owner.Raise();
    const int chosen = owner.GetPopupMenuSelectionFromUser(*m_menu, point);
    return chosen == wxID_NONE ? 0 : chosen;
}
