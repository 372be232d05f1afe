#pragma once
// CDontShowAgainDlgSmall: the compact question or notice with OK or Yes/No, a skin icon and a
// box "Do not show this dialog again". Ticked, the answer is stored under the caller's section
// and entry and given back later without asking (1 OK/Yes, 2 No). Kinds: 1 question (OK), 2
// warning (OK), 3 information (OK), 4 confirm delete (Yes/No; the text names the items), 5
// question (Yes/No), any other information (OK). Laid out in the dialog units of its template.
// Made on the caller's stack for one question; GUI thread, modal.

#include <string>

#include <wx/dialog.h>

#include "kelvad/dialogs/DontShowAgainChoice.h"

class wxButton;
class wxCheckBox;
class wxStaticText;
class CImageControl;

class CDontShowAgainDlgSmall : public wxDialog {
public:
    CDontShowAgainDlgSmall(wxWindow* parent, std::u16string section, std::u16string entry,
                           std::u16string title, std::u16string text, int kind);

    // The remembered answer unless force; otherwise asks. Every showing rewrites the entry:
    // ticked 1 (OK/Yes) or 2 (No), unticked 0. True for OK/Yes; false for No, cancel, Escape,
    // the close box or a remembered No.
    bool DoModalRemembered(bool force);
    // Stores 0: the next call asks again.
    void ForgetChoice();

    // Button 6 (OK or Yes) and button 7 (No).
    virtual void OnYes();
    virtual void OnNo();

    wxButton* GetFirstButton() const { return m_first; }
    wxButton* GetSecondButton() const { return m_second; }
    wxCheckBox* GetCheckBox() const { return m_check; }
    wxStaticText* GetMessageText() const { return m_messageText; }
    CImageControl* GetIconControl() const { return m_iconControl; }
    const std::u16string& GetIconName() const { return m_iconName; }

private:
    void CreateControls();
    void InitTexts();

    int m_ticked = 0;
    int m_answeredYes = 0;
    wxStaticText* m_messageText = nullptr;
    wxCheckBox* m_check = nullptr;
    CImageControl* m_iconControl = nullptr;
    wxButton* m_first = nullptr;
    wxButton* m_second = nullptr;
    CRememberedAnswer m_answer;
    std::u16string m_title;
    std::u16string m_text;
    int m_kind;
    std::u16string m_iconName;
};
