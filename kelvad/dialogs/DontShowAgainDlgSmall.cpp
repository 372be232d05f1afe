/*
 * Asks a question or shows a notice, and gives back a stored answer instead of asking when one
 * exists. The constructor creates the empty controls first and then fills in their texts and icon,
 * because InitTexts works through the control pointers. DoModalRemembered consults m_answer before
 * it opens the modal loop. The button handlers copy the box's state into m_ticked and end the loop
 * with wxID_OK or wxID_CANCEL, and that result and the tick then go to m_answer together.
 */
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "kelvad/dialogs/DialogSkinHost.h"
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/dialogs/ImageControl.h"

namespace {

// Template 1069, in dialog units.
constexpr int kWidth = 275;
constexpr int kHeight = 98;
// The numbers read as left, top, width and height: the message ends at 12 + 43 = 55, above the
// check box at 60, and the first button ends at 73 + 50 = 123, 7 units before the second.
constexpr dialogs::SUnitRect kMessage{51, 12, 206, 43};
constexpr dialogs::SUnitRect kCheck{51, 60, 189, 10};
constexpr dialogs::SUnitRect kFirst{73, 77, 50, 14};
constexpr dialogs::SUnitRect kSecond{130, 77, 50, 14};
constexpr dialogs::SUnitRect kIcon{7, 7, 34, 30};

}  // namespace

CDontShowAgainDlgSmall::CDontShowAgainDlgSmall(wxWindow* parent, std::u16string section,
                                               std::u16string entry, std::u16string title,
                                               std::u16string text, int kind)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_answer(std::move(section), std::move(entry)),
      m_title(std::move(title)),
      m_text(std::move(text)),
      m_kind(kind) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    InitTexts();
    // The lambdas call the virtual handlers when the event arrives, so an override in a derived
    // class is the one that runs.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnYes(); }, wxID_YES);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnNo(); }, wxID_NO);
    dialogs::centreDialog(*this);
}

void CDontShowAgainDlgSmall::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    m_messageText = new wxStaticText(this, 1077, wxString(), positionOf(*this, kMessage),
                                     sizeOf(*this, kMessage), wxALIGN_LEFT | wxST_NO_AUTORESIZE);
    m_check =
        new wxCheckBox(this, 1381, wxString(), positionOf(*this, kCheck), sizeOf(*this, kCheck));
    m_first =
        new wxButton(this, wxID_YES, wxString(), positionOf(*this, kFirst), sizeOf(*this, kFirst));
    m_second =
        new wxButton(this, wxID_NO, wxString(), positionOf(*this, kSecond), sizeOf(*this, kSecond));
    // No stays the default for the Yes/No kinds. InitTexts moves the default to the first button
    // when this one is hidden.
    m_second->SetDefault();
    m_iconControl = new CImageControl(this, 1380, positionOf(*this, kIcon), sizeOf(*this, kIcon));
}

void CDontShowAgainDlgSmall::InitTexts() {
    const SSmallDialogTexts texts = smallDialogTexts(m_kind, m_title, m_text);
    m_first->SetLabel(dialogs::toWx(texts.firstButton));
    m_second->SetLabel(dialogs::toWx(texts.secondButton));
    m_second->Show(texts.secondShown);
    if (!texts.secondShown) {
        m_first->SetDefault();
    }
    m_messageText->SetLabel(dialogs::toWx(texts.message));
    SetTitle(dialogs::toWx(texts.caption));
    m_check->SetLabel(dialogs::toWx(texts.checkBox));
    m_check->SetValue(false);
    m_iconName = texts.icon;
    m_iconControl->SetImage(dialogs::loadDialogIcon(m_iconName));
    if (IDialogSkinHost* const host = getDialogSkinHost()) {
        // The icon control paints itself, so it is registered as excluded before the controls are
        // skinned below. Without a host this step is left out.
        host->ExcludeWindowFromSkin(m_iconControl);
    }
    dialogs::skinDialogControls(*this);
}

// The box has to be read here, since DoModalRemembered looks only at m_ticked once the loop has
// ended.
void CDontShowAgainDlgSmall::OnYes() {
    m_ticked = m_check->GetValue() ? 1 : 0;
    m_answeredYes = 1;
    EndModal(wxID_OK);
}

void CDontShowAgainDlgSmall::OnNo() {
    m_ticked = m_check->GetValue() ? 1 : 0;
    m_answeredYes = 0;
    EndModal(wxID_CANCEL);
}

bool CDontShowAgainDlgSmall::DoModalRemembered(bool force) {
    if (const std::optional<bool> remembered = m_answer.Remembered(force)) {
        return *remembered;
    }
    // Cleared for each showing because the object can be used again. If the loop ends without
    // either handler running, this 0 is what gets stored, whatever the box showed.
    m_ticked = 0;
    m_check->SetValue(false);  // every showing starts unticked
    const int result = ShowModal();
    m_answer.Store(result == wxID_OK, m_ticked != 0);
    return result == wxID_OK;
}

void CDontShowAgainDlgSmall::ForgetChoice() {
    m_answer.Forget();
}
