#pragma once
// The other place the restore's questions offer for one file: the save request of "Save file
// at different location" (every file, remembered under "OtherRestoreLocationDlg"), and the
// way a dialog asks it, which tests replace. GUI thread.

#include <functional>
#include <string>

namespace kelvat {
struct SFileRequest;
}

namespace restoredialogs {

// Asks for a file to save; the chosen path, empty when the user cancelled.
using FileChooser = std::function<std::u16string(const kelvat::SFileRequest& request)>;

kelvat::SFileRequest otherLocationRequest();
// The program's save dialog.
FileChooser saveDialogChooser();

}  // namespace restoredialogs
