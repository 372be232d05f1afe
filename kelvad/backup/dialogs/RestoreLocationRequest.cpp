/*
 * Prepares the save request for a single restored file and wraps the save dialog in a callable
 * that a dialog can hold and swap.
 */
#include "kelvad/backup/dialogs/RestoreLocationRequest.h"

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/filedialog/FileDialogRequests.h"

namespace restoredialogs {

kelvat::SFileRequest otherLocationRequest() {
    kelvat::SFileRequest request;
    request.title = dialogs::localized(u"CRestoreBackupErrorDlg.WindowText",
                                       u"Save file at different location");
    request.locations = kelvat::kLocationLocal;
    // Label and pattern are separated by a bar and the list ends with two: "All Files (*.*)|*.*||"
    // with the default text.
    request.filterText =
        dialogs::localized(u"Global.Ext.AllFiles", u"All Files") + u" (*.*)|*.*" + u"||";
    request.moduleKey = u"OtherRestoreLocationDlg";
    return request;
}

FileChooser saveDialogChooser() {
    return [](const kelvat::SFileRequest& request) { return kelvat::runFileSaveDialog(request); };
}

}  // namespace restoredialogs
