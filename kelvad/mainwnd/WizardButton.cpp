#include "kelvad/mainwnd/WizardButton.h"

#include "kelvad/controls/PaintedButtonCtrl.h"

namespace {

// The main window's own background.
constexpr std::int32_t kMainWindowBackground = 1;

}  // namespace

wxWindow* CreateWizardButton(wxWindow* parent, IMasterBackgroundProvider* provider, int id) {
    return new CPaintedButtonCtrl(provider, kMainWindowBackground, parent, id, wxString());
}

wxString WizardButtonText(const wxWindow& button) {
    if (const auto* const painted = dynamic_cast<const CPaintedButtonCtrl*>(&button)) {
        return painted->GetText();
    }
    return button.GetLabel();
}
