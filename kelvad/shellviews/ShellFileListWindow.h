#pragma once
// The virtual report list window of CShellFileList.

#include <wx/listctrl.h>

class CShellFileList;

// Reads its rows from the wrapper that made it. A child window: its parent destroys it.
class CShellFileListWindow : public wxListCtrl {
public:
    CShellFileListWindow(CShellFileList& owner, wxWindow* parent, int id, const wxRect& rect);

    // The generic list's inner window, which receives the mouse and keyboard.
    wxWindow* GetMainWindow() const;
    void Disown() { m_owner = nullptr; }

private:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;

    CShellFileList* m_owner;
};
