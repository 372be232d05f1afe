#include "kelvad/mainwnd/WizardButton.h"

#include <wx/button.h>

wxWindow* CreateWizardButton(wxWindow* parent, int id, const wxString& label) {
    return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
}
