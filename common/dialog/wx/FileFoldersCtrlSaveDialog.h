#pragma once

#include "common/dialog/wx/FileFoldersCtrlDialog.h"

namespace common::dialog::wx {

// The save variant of the file and folder dialog: the user picks a folder and types a name;
// the target is that folder's file of the name, completed with the chosen filter's first
// extension when the name has none of the filters' extensions. OK refuses an empty or unusable
// name (one the system's file-name rules would change, "/" included), a local folder that
// cannot take a new file, and asks before an existing file is overwritten. Enter on a name
// saves; Enter on a "*." filter or a folder location filters or navigates. A typed path from
// the root or the home folder ("/...", "~/...") names its own folder: an existing folder is
// opened, any other path is the target.
//
// Owned as the file and folder dialog is. GUI thread only.
class CFileFoldersCtrlSaveDialog : public CFileFoldersCtrlDialog {
public:
    CFileFoldersCtrlSaveDialog(wxWindow* parent,
                               vanto::P<vanto::gui::IBaseSkinProvider> skinProvider);
    ~CFileFoldersCtrlSaveDialog() override;

    // A list holding the save target alone (empty when there is none yet).
    vanto::P<vanto::IArray> getSelectedUris() override;
    // The file the typed name names in the tree's folder; null without folder or usable name.
    vanto::P<vanto::IURI> saveTarget();
    // The chosen filter's first extension; the null text when it has none or it is ".*".
    vanto::String defaultExtension() const;
    // Whether the extension equals, ignoring case, an extension of any filter.
    bool isKnownExtension(const vanto::String& extension) const;
    // Shows the folder with the name in the name field; the name comes back whenever the tree
    // selects that folder again (selecting a folder empties the field).
    void proposeTarget(vanto::P<vanto::IURI> folder, const vanto::String& name);

    // IFilesFoldersTreeCtrlListener
    void onFolderSelected(vanto::P<vanto::IURI> folder) override;

protected:
    void onFileNameEnter(wxCommandEvent& event) override;
    void onOk(wxCommandEvent& event) override;

private:
    void save();

    vanto::P<vanto::IURI> m_proposedFolder;
    vanto::String m_proposedName;
    void refuse(const char16_t* captionKey, const char16_t* caption, const char16_t* messageKey,
                const char16_t* message);
};

}  // namespace common::dialog::wx
