/*
 * Sets the main dialog's buttons and help topic for a page being entered, holding no state of its
 * own.
 */
#include "kelvad/backup/pages/WizardButtons.h"

#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/MainPage.h"

namespace backuppages {

void showWizardButtons(CMainDlg& host, std::optional<bool> nextEnabled, const wxString& helpTopic) {
    host.ResetPageButtonTexts();
    host.SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
    // Page indexes start at 0, so Back is disabled at index 0 and enabled from 1.
    host.EnableButton(wizard::kBack, host.GetCurrentPageIndex() > 0);
    host.EnableButton(wizard::kExit, true);
    if (nextEnabled) {
        host.EnableButton(wizard::kNext, *nextEnabled);
    }
    if (!helpTopic.empty()) {
        host.SetHelpTopic(helpTopic);
    }
}

}  // namespace backuppages
