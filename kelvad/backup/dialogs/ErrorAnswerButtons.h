#pragma once
// The answer buttons that the backup's and the restore's error dialogs share: Retry, Ignore,
// Ignore All and Abort, their ids, what each ends the dialog with, and their captions. GUI
// thread; raises nothing.

class wxButton;
class wxDialog;

namespace backupdialogs {

// The buttons' ids; Retry, Ignore and Abort end the dialog with their id.
inline constexpr int kAbortId = 3;
inline constexpr int kRetryId = 4;
inline constexpr int kIgnoreId = 5;
inline constexpr int kIgnoreAllId = 7;

struct SAnswerButtons {
    wxButton* retry = nullptr;
    wxButton* ignore = nullptr;
    wxButton* ignoreAll = nullptr;
    wxButton* abort = nullptr;
};

// Each button ends the dialog (through its own EndModal) with its id; Ignore All with the
// dialog's own result for it.
void bindAnswerButtons(wxDialog& dialog, int ignoreAllResult);
// "&Retry", "&Ignore", "Ignore All" and "&Abort" by their keys.
void labelAnswerButtons(const SAnswerButtons& buttons);

}  // namespace backupdialogs
