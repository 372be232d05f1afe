#pragma once

#include "kelvad/dialogs/DialogSkinHost.h"

class CKelvadApp;

// The application object's side of the control skin for the common dialogs and the shell
// views: windows kept out of the skin and windows skinned with their children, both through
// the application's control skin (nothing without one). A member of CKelvadApp; Register makes
// it the dialogs' host and the shell views' skinner, Unregister takes both back while they are
// still its own. GUI thread.
class CKelvadDialogSkinHost final : public IDialogSkinHost {
public:
    explicit CKelvadDialogSkinHost(CKelvadApp& app) : m_app(app) {}

    void ExcludeWindowFromSkin(wxWindow* window) override;
    void SkinControls(wxWindow* window) override;

    void Register();
    void Unregister();

private:
    CKelvadApp& m_app;
};
