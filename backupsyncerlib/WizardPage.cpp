/*
 * Reports errors for the wizard's pages, through the host's message box or wx's log, and runs the
 * check made before a page is left forward.
 */
#include "backupsyncerlib/WizardPage.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

#include "wxutil/WxText.h"

namespace backupsyncerlib {

void showPageError(wxWindow* page, IWizard* wizard, const wxString& text) {
    if (wizard == nullptr) {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        wxLogError("%s", text);
        return;
    }
    const wxString caption =
        wxutil::lookupWxText(u"backupsyncerlib.CScanPanel.FrameDescription.Error", u"Error:");
    wizard->messageBox(page, text, caption, wxOK | wxICON_ERROR);
}

bool validatePageConfiguration(wxWindow* page, IWizard* wizard,
                               CBackupConfiguration* configuration) {
    // A page without a configuration passes, so it can be left.
    if (configuration == nullptr || configuration->checkValid()) {
        return true;
    }
    showPageError(page, wizard,
                  wxutil::lookupWxText(u"backupsyncerlib.error.no_valid_configuration",
                                       u"The current settings causes an invalid configuration. "
                                       u"Please enter a valid source folder and select at least "
                                       u"one file category."));
    return false;
}

}  // namespace backupsyncerlib
