#pragma once
// CDontShowAgainDlg: the long message box that the user can switch off. It shows the message
// under the program's name with a skin icon (question, information or warning) and a box
// "Do not show this dialog again"; ticked when it is closed with OK, the opt-out flag under
// the caller's section and entry becomes 0. Laid out in the dialog units of its template.
// Made on the caller's stack for one question; GUI thread, modal.

#include <string>

#include <wx/dialog.h>

#include "kelvad/dialogs/DontShowAgainChoice.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"

class wxButton;
class wxCheckBox;
class wxStaticText;

class CDontShowAgainDlg : public wxDialog {
public:
    // iconKind: 1 question, 2 information, any other value warning. The box starts unticked.
    CDontShowAgainDlg(wxWindow* parent, std::u16string section, std::u16string entry,
                      std::u16string message, int iconKind);

    // Shows the box unless the user switched it off (with force it is shown regardless); true
    // only when it was closed with OK and the box ticked, the flag then stored.
    bool ShowIfNotSuppressed(bool force);

    wxCheckBox* GetCheckBox() const { return m_check; }
    wxStaticText* GetMessageText() const { return m_messageText; }
    const vanto::P<vanto::gui::IImage>& GetIcon() const { return m_icon; }
    const std::u16string& GetIconName() const { return m_iconName; }
    // The top-left corner of the icon in client pixels.
    wxPoint GetIconPosition() const;

private:
    void CreateControls();
    // What WM_INITDIALOG did: caption, texts, the icon.
    void InitTexts();
    void OnOk();
    void OnPaint();

    int m_checked = 0;
    CDontShowAgainFlag m_flag;
    std::u16string m_message;
    int m_iconKind;
    std::u16string m_iconName;
    vanto::P<vanto::gui::IImage> m_icon;
    wxStaticText* m_messageText = nullptr;
    wxCheckBox* m_check = nullptr;
    wxWindow* m_iconFrame = nullptr;
    wxButton* m_ok = nullptr;
};
