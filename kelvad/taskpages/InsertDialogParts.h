#pragma once
// The controls that the insert-disc dialogs share, made and laid out as one dialog of the
// suite: an optional bold heading, the instruction text, the "Drive:" row with the drive list
// and the tray button, the animation beside the medium text, and OK and Cancel at the bottom
// right under a separator line, on the skin's form background with the default GUI font.
// The dialog owns every control (wx children); the struct only points at them. GUI thread.

#include <wx/string.h>

class CAnimation;
class CKelvadApp;
class CResizeToFitButton;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxDialog;
class wxSizer;
class wxStaticText;
class wxWindow;

struct SInsertDialogControls {
    wxStaticText* heading = nullptr;
    wxStaticText* instruction = nullptr;
    wxStaticText* driveLabel = nullptr;
    wxChoice* drives = nullptr;
    CResizeToFitButton* tray = nullptr;
    CAnimation* animation = nullptr;
    wxStaticText* mediumText = nullptr;
    // An extra button on the left of the button row (the reinsert dialog's), or none.
    wxButton* extra = nullptr;
    wxButton* ok = nullptr;
    wxButton* cancel = nullptr;
    // The row of animation and medium text; the analyze dialog puts its tree beside it.
    wxSizer* content = nullptr;
    wxBoxSizer* column = nullptr;
};

struct SInsertDialogOptions {
    bool heading = false;
    bool driveRow = true;
    bool extraButton = false;
    bool cancel = true;
    // The OK button's id (the reinsert dialog's own id, else wxID_OK).
    int okId = 0;
};

// Makes the controls in the dialog (ids of insertids) with empty texts and lays them out.
SInsertDialogControls makeInsertDialogControls(wxDialog& dialog,
                                               const SInsertDialogOptions& options);
// Shows the text in the label wrapped to the dialog's text width, and lays the dialog out.
void setDialogText(wxDialog& dialog, wxStaticText& label, const wxString& text);
// The medium text beside the animation, wrapped to the room it has there.
void setMediumText(wxDialog& dialog, const SInsertDialogControls& controls, const wxString& text);
// The tray button's caption; the row gives the button the width of its caption.
void setTrayCaption(wxDialog& dialog, const SInsertDialogControls& controls,
                    const wxString& caption);
// The width the texts of an insert dialog wrap at.
int insertDialogTextWidth(const wxWindow& dialog);
// The texts every insert dialog shows: the title "Please insert a %MEDIUMTYPE%" expanded,
// OK, Cancel and the "Drive:" label.
void setInsertDialogTexts(wxDialog& dialog, const SInsertDialogControls& controls, CKelvadApp& app);
// The animation stays out of the control skin; the dialog's controls are skinned.
void skinInsertDialog(wxDialog& dialog, const SInsertDialogControls& controls, CKelvadApp& app);
// Fits and centres the dialog on its parent once its texts are set.
void fitInsertDialog(wxDialog& dialog);
