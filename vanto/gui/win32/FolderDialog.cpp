/*
 * Runs wx's modal folder chooser and carries the folder as a URI both ways: the stored URI becomes
 * the local start path, and the chosen path replaces it as a new URI.
 */
#include "vanto/gui/win32/FolderDialog.h"

#include <wx/app.h>
#include <wx/dirdlg.h>
#include <wx/thread.h>

#include "vanto/core/System.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

CFolderDialog::CFolderDialog(const String& title) : m_title(title) {}

void CFolderDialog::setFolder(IURI* folder) {
    // The clone keeps the dialog's folder apart from the caller's object; null clears it, so show
    // passes an empty start path.
    m_folder = folder ? folder->clone() : nullptr;
}

bool CFolderDialog::show() {
    if (wxTheApp == nullptr || !wxIsMainThread()) {
        return false;
    }
    const P<ISystem> system = getSystem();
    const wxString start = m_folder && !m_folder->isEmpty()
                               ? toWxString(system->getLocalPath(*m_folder, false))
                               : wxString();
    wxDirDialog dialog(m_owner.nativeWindow(), toWxString(m_title), start,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK || dialog.GetPath().empty()) {
        return false;
    }
    m_folder = system->getUriFromPath(fromWxString(dialog.GetPath()));
    return true;
}

}  // namespace vanto::gui::win32
