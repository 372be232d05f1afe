#pragma once
// The window of CBrowseFolder: the caller's title above a folder tree ("Home" with the folders
// of the home folder, and "Computer" with the file system below it; folders listed when first
// opened, hidden ones left out unless they are selected), the status line (kBrowseStatusText)
// and an edit box with the selected folder (kBrowseEditBox), OK and Cancel. The tree's
// notifications go to its CBrowseFolder. Owned by CBrowseFolder::Browse for one modal run; GUI
// thread.

#include <cstdint>
#include <string>

#include <wx/dialog.h>
#include <wx/treectrl.h>

#include "kelvad/dialogs/BrowseFolder.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

class CBrowseFolderDialog : public wxDialog {
public:
    CBrowseFolderDialog(wxWindow* owner, const std::u16string& title, std::uint32_t flags,
                        CBrowseFolder& browse);

    // Opens the tree down to the folder (an absolute path) and selects it; false when it is
    // not an existing folder.
    bool SelectPath(const std::u16string& folder);
    // Selects the virtual "Computer" item.
    void SelectComputer();
    void SetStatusText(const std::u16string& text);
    void EnableOk(bool enable);

    // The selected item (none: empty), and what OK chose.
    SBrowseItem GetSelectedItem() const;
    const SBrowseItem& GetChosenItem() const { return m_chosen; }

    wxTreeCtrl* GetTree() const { return m_tree; }
    wxButton* GetOkButton() const { return m_ok; }
    wxStaticText* GetStatusLine() const { return m_status; }
    wxTextCtrl* GetEditBox() const { return m_edit; }

private:
    void CreateControls(const std::u16string& title, std::uint32_t flags);
    wxTreeItemId AddFolder(const wxTreeItemId& parent, const std::u16string& path,
                           const std::u16string& name);
    // Lists the item's sub-folders once.
    void Fill(const wxTreeItemId& item);
    wxTreeItemId ChildNamed(const wxTreeItemId& item, const std::u16string& name);
    SBrowseItem ItemOf(const wxTreeItemId& item) const;
    void OnSelectionChanged();
    void OnOk();

    CBrowseFolder& m_browse;
    wxTreeCtrl* m_tree = nullptr;
    wxStaticText* m_status = nullptr;
    wxTextCtrl* m_edit = nullptr;
    wxButton* m_ok = nullptr;
    wxTreeItemId m_home;
    std::u16string m_homePath;
    wxTreeItemId m_computer;
    wxTreeItemId m_fileSystem;
    SBrowseItem m_chosen;
};
