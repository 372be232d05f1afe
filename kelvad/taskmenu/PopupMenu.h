#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "vanto/core/Object.h"

class wxMenu;
class wxWindow;

// A popup menu whose items may carry pictures: shown at a point of its owner, it answers the
// chosen command id (0 when the user cancels). Command ids must be wx menu ids (below 32767).
// GUI thread.
class CPopupMenu : public vanto::CObject {
public:
    CPopupMenu();
    ~CPopupMenu() override;

    // bitmap may be null; the menu keeps its own copy.
    void AddItem(const wxString& text, int commandId, const wxBitmap* bitmap);
    // point: in the owner's client coordinates.
    int ShowMenu(wxWindow& owner, const wxPoint& point);
    wxMenu& GetMenu() { return *m_menu; }

private:
    std::unique_ptr<wxMenu> m_menu;
    std::vector<wxBitmap> m_bitmaps;
};
