#pragma once
// The progress of reading a disc's files and folders into a project: a wait window over the
// main window that names the folder being read and offers Cancel. Made, asked and released on
// the GUI thread while the reading runs there.

#include <memory>

#include <wx/string.h>

#include "vorx/Populate.h"

class CPleaseWait;
class wxWindow;

class CFolderPopulateFeedback final
    : public vorx::CInterface_Impl<vorx::IPopulateDirectoryFeedback,
                                   vorx::kIdPopulateDirectoryFeedback> {
public:
    // The window appears over mainWindow once the reading outlasts a short delay.
    explicit CFolderPopulateFeedback(wxWindow* mainWindow);
    ~CFolderPopulateFeedback() override;

    void OnPopulateStart() override;
    void OnPopulateEnd() override;
    bool OnFolder(vorx::IDirectory* directory) override;
    bool ConfirmReplace(vorx::INode*, vorx::INode*) override { return true; }
    bool IsCancelled() override;
    bool IsFilteredOut(vorx::IString*) override { return false; }

private:
    wxWindow* m_mainWindow;
    wxString m_text;
    std::unique_ptr<CPleaseWait> m_wait;
};
