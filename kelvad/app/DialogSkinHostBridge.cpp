#include "kelvad/app/DialogSkinHostBridge.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/shellviews/ShellViewMessages.h"

void CKelvadDialogSkinHost::ExcludeWindowFromSkin(wxWindow* window) {
    m_app.ExcludeWindowFromSkin(window);
}

void CKelvadDialogSkinHost::SkinControls(wxWindow* window) {
    m_app.SkinWxWindow(window);
}

void CKelvadDialogSkinHost::Register() {
    setDialogSkinHost(this);
    SetShellViewSkinner([this](wxWindow* window) { m_app.SkinWxWindow(window); });
}

void CKelvadDialogSkinHost::Unregister() {
    // The two are set together: while the dialogs' host is this one, so is the views' skinner.
    // A later application object may have taken both meanwhile (tests make several).
    if (getDialogSkinHost() == this) {
        setDialogSkinHost(nullptr);
        SetShellViewSkinner(nullptr);
    }
}
