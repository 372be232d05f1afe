#pragma once
// The wizard buttons as the backup's, the restore's and the encrypted disc's pages show them
// on entering. GUI thread; raises nothing.

#include <optional>

#include <wx/string.h>

class CMainDlg;

namespace backuppages {

// The default captions; Exit, Back and Next shown; Back enabled when a page comes before,
// Exit enabled, Next enabled as given (left as it is without a value), and the page's help
// topic (none set when empty).
void showWizardButtons(CMainDlg& host, std::optional<bool> nextEnabled,
                       const wxString& helpTopic = {});

}  // namespace backuppages
