#pragma once
// The questions asked while the engine fills or checks a data project: whether a file whose
// source is gone leaves the project (CConfirmRemoveDlg) and whether an entry of the
// compilation gives way to the file or folder being added (CConfirmReplaceDlg). Both answer
// yes (6), no (7) or cancel (2, stop the whole run) and offer to apply the decision to all
// further cases; and the page's question before it deletes entries, remembered in
// "NeverAskDelete_%d".

#include <cstdint>
#include <initializer_list>
#include <string>

#include <wx/dialog.h>

#include "kelvad/dialogs/DialogUnits.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"

class CImageControl;
class CKelvadApp;
class wxButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

// One item of the questions: its name, its modification time (UTC), its size in bytes and,
// for the remove question, its source's locator text; whether it is a folder.
struct SConfirmItem {
    std::u16string name;
    vorx::SNodeTime modified;
    std::uint64_t size = 0;
    std::u16string source;
    bool folder = false;
};

// The common part of both questions: the answer and the apply-to-all flag that survive
// between questions, the Yes, No and Cancel buttons and the apply-to-all check box. Yes and
// No store the check box into the flag and end with 6 or 7; Cancel (also Escape and the close
// box) ends with 2 and leaves the flag as it was. One object serves a caller's whole run;
// GUI thread, modal.
class CConfirmDialogBase : public wxDialog {
public:
    static constexpr int kAnswerNotAsked = 1;
    static constexpr int kAnswerYes = 6;
    static constexpr int kAnswerNo = 7;
    static constexpr int kAnswerCancel = 2;
    static constexpr int kIdApplyToAll = 1049;
    static constexpr int kIdMessage = 1121;

    int GetAnswer() const { return m_answer; }
    void SetAnswer(int answer) { m_answer = answer; }
    bool GetApplyToAll() const { return m_applyToAll; }
    void SetApplyToAll(bool applyToAll) { m_applyToAll = applyToAll; }

    wxButton* GetYesButton() const { return m_yes; }
    wxButton* GetNoButton() const { return m_no; }
    wxButton* GetCancelButton() const { return m_cancel; }
    wxCheckBox* GetApplyToAllBox() const { return m_check; }
    wxStaticText* GetMessageText() const { return m_message; }

    void OnYes();
    void OnNo();
    void OnCancel();

protected:
    CConfirmDialogBase(CKelvadApp& app, wxWindow* parent, int widthUnits, int heightUnits);
    // Shows the dialog modally with the check box as the flag stands; stores the answer.
    int RunQuestion();
    // Makes the buttons, the message and the check box at their template places.
    void CreateCommonControls(const dialogs::SUnitRect& yes, const dialogs::SUnitRect& no,
                              const dialogs::SUnitRect& cancel, const dialogs::SUnitRect& message,
                              const dialogs::SUnitRect& check);
    // The icon control's background: the control skin's colour 2, else the dialog's.
    void PaintIconBackground(wxStaticBitmap& icon);
    // The control skin over the children, the icons kept out of it.
    void ApplySkin(std::initializer_list<wxWindow*> excluded);
    CKelvadApp& App() { return m_app; }

private:
    CKelvadApp& m_app;
    int m_answer = kAnswerNotAsked;
    bool m_applyToAll = false;
    wxButton* m_yes = nullptr;
    wxButton* m_no = nullptr;
    wxButton* m_cancel = nullptr;
    wxStaticText* m_message = nullptr;
    wxCheckBox* m_check = nullptr;
};

// "Confirm Remove": a file of the project whose source no longer exists; not removing keeps it
// with length 0, marked by the icon the explanation shows.
class CConfirmRemoveDlg : public CConfirmDialogBase {
public:
    CConfirmRemoveDlg(CKelvadApp& app, wxWindow* parent);

    // Fills the texts for item, runs the question, stores and returns the answer.
    int Ask(const SConfirmItem& item);

    // The texts of a question, without a window.
    static std::u16string MessageText(CKelvadApp& app, const SConfirmItem& item);
    static std::u16string InfoText(CKelvadApp& app, const SConfirmItem& item);

    wxStaticText* GetInfoText() const { return m_info; }
    wxStaticText* GetQuestionText() const { return m_question; }
    wxStaticText* GetExplanationText() const { return m_explanation; }

private:
    void FillTexts(const SConfirmItem& item);

    wxStaticText* m_info = nullptr;
    wxStaticText* m_question = nullptr;
    wxStaticText* m_explanation = nullptr;
    wxStaticBitmap* m_icon = nullptr;
    CImageControl* m_marker = nullptr;
};

// "Confirm Replace on %CONTENTTYPE%": an existing file or folder of the compilation and the
// one being added, each with its icon and info text; the texts follow the folder flags.
class CConfirmReplaceDlg : public CConfirmDialogBase {
public:
    CConfirmReplaceDlg(CKelvadApp& app, wxWindow* parent);

    // The folder populator's items: info texts with the size in bytes.
    int AskForSource(const SConfirmItem& existing, const SConfirmItem& added);
    // Two engine nodes: a node is a folder when it answers the directory interface; a
    // folder's info is its modification line, a file's its size in units and that line.
    int AskForNode(vorx::INode* existing, vorx::INode* added);

    // The texts of a question, without a window: the message, the two captions.
    struct STexts {
        std::u16string title;
        std::u16string message;
        std::u16string existingCaption;
        std::u16string addedCaption;
    };
    static STexts QuestionTexts(CKelvadApp& app, const std::u16string& existingName,
                                bool existingFolder, bool addedFolder);
    static std::u16string SourceInfoText(CKelvadApp& app, const SConfirmItem& item);
    static std::u16string NodeInfoText(CKelvadApp& app, const SConfirmItem& item);
    // The item of an engine node.
    static SConfirmItem ItemOfNode(vorx::INode* node);

    wxStaticText* GetExistingCaption() const { return m_existingCaption; }
    wxStaticText* GetAddedCaption() const { return m_addedCaption; }
    wxStaticText* GetExistingInfo() const { return m_existingInfo; }
    wxStaticText* GetAddedInfo() const { return m_addedInfo; }

private:
    int Run(const SConfirmItem& existing, const std::u16string& existingInfo,
            const SConfirmItem& added, const std::u16string& addedInfo);

    wxStaticText* m_existingCaption = nullptr;
    wxStaticText* m_addedCaption = nullptr;
    wxStaticText* m_existingInfo = nullptr;
    wxStaticText* m_addedInfo = nullptr;
    wxStaticBitmap* m_existingIcon = nullptr;
    wxStaticBitmap* m_addedIcon = nullptr;
};

// The page's question before it deletes entries ("Are you sure that you want to delete the
// selected entries?", Yes/No, "Do not show this dialog again"): a remembered yes in
// "General"/"NeverAskDelete_<pageId>" answers without asking; a no is never remembered. True
// for yes.
bool ConfirmDeleteEntries(CKelvadApp& app, int pageId, wxWindow* parent);
