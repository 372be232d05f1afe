#pragma once
// The wizard buttons of the main window: painted buttons drawn over the main window's own
// background. The main window uses only their window operations (text, place, shown, enabled)
// and their button event. GUI thread.

#include <wx/window.h>

class IMasterBackgroundProvider;

// A wizard button with the id under the parent; provider hands out the background the button
// draws behind itself. The parent owns the window.
wxWindow* CreateWizardButton(wxWindow* parent, IMasterBackgroundProvider* provider, int id);
// The text the button shows (a painted button keeps its text apart from its window label).
wxString WizardButtonText(const wxWindow& button);
