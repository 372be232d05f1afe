#pragma once
// What the common dialogs ask of the application beyond IAppServices: its optional control
// skin, applied to a dialog's children, and windows kept out of it (a picture control draws
// its own background). The application registers itself with setDialogSkinHost while it
// lives; without a host the dialogs keep the toolkit's look and the colours of the controls
// host. GUI thread.

class wxWindow;

class IDialogSkinHost {
public:
    virtual ~IDialogSkinHost() = default;

    virtual void ExcludeWindowFromSkin(wxWindow* window) = 0;
    // Skins the window and its children.
    virtual void SkinControls(wxWindow* window) = 0;
};

IDialogSkinHost* getDialogSkinHost();
void setDialogSkinHost(IDialogSkinHost* host);
